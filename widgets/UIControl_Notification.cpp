/*
 * Queues tips and shows them one by one in a modal box until each is confirmed. show() filters and
 * queues a tip, showHead() lays out the front one, and the OK image leads to confirm(), which
 * records it, drops it and moves on. The tip on screen stays at the front of the queue until then.
 * The group's own visibility serves as the "tip on screen" state, so hiding and showing it has to
 * keep step with the queue.
 */
#include "widgets/UIControl_Notification.h"

#include "base/Log.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "widgets/ControlColors.h"
#include "widgets/ControlParts.h"
#include "widgets/WidgetContext.h"
#include "widgets/WidgetSupport.h"

namespace velkor::widgets {

using namespace velkor::platform;

namespace {

// The header is at -128 + 40 = -88, and the body 70 below it at -18.
constexpr double kHeaderY = -UIControl_Notification::kBoxHeight / 2 + 40;
constexpr double kBodyGap = 70;
constexpr double kBodyWrap = 520;
constexpr double kAlertInset = 50;
constexpr double kPictureGap = 8;
/// A picture up to this high fits the box as it is.
constexpr double kPictureRoom = 80;

} // namespace

UIControl_Notification* UIControl_Notification::create(DisplayGroup* parentLayer, const WidgetContext& ctx,
                                                       const StageGeometry& stage, TipRecord record)
{
    if (!hasParentGroup(parentLayer, "UIControl_Notification"))
        return nullptr;
    auto* tips = new UIControl_Notification(parentLayer, ctx, std::move(record));

    tips->backdrop_ = addStageBackdrop(tips, stage, {0, 0, 0, 0.7});
    tips->backdrop_->addTouchListener(swallowTouch);

    tips->box_ = new DisplayRect(tips, 0, 0, kBoxWidth, kBoxHeight);
    tips->box_->setFillColor(Color::grey(0.1));
    tips->box_->setStrokeWidth(1);
    tips->box_->setStrokeColor(kFaintWhite);

    tips->alert_ =
        addImage(tips, ctx, "alert.png", 64, 64, -kBoxWidth / 2 + kAlertInset, -kBoxHeight / 2 + kAlertInset);
    tips->header_ = addText(tips, ctx, QString(), Font::system(), 28, 0, kHeaderY, kHeaderYellow);
    tips->body_ = addText(tips, ctx, QString(), Font::system(), 20, 0, kHeaderY + kBodyGap, Color::grey(0.8));
    tips->body_->setBoxWidth(kBodyWrap);

    tips->ok_ = addImage(tips, ctx, "tick.png", 96, 96, 260, 80);
    if (tips->ok_ != nullptr) {
        tips->ok_->addTouchListener([tips](TouchEvent& e) {
            if (e.phase == TouchPhase::Ended)
                tips->confirm();
            return true;
        });
    }
    tips->setVisible(false);
    return tips;
}

// display_ is a reference used whenever a tip brings a picture, long after create() has returned,
// so the display context must outlive this box.
UIControl_Notification::UIControl_Notification(DisplayGroup* parent, const WidgetContext& ctx, TipRecord record)
    : DisplayGroup(parent), display_(ctx.display), record_(std::move(record))
{}

double UIControl_Notification::boxHeightFor(std::optional<double> pictureHeight)
{
    // A picture 120 high gives 256 + 120 - 80 = 296; one of exactly 80 leaves the box at 256.
    if (pictureHeight && *pictureHeight > kPictureRoom)
        return kBoxHeight + *pictureHeight - kPictureRoom;
    return kBoxHeight;
}

void UIControl_Notification::show(const std::string& id, const QString& header, const QString& body,
                                  const QString& image, std::optional<double> imageW, std::optional<double> imageH)
{
    // A tip without an id could never be confirmed, so OK could never dismiss it.
    if (id.empty()) {
        logLine("[UIControl_Notification] tip without an id ignored: " + header.toStdString());
        return;
    }
    // Both record functions are optional, and calling an empty std::function would throw. Without
    // this one, no tip counts as confirmed. The queue itself is not searched, so an id still
    // waiting there can be queued again.
    if (record_.confirmed && record_.confirmed(id))
        return;
    queue_.push_back(Tip{id, header, body, image, imageW, imageH});
    showHead();
}

void UIControl_Notification::showHead()
{
    if (isVisible() || queue_.empty())
        return;
    const Tip& head = queue_.front();
    header_->setText(head.header);
    body_->setText(head.body);
    // Takes away the previous tip's picture, since the same box is reused for every tip.
    removeObjects(picture_);
    std::optional<double> pictureHeight;
    // hasPicture() guarantees both sizes, which makes the dereferences below valid.
    if (head.hasPicture()) {
        picture_ = DisplayImage::create(this, display_, head.image, *head.imageW, *head.imageH);
        if (picture_ != nullptr) {
            // The anchor tells how much of the text lies above y. With y -18, height 40 and anchor
            // 0.5 the body ends at 2, so a picture 60 high is placed at 2 + 8 + 30 = 40.
            const double bodyBottom = body_->y() + body_->contentHeight() * (1 - body_->anchor().y);
            picture_->setPosition(0, bodyBottom + kPictureGap + *head.imageH / 2);
            pictureHeight = head.imageH;
        }
    }
    // Set for every tip, so the box returns to 256 after one with a tall picture, or when the
    // image could not be created.
    box_->setHeight(boxHeightFor(pictureHeight));
    setVisible(true);
}

void UIControl_Notification::confirm()
{
    if (queue_.empty())
        return;
    // Recorded before pop_front(), which destroys the tip that holds the id.
    if (record_.confirm)
        record_.confirm(queue_.front().id);
    queue_.pop_front();
    // Hidden first because showHead() returns at once while the box is visible. With an empty
    // queue it then stays hidden.
    setVisible(false);
    showHead();
}

void UIControl_Notification::destroy()
{
    // Removes the listeners only; the queue and the visibility stay as they are.
    for (DisplayObject* part : std::initializer_list<DisplayObject*>{ok_, backdrop_}) {
        if (part != nullptr)
            part->removeTouchListeners();
    }
}

} // namespace velkor::widgets
