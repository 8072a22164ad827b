#pragma once

#include "platform/Color.h"
#include "platform/DisplayGroup.h"
#include "platform/Font.h"
#include "widgets/StageGeometry.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace velkor::platform {
class DisplayContext;
class DisplayRect;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

struct WidgetContext;

/// One entry of a popup menu or a drop-down list. `tag` is the owner's value, handed back unchanged to the
/// selection callback ({"popupButton": action} in action menus, {"itemValue": value} in value lists).
struct ListItem
{
    QString text;
    nlohmann::json tag;
    platform::Font font;
    platform::Color fontColor;
    /// Null once the item has been cleared away.
    platform::DisplayRect* background = nullptr;
    platform::DisplayText* label = nullptr;
};

/// What the popup menu and the drop-down list share: the items in the order of adding, the selected item and the
/// selection callback. A touch that begins on an item turns it dark green; one that ends on it turns it grey
/// again, selects it, calls back (also when it was selected already) and closes the control. Items do not capture:
/// the "ended" event goes to whatever lies under the finger at the end. Items consume every event.
class ListControl : public platform::DisplayGroup
{
public:
    /// Called with the control, the chosen item's tag and the two parameters given when the control was made.
    using SelectionCallback =
        std::function<void(ListControl& control, const nlohmann::json& tag, const nlohmann::json& callbackParam1,
                           const nlohmann::json& callbackParam2)>;

    /// When `index` (from 1) names an item, it becomes the selected one; only with `bTriggerCallback` the
    /// callback hears of it. The control is neither opened nor closed.
    void selectFromIndex(int index, bool bTriggerCallback = false);
    /// The item's tag, or null when `index` (from 1) names no item.
    const nlohmann::json* getTagAtIndex(int index) const;
    /// The selected item, or null. A selection outlives clear(), its display objects gone.
    const ListItem* getSelectedItem() const { return selected_.get(); }
    int count() const { return static_cast<int>(items_.size()); }
    /// The item at `index` (from 1), or null.
    const ListItem* item(int index) const;
    /// Removes every item, last to first, with its handler, face and label. The selection stays.
    void clear();

protected:
    ListControl(platform::DisplayGroup* parent, const WidgetContext& ctx, const StageGeometry& stage,
                SelectionCallback callback, nlohmann::json callbackParam1, nlohmann::json callbackParam2);

    /// Appends an item whose face (w x h centred on (x, y)) and label lie in `layer`.
    ListItem& appendItem(platform::DisplayGroup* layer, const QString& text, nlohmann::json tag,
                         const platform::Font& font, const platform::Color& colour, double labelSize, double x,
                         double y, double w, double h);
    /// Shows a newly selected item where the control shows its choice.
    virtual void showSelection(const ListItem& item) { (void)item; }
    /// Closes the control after a choice.
    virtual void close() = 0;
    void forgetSelection() { selected_.reset(); }

    /// Makes the catcher in `layer`: all but invisible, twice the stage's size around the layer's origin, so that
    /// while it listens it takes every touch outside the items, and one that ends on it closes the control.
    void makeCatcher(platform::DisplayGroup* layer);
    void listenOnCatcher();
    void stopListeningOnCatcher();
    void removeCatcher();

    const platform::DisplayContext& display_;
    platform::Font textFont_;
    StageGeometry stage_;
    std::vector<std::shared_ptr<ListItem>> items_;
    platform::DisplayRect* catcher_ = nullptr;

private:
    bool onItemTouch(const std::shared_ptr<ListItem>& item, platform::TouchEvent& event);
    void select(const std::shared_ptr<ListItem>& item, bool notify);

    SelectionCallback callback_;
    nlohmann::json callbackParam1_;
    nlohmann::json callbackParam2_;
    std::shared_ptr<ListItem> selected_;
    platform::ListenerId catcherListener_ = 0;
};

} // namespace velkor::widgets
