/*
 * Checks a push button by feeding it touches and watching three things: its pressed look, the
 * calls to its click callback, and the touches that get past it to the page behind. A touch that
 * begins on the button is captured, so later phases reach it even when the finger is elsewhere,
 * and the place where the touch ends decides about the click. Other tests cover the label, the tag
 * and the icon layout. The last two take the button apart, once from outside and once from its own
 * callback.
 */
#include "TouchFixture.h"

#include "platform/DisplayImage.h"
#include "support/LogCapture.h"
#include "widgets/ControlColors.h"
#include "widgets/UIControl_Button.h"

namespace velkor::widgets {
namespace {

using platform::Color;
using platform::TouchPhase;
using testing::Step;
using testing::textIn;

class ButtonTest : public testing::TouchTest
{
protected:
    // The defaults give a button centred on (100, -50) with no icon. The callback captures the
    // fixture, so such a button must not be clicked after the test object is gone.
    UIControl_Button* make(const ButtonIcon& icon = {}, double x = 100, double y = -50, double w = 200, double h = 60)
    {
        return UIControl_Button::create(
            page, context(), geometry, x, y, w, h, "Login", [this](UIControl_Button& b) { clicked.push_back(&b); },
            "LoginTag", icon);
    }

    // Holds the button of each click in order, which shows both how often the callback ran and
    // whom it was given.
    std::vector<UIControl_Button*> clicked;
};

TEST_F(ButtonTest, MissingParentOrCallbackFailsWithTheAssertionText)
{
    test::LogCapture log;
    EXPECT_EQ(UIControl_Button::create(nullptr, context(), geometry, 0, 0, 10, 10, "x", [](UIControl_Button&) {}),
              nullptr);
    EXPECT_TRUE(log.contains("You must specify a display group"));
    EXPECT_EQ(UIControl_Button::create(page, context(), geometry, 0, 0, 10, 10, "x", {}), nullptr);
    EXPECT_TRUE(log.contains("You must specify an onClick callback"));
    // A refused button must leave nothing half built on the page.
    EXPECT_EQ(page->numChildren(), 0);
}

TEST_F(ButtonTest, TouchSequencesClickOnlyWhenEndingInsideAndConsumeEveryPhase)
{
    // The button covers x 0..200 and y -80..-20 around its centre (100, -50), edges included.
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        // Needs one entry for each step, as both lists are read with the same index.
        std::vector<bool> pressedAfter;
        int clicks;
    };
    const Case cases[] = {
        {"began and ended inside", {{TouchPhase::Began, 100, -50}, {TouchPhase::Ended, 110, -40}}, {true, false}, 1},
        {"off and back before lifting",
         {{TouchPhase::Began, 100, -50},
          {TouchPhase::Moved, 300, -50},
          {TouchPhase::Moved, 150, -60},
          {TouchPhase::Ended, 150, -60}},
         {true, false, true, false},
         1},
        {"ended outside",
         {{TouchPhase::Began, 100, -50}, {TouchPhase::Moved, 100, 100}, {TouchPhase::Ended, 100, 100}},
         {true, false, false},
         0},
        {"cancelled inside", {{TouchPhase::Began, 100, -50}, {TouchPhase::Cancelled, 100, -50}}, {true, false}, 0},
        {"ended on the right border", {{TouchPhase::Began, 100, -50}, {TouchPhase::Ended, 200, -50}}, {true, false}, 1},
        {"ended on the top-left corner",
         {{TouchPhase::Began, 100, -50}, {TouchPhase::Ended, 0, -80}},
         {true, false},
         1},
        {"ended just past the border",
         {{TouchPhase::Began, 100, -50}, {TouchPhase::Ended, 200.5, -50}},
         {true, false},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own button, and the records are cleared so that counts do not carry
        // over.
        UIControl_Button* button = make();
        clicked.clear();
        fellThrough.clear();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            // True even for positions off the button, because the capture keeps the touch with it.
            EXPECT_TRUE(touch(c.steps[i])) << "step " << i;
            EXPECT_EQ(button->isPressed(), c.pressedAfter[i]) << "step " << i;
            EXPECT_EQ(button->background()->fillColor(), c.pressedAfter[i] ? kControlPressed : kControlFace);
        }
        EXPECT_EQ(clicked.size(), std::size_t(c.clicks));
        // front() on an empty vector is undefined, so cases without a click skip this check.
        if (c.clicks > 0) {
            EXPECT_EQ(clicked.front(), button);
        }
        EXPECT_TRUE(fellThrough.empty()) << "the button's touches never reach what lies behind it";
        EXPECT_FALSE(input.captured(1)) << "the capture ends with the touch";
        // The next button is made in the same place; this one would otherwise lie there too.
        button->removeSelf();
    }
}

TEST_F(ButtonTest, LooksAndLabelAndTag)
{
    UIControl_Button* button = make();
    EXPECT_EQ(button->parentGroup(), page);
    EXPECT_EQ(button->background()->pos(), QPointF(100, -50));
    EXPECT_EQ(button->background()->box(), QRectF(-100, -30, 200, 60));
    EXPECT_EQ(button->background()->fillColor(), kControlFace);
    EXPECT_EQ(button->background()->strokeColor(), Color::grey(0.2));
    EXPECT_EQ(button->background()->strokeWidth(), 1);
    EXPECT_EQ(button->label()->pos(), QPointF(100, -50));
    EXPECT_EQ(button->label()->color(), Color::grey(0.85));
    // The label size is half the button height.
    EXPECT_EQ(button->label()->size(), 30);
    EXPECT_EQ(button->label()->font(), fonts.text);
    EXPECT_EQ(button->icon(), nullptr);
    EXPECT_EQ(button->tag(), "LoginTag");

    // No value leaves the text alone, while an empty string clears it.
    button->setText(std::nullopt);
    EXPECT_EQ(button->text(), "Login");
    button->setText(QString());
    EXPECT_EQ(button->text(), "");
    button->setText(QStringLiteral("Skip"));
    EXPECT_EQ(textIn(button->label()), "Skip");
    // A tag may be a plain string or a set of named values.
    button->setTag({{"padType", "NextPagePadType"}, {"padValue", "NextPagePadValue"}});
    EXPECT_EQ(button->tag()["padType"], "NextPagePadType");

    // An odd height rounds the label size down.
    EXPECT_EQ(make({}, 0, 0, 100, 47)->label()->size(), 23);

    // Fonts are taken when the button is made.
    fonts.text = platform::Font::file("fonts/Lato-Bold.ttf");
    // The fixture's font was still the default one when this button was made, and the later change
    // does not reach it.
    EXPECT_EQ(button->label()->font(), platform::Font());
}

TEST_F(ButtonTest, IconPlacementMovesTheLabelAsideByTheSameInset)
{
    struct Case
    {
        QString align;
        double xOffset;
        double yOffset;
        QPointF icon;
        double labelX;
    };
    // Button centred on (100, -50), 200 wide; icon 40 wide, so the inset is 24.
    const Case cases[] = {
        {{}, 0, 0, {24, -50}, 124},      {"left", 0, 0, {24, -50}, 124}, {"centre", 0, 0, {24, -50}, 124},
        {"right", 0, 0, {176, -50}, 76}, {{}, 5, -3, {29, -53}, 124},    {"right", -6, 2, {170, -48}, 76},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align.toStdString() + " " + std::to_string(c.xOffset));
        UIControl_Button* button = make({"login.png", 40, 30, c.align, c.xOffset, c.yOffset});
        // Must stop the test on failure, since the next lines use the pointer.
        ASSERT_NE(button->icon(), nullptr);
        EXPECT_EQ(button->icon()->pos(), c.icon);
        EXPECT_EQ(button->icon()->width(), 40);
        EXPECT_EQ(button->icon()->height(), 30);
        EXPECT_EQ(button->label()->pos(), QPointF(c.labelX, -50));
    }

