/*
 * Exercises a modal text prompt that stays hidden until getString opens it over a dimming backdrop
 * and then hands its answer to a callback. The fixture builds one prompt on the page and drives it
 * with taps, text set in the field and a synthetic return key. The answers collect in vectors that
 * the tests compare as a whole, so a surplus or missing call fails as surely as a wrong text.
 * Touches that no control consumes end up in fellThrough, which tells a closed prompt from an open
 * one.
 */
#include "TouchFixture.h"

#include "platform/DisplayImage.h"
#include "support/LogCapture.h"
#include "widgets/ControlColors.h"
#include "widgets/UIControl_GetString.h"

#include <QGraphicsProxyWidget>
#include <QKeyEvent>
#include <QLineEdit>

namespace velkor::widgets {
namespace {

using nlohmann::json;
using platform::TouchPhase;

// One call of the result callback. The defaulted equality lets whole vectors of answers be
// compared in a single expectation.
struct Answer
{
    bool ok;
    std::string text;
    bool operator==(const Answer&) const = default;
};

class GetStringTest : public testing::TouchTest
{
protected:
    // The callback holds a reference to the vector, so the vector must outlive any answer the
    // prompt can still give.
    UIControl_GetString::ResultCallback recorder(std::vector<Answer>& into)
    {
        return [&into](bool ok, const QString& text) { into.push_back({ok, text.toStdString()}); };
    }
    // The images are placed relative to the prompt, so its own position is added to get the point
    // to touch.
    void tapOn(const platform::DisplayObject* object) { tap(object->x() + prompt->x(), object->y() + prompt->y()); }
    // Replaces the whole content of the field; typing "5606" over the default 20777 therefore
    // gives "5606", not a longer number.
    void type(const QString& text) { prompt->field()->setText(text); }
    void pressReturn()
    {
        // sendEvent delivers before it returns and takes no ownership, so the event may live on
        // the stack and the answer is recorded when the call ends. The event goes straight to the
        // field, whatever has the focus, which lets tests press return on a closed prompt too.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(prompt->field(), &press);
    }
    // The scene knows the embedded line edit only through this proxy, so focus and visibility in
    // the scene are checked on it.
    QGraphicsProxyWidget* proxy() const { return prompt->field()->graphicsProxyWidget(); }

