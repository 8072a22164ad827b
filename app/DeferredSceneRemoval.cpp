/*
 * Keeps at most one removal countdown; timer_ is cleared before removeScene because that call may
 * destroy this object.
 */
#include "app/DeferredSceneRemoval.h"

#include "platform/SceneManager.h"

namespace velkor {

void DeferredSceneRemoval::arm(platform::Scene& scene)
{
    cancel();
    timer_ = time_.start(delayMs_, [this, &scene] {
        timer_ = 0;
        scene.manager().removeScene(scene.name());
    });
}

void DeferredSceneRemoval::cancel()
{
    time_.cancel(timer_);
    timer_ = 0;
}

} // namespace velkor
