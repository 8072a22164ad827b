// A screen built on the kit: what it hands out goes through its subscriptions owner, so a screen that is gone runs
// none of its callbacks, and a screen shown again holds one subscription of each kind.

#include "ScreenRig.h"

#include "platform/DisplayRect.h"
#include "screens/ScreenPage.h"

#include <memory>

namespace velkor::screens {
namespace {

using platform::TouchPhase;
using test::ScreenRig;

/// Counts every callback that reaches it; while shown it keeps a timer, a transition, the hub, a signal, the
/// frame's touch hook, the mouse and a touch listener on its icon.
class KitPage : public ScreenPage
{
public:
    KitPage(ScreenServices s, PageTraits t, int& calls) : ScreenPage(std::move(s), std::move(t)), calls_(calls) {}

    void buildPage() override
    {
        icon = new platform::DisplayRect(&view(), -400, 280, 64, 64);
        setOptionsIcon(icon);
        box = new platform::DisplayRect(&view(), 0, 0, 100, 100);
        if (outside != nullptr) {
            subscriptions().touch(Until::Destroy, outside, [this](platform::TouchEvent&) {
                ++calls_;
                return false;
            });
        }
    }
    /// Like the wheel-lock release, a delay and a fade that go on while the page is hidden.
    void didHide() override
    {
        if (outside == nullptr)
            return;
        subscriptions().timer(Until::Destroy, services().time, 1000, [this] { ++calls_; });
        platform::TransitionSpec fade;
        fade.alpha = 0.5;
        fade.timeMs = 500;
        fade.onComplete = [this] { ++calls_; };
        subscriptions().transition(Until::Destroy, services().transitions, outside, std::move(fade));
    }
    void processUpdate(Telemetry&) override { ++calls_; }
    void processInit(Telemetry&) override { ++calls_; }
    void showLayout(int) override { ++layoutSteps; }
    bool onPageTouch(const TouchInput&) override
    {
        ++calls_;
        return true;
    }
    void didShow() override
    {
        subscriptions().timer(Until::Hide, services().time, 1000, [this] { ++calls_; });
        platform::TransitionSpec fade;
        fade.alpha = 0;
        fade.timeMs = 500;
        fade.onComplete = [this] { ++calls_; };
        subscriptions().transition(Until::Hide, services().transitions, box, std::move(fade));
    }

    platform::DisplayRect* icon = nullptr;
    platform::DisplayRect* box = nullptr;
    /// An object of another scene the page listens to and fades (null: none).
    platform::DisplayObject* outside = nullptr;
    int layoutSteps = 0;

private:
    int& calls_;
};

PageTraits kitTraits(bool layouts, HubRegistration hub = HubRegistration::WhileShown)
{
    PageTraits t;
    t.sceneName = "kitPage";
    t.logTag = "[KIT]";
    t.hub = hub;
    t.updateAtShow = false;
    t.touchHook = true;
    t.signalsWhileShown = true;
    if (layouts)
        t.layoutKey = keys::RacePageLayout;
    return t;
}

class ScreenPageTest : public ScreenRig
{
protected:
    void registerPage(bool layouts = false, HubRegistration registration = HubRegistration::WhileShown,
                      platform::DisplayObject* outside = nullptr)
    {
        scenes.registerScene("kitPage", [this, layouts, registration, outside] {
            auto page = std::make_unique<KitPage>(services(), kitTraits(layouts, registration), calls);
            page->outside = outside;
            return page;
        });
    }
    KitPage* page() { return static_cast<KitPage*>(scenes.scene("kitPage")); }

