/*
 * Keeps a column of menu items whose shared width grows with the widest label. add() appends an
 * item, widens the column if its label needs it and then sets positions, so the size is known by
 * the time showPopup() places the group, raises it and starts the catcher listening. hidePopup()
 * undoes the showing and resets the item colours. destroy() closes an open menu first and then
 * bars further items.
 */
#include "widgets/UIControl_PopupMenu.h"

#include "base/Log.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "widgets/ControlColors.h"
#include "widgets/WidgetSupport.h"

#include <cmath>

namespace velkor::widgets {

using namespace velkor::platform;

namespace {
constexpr double kOffset = 8;
} // namespace

UIControl_PopupMenu* UIControl_PopupMenu::create(DisplayGroup* parentLayer, const WidgetContext& ctx,
                                                 const StageGeometry& stage, double itemHeight, double minWidth,
                                                 SelectionCallback newSelecionCallback, nlohmann::json callbackParam1,
                                                 nlohmann::json callbackParam2)
{
    if (!hasParentGroup(parentLayer, "UIControl_PopupMenu"))
        return nullptr;
    return new UIControl_PopupMenu(parentLayer, ctx, stage, itemHeight, minWidth, std::move(newSelecionCallback),
                                   std::move(callbackParam1), std::move(callbackParam2));
}

UIControl_PopupMenu::UIControl_PopupMenu(DisplayGroup* parent, const WidgetContext& ctx, const StageGeometry& stage,
                                         double itemHeight, double minWidth, SelectionCallback callback,
                                         nlohmann::json param1, nlohmann::json param2)
    : ListControl(parent, ctx, stage, std::move(callback), std::move(param1), std::move(param2)),
      itemHeight_(itemHeight), itemWidth_(minWidth)
{
    // Made while the group is still empty, so the items appended later lie over it.
    makeCatcher(this);
    setVisible(false);
}

double UIControl_PopupMenu::widthAfterAdding(double width, double labelWidth)
{
    // With a width of 250, a label of 240 leaves 250, while one of 310 gives floor(356.5) = 356. A
    // label exactly as wide as the column changes nothing.
    return labelWidth > width ? std::floor(labelWidth * 1.15) : width;
}

QPointF UIControl_PopupMenu::placement(const StageGeometry& stage, double x, double y, double width, double height)
{
    QPointF origin = stage.centred(x, y) + QPointF(kOffset, kOffset);
    // The two axes are corrected independently. For example, with a half width of 400, a menu 250
    // wide and a centred touch at 200, the origin starts at 208; 208 + 250 crosses 400, so it
    // becomes 400 - 250 - 8 = 142.
    if (origin.x() + width > stage.halfWidth())
        origin.setX(stage.halfWidth() - width - kOffset);
    if (origin.y() + height > stage.halfHeight())
        origin.setY(stage.halfHeight() - height - kOffset);
    return origin;
}

void UIControl_PopupMenu::layOut(ListItem& item, int index)
{
    // Positions are item centres, so half the width puts the left edge on the menu's origin.
    // `index` counts from 1: with items 64 high, item 2 is centred at 96 and covers 64 to 128.
    const double x = itemWidth_ / 2;
    const double y = itemHeight_ * (index - 1) + itemHeight_ / 2;
    item.background->setPosition(x, y);
    item.background->setWidth(itemWidth_);
    item.label->setPosition(x, y);
}

void UIControl_PopupMenu::add(const QString& inText, nlohmann::json tag, const std::optional<Font>& inFont)
{
    if (destroyed_) {
        logLine("[UIControl_PopupMenu] add after destroy ignored: " + inText.toStdString());
        return;
    }
    // The label has to exist before its width can be measured, so the item starts at (0, 0) with
    // the old width and gets its real place below.
    ListItem& item = appendItem(this, inText, std::move(tag), inFont.value_or(textFont_), kControlLabel,
                                std::floor(itemHeight_ * 0.5), 0, 0, itemWidth_, itemHeight_);
    const double width = widthAfterAdding(itemWidth_, item.label->contentWidth());
    if (width != itemWidth_) {
        itemWidth_ = width;
        // A wider column moves the centre of the earlier items too. count() already includes the
        // new item, so the loop stops short of it and the last line lays it out.
        for (int i = 1; i < count(); ++i)
            layOut(*items_[static_cast<std::size_t>(i - 1)], i);
    }
    layOut(item, count());
}

void UIControl_PopupMenu::showPopup(double x, double y)
{
    // The size is taken from the items present now; a later add() does not place the open menu
    // again.
    setPos(placement(stage_, x, y, itemWidth_, count() * itemHeight_));
    toFront();
    setVisible(true);
    logLine("[UIControl_PopupMenu] Show popup menu");
    listenOnCatcher();
}

void UIControl_PopupMenu::hidePopup()
{
    setVisible(false);
    logLine("[UIControl_PopupMenu] Hide popup menu");
    // Puts back the plain face, so a fill changed while the menu was open does not show at the
    // next opening.
    for (const auto& item : items_) {
        if (item->background != nullptr)
            item->background->setFillColor(kControlFace);
    }
    stopListeningOnCatcher();
}

void UIControl_PopupMenu::destroy()
{
    // Closing needs the items and the catcher, so it comes before both are removed.
    if (isOpen())
        hidePopup();
    clear();
    forgetSelection();
    removeCatcher();
    destroyed_ = true;
}

} // namespace velkor::widgets
