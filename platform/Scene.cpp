/*
 * Makes a scene's display group and removes it with the scene, unless already gone.
 */
#include "platform/Scene.h"

namespace velkor::platform {

std::string_view scenePhaseName(ScenePhase phase)
{
    return phase == ScenePhase::Will ? "will" : "did";
}

Scene::Scene() : view_(new DisplayGroup)
{}

Scene::~Scene()
{
    if (view_)
        view_->removeSelf();
}

} // namespace velkor::platform
