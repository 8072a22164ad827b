/*
 * Keeps two hidden layers in one group, one for the rows and one for the touch catcher, and builds
 * the header when the first row is added. The visibility of the row layer is the open state:
 * open() and close() switch both layers, the header's alpha and the catcher's listener together,
 * so a change to one needs its counterpart in the other. Rows and selection are kept by the base
 * class, and showSelection() puts a chosen item into the header by swapping the text object.
 * destroy() closes the list before it takes the objects apart.
 */
#include "widgets/UIControl_DropdownList.h"

#include "base/Log.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "widgets/ControlColors.h"
#include "widgets/WidgetSupport.h"

namespace velkor::widgets {

using namespace velkor::platform;

namespace {
constexpr Color kHeaderFill{0, 0, 0, 0.8};
constexpr double kListOffset = 8;
// Covers the lower half of the last row (15 of 30 units) and one unit more, because a row is
// placed by its centre.
constexpr double kLiftMargin = 16;
constexpr double kHeaderTextOffset = 8;
constexpr double kArrowSize = 32;
constexpr double kArrowInset = 20;
constexpr double kOpenTextAlpha = 0.5;
} // namespace

UIControl_DropdownList* UIControl_DropdownList::create(DisplayGroup* parentLayer, const WidgetContext& ctx,
                                                       const StageGeometry& stage, double x, double y, double w,
                                                       double h, SelectionCallback newSelecionCallback,
                                                       nlohmann::json callbackParam1, nlohmann::json callbackParam2)
{
    (void)h; // rows are always 30 high, whatever the owner passes
    if (!hasParentGroup(parentLayer, "UIControl_DropdownList"))
        return nullptr;
    return new UIControl_DropdownList(parentLayer, ctx, stage, x, y, w, std::move(newSelecionCallback),
                                      std::move(callbackParam1), std::move(callbackParam2));
}

UIControl_DropdownList::UIControl_DropdownList(DisplayGroup* parent, const WidgetContext& ctx,
                                               const StageGeometry& stage, double x, double y, double w,
                                               SelectionCallback callback, nlohmann::json param1, nlohmann::json param2)
    : ListControl(parent, ctx, stage, std::move(callback), std::move(param1), std::move(param2)), x_(x), y_(y), w_(w)
{
    // Both layers come before the header in the group, so the catcher lies below the header box.
    catcherLayer_ = new DisplayGroup(this);
    makeCatcher(catcherLayer_);
    catcherLayer_->setVisible(false);
    listLayer_ = new DisplayGroup(this);
    listLayer_->setVisible(false);
}

DisplayText* UIControl_DropdownList::makeHeaderText(const QString& text, const Font& font, const Color& colour,
                                                    int index)
{
    // Created without a parent and then inserted, so that the caller chooses its place in the
    // drawing order.
    auto* t = new DisplayText(nullptr, display_, text, font, kTextSize);
    insert(index, t);
    t->setPosition(x_ - kHeaderTextOffset, y_);
    t->setColor(colour);
    return t;
}

void UIControl_DropdownList::makeHeader(const Color& textColour)
{
    headerBox_ = new DisplayRect(this, x_, y_, w_, kRowHeight);
    headerBox_->setFillColor(kHeaderFill);
    headerBox_->setStrokeWidth(1);
    headerBox_->setStrokeColor(kFaintWhite);
    headerBox_->addTouchListener([this](TouchEvent& e) {
        // Acts at the end of a touch, so one tap toggles the list once and not again for its other
        // phases.
        if (e.phase == TouchPhase::Ended) {
            if (isOpen())
                close();
            else
                open();
        }
        return true;
    });
    // At this point numChildren() is the place right after the box, and the arrow that follows is
    // drawn above the text.
    headerText_ = makeHeaderText(QString(), textFont_, textColour, numChildren());
    arrow_ = DisplayImage::create(this, display_, QStringLiteral("arrow_down_32.png"), kArrowSize, kArrowSize);
    if (arrow_ != nullptr)
        arrow_->setPosition(x_ + w_ / 2 - kArrowInset, y_);
}

void UIControl_DropdownList::add(const QString& inText, nlohmann::json tag, const std::optional<Font>& inFont,
                                 const std::optional<Color>& inFontColor)
{
    const Color colour = inFontColor.value_or(kControlLabel);
    if (headerBox_ == nullptr)
        makeHeader(colour);
    // Counted before the append, and one higher because the header takes the first place: with y_
    // at 0 the first row stands at 30, the second at 60.
    const int row = count() + 1;
    appendItem(listLayer_, inText, std::move(tag), inFont.value_or(textFont_), colour, kTextSize, x_,
               y_ + kRowHeight * row, w_, kRowHeight);
}

bool UIControl_DropdownList::isOpen() const
{
    return listLayer_ != nullptr && listLayer_->isVisible();
}

void UIControl_DropdownList::open()
{
    listLayer_->setPosition(x() + kListOffset, y());
    const double contentHeight = kRowHeight * count();
    // With a half height of 300, y_ at 100 and ten rows, the last row's centre would be at 400.
    // The layer moves up by 116, which puts that centre at 284 and the row's lower edge at 299.
    if (y_ + contentHeight > stage_.halfHeight())
        listLayer_->setY(stage_.halfHeight() - (y_ + contentHeight) - kLiftMargin);
    // The group rises above its siblings first, then the rows above the header and catcher inside
    // it.
    toFront();
    listLayer_->toFront();
    listLayer_->setVisible(true);
    catcherLayer_->setVisible(true);
    if (headerText_ != nullptr)
        headerText_->setAlpha(kOpenTextAlpha);
    listenOnCatcher();
    logLine("[UIControl_DropdownList] Show dropdown menu");
}

void UIControl_DropdownList::close()
{
    listLayer_->setVisible(false);
    catcherLayer_->setVisible(false);
    listLayer_->setPosition(x(), y());
    if (headerText_ != nullptr)
        headerText_->setAlpha(1);
    stopListeningOnCatcher();
    logLine("[UIControl_DropdownList] Hide dropdown menu");
}

void UIControl_DropdownList::showSelection(const ListItem& item)
{
    if (headerText_ == nullptr)
        return;
    // A new text rather than a new font on the old one: the header shows each entry of a font list in its face.
    const int index = indexOf(headerText_);
    DisplayText* replaced = headerText_;
    headerText_ = makeHeaderText(item.text, item.font, item.fontColor, index);
    // A selection can arrive while the header is dimmed, so the new text takes over the alpha. The
    // old text must exist until that is read.
    headerText_->setAlpha(replaced->alpha());
    replaced->removeSelf();
}

void UIControl_DropdownList::destroy()
{
    // close() still uses the header text and the catcher layer, so it runs before they are
    // removed.
    if (isOpen())
        close();
    clear();
    removeObjects(headerBox_, headerText_, arrow_);
    removeCatcher();
    forgetSelection();
}

} // namespace velkor::widgets
