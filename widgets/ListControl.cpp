/*
 * Holds the items of a popup list and carries a touch on one through to the owner's callback. A
 * finished touch goes from onItemTouch to select, which stores the item, lets the subclass show it
 * and calls back; then close() runs if the control still exists. Items are shared pointers,
 * because the selection and a running touch may outlast the list. The catcher is a separate
 * backdrop that closes the control when touched outside the items.
 */
#include "widgets/ListControl.h"

#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "widgets/ControlColors.h"
#include "widgets/ControlParts.h"
#include "widgets/WidgetContext.h"
#include "widgets/WidgetSupport.h"

#include <QPointer>

namespace velkor::widgets {

using namespace velkor::platform;

ListControl::ListControl(DisplayGroup* parent, const WidgetContext& ctx, const StageGeometry& stage,
                         SelectionCallback callback, nlohmann::json callbackParam1, nlohmann::json callbackParam2)
    : DisplayGroup(parent), display_(ctx.display), textFont_(ctx.fonts.text), stage_(stage),
      callback_(std::move(callback)), callbackParam1_(std::move(callbackParam1)),
      callbackParam2_(std::move(callbackParam2))
{}

ListItem& ListControl::appendItem(DisplayGroup* layer, const QString& text, nlohmann::json tag, const Font& font,
                                  const Color& colour, double labelSize, double x, double y, double w, double h)
{
    auto item = std::make_shared<ListItem>(ListItem{text, std::move(tag), font, colour});
    item->background = addControlFace(layer, x, y, w, h);
    item->label = new DisplayText(layer, display_, text, font, labelSize);
    item->label->setPosition(x, y);
    item->label->setColor(colour);
    // The handler holds the item weakly: clear() may drop it while a touch is under way.
    std::weak_ptr<ListItem> weak = item;
    item->background->addTouchListener([this, weak](TouchEvent& e) {
        const auto held = weak.lock();
        // A touch on an item already dropped is still consumed, so it does not reach what lies
        // beneath.
        return held ? onItemTouch(held, e) : true;
    });
    items_.push_back(item);
    return *items_.back();
}

const ListItem* ListControl::item(int index) const
{
    return index >= 1 && index <= count() ? items_[static_cast<std::size_t>(index - 1)].get() : nullptr;
}

const nlohmann::json* ListControl::getTagAtIndex(int index) const
{
    const ListItem* found = item(index);
    return found != nullptr ? &found->tag : nullptr;
}

void ListControl::selectFromIndex(int index, bool bTriggerCallback)
{
    if (index >= 1 && index <= count())
        select(items_[static_cast<std::size_t>(index - 1)], bTriggerCallback);
}

void ListControl::select(const std::shared_ptr<ListItem>& item, bool notify)
{
    // Sharing ownership keeps the text and tag readable after clear() empties the list.
    selected_ = item;
    showSelection(*item);
    if (notify && callback_) {
        // The owner may clear or destroy the control from its callback: call through copies.
        const SelectionCallback callback = callback_;
        const nlohmann::json tag = item->tag;
        callback(*this, tag, callbackParam1_, callbackParam2_);
    }
}

void ListControl::clear()
{
    while (!items_.empty()) {
        ListItem& last = *items_.back();
        // The display objects must go before pop_back(), which may free the item holding their
        // pointers.
        removeObjects(last.background, last.label);
        items_.pop_back();
    }
}

void ListControl::makeCatcher(DisplayGroup* layer)
{
    catcher_ = addStageBackdrop(layer, stage_, {0, 0, 0, 0.1});
    catcher_->setAlpha(0.1);
}

void ListControl::listenOnCatcher()
{
    // A second listener would overwrite the stored id, and the first could then no longer be
    // removed.
    if (catcher_ == nullptr || catcherListener_ != 0)
        return;
    catcherListener_ = catcher_->addTouchListener([this](TouchEvent& e) {
        if (e.phase == TouchPhase::Ended)
            close();
        return true;
    });
}

void ListControl::stopListeningOnCatcher()
{
    if (catcher_ != nullptr)
        catcher_->removeTouchListener(catcherListener_);
    catcherListener_ = 0;
}

void ListControl::removeCatcher()
{
    removeObjects(catcher_);
    // The id belonged to the removed catcher; at 0, listenOnCatcher() can register on a new one.
    catcherListener_ = 0;
}

bool ListControl::onItemTouch(const std::shared_ptr<ListItem>& item, TouchEvent& event)
{
    if (event.phase == TouchPhase::Began && item->background != nullptr) {
        item->background->setFillColor(kControlPressed);
    } else if (event.phase == TouchPhase::Ended) {
        if (item->background != nullptr)
            item->background->setFillColor(kControlFace);
        // The callback inside select() may delete this control or take it off the stage. The
        // QPointer turns null on deletion, so it is tested before any member is used.
        const QPointer<ListControl> self(this);
        select(item, true);
        if (self && !self->isRemoved())
            close();
    }
    return true;
}

} // namespace velkor::widgets