    int calls = 0;
};

TEST_F(ScreenPageTest, RemovedWhilePendingRunsNoCallback)
{
    // The page is removed from inside a hub dispatch, or from inside a touch dispatch, while its hub callback and
    // touch listener are in that dispatch's snapshot and a delay and a fade of its own are pending.
    for (const bool byTouch : {false, true}) {
        SCOPED_TRACE(byTouch ? "removed during a touch" : "removed during a hub dispatch");
        scenes.gotoScene("other");
        auto* outside = new platform::DisplayRect(&scenes.scene("other")->view(), 0, 0, 200, 200);
        bool removeNow = false;
        // Both come before the page's own registrations, so each dispatch reaches them first.
        auto remover = makeDataCallback([this, &removeNow](const HubEvent& e) {
            if (removeNow && e.is(EVENT_DATA_UPDATE))
                scenes.removeScene("kitPage");
        });
        core.addCallback(remover, "remover");
        outside->addTouchListener([this, &removeNow](platform::TouchEvent&) {
            if (removeNow)
                scenes.removeScene("kitPage");
            return false;
        });
        registerPage(false, HubRegistration::FromCreate, outside);
        scenes.gotoScene("kitPage");
        scenes.gotoScene("other");
        ASSERT_NE(page(), nullptr);
        const Subscriptions& subs = page()->subscriptionsHeld();
        ASSERT_EQ(subs.count(SubscriptionKind::Timer), 1u);
        ASSERT_EQ(subs.count(SubscriptionKind::Transition), 1u);
        ASSERT_EQ(subs.count(SubscriptionKind::Hub), 1u);
        ASSERT_EQ(subs.count(SubscriptionKind::Touch), 1u);
        calls = 0;

        removeNow = true;
        if (byTouch)
            touch(TouchPhase::Began, 0, 0);
        else
            core.triggerModelEvent(EVENT_DATA_UPDATE);
        EXPECT_EQ(page(), nullptr) << "removed inside the dispatch";
        EXPECT_EQ(calls, 0) << "the page's callback, still in the dispatch's snapshot, did not run";

        removeNow = false;
        core.triggerModelEvent(EVENT_DATA_UPDATE);
        touch(TouchPhase::Ended, 0, 0);
        core.triggerSignalCallbacks(SIGNAL_NEXT_LAYOUT);
        time.advance(2000);
        EXPECT_EQ(calls, 0) << "no timer, transition, touch, hub event or signal reached the page";
        EXPECT_EQ(transitions.running(), 0u);
        core.removeCallback(remover, "remover");
        outside->removeTouchListeners();
    }
}

TEST_F(ScreenPageTest, ShownHiddenShownHoldsOneOfEachKind)
{
    registerPage(true);
    const std::size_t hubBefore = core.dataCallbacks().size();
    const std::size_t signalsBefore = core.signalCallbacks().size();
    scenes.gotoScene("kitPage");
    scenes.gotoScene("other");
    EXPECT_EQ(page()->subscriptionsHeld().size(), 2u) << "only the page's own handles outlive a hide";
    EXPECT_EQ(core.dataCallbacks().size(), hubBefore);
    EXPECT_EQ(core.signalCallbacks().size(), signalsBefore);
    EXPECT_FALSE(page()->icon->hasTouchListeners());
    EXPECT_EQ(transitions.running(), 0u);
    scenes.gotoScene("kitPage");

    const Subscriptions& subs = page()->subscriptionsHeld();
    for (const SubscriptionKind kind :
         {SubscriptionKind::Hub, SubscriptionKind::Signal, SubscriptionKind::Timer, SubscriptionKind::Transition,
          SubscriptionKind::Touch, SubscriptionKind::TouchHook, SubscriptionKind::Mouse})
        EXPECT_EQ(subs.count(kind), 1u) << "kind " << static_cast<int>(kind);
    EXPECT_EQ(core.dataCallbacks().size(), hubBefore + 1);
    EXPECT_EQ(core.signalCallbacks().size(), signalsBefore + 1);
    EXPECT_TRUE(page()->icon->hasTouchListeners());
    EXPECT_EQ(transitions.running(), 1u);

    // Each source delivers once, not twice.
    const int steps = page()->layoutSteps;
    core.triggerSignalCallbacks(SIGNAL_NEXT_LAYOUT);
    EXPECT_EQ(page()->layoutSteps, steps + 1);
    calls = 0;
    core.triggerModelEvent(EVENT_DATA_UPDATE);
    EXPECT_EQ(calls, 1);
    time.advance(1000);
    EXPECT_EQ(calls, 3) << "one transition end, one timer";
    EXPECT_EQ(subs.count(SubscriptionKind::Timer), 0u) << "a timer that has run is forgotten";
    EXPECT_EQ(subs.count(SubscriptionKind::Transition), 0u);
}

TEST_F(ScreenPageTest, OwnerDroppedWithoutReleaseLeavesInertSources)
{
    // The destructor path: the app's parts may be gone before the scenes are freed, so the owner drops its
    // callbacks without reaching the sources; what the sources still hold does nothing.
    int fired = 0;
    auto owner = std::make_unique<Subscriptions>();
    auto* target = new platform::DisplayRect(nullptr, 0, 0, 10, 10);
    std::unique_ptr<platform::DisplayRect> targetOwner(target);
    owner->hub(Until::Destroy, core, [&fired](const HubEvent&) { ++fired; });
    owner->signal(Until::Destroy, core, [&fired](int) { ++fired; });
    owner->timer(Until::Destroy, time, 100, [&fired] { ++fired; });
    platform::TransitionSpec move;
    move.x = 50;
    move.timeMs = 100;
    move.onComplete = [&fired] { ++fired; };
    owner->transition(Until::Destroy, transitions, target, std::move(move));
    owner->touchHook(Until::Destroy, frame, [&fired](const TouchInput&) { return ++fired > 0; });
    owner->keyHook(Until::Destroy, frame, [&fired](const KeyInput&) { return ++fired > 0; });
    const auto guarded = owner->guard<void()>(Until::Destroy, [&fired] { ++fired; });
    const std::size_t hubCount = core.dataCallbacks().size();
    owner.reset();

    EXPECT_EQ(core.dataCallbacks().size(), hubCount) << "the hub was not reached from the destructor";
    core.triggerModelEvent(EVENT_DATA_UPDATE);
    core.triggerSignalCallbacks(SIGNAL_NEXT_LAYOUT);
    EXPECT_FALSE(frame.runtimeTouchHandler(TouchInput{}));
    EXPECT_FALSE(frame.onKeyEvent(KeyInput{KeyPhase::Down, "a"}));
    guarded();
    time.advance(500);
    EXPECT_EQ(fired, 0);
}

TEST_F(ScreenPageTest, CallbackMayReleaseItselfOrItsOwner)
{
    auto owner = std::make_unique<Subscriptions>();
    int fired = 0;
    Subscriptions::Id self = 0;
    self = owner->timer(Until::Destroy, time, 10, [&] {
        ++fired;
        owner->release(self);
    });
    owner->timer(
        Until::Destroy, time, 20,
        [&] {
            ++fired;
            owner.reset();
        },
        3);
    time.advance(100);
    EXPECT_EQ(fired, 2) << "the repeating timer stopped with its owner";
}

} // namespace
} // namespace velkor::screens
