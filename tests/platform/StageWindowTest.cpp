/*
 * Checks how a fixed canvas is fitted to screens of other shapes, and how Qt events reaching a
 * window become the input events that listeners receive. The geometry cases drive a stage alone,
 * while the window tests share a fixture that joins a window to the stage and input of one core.
 * Events are sent synchronously, so a test registers listeners on the core's input, sends events
 * and compares the recorded results at once, without running an event loop. Listeners are added
 * after the fixture's own resize, so their records start empty.
 */
#include "PlatformFixture.h"

#include "platform/KeyNames.h"
#include "platform/StageWindow.h"

#include <QCoreApplication>
#include <QGraphicsProxyWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace velkor::platform {
namespace {

struct LetterboxCase
{
    int width;
    int height;
    Orientation orientation;
    double scale;
    // The screen's top-left corner in content units, negative on an axis where the screen reaches
    // beyond the canvas.
    QPointF origin;
    // The whole screen measured in content units, so at least as large as the canvas on both axes.
    QSizeF content;
};

class LetterboxGeometry : public ::testing::TestWithParam<LetterboxCase>
{
};

TEST_P(LetterboxGeometry, FitsTheCanvasUniformlyAndCentresIt)
{
    const auto& c = GetParam();
    Stage stage(c.orientation);
    stage.setScreenSize(QSizeF(c.width, c.height));
    EXPECT_NEAR(stage.letterbox().scale, c.scale, 1e-9);
    EXPECT_NEAR(stage.screenOrigin().x(), c.origin.x(), 1e-9);
    EXPECT_NEAR(stage.screenOrigin().y(), c.origin.y(), 1e-9);
    EXPECT_NEAR(stage.actualContentSize().width(), c.content.width(), 1e-9);
    EXPECT_NEAR(stage.actualContentSize().height(), c.content.height(), 1e-9);
    // The second argument multiplies the device pixels but leaves the fit alone: 1920 x 1080 at
    // ratio 2 gives 2 * 1.6875 = 3.375 device pixels per content unit.
    stage.setScreenSize(QSizeF(c.width, c.height), 2);
    EXPECT_NEAR(stage.devicePixelsPerContentUnit(), 2 * c.scale, 1e-9);
}

// 1920 x 1080 is wider than 3:2, so the canvas fills the height and the sides lie outside it.
constexpr double kWide = 1920 / 1.6875;

// The smaller of the two axis ratios wins: for 1024 x 768 that is 1024 / 960, not 768 / 640. The
// spare height is 40 units on each side, but the canvas starts on a whole pixel, so the origin is
// 42 / (1024 / 960) = 39.375 units outside it. The upright case swaps the axes. An empty screen
// falls back to scale 1 and the plain canvas, which avoids a zero scale.
INSTANTIATE_TEST_SUITE_P(
    Screens, LetterboxGeometry,
    ::testing::Values(LetterboxCase{960, 640, Orientation::Landscape, 1, {0, 0}, {960, 640}},
                      LetterboxCase{1920, 1080, Orientation::Landscape, 1.6875, {(960 - kWide) / 2, 0}, {kWide, 640}},
                      LetterboxCase{1024, 768, Orientation::Landscape, 1024.0 / 960, {0, -39.375}, {960, 720}},
                      LetterboxCase{768, 1024, Orientation::Upright, 1024.0 / 960, {-39.375, 0}, {720, 960}},
                      LetterboxCase{0, 0, Orientation::Landscape, 1, {0, 0}, {960, 640}}));

class StageWindowTest : public ::testing::Test
{
protected:
    StageWindowTest() : window(core.stage, core.input)
    {
        window.show();
        // The window is already shown, so Qt delivers this resize immediately. The mouse test
        // relies on the resulting scale of 1.6875.
        window.resize(1920, 1080);
    }

    // The event carries no text, which is enough for key names but would type nothing into a text
    // field.
    void sendKey(QEvent::Type type, int key, Qt::KeyboardModifiers mods = {}, bool repeat = false)
    {
        QKeyEvent e(type, key, mods, QString(), repeat);
        QCoreApplication::sendEvent(&window, &e);
    }
    // `held` is the button state after the event, as Qt reports it: a press includes its own
    // button, a release leaves it out. Mouse events go to the viewport because that is where a
    // graphics view receives them.
    void sendMouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent e(type, at, window.viewport()->mapToGlobal(at), button, held, {});
        QCoreApplication::sendEvent(window.viewport(), &e);
    }

