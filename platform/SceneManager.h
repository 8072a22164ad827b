#pragma once

#include "platform/Scene.h"
#include "platform/TimeSource.h"
#include "platform/Transitions.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace velkor::platform {

class Stage;

enum class SceneEffect
{
    None,
    CrossFade, ///< the old scene fades out while the new one fades in
};

struct GotoOptions
{
    SceneEffect effect = SceneEffect::None;
    std::int64_t timeMs = 100;
    nlohmann::json params;
};

struct OverlayOptions
{
    /// A modal overlay swallows every touch that none of its own objects takes.
    bool modal = false;
    nlohmann::json params;
};

/// Named scenes over the stage: registration with a factory, pre-loading, going to a scene with or
/// without a cross-fade, removal, and one overlay at a time over the current scene.
///
/// Going from A to B: A hide "will" (at once), B create (when not loaded), B show "will", then, when the
/// fade is over (at once without one), A hide "did" and B show "did". An open overlay is closed first.
/// Closing an overlay: hide "will", hide "did", destroy. Showing an overlay: create, show "will", show "did".
/// A request made from inside a handler runs right after the running step's handlers, so every scene
/// sees its phases in this order. A new change while a fade runs finishes that fade at once.
class SceneManager
{
public:
    using Factory = std::function<std::unique_ptr<Scene>()>;

    SceneManager(Stage& stage, TimeSource& time, Transitions& transitions);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// Registers (or replaces) the factory of a scene name.
    void registerScene(const std::string& name, Factory factory);
    bool isRegistered(const std::string& name) const { return factories_.count(name) > 0; }

    /// Creates the scene without showing it (its create runs once); returns it, or null for an unknown name.
    Scene* loadScene(const std::string& name, const nlohmann::json& params = {});
    void gotoScene(const std::string& name, GotoOptions options = {});
    /// Removes a loaded scene: its destroy runs and the next visit builds it anew. Removing the open
    /// overlay closes it; the scene on screen is not removed.
    void removeScene(const std::string& name);
    /// Shows `name` as the overlay over the current scene, which becomes its parent(); an open overlay
    /// is closed first.
    void showOverlay(const std::string& name, OverlayOptions options = {});
    void hideOverlay();

    /// A loaded scene, or null.
    Scene* scene(const std::string& name) const;
    Scene* currentScene() const { return current_; }
    Scene* overlay() const { return overlay_; }
    /// "" when there is none.
    std::string currentSceneName() const;
    std::string overlayName() const;
    bool isChanging() const { return switching_; }

private:
    void run(std::function<void()> op);
    /// Checks the name, then ends a running fade and closes the overlay before a new change.
    bool settleFor(const std::string& name);
    void doGoto(const std::string& name, const GotoOptions& options);
    void doShowOverlay(const std::string& name, const OverlayOptions& options);
    void doRemove(const std::string& name);
    void closeOverlay();
    void finishChange();
    Scene* ensureLoaded(const std::string& name, const nlohmann::json& params);
    void destroyScene(const std::string& name);
    static void placeView(Scene& scene, DisplayGroup& layer);

    Stage& stage_;
    TimeSource& time_;
    Transitions& transitions_;
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::unique_ptr<Scene>> loaded_;
    Scene* current_ = nullptr;
    Scene* overlay_ = nullptr;
    Scene* leaving_ = nullptr; // the scene being left until the change finishes
    bool switching_ = false;   // a change awaits its hide "did" / show "did"
    TransitionId fadeOut_ = 0;
    TransitionId fadeIn_ = 0;
    DisplayObject* modalBlocker_ = nullptr;
    int depth_ = 0;
    std::deque<std::function<void()>> pending_;
    // Freed scenes wait here until control is back in the event loop: a scene may be removed from inside
    // one of its own listeners.
    std::vector<std::unique_ptr<Scene>> graveyard_;
    TimerId graveyardTimer_ = 0;
};

} // namespace velkor::platform
