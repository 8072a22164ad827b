/*
 * Checks the tip box, which queues tips, shows the front one and moves on when OK is tapped.
 * Whether a tip was already confirmed is asked and recorded through a pair of functions, here
 * backed by a settings store in a temporary directory. Confirmed ids are refused when a tip is
 * queued, not when it comes up for display. The tests read the store, the queue and the touches
 * that fell through to see what each gesture did.
 */
#include "TouchFixture.h"

#include "app/ConfigManager.h"
#include "platform/DisplayImage.h"
#include "support/LogCapture.h"
#include "widgets/ControlColors.h"
#include "widgets/UIControl_Notification.h"

#include <QTemporaryDir>

namespace velkor::widgets {
namespace {

using platform::TouchPhase;

/// Confirmed tips kept in a settings store, as the main menu keeps them.
TipRecord recordIn(ConfigManager& config)
{
    // Both functions hold the store by reference, so it must outlive each box made with them. The
    // first answers whether a tip was confirmed, the second records it.
    return {[&config](const std::string& id) { return isOn(config.getToggle(id)); },
            [&config](const std::string& id) { config.setToggle(id, true); }};
}

class NotificationTest : public testing::TouchTest
{
protected:
    // The OK image is placed relative to the box, so the position of the box is added.
    void tapOk() { tap(tips->okImage()->x() + tips->x(), tips->okImage()->y() + tips->y()); }
    std::string shownHeader() const { return testing::textIn(tips->header()); }

