#pragma once

#include "platform/DisplayGroup.h"

#include <nlohmann/json.hpp>

#include <QPointer>

#include <string>
#include <string_view>

namespace velkor::platform {

class SceneManager;

enum class ScenePhase
{
    Will,
    Did,
};

/// "will" or "did".
std::string_view scenePhaseName(ScenePhase phase);

/// One screen of the app. A scene keeps all of its state in its own object: the scene manager makes it
/// with the registered factory when the scene is first needed and frees it when the scene is removed, so a
/// scene loaded again starts afresh. Handlers run in this order over a scene's life: create, then any number
/// of show will/did ... hide will/did rounds, then destroy.
///
/// The manager never calls overlayBegan/overlayEnded: an overlay calls them on its parent() itself.
class Scene
{
public:
    Scene();
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The name the scene was registered under.
    const std::string& name() const { return name_; }
    /// The scene's display group, drawn in the stage's scene layer (or the overlay layer).
    DisplayGroup& view() { return *view_; }
    /// The manager that runs this scene; valid from create on.
    SceneManager& manager() const { return *manager_; }
    /// For an overlay: the scene it was shown over (null when there was none). Null for other scenes.
    Scene* parent() const { return parent_; }
    /// The parameters of the latest go-to or overlay request for this scene (null when none were given).
    const nlohmann::json& params() const { return params_; }

    virtual void create(const nlohmann::json& params) { (void)params; }
    virtual void show(ScenePhase phase) { (void)phase; }
    virtual void hide(ScenePhase phase) { (void)phase; }
    virtual void destroy() {}
    virtual void overlayBegan() {}
    virtual void overlayEnded(const nlohmann::json& result) { (void)result; }

private:
    friend class SceneManager;

    std::string name_;
    QPointer<DisplayGroup> view_;
    SceneManager* manager_ = nullptr;
    Scene* parent_ = nullptr;
    nlohmann::json params_;
};

} // namespace velkor::platform
