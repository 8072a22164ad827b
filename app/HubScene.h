#pragma once

#include "app/DataProcessor.h"
#include "platform/Scene.h"

namespace velkor {

/// The hub's scene "dataprocessor": loading it runs the hub's one-time set-up (configuration, model defaults,
/// decoder init, the datagram listener, the idle check). The main menu loads it on its first show; a reload
/// leaves it alone, so the model and the registrations survive.
class HubScene : public platform::Scene
{
public:
    explicit HubScene(DataProcessor& hub) : hub_(hub) {}

    void create(const nlohmann::json&) override { hub_.setUp(); }

private:
    DataProcessor& hub_;
};

} // namespace velkor