    UIControl_GetString* prompt = UIControl_GetString::create(page, context(), geometry);
    std::vector<Answer> answers;

private:
    // Keyboard focus moves only in an active scene, as the scene of a shown window is.
    bool activated_ = [this] {
        // The lambda runs as a member initializer, before any test body, so the first getString
        // can already move the focus.
        QEvent activate(QEvent::WindowActivate);
        return QCoreApplication::sendEvent(&stage.graphicsScene(), &activate);
    }();
};

TEST_F(GetStringTest, BuiltHiddenOverADimmingBackdrop)
{
    test::LogCapture log;
    EXPECT_EQ(UIControl_GetString::create(nullptr, context(), geometry), nullptr);
    EXPECT_TRUE(log.contains("You must specify a display group"));

    EXPECT_FALSE(prompt->isVisible());
    EXPECT_FALSE(proxy()->isVisible());
    EXPECT_EQ(prompt->backdrop()->box().size(), QSizeF(2200, 1360)) << "twice the stage";
    EXPECT_EQ(prompt->backdrop()->fillColor(), (platform::Color{0, 0, 0, 0.7}));
    EXPECT_EQ(prompt->window()->pos(), QPointF(0, -200));
    EXPECT_EQ(prompt->window()->box().size(), QSizeF(640, 256));
    EXPECT_EQ(prompt->header()->color(), kHeaderYellow);
    EXPECT_EQ(prompt->header()->size(), 24);
    EXPECT_EQ(prompt->description()->boxWidth(), 520);
    ASSERT_NE(prompt->okImage(), nullptr);
    ASSERT_NE(prompt->cancelImage(), nullptr);
    EXPECT_EQ(prompt->okImage()->pos(), QPointF(160, -120));
    EXPECT_EQ(prompt->cancelImage()->pos(), QPointF(240, -120));
    EXPECT_EQ(prompt->okImage()->width(), 96);
    EXPECT_EQ(prompt->cancelImage()->width(), 48);
    EXPECT_EQ(prompt->field()->size(), QSize(512, 48));
    // The proxy is placed by its top left corner: half of 512 left of 0 gives -256, and half of 48
    // above the window's centre at -200 gives -224.
    EXPECT_EQ(proxy()->pos(), QPointF(-256, -224)) << "on the window's centre";
    EXPECT_EQ(prompt->field()->font().family(), "Helvetica");
    EXPECT_EQ(prompt->field()->font().pixelSize(), 32);

    // Closed, it takes no touches.
    tap(0, 0);
    EXPECT_EQ(fellThrough, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(GetStringTest, OpensWithItsTextsAndTheDefaultAsText)
{
    // Default values arrive as JSON and must be shown as plain text: a string loses its quotes,
    // null becomes an empty field, and a fraction keeps its decimals.
    const struct
    {
        json value;
        const char* shown;
    } defaults[] = {{0, "0"}, {20777, "20777"}, {"192.168.1.20", "192.168.1.20"}, {nullptr, ""}, {2.5, "2.5"}};
    for (const auto& d : defaults) {
        // The prompt is still open from the second round on, so these calls also cover opening
        // over an open prompt.
        prompt->getString(recorder(answers), "Port Override", "Enter the port", d.value);
        EXPECT_EQ(prompt->field()->text().toStdString(), d.shown) << d.value.dump();
    }
    EXPECT_TRUE(prompt->isOpen());
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_TRUE(proxy()->isVisible());
    EXPECT_EQ(testing::textIn(prompt->header()), "Port Override");
    EXPECT_EQ(testing::textIn(prompt->description()), "Enter the port");
    EXPECT_EQ(stage.graphicsScene().focusItem(), proxy()) << "the field has the keyboard focus";

    // With no description given, the one from the previous opening must not linger.
    prompt->getString(recorder(answers), "IP Filter");
    EXPECT_EQ(testing::textIn(prompt->description()), "");
    EXPECT_TRUE(answers.empty()) << "each opening took the prompt over";
}

TEST_F(GetStringTest, AnswersOnceWithOkCancelOrTheReturnKey)
{
    // OK with the typed text.
    prompt->getString(recorder(answers), "Port", {}, 20777);
    type("5606");
    tapOn(prompt->okImage());
    EXPECT_EQ(answers, (std::vector<Answer>{{true, "5606"}}));
    EXPECT_FALSE(prompt->isOpen());
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_FALSE(proxy()->isVisible());
    EXPECT_NE(stage.graphicsScene().focusItem(), proxy()) << "the keyboard is released";

    // Cancel answers "" whatever was typed.
    prompt->getString(recorder(answers), "Port", {}, 20777);
    type("1234");
    tapOn(prompt->cancelImage());
    // The text is empty even though "1234" stood in the field, so a caller cannot mistake a
    // cancelled entry for input.
    EXPECT_EQ(answers.back(), (Answer{false, ""}));

    // The keyboard's return key submits like OK.
    prompt->getString(recorder(answers), "IP", {}, "");
    type("192.168.1.20");
    pressReturn();
    EXPECT_EQ(answers.back(), (Answer{true, "192.168.1.20"}));
    EXPECT_EQ(answers.size(), 3u);

    // After the answer nothing answers again until the next getString. The prompt is hidden, so the taps fall
    // through to what lies behind it.
    fellThrough.clear();
    pressReturn();
    tapOn(prompt->okImage());
    EXPECT_EQ(answers.size(), 3u);
    // One tap makes two entries, began and ended. The return key adds none because it is not a
    // touch.
    EXPECT_EQ(fellThrough.size(), 2u);
}

TEST_F(GetStringTest, ASecondPromptTakesOverAndTheFirstCallbackIsNeverCalled)
{
    std::vector<Answer> first;
    std::vector<Answer> second;
    prompt->getString(recorder(first), "Port", "first", 1);
    prompt->getString(recorder(second), "IP", "second", "10.0.0.1");
    EXPECT_EQ(testing::textIn(prompt->header()), "IP");
    // Nothing was typed, so OK answers with the default of the second call.
    tapOn(prompt->okImage());
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<Answer>{{true, "10.0.0.1"}}));
}

TEST_F(GetStringTest, TouchesOnTheBackdropAreSwallowedAndCloseNothing)
{
    prompt->getString(recorder(answers), "Port");
    // The stage's centre, two points near opposite corners, and the centre of the prompt's window,
    // where the field lies.
    for (const QPointF& at : {QPointF(0, 0), QPointF(-540, -330), QPointF(540, 330), QPointF(0, -200)}) {
        EXPECT_TRUE(touch(TouchPhase::Began, at.x(), at.y()));
        EXPECT_TRUE(touch(TouchPhase::Moved, at.x() + 5, at.y()));
        EXPECT_TRUE(touch(TouchPhase::Ended, at.x() + 5, at.y()));
    }
    // Phases other than "ended" on the images do nothing either.
    const auto* ok = prompt->okImage();
    touch(TouchPhase::Began, ok->x(), ok->y());
    // A cancelled touch over OK must not count as a press, although it began there.
    touch(TouchPhase::Cancelled, ok->x(), ok->y());
    EXPECT_TRUE(prompt->isOpen());
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(fellThrough.empty());
}

TEST_F(GetStringTest, WithoutACallbackOnlyLogs)
{
    test::LogCapture log;
    // An empty callback is refused before anything is opened, leaving only the log line.
    prompt->getString({}, "Port");
    EXPECT_TRUE(log.contains("You must supply a callback for the getstring result"));
    EXPECT_FALSE(prompt->isOpen());
    EXPECT_FALSE(prompt->isVisible());
}

TEST_F(GetStringTest, DestroyRemovesTheListeners)
{
    prompt->getString(recorder(answers), "Port", {}, 1);
    // Destroyed while open. The helpers below still read the field and the OK image, so destroy()
    // has to leave those objects readable for the rest of the test.
    prompt->destroy();
    pressReturn();
    tapOn(prompt->okImage());
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(fellThrough, (std::vector<std::string>{"began", "ended"}));
}

} // namespace
} // namespace velkor::widgets