    // The order of these members matters: the store needs the directory and the box needs the
    // store, so they are constructed from top to bottom.
    QTemporaryDir documents;
    ConfigManager config{documents.path(), [] { return 0; }};
    UIControl_Notification* tips = UIControl_Notification::create(page, context(), geometry, recordIn(config));
};

TEST_F(NotificationTest, BuiltHiddenWithAnEmptyQueue)
{
    test::LogCapture log;
    // Without a parent there is nothing to build the box in: the result is null and a log line
    // says why.
    EXPECT_EQ(UIControl_Notification::create(nullptr, context(), geometry, recordIn(config)), nullptr);
    EXPECT_TRUE(log.contains("You must specify a display group"));

    EXPECT_FALSE(tips->isShowing());
    EXPECT_TRUE(tips->queue().empty());
    EXPECT_EQ(tips->box()->box().size(), QSizeF(640, 256));
    EXPECT_EQ(tips->box()->fillColor(), platform::Color::grey(0.1));
    EXPECT_EQ(tips->backdrop()->box().size(), QSizeF(2200, 1360));
    EXPECT_EQ(tips->header()->color(), kHeaderYellow);
    EXPECT_EQ(tips->header()->size(), 28);
    EXPECT_EQ(tips->body()->size(), 20);
    EXPECT_EQ(tips->body()->boxWidth(), 520);
    ASSERT_NE(tips->okImage(), nullptr);
    EXPECT_EQ(tips->okImage()->pos(), QPointF(260, 80));
}

TEST_F(NotificationTest, TipsShowOneAfterAnotherAndOkRecordsEach)
{
    tips->show("TipPortOverride", "Did you know?", "The port can be changed.");
    tips->show("TipIPFilter", "Did you know?", "Only one sender can be let in.");
    // Accepted although the same id is already waiting, because at this moment it has not been
    // confirmed.
    tips->show("TipPortOverride", "Did you know? (again)", "Queued twice before the first OK.");
    ASSERT_TRUE(tips->isShowing());
    EXPECT_EQ(tips->queue().size(), 3u);
    EXPECT_EQ(testing::textIn(tips->body()), "The port can be changed.");
    EXPECT_TRUE(config.getValue("TipPortOverride").is_null()) << "an unset toggle is read without being written";

    // OK records the front tip and brings up the next one at once, without closing the box in
    // between.
    tapOk();
    EXPECT_EQ(config.getValue("TipPortOverride"), true);
    EXPECT_TRUE(tips->isShowing());
    EXPECT_EQ(testing::textIn(tips->body()), "Only one sender can be let in.");
    tapOk();
    EXPECT_EQ(config.getValue("TipIPFilter"), true);
    // The first OK confirmed this id after the copy had been queued, and a queued tip is not
    // checked again.
    EXPECT_EQ(shownHeader(), "Did you know? (again)") << "the second copy is still shown";
    tapOk();
    EXPECT_FALSE(tips->isShowing());
    EXPECT_TRUE(tips->queue().empty());

    // Confirmed tips are never queued again, also by a box made later on the same store.
    tips->show("TipIPFilter", "Did you know?", "again");
    EXPECT_FALSE(tips->isShowing());
    // A second store on the same directory has to read the file, so this shows that the
    // confirmation reached the disk and not just memory.
    ConfigManager reloaded(documents.path(), [] { return 0; });
    EXPECT_EQ(reloaded.getValue("TipPortOverride"), true) << "the settings file was written";
    auto* later = UIControl_Notification::create(page, context(), geometry, recordIn(reloaded));
    later->show("TipPortOverride", "Did you know?", "again");
    EXPECT_TRUE(later->queue().empty());
    EXPECT_TRUE(fellThrough.empty());
}

TEST_F(NotificationTest, TipsWithoutAnIdAreNotQueued)
{
    test::LogCapture log;
    // The id is the key under which a confirmation is kept, so a tip without one is turned away
    // with a log line.
    tips->show("", "Did you know?", "This could never be dismissed.");
    EXPECT_TRUE(tips->queue().empty());
    EXPECT_FALSE(tips->isShowing());
    EXPECT_TRUE(log.contains("tip without an id"));
}

TEST_F(NotificationTest, BackdropTouchesAndOtherPhasesOnOkDoNothing)
{
    tips->show("TipA", "A", "body");
    // Whole taps, with began and ended, on the backdrop: only OK may dismiss a tip.
    for (const QPointF& at : {QPointF(0, 0), QPointF(-540, -330), QPointF(540, 330)})
        tap(at.x(), at.y());
    const auto* ok = tips->okImage();
    // The touch starts on OK and drifts slightly but is cancelled, so nothing is recorded and the
    // tip stays.
    touch(TouchPhase::Began, ok->x(), ok->y());
    touch(TouchPhase::Moved, ok->x() + 3, ok->y());
    touch(TouchPhase::Cancelled, ok->x(), ok->y());
    EXPECT_TRUE(tips->isShowing());
    EXPECT_EQ(tips->queue().size(), 1u);
    EXPECT_TRUE(config.getValue("TipA").is_null());
    EXPECT_TRUE(fellThrough.empty());

    // Hidden, the box takes no touches.
    tapOk();
    tap(0, 0);
    EXPECT_EQ(fellThrough, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(NotificationTest, ThePictureSitsUnderTheBodyAndGrowsTheBox)
{
    // A picture adds its height to a base of 176, but the box never gets lower than 256. A height
    // of 80 just reaches that limit, and 100 gives 276.
    const struct
    {
        std::optional<double> height;
        double box;
    } heights[] = {{std::nullopt, 256}, {64, 256}, {80, 256}, {100, 276}, {200, 376}};
    for (const auto& h : heights)
        EXPECT_EQ(UIControl_Notification::boxHeightFor(h.height), h.box) << h.height.value_or(-1);

    tips->show("TipPicture", "Pictured", "A tip with a picture.", "info.png", 120, 100);
    // Only a width is given. Without a height the box cannot be sized for the picture, so the tip
    // appears with its text alone.
    tips->show("TipNoSize", "Unsized", "A picture without its height is not shown.", "info.png", 120);
    tips->show("TipPlain", "Plain", "No picture.");
    ASSERT_NE(tips->picture(), nullptr);
    EXPECT_EQ(tips->picture()->width(), 120);
    EXPECT_EQ(tips->picture()->height(), 100);
    // Objects are positioned by their centre, so half the content height leads to the lower edge
    // of the body. Likewise, 50 is half the picture's height of 100.
    const double bodyBottom = tips->body()->y() + tips->body()->contentHeight() / 2;
    EXPECT_DOUBLE_EQ(tips->picture()->y() - 50, bodyBottom + 8) << "its top 8 units below the body";
    EXPECT_EQ(tips->box()->height(), 276);
    EXPECT_EQ(tips->box()->pos(), QPointF(0, 0)) << "grows equally up and down";

    // The next tip must not inherit the picture or the height of the one before, so the box
    // shrinks from 276 to 256.
    tapOk();
    EXPECT_EQ(shownHeader(), "Unsized");
    EXPECT_EQ(tips->picture(), nullptr);
    EXPECT_EQ(tips->box()->height(), 256);
    tapOk();
    EXPECT_EQ(shownHeader(), "Plain");
    EXPECT_EQ(tips->picture(), nullptr);
}

TEST_F(NotificationTest, DestroyRemovesTheListeners)
{
    tips->show("TipA", "A", "body");
    // Destroyed with a tip still showing. The OK image is still read for the tap below, but the
    // tap confirms nothing and falls through.
    tips->destroy();
    tapOk();
    EXPECT_TRUE(config.getValue("TipA").is_null());
    EXPECT_EQ(fellThrough, (std::vector<std::string>{"began", "ended"}));
}

} // namespace
} // namespace velkor::widgets