    // Must stay declared before the window, which is constructed from its stage and input; members
    // are built in this order and destroyed in reverse.
    test::PlatformCore core;
    StageWindow window;
};

TEST_F(StageWindowTest, ResizeLetterboxesAndTellsTheListeners)
{
    std::vector<ResizeEvent> resizes;
    core.input.addResizeListener([&](const ResizeEvent& e) { resizes.push_back(e); });
    window.resize(1024, 768);
    // The expected numbers hold only if the viewport fills the window, with no frame or scroll
    // bars taking pixels.
    ASSERT_EQ(window.viewport()->size(), QSize(1024, 768));
    ASSERT_EQ(resizes.size(), 1u);
    // 42.67 pixels above and below the canvas; the canvas starts on pixel row 42.
    EXPECT_NEAR(resizes[0].screenOrigin.y(), -39.375, 1e-9);
    EXPECT_NEAR(resizes[0].actualContentSize.height(), 720, 1e-9);
    // The window's corners are the screen's corners in content units.
    const QPointF topLeft = window.toContent({0, 0});
    const QPointF bottomRight = window.toContent({1024, 768});
    EXPECT_NEAR(topLeft.x(), 0, 1e-6);
    EXPECT_NEAR(topLeft.y(), -39.375, 1e-6);
    EXPECT_NEAR(bottomRight.x(), 960, 1e-6);
    EXPECT_NEAR(bottomRight.y(), 680.625, 1e-6);
}

