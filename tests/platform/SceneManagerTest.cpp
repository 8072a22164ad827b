/*
 * Runs a SceneManager through gotos, preloads, removals and overlays and checks the exact order in
 * which its scenes' handlers run. The scenes the fixture registers append each handler call to one
 * shared log, and the steps write "-- " marks into the same log, so an expected list ties every
 * call to the step that caused it. A table of scenarios holds whole sequences; the tests after it
 * look at what the log leaves out, such as names, parents, parameters, alpha and refused requests.
 * Fades move on as a step advances the fake clock.
 */
#include "PlatformFixture.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace velkor::platform {
namespace {

using test::LoggingScene;
using Log = std::vector<std::string>;

// Its members are public because the scenario steps are lambdas outside the class that call mark()
// and advance() on the fixture they are handed.
class SceneManagerTest : public ::testing::Test
{
public:
    SceneManagerTest()
    {
        // One factory serves all five names: the log takes its prefix from the scene's name(), not
        // from anything passed here. Each call makes a new object, so a scene created again counts
        // its visits from #1.
        for (const char* name : {"A", "B", "C", "O1", "O2"})
            core.scenes.registerScene(name, [this] { return std::make_unique<LoggingScene>(log); });
    }

    // The "-- " prefix keeps a mark distinct from the "<name>:<handler>" entries around it.
    void mark(const std::string& text) { log.push_back("-- " + text); }
    // The mark is written after the clock has moved, so handlers run by the advance stand before
    // their "-- +<ms>" entry, not after it.
    void advance(std::int64_t ms)
    {
        core.time.advance(ms);
        mark("+" + std::to_string(ms));
    }

