#pragma once

#include <string>

namespace velkor {

/// The scene manager as the frame uses it: going to a named scene and naming the one on screen.
class SceneNavigator
{
public:
    virtual ~SceneNavigator() = default;

    /// Goes to scene `name`, with a cross-fade of `crossFadeMs` or, for 0, at once.
    virtual void gotoScene(const std::string& name, int crossFadeMs) = 0;
    /// The scene on screen; "" when there is none.
    virtual std::string currentSceneName() const = 0;
};

} // namespace velkor