TEST_F(StageWindowTest, PrimaryButtonBecomesATouchAndEveryButtonAMouseEvent)
{
    std::vector<std::string> touches;
    std::vector<MouseEvent> mice;
    core.input.addTouchListener([&](TouchEvent& e) {
        // Rounding hides the tiny errors of mapping to pixels and back, so positions can be
        // compared as text.
        touches.push_back(std::string(touchPhaseName(e.phase)) + " " + std::to_string(int(std::lround(e.x))) + "," +
                          std::to_string(int(std::lround(e.y))) + " id " + std::to_string(e.id));
        return false;
    });
    core.input.addMouseListener([&](const MouseEvent& e) { mice.push_back(e); });
    const double s = 1.6875;
    const double left = (960 - kWide) / 2;
    // Content (100, 200) and (300, 400) in window pixels.
    const QPointF a((100 - left) * s, 200 * s);
    const QPointF b((300 - left) * s, 400 * s);
    sendMouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    sendMouse(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
    // A second button pressed during the touch adds a mouse event but neither starts another touch
    // nor disturbs the first.
    sendMouse(QEvent::MouseButtonPress, b, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    // Releasing the primary button ends the touch even though the secondary one is still held.
    sendMouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::RightButton);
    sendMouse(QEvent::MouseButtonRelease, b, Qt::RightButton, Qt::NoButton);
    // With no button held, a move is reported to the mouse listeners alone.
    sendMouse(QEvent::MouseMove, a, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(touches, (std::vector<std::string>{"began 100,200 id 0", "moved 300,400 id 0", "ended 300,400 id 0"}));
    ASSERT_EQ(mice.size(), 6u);
    EXPECT_EQ(mice[0].type, MouseEventType::Down);
    EXPECT_TRUE(mice[0].primaryDown);
    EXPECT_EQ(mice[2].type, MouseEventType::Down);
    EXPECT_TRUE(mice[2].secondaryDown);
    EXPECT_EQ(mice[4].type, MouseEventType::Up);
    EXPECT_FALSE(mice[4].secondaryDown);
    EXPECT_EQ(mice[5].type, MouseEventType::Move);
    EXPECT_NEAR(mice[5].x, 100, 1e-6);
}

TEST_F(StageWindowTest, KeysArriveInBothPhasesWithStableNamesAndNoRepeats)
{
    std::vector<std::string> keys;
    core.input.addKeyListener([&](const KeyEvent& e) {
        keys.push_back(e.name + ":" + std::string(keyPhaseName(e.phase)));
        return false;
    });
    sendKey(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier);
    // The auto-repeated press must vanish: seven events are sent and six are expected. Shift must
    // not change the name either, or the press and the unshifted release would not pair up.
    sendKey(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, true);
    sendKey(QEvent::KeyRelease, Qt::Key_A);
    sendKey(QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier);
    sendKey(QEvent::KeyRelease, Qt::Key_5, Qt::KeypadModifier);
    sendKey(QEvent::KeyPress, Qt::Key_PageDown);
    sendKey(QEvent::KeyRelease, Qt::Key_PageDown);
    EXPECT_EQ(keys, (std::vector<std::string>{"a:down", "a:up", "numPad5:down", "numPad5:up", "pageDown:down",
                                              "pageDown:up"}));
}

TEST(KeyNames, OneNamePerKey)
{
    // The flag says whether the key is on the keypad, which separates the two 7 keys. Letters are
    // named in lower case, in UTF-8 beyond ASCII, and a key without a name of its own gets "key"
    // and its code in hexadecimal, so it can still be told apart.
    const std::vector<std::pair<std::pair<int, bool>, std::string>> cases{
        {{Qt::Key_Z, false}, "z"},
        {{Qt::Key_7, false}, "7"},
        {{Qt::Key_7, true}, "numPad7"},
        {{Qt::Key_Plus, true}, "numPad+"},
        {{Qt::Key_Enter, true}, "numPadEnter"},
        {{Qt::Key_Return, false}, "enter"},
        {{Qt::Key_Space, false}, "space"},
        {{Qt::Key_Escape, false}, "escape"},
        {{Qt::Key_Up, false}, "up"},
        {{Qt::Key_F12, false}, "f12"},
        {{Qt::Key_Back, false}, "back"},
        {{Qt::Key_Comma, false}, ","},
        {{Qt::Key_Adiaeresis, false}, "\xc3\xa4"},
        {{Qt::Key_Launch0, false}, "key10000a2"},
    };
    for (const auto& [key, name] : cases)
        EXPECT_EQ(keyName(key.first, key.second), name) << key.first;
}

TEST_F(StageWindowTest, MinimizingSuspendsOnceAndRestoringResumes)
{
    std::vector<std::string> events;
    core.input.addSystemListener([&](const SystemEvent& e) { events.emplace_back(e.name()); });
    core.input.system(SystemEventType::ApplicationResume); // not suspended: nothing to resume
    window.setWindowState(Qt::WindowMinimized);
    // The window is already suspended by being minimized, so this second request must not reach
    // the listeners.
    core.input.system(SystemEventType::ApplicationSuspend);
    window.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(events, (std::vector<std::string>{"applicationSuspend", "applicationResume"}));
}

TEST_F(StageWindowTest, WindowModesAndCursor)
{
    window.setWindowMode(WindowMode::FullScreen);
    EXPECT_EQ(window.windowMode(), WindowMode::FullScreen);
    window.setWindowMode(WindowMode::Normal);
    EXPECT_EQ(window.windowMode(), WindowMode::Normal);
    window.setCursorVisible(false);
    EXPECT_EQ(window.viewport()->cursor().shape(), Qt::BlankCursor);
    window.setCursorVisible(true);
    EXPECT_TRUE(window.isCursorVisible());
}

TEST_F(StageWindowTest, TypingGoesToAFocusedTextFieldAndNeverToTheKeyListeners)
{
    std::vector<std::string> keys;
    core.input.addKeyListener([&](const KeyEvent& e) {
        keys.push_back(e.name);
        return false;
    });
    // The proxy made from this field takes ownership of it, so deleting the proxy at the end also
    // deletes the field.
    auto* edit = new QLineEdit;
    QGraphicsProxyWidget* proxy = core.stage.graphicsScene().addWidget(edit);
    // A scene gives its items focus only while it is active. Activating it by hand keeps the test
    // independent of whether the desktop activates the window.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&core.stage.graphicsScene(), &activate);
    // A click on the field gives it the keyboard.
    const QPointF onField = window.mapFromScene(proxy->sceneBoundingRect().center());
    sendMouse(QEvent::MouseButtonPress, onField, Qt::LeftButton, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, onField, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(core.stage.graphicsScene().focusItem(), proxy);

    // Built here because a line edit inserts the event's text, not its key code.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_N, {}, QStringLiteral("n"));
    QCoreApplication::sendEvent(&window, &press);
    EXPECT_EQ(edit->text(), QStringLiteral("n"));
    EXPECT_TRUE(keys.empty());

    // Once the field loses focus, the same key reaches the listeners, which shows that focus alone
    // held it back before.
    proxy->clearFocus();
    sendKey(QEvent::KeyPress, Qt::Key_N);
    EXPECT_EQ(keys, std::vector<std::string>{"n"});
    delete proxy;
}

} // namespace
} // namespace velkor::platform
