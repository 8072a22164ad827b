/*
 * Runs scene changes one after another: requests become closures in pending_, and those made
 * inside a handler wait until the running operation is done. doGoto() starts a change and
 * finishChange() completes it, at once, at the end of the fade, or early when another request
 * needs a settled stage. An overlay lies over the current scene and is destroyed on closing.
 * Destroyed scenes stay in graveyard_ until a zero-delay timer fires, so a handler still running
 * in one keeps a valid object.
 */
#include "platform/SceneManager.h"

#include "base/Log.h"
#include "platform/Stage.h"

namespace velkor::platform {
namespace {

// Lies under a modal overlay's view and takes every touch that reaches it.
class ModalBlocker : public DisplayObject
{
public:
    explicit ModalBlocker(DisplayGroup* parent) : DisplayObject(parent)
    {
        setVisible(false);
        setFlag(QGraphicsItem::ItemHasNoContents); // takes touches, draws nothing
        addTouchListener([](TouchEvent&) { return true; });
    }
    // Reaches a million units each way from the origin, so the view's size does not matter.
    QRectF boundingRect() const override { return {-1e6, -1e6, 2e6, 2e6}; }
};

} // namespace

SceneManager::SceneManager(Stage& stage, TimeSource& time, Transitions& transitions)
    : stage_(stage), time_(time), transitions_(transitions), modalBlocker_(new ModalBlocker(&stage.overlayLayer()))
{}

SceneManager::~SceneManager()
{
    // The fade-in and graveyard callbacks capture this, so they must not fire after destruction.
    transitions_.cancel(fadeOut_);
    transitions_.cancel(fadeIn_);
    time_.cancel(graveyardTimer_);
}

void SceneManager::registerScene(const std::string& name, Factory factory)
{
    factories_[name] = std::move(factory);
}

Scene* SceneManager::scene(const std::string& name) const
{
    const auto it = loaded_.find(name);
    return it == loaded_.end() ? nullptr : it->second.get();
}

std::string SceneManager::currentSceneName() const
{
    return current_ ? current_->name() : std::string();
}

std::string SceneManager::overlayName() const
{
    return overlay_ ? overlay_->name() : std::string();
}

Scene* SceneManager::loadScene(const std::string& name, const nlohmann::json& params)
{
    // Loading never changes what is shown, so it runs at once, also from inside a handler.
    ++depth_;
    Scene* s = ensureLoaded(name, params);
    --depth_;
    // The empty operation only drains what create() requested while depth_ was raised; inside an
    // outer handler it leaves the queue alone.
    run({});
    return s;
}

void SceneManager::gotoScene(const std::string& name, GotoOptions options)
{
    run([this, name, options = std::move(options)] { doGoto(name, options); });
}

void SceneManager::removeScene(const std::string& name)
{
    run([this, name] { doRemove(name); });
}

void SceneManager::showOverlay(const std::string& name, OverlayOptions options)
{
    run([this, name, options = std::move(options)] { doShowOverlay(name, options); });
}

void SceneManager::hideOverlay()
{
    run([this] { closeOverlay(); });
}

void SceneManager::run(std::function<void()> op)
{
    if (op)
        pending_.push_back(std::move(op));
    if (depth_ > 0)
        return; // a handler is running: the request follows once it is done
    while (!pending_.empty()) {
        // Taken off the queue before it runs, since it may append more. With depth_ raised, a
        // gotoScene() from a show() handler returns at once and runs after this operation.
        auto next = std::move(pending_.front());
        pending_.pop_front();
        ++depth_;
        next();
        --depth_;
    }
}

// A scene already loaded comes back unchanged: the parameters reach create() only for a new one,
// and callers update params_ themselves.
Scene* SceneManager::ensureLoaded(const std::string& name, const nlohmann::json& params)
{
    if (Scene* s = scene(name))
        return s;
    const auto f = factories_.find(name);
    if (f == factories_.end()) {
        logLine("[SCENE] unknown scene '" + name + "'");
        return nullptr;
    }
    std::unique_ptr<Scene> made = f->second ? f->second() : nullptr;
    if (!made) {
        logLine("[SCENE] the factory of '" + name + "' made no scene");
        return nullptr;
    }
    Scene* s = made.get();
    s->name_ = name;
    s->manager_ = this;
    s->params_ = params;
    // Stored before create() runs, so scene() already finds it from inside that handler.
    loaded_[name] = std::move(made);
    placeView(*s, stage_.sceneLayer());
    s->view().setVisible(false);
    s->create(params);
    return s;
}

void SceneManager::placeView(Scene& scene, DisplayGroup& layer)
{
    layer.insert(&scene.view());
}

// The name is checked first, so an unknown one leaves a running fade and an open overlay
// untouched.
bool SceneManager::settleFor(const std::string& name)
{
    if (!isRegistered(name) && !scene(name)) {
        logLine("[SCENE] unknown scene '" + name + "'");
        return false;
    }
    finishChange();
    closeOverlay();
    return true;
}

void SceneManager::doGoto(const std::string& name, const GotoOptions& options)
{
    if (!settleFor(name))
        return;
    // Going to the current scene still completes its fade and closes an overlay, but its params_
    // stay as they were.
    if (current_ && current_->name() == name)
        return; // already on screen

    Scene* old = current_;
    if (old)
        old->hide(ScenePhase::Will);
    Scene* next = ensureLoaded(name, options.params);
    if (!next)
        return;
    next->params_ = options.params;
    next->parent_ = nullptr;
    current_ = next;
    leaving_ = old;
    switching_ = true;

    // A cross-fade of 0 ms counts as a plain switch.
    const bool fade = options.effect == SceneEffect::CrossFade && options.timeMs > 0;
    placeView(*next, stage_.sceneLayer());
    next->view().setAlpha(fade ? 0 : 1);
    next->view().setVisible(true);
    next->show(ScenePhase::Will);
    if (!fade) {
        finishChange();
        return;
    }
    TransitionSpec in;
    in.alpha = 1;
    in.timeMs = options.timeMs;
    // Queued through run(), so the change is not completed in the middle of another operation. The
    // fade-in carries the callback because the first scene has no old one to fade out.
    in.onComplete = [this] { run([this] { finishChange(); }); };
    fadeIn_ = transitions_.to(&next->view(), std::move(in));
    if (old) {
        TransitionSpec out;
        out.alpha = 0;
        out.timeMs = options.timeMs;
        fadeOut_ = transitions_.to(&old->view(), std::move(out));
    }
}

void SceneManager::finishChange()
{
    if (!switching_)
        return;
    // Cleared first, so a change is completed only once, whichever of the fade or a later request
    // gets here first.
    switching_ = false;
    transitions_.cancel(fadeOut_);
    transitions_.cancel(fadeIn_);
    fadeOut_ = fadeIn_ = 0;
    Scene* old = leaving_;
    leaving_ = nullptr;
    if (old) {
        old->view().setVisible(false);
        // A fade cut short may leave the view half transparent; the reset lets it show fully next
        // time. Both views are settled before the handlers below run.
        old->view().setAlpha(1);
    }
    if (current_)
        current_->view().setAlpha(1);
    if (old)
        old->hide(ScenePhase::Did);
    if (current_)
        current_->show(ScenePhase::Did);
}

void SceneManager::doShowOverlay(const std::string& name, const OverlayOptions& options)
{
    if (!settleFor(name))
        return;
    if (current_ && current_->name() == name) {
        logLine("[SCENE] '" + name + "' is the current scene and cannot be its own overlay");
        return;
    }
    Scene* o = ensureLoaded(name, options.params);
    if (!o)
        return;
    o->params_ = options.params;
    o->parent_ = current_;
    overlay_ = o;
    placeView(*o, stage_.overlayLayer());
    o->view().setAlpha(1);
    o->view().setVisible(true);
    modalBlocker_->setHitTestable(options.modal);
    // Behind the overlay's view, or it would take the touches meant for the overlay.
    modalBlocker_->toBack();
    o->show(ScenePhase::Will);
    o->show(ScenePhase::Did);
}

void SceneManager::closeOverlay()
{
    Scene* o = overlay_;
    if (!o)
        return;
    o->hide(ScenePhase::Will);
    o->view().setVisible(false);
    modalBlocker_->setHitTestable(false);
    o->hide(ScenePhase::Did);
    // Cleared after the hide handlers, which still see the overlay as open, and before destroy(),
    // which no longer does.
    overlay_ = nullptr;
    destroyScene(o->name());
}

void SceneManager::doRemove(const std::string& name)
{
    // With a fade from A to B running, removing A completes the fade and then destroys A; removing
    // B completes it too, but B is then refused as the scene on screen.
    if ((leaving_ && leaving_->name() == name) || (current_ && current_->name() == name))
        finishChange();
    if (overlay_ && overlay_->name() == name) {
        closeOverlay();
        return;
    }
    if (current_ && current_->name() == name) {
        logLine("[SCENE] '" + name + "' is on screen and is not removed");
        return;
    }
    destroyScene(name);
}

void SceneManager::destroyScene(const std::string& name)
{
    auto it = loaded_.find(name);
    if (it == loaded_.end())
        return;
    Scene* s = it->second.get();
    s->destroy();
    transitions_.cancelAll(&s->view());
    s->view().removeSelf();
    // Looked up again because destroy() can call loadScene(), which changes loaded_ at once.
    it = loaded_.find(name);
    if (it == loaded_.end() || it->second.get() != s)
        return;
    graveyard_.push_back(std::move(it->second));
    loaded_.erase(it);
    // One timer frees all the scenes gathered before it fires; 0 means none is pending.
    if (!graveyardTimer_) {
        graveyardTimer_ = time_.start(0, [this] {
            graveyardTimer_ = 0;
            graveyard_.clear();
        });
    }
}

} // namespace velkor::platform