    test::PlatformCore core;
    Log log;
};

// One row of the table: the steps to take and the whole log they must leave, set-up calls
// included.
struct Scenario
{
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits and
    // underscores only, as GoogleTest requires.
    const char* name;
    std::function<void(SceneManagerTest&, SceneManager&)> steps;
    Log expected;
};

// With a length of 100 ms, the milliseconds passed read directly as the percentage of the fade
// that is done.
const GotoOptions kFade{SceneEffect::CrossFade, 100, {}};

// Takes its parameter through WithParamInterface, since the base is already a test fixture and
// TestWithParam would bring in a second ::testing::Test.
class SceneOrder : public SceneManagerTest, public ::testing::WithParamInterface<Scenario>
{
};

TEST_P(SceneOrder, PhasesRunInOrder)
{
    GetParam().steps(*this, core.scenes);
    // Compares whole vectors: an extra, missing or swapped call fails the scenario, even one
    // before the first mark.
    EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, SceneOrder,
                         ::testing::Values(Scenario{"first_goto",
                                                    [](auto&, SceneManager& m) { m.gotoScene("A"); },
                                                    {"A:create", "A:show:will#1", "A:show:did#1"}},
                                           Scenario{"goto_without_transition",
                                                    [](auto& rig, SceneManager& m) {
                                                        m.gotoScene("A");
                                                        rig.mark("B");
                                                        // With default options the change is complete when
                                                        // gotoScene returns: both "did" phases are logged
                                                        // though the clock never moves. The old scene's
                                                        // "will" comes before the new one is created, and
                                                        // its "did" before the new one's.
                                                        m.gotoScene("B");
                                                    },
                                                    {"A:create", "A:show:will#1", "A:show:did#1", "-- B", "A:hide:will",
                                                     "B:create", "B:show:will#1", "A:hide:did", "B:show:did#1"}},
                                           Scenario{"cross_fade_finishes_after_100ms",
                                                    [](auto& rig, SceneManager& m) {
                                                        m.gotoScene("A");
                                                        rig.mark("B");
                                                        m.gotoScene("B", kFade);
                                                        // One millisecond short of the end, so both "did"
                                                        // phases must still be missing when "-- +99" is
                                                        // written.
                                                        rig.advance(99);
                                                        // Reaches 100 ms: A:hide:did and B:show:did run
                                                        // inside this advance and so stand between "-- +99"
                                                        // and "-- +1".
                                                        rig.advance(1);
                                                    },
                                                    {"A:create", "A:show:will#1", "A:show:did#1", "-- B", "A:hide:will",
                                                     "B:create", "B:show:will#1", "-- +99", "A:hide:did",
                                                     "B:show:did#1", "-- +1"}},
                                           Scenario{"preloaded_scene_is_not_created_again",
                                                    [](auto& rig, SceneManager& m) {
                                                        m.gotoScene("A");
                                                        // Loading runs create with these parameters but no
                                                        // show phase.
                                                        m.loadScene("B", {{"page", 3}});
                                                        // B exists by now, so this load runs no handler and
                                                        // does not replace its parameters in the log.
                                                        m.loadScene("B");
                                                        rig.mark("B");
                                                        m.gotoScene("B");
                                                    },
                                                    {"A:create", "A:show:will#1", "A:show:did#1",
                                                     "B:create {\"page\":3}", "-- B", "A:hide:will", "B:show:will#1",
                                                     "A:hide:did", "B:show:did#1"}},
                                           Scenario{"removed_scene_starts_afresh",
                                                    [](auto& rig, SceneManager& m) {
                                                        m.gotoScene("A");
                                                        m.gotoScene("B");
                                                        m.gotoScene("A");
                                                        // Brings both visit counts to 2, so that a later
                                                        // "A:show:will#1" can only come from a new object.
                                                        m.gotoScene("B");
                                                        rig.mark("remove A");
                                                        m.removeScene("A");
                                                        // A is already gone, and removing it again logs
                                                        // nothing.
                                                        m.removeScene("A");
                                                        m.gotoScene("A");
                                                    },
                                                    {"A:create",      "A:show:will#1", "A:show:did#1", "A:hide:will",
                                                     "B:create",      "B:show:will#1", "A:hide:did",   "B:show:did#1",
                                                     "B:hide:will",   "A:show:will#2", "B:hide:did",   "A:show:did#2",
                                                     "A:hide:will",   "B:show:will#2", "A:hide:did",   "B:show:did#2",
                                                     "-- remove A",   "A:destroy",     "B:hide:will",  "A:create",
                                                     "A:show:will#1", "B:hide:did",    "A:show:did#1"}},
                                           Scenario{"overlay_over_a_scene",
                                                    [](auto& rig, SceneManager& m) {
                                                        m.gotoScene("A");
                                                        rig.mark("overlay");
                                                        // A gets no hide phase while the overlay lies over
                                                        // it, and none of its handlers run when the overlay
                                                        // goes.
                                                        m.showOverlay("O1", {true, {{"page", 5}}});
                                                        rig.mark("hide");
                                                        m.hideOverlay();
                                                        // No overlay is left, so this second call adds
                                                        // nothing to the log.
                                                        m.hideOverlay();
                                                    },
                                                    {"A:create", "A:show:will#1", "A:show:did#1", "-- overlay",
                                                     "O1:create {\"page\":5}", "O1:show:will#1", "O1:show:did#1",
                                                     "-- hide", "O1:hide:will", "O1:hide:did", "O1:destroy"}},
                                           Scenario{"overlay_replacing_another",
                                                    [](auto& rig, SceneManager& m) {
                                                        m.gotoScene("A");
                                                        m.showOverlay("O1");
                                                        rig.mark("O2");
                                                        // Unlike a change of scenes, where the phases of old
                                                        // and new interleave, the first overlay is hidden
                                                        // and destroyed completely before the second is
                                                        // created.
                                                        m.showOverlay("O2");
                                                    },
                                                    {"A:create", "A:show:will#1", "A:show:did#1", "O1:create",
                                                     "O1:show:will#1", "O1:show:did#1", "-- O2", "O1:hide:will",
                                                     "O1:hide:did", "O1:destroy", "O2:create", "O2:show:will#1",
                                                     "O2:show:did#1"}},
                                           Scenario{"goto_closes_the_overlay_first",
                                                    [](auto& rig, SceneManager& m) {
                                                        m.gotoScene("A");
                                                        m.showOverlay("O1");
                                                        rig.mark("B");
                                                        // The overlay goes through hide and destroy before A
                                                        // hears of the change in A:hide:will.
                                                        m.gotoScene("B");
                                                    },
                                                    {"A:create", "A:show:will#1", "A:show:did#1", "O1:create",
                                                     "O1:show:will#1", "O1:show:did#1", "-- B", "O1:hide:will",
                                                     "O1:hide:did", "O1:destroy", "A:hide:will", "B:create",
                                                     "B:show:will#1", "A:hide:did", "B:show:did#1"}},
                                           Scenario{"removing_the_overlay_closes_it",
                                                    [](auto& rig, SceneManager& m) {
                                                        m.gotoScene("A");
                                                        m.showOverlay("O1");
                                                        rig.mark("remove");
                                                        // For an overlay on screen removal acts like
                                                        // hideOverlay, running both hide phases before
                                                        // destroy; the current scene is refused instead.
                                                        m.removeScene("O1");
                                                    },
                                                    {"A:create", "A:show:will#1", "A:show:did#1", "O1:create",
                                                     "O1:show:will#1", "O1:show:did#1", "-- remove", "O1:hide:will",
                                                     "O1:hide:did", "O1:destroy"}},
                                           Scenario{"new_change_during_a_fade_finishes_it",
                                                    [](auto& rig, SceneManager& m) {
                                                        m.gotoScene("A");
                                                        m.gotoScene("B", kFade);
                                                        rig.advance(50);
                                                        // The fade to B is only half done. It is finished on
                                                        // the spot, so A:hide:did and B:show:did follow "--
                                                        // +50" directly, before B:hide:will opens the next
                                                        // change.
                                                        m.gotoScene("C", kFade);
                                                        // C's fade counts from its own start, so it takes
                                                        // the full 100 ms, not the 50 left over from B's.
                                                        rig.advance(100);
                                                    },
                                                    {"A:create", "A:show:will#1", "A:show:did#1", "A:hide:will",
                                                     "B:create", "B:show:will#1", "-- +50",
                                                     "A:hide:did", "B:show:did#1", "B:hide:will", "C:create",
                                                     "C:show:will#1", "B:hide:did", "C:show:did#1", "-- +100"}},
                                           Scenario{"goto_the_current_scene_does_nothing",
                                                    [](auto& rig, SceneManager& m) {
                                                        m.gotoScene("A");
                                                        rig.mark("again");
                                                        m.gotoScene("A", kFade);
                                                        // Twice the fade's length, so a change wrongly begun
                                                        // would have shown its "did" phases by now.
                                                        rig.advance(200);
                                                    },
                                                    {"A:create", "A:show:will#1", "A:show:did#1", "-- again",
                                                     "-- +200"}}),
                         [](const auto& test) { return std::string(test.param.name); });

// Hop asks for B from inside its own show handler, while the change from A to Hop is still under
// way.
TEST_F(SceneManagerTest, RequestFromAHandlerRunsAfterTheRunningStep)
{
    core.scenes.registerScene("Hop", [this] {
        auto s = std::make_unique<LoggingScene>(log);
        s->onShow = [m = &core.scenes](ScenePhase phase) {
            // show() calls onShow in both phases; the test on the phase keeps it to one request
            // per visit.
            if (phase == ScenePhase::Will)
                m->gotoScene("B");
        };
        return s;
    });
    core.scenes.gotoScene("A");
    log.clear();
    core.scenes.gotoScene("Hop");
    // The request waits until A:hide:did and Hop:show:did have run, then B's change follows within
    // the same outer gotoScene call. Run at once, it would put Hop:hide:will before Hop:show:did.
    EXPECT_EQ(log, (Log{"A:hide:will", "Hop:create", "Hop:show:will#1", "A:hide:did", "Hop:show:did#1", "Hop:hide:will",
                        "B:create", "B:show:will#1", "Hop:hide:did", "B:show:did#1"}));
    EXPECT_EQ(core.scenes.currentSceneName(), "B");
}

TEST_F(SceneManagerTest, NamesParentAndParams)
{
    EXPECT_EQ(core.scenes.currentSceneName(), "");
    core.scenes.gotoScene("A", {SceneEffect::None, 0, {{"from", "menu"}}});
    core.scenes.showOverlay("O1", {true, {{"page", 2}}});
    // An overlay leaves the current scene's name alone; it is reported through overlayName().
    EXPECT_EQ(core.scenes.currentSceneName(), "A");
    EXPECT_EQ(core.scenes.overlayName(), "O1");
    Scene* overlay = core.scenes.overlay();
    ASSERT_NE(overlay, nullptr);
    // The overlay's parent is the scene it was opened over.
    EXPECT_EQ(overlay->parent(), core.scenes.scene("A"));
    EXPECT_EQ(overlay->params()["page"], 2);
    EXPECT_EQ(core.scenes.scene("A")->params()["from"], "menu");
    // Hiding destroys O1, so `overlay` must not be used past this line.
    core.scenes.hideOverlay();
    EXPECT_EQ(core.scenes.overlayName(), "");
    EXPECT_EQ(core.scenes.scene("O1"), nullptr);
}

TEST_F(SceneManagerTest, CrossFadeMovesBothViewsAlphaOnTheOneClock)
{
    core.scenes.gotoScene("A");
    core.scenes.gotoScene("B", kFade);
    // Both views can be held by reference across the fade, since A is hidden at its end, not
    // removed.
    DisplayGroup& a = core.scenes.scene("A")->view();
    DisplayGroup& b = core.scenes.scene("B")->view();
    EXPECT_TRUE(core.scenes.isChanging());
    core.time.advance(48);
    // After 48 of 100 ms the old view stands at 1 - 0.48 = 0.52 and the new one at 0.48: a linear
    // fade whose two alphas add up to 1.
    EXPECT_NEAR(a.alpha(), 0.52, 1e-9);
    EXPECT_NEAR(b.alpha(), 0.48, 1e-9);
    core.time.advance(52);
    EXPECT_FALSE(core.scenes.isChanging());
    // At 48 + 52 = 100 ms the old view is taken off by its visibility, which lets its alpha go
    // back to 1.
    EXPECT_FALSE(a.isVisible());
    EXPECT_DOUBLE_EQ(a.alpha(), 1); // ready for its next visit
    EXPECT_TRUE(b.isVisible());
    EXPECT_DOUBLE_EQ(b.alpha(), 1);
}

TEST_F(SceneManagerTest, RefusesToRemoveTheSceneOnScreenAndLogsUnknownNames)
{
    // Set up before the requests so that their messages are caught.
    velkor::test::LogCapture capture;
    core.scenes.gotoScene("A");
    core.scenes.removeScene("A");
    EXPECT_NE(core.scenes.scene("A"), nullptr);
    EXPECT_TRUE(capture.contains("[SCENE] 'A' is on screen and is not removed"));
    core.scenes.gotoScene("nowhere");
    core.scenes.showOverlay("nowhere");
    // An unknown name gives a null pointer, which callers of loadScene have to expect.
    EXPECT_EQ(core.scenes.loadScene("nowhere"), nullptr);
    EXPECT_TRUE(capture.contains("[SCENE] unknown scene 'nowhere'"));
    EXPECT_EQ(core.scenes.currentSceneName(), "A");
}

TEST_F(SceneManagerTest, RemovedSceneIsFreedOnceBackInTheLoop)
{
    core.scenes.gotoScene("A");
    core.scenes.gotoScene("B");
    core.scenes.removeScene("A");
    // The name stops resolving as soon as removeScene returns, before the clock is touched.
    EXPECT_EQ(core.scenes.scene("A"), nullptr);
    core.time.advance(0);
    core.scenes.gotoScene("A");
    // Visit #1, not #2: A is a newly created scene, not the removed one shown again.
    EXPECT_EQ(log.back(), "A:show:did#1");
}

} // namespace
} // namespace velkor::platform
