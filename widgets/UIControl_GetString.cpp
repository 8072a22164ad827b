/*
 * Asks the user for one line of text and hands the result to a callback. create() builds the whole
 * window once and leaves it hidden; getString() fills in the texts, stores the callback and shows
 * it. The tick, the cross and the return key all end in answer(), which hides the prompt and calls
 * back. The open_ flag ties these together: an answer counts only between a getString() and the
 * first answer after it.
 */
#include "widgets/UIControl_GetString.h"

#include "base/Log.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "widgets/ControlColors.h"
#include "widgets/ControlParts.h"
#include "widgets/NumberText.h"
#include "widgets/WidgetContext.h"
#include "widgets/WidgetSupport.h"

#include <QGraphicsProxyWidget>
#include <QLineEdit>

namespace velkor::widgets {

using namespace velkor::platform;

namespace {

constexpr double kWindowY = -200;
constexpr double kWindowW = 640;
constexpr double kWindowH = 256;
// Positions follow from kWindowY: the header is at -200 - 92 = -292, the description 40 below it
// at -252, and the buttons at -200 + 80 = -120.
constexpr double kHeaderY = kWindowY - 92;
constexpr double kDescriptionGap = 40;
constexpr double kDescriptionWrap = 520;
constexpr double kButtonsY = kWindowY + 80;
constexpr double kFieldW = 512;
constexpr double kFieldH = 48;
constexpr int kFieldFontPixels = 32;

} // namespace

UIControl_GetString* UIControl_GetString::create(DisplayGroup* parentLayer, const WidgetContext& ctx,
                                                 const StageGeometry& stage)
{
    if (!hasParentGroup(parentLayer, "UIControl_GetString"))
        return nullptr;
    auto* prompt = new UIControl_GetString(parentLayer);

    prompt->backdrop_ = addStageBackdrop(prompt, stage, {0, 0, 0, 0.7});
    prompt->backdrop_->addTouchListener(swallowTouch);

    prompt->window_ = new DisplayRect(prompt, 0, kWindowY, kWindowW, kWindowH);
    prompt->window_->setFillColor({0, 0, 0, 0.8});
    prompt->window_->setStrokeWidth(1);
    prompt->window_->setStrokeColor(kFaintWhite);

    prompt->header_ = addText(prompt, ctx, QString(), ctx.fonts.text, 24, 0, kHeaderY, kHeaderYellow);
    prompt->description_ =
        addText(prompt, ctx, QString(), ctx.fonts.text, 16, 0, kHeaderY + kDescriptionGap, Color::grey(0.8));
    prompt->description_->setBoxWidth(kDescriptionWrap);

    prompt->ok_ = addImage(prompt, ctx, "tick.png", 96, 96, 160, kButtonsY);
    prompt->cancel_ = addImage(prompt, ctx, "cross.png", 48, 48, 240, kButtonsY);
    if (prompt->ok_ != nullptr) {
        // The listener returns true for every phase but answers only on Ended, so a press and its
        // release give one answer.
        prompt->ok_->addTouchListener([prompt](TouchEvent& e) {
            if (e.phase == TouchPhase::Ended)
                prompt->answer(true);
            return true;
        });
    }
    if (prompt->cancel_ != nullptr) {
        prompt->cancel_->addTouchListener([prompt](TouchEvent& e) {
            if (e.phase == TouchPhase::Ended)
                prompt->answer(false);
            return true;
        });
    }

    // Created without a parent because a graphics proxy can embed only a top-level widget.
    // setWidget() below then passes ownership to the proxy, so nothing here deletes the field.
    prompt->field_ = new QLineEdit;
    prompt->field_->setFixedSize(int(kFieldW), int(kFieldH));
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(kFieldFontPixels);
    prompt->field_->setFont(font);
    prompt->field_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = prompt->field_->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    prompt->field_->setPalette(palette);
    prompt->fieldProxy_ = new QGraphicsProxyWidget(prompt);
    prompt->fieldProxy_->setWidget(prompt->field_);
    // A proxy is placed by its top-left corner, so half the field size is subtracted: (-256, -224)
    // centres the 512 by 48 field on (0, -200).
    prompt->fieldProxy_->setPos(-kFieldW / 2, kWindowY - kFieldH / 2);
    prompt->fieldProxy_->setVisible(false);
    // The lambda holds a raw pointer to the prompt, so the connection is kept in submitted_ and
    // can be cut before the prompt goes away.
    prompt->submitted_ =
        QObject::connect(prompt->field_, &QLineEdit::returnPressed, prompt->field_, [prompt] { prompt->answer(true); });

    prompt->setVisible(false);
    return prompt;
}

UIControl_GetString::UIControl_GetString(DisplayGroup* parent) : DisplayGroup(parent)
{}

UIControl_GetString::~UIControl_GetString()
{
    // Cut here, before the base class tears down the child items, so a return key press can't
    // reach a partly destroyed prompt. Disconnecting again after destroy() does nothing.
    QObject::disconnect(submitted_);
}

QString UIControl_GetString::fieldText(const nlohmann::json& value)
{
    if (value.is_null())
        return {};
    // Strings are taken out before the dump() fallback, which would put JSON quotes around them.
    // The fallback serves the other kinds: true becomes "true" and [1,2] becomes "[1,2]".
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number())
        return toQString(numberText(value.get<double>()));
    return QString::fromStdString(value.dump());
}

void UIControl_GetString::getString(ResultCallback callback, const QString& headerText, const QString& subHeaderText,
                                    const nlohmann::json& defaultValue)
{
    // Checked before anything changes, so a call without a callback leaves a prompt that is
    // already open as it was.
    if (!callback) {
        logLine("[UIControl_GetString] You must supply a callback for the getstring result");
        return;
    }
    header_->setText(headerText);
    description_->setText(subHeaderText);
    field_->setText(fieldText(defaultValue));
    callback_ = std::move(callback);
    open_ = true;
    setVisible(true);
    fieldProxy_->setVisible(true);
    fieldProxy_->setFocus();
    field_->setFocus();
}

void UIControl_GetString::answer(bool ok)
{
    // Drops a second answer, such as a return key press after the tick has already closed the
    // prompt.
    if (!open_)
        return;
    field_->clearFocus();
    fieldProxy_->clearFocus();
    const QString text = ok ? field_->text() : QString();
    fieldProxy_->setVisible(false);
    setVisible(false);
    open_ = false;
    // The callback is moved out and the prompt fully closed before the call, so the callback may
    // itself call getString(). Clearing callback_ after the call would wipe the one that nested
    // call had just stored.
    const ResultCallback callback = std::move(callback_);
    callback_ = nullptr;
    callback(ok, text);
}

void UIControl_GetString::destroy()
{
    // The parts stay in the group; only their ways of calling back into the prompt are cut.
    QObject::disconnect(submitted_);
    for (DisplayObject* part : std::initializer_list<DisplayObject*>{ok_, cancel_, backdrop_}) {
        if (part != nullptr)
            part->removeTouchListeners();
    }
}

} // namespace velkor::widgets
