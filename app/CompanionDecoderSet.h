#pragma once

#include "app/CompanionDecoders.h"
#include "decoders/CompanionContext.h"

#include <set>

namespace velkor {

class TelemetryHub;

/// The companion's JSON decoders as the hub's router calls them: each message goes to its game's init or
/// update decoder with one decoder context kept for the whole run.
class CompanionDecoderSet : public CompanionDecoders
{
public:
    /// `readResource` reads the games' lookup files (e.g. "r3e-data.json") from the resource directory.
    CompanionDecoderSet(TelemetryHub& hub, decoders::ResourceReader readResource);

    void process(CompanionMessage which, const nlohmann::json& message, double netVer) override;

    decoders::CompanionContext& context() { return context_; }

private:
    decoders::CompanionContext context_;
    std::set<int> reported_; // games without a decoder in this build, each logged once
};

} // namespace velkor
