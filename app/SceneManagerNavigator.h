/*
 * Turns the frame's scene request into the scene manager's options and forwards it: a fade time of
 * 300 selects the cross-fade, 0 or less selects no effect. The manager is held by reference and
 * must outlive this object.
 */
#pragma once

#include "app/SceneNavigator.h"
#include "platform/SceneManager.h"

namespace velkor {

/// The frame's scene changes served by the platform's scene manager.
class SceneManagerNavigator : public SceneNavigator
{
public:
    explicit SceneManagerNavigator(platform::SceneManager& scenes) : scenes_(scenes) {}

    void gotoScene(const std::string& name, int crossFadeMs) override
    {
        platform::GotoOptions options;
        options.effect = crossFadeMs > 0 ? platform::SceneEffect::CrossFade : platform::SceneEffect::None;
        options.timeMs = crossFadeMs;
        scenes_.gotoScene(name, std::move(options));
    }
    std::string currentSceneName() const override { return scenes_.currentSceneName(); }

private:
    platform::SceneManager& scenes_;
};

} // namespace velkor
