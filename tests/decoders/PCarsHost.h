/*
 * Extends the fake hub so that alerts and interface selections made by the decoder are collected
 * in vectors for tests to inspect, and offers short calls that decode a datagram into the host's
 * own telemetry.
 */
#pragma once

#include "FakeHost.h"

#include <string>
#include <vector>

namespace velkor::test {

/// The fake hub with the frame's services recorded: alerts shown and interfaces selected.
struct PCarsHost : FakeHost
{
    struct Alert
    {
        std::string title;
        std::string message;
    };

    PCarsHost()
    {
        // The callbacks capture this, so the host has to stay at the address where it was
        // constructed.
        decoder.setServices({
            .alert =
                [this](const std::string& title, const std::string& message) {
                    alerts.push_back({title, message});
                },
            .setInterface =
                [this](int code) {
                    interfaces.push_back(code);
                    // Runs after the code is recorded, so the hook already finds it in interfaces;
                    // an empty hook is skipped.
                    if (onSetInterface) {
                        onSetInterface(code);
                    }
                },
        });
    }

    decoders::DecodeResult pcars(std::span<const std::byte> datagram)
    {
        return decoder.processStructPCARS(datagram, telemetry);
    }
    decoders::DecodeResult pcars2(std::span<const std::byte> datagram)
    {
        return decoder.processStructPCARS2(datagram, telemetry);
    }

    std::vector<Alert> alerts;
    std::vector<int> interfaces;
    std::function<void(int)> onSetInterface;
};

} // namespace velkor::test