    // Without both sizes, or with an image that cannot be loaded: no icon and a centred label.
    for (const ButtonIcon& icon : {ButtonIcon{"login.png", 0, 30, {}}, ButtonIcon{"login.png", 40, 0, {}},
                                   ButtonIcon{"no-such-icon.png", 40, 30, {}}}) {
        UIControl_Button* button = make(icon);
        // A bad icon does not make creation fail; the button just goes without it.
        EXPECT_EQ(button->icon(), nullptr);
        EXPECT_EQ(button->label()->pos(), QPointF(100, -50));
    }
}

TEST_F(ButtonTest, DestroyRemovesEverythingAndLeavesTheTextAlone)
{
    UIControl_Button* button = make({"login.png", 40, 30, {}});
    button->destroy();
    EXPECT_EQ(button->numChildren(), 0);
    EXPECT_EQ(button->parentGroup(), page) << "the group stays for its owner";
    // The text is gone together with the label, and later calls to setText() have nothing to write
    // to.
    EXPECT_EQ(button->text(), "");
    button->setText(QStringLiteral("ignored"));
    EXPECT_EQ(button->text(), "");

    tap(100, -50);
    EXPECT_TRUE(clicked.empty());
    // With its shapes removed the button catches nothing, though its group is still on the page.
    EXPECT_EQ(fellThrough, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(ButtonTest, TheOwnerMayRemoveTheButtonFromItsClick)
{
    UIControl_Button* button =
        UIControl_Button::create(page, context(), geometry, 0, 0, 100, 40, "Back To Menu", [](UIControl_Button& b) {
            // This runs while the button is still handling the end of the touch, so the code that
            // called it must cope with the shapes and the parent being gone on return.
            b.destroy();
            b.removeSelf();
        });
    tap(0, 0);
    // The pointer is read after the removal, so removeSelf() must not free the object at once.
    EXPECT_TRUE(button->isRemoved());
    tap(0, 0);
    // Just one pair: the first tap was taken by the button, the second found nothing there.
    EXPECT_EQ(fellThrough, (std::vector<std::string>{"began", "ended"}));
}

} // namespace
} // namespace velkor::widgets
