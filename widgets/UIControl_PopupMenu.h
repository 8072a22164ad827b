#pragma once

#include "widgets/ListControl.h"

#include <optional>

namespace velkor::widgets {

/// A hidden action menu that opens beside a touch point and closes after a choice or a touch anywhere else. Its
/// items hang down and to the right of the menu's origin in one column, every item as wide as the widest label
/// needs (never narrower than the minimum width, and never narrower again). While open, an all but invisible
/// catcher over the whole stage consumes every touch; one that ends on it closes the menu without a choice. The
/// group is visible exactly while the menu is open.
class UIControl_PopupMenu : public ListControl
{
public:
    /// A hidden, empty menu of items `itemHeight` high and at least `minWidth` wide; null, with a log line, without
    /// a parent. Every owner passes 64 and 250.
    static UIControl_PopupMenu* create(platform::DisplayGroup* parentLayer, const WidgetContext& ctx,
                                       const StageGeometry& stage, double itemHeight, double minWidth,
                                       SelectionCallback newSelecionCallback = {},
                                       nlohmann::json callbackParam1 = nullptr,
                                       nlohmann::json callbackParam2 = nullptr);

    /// Appends an item labelled `inText` in `inFont` (the text font when none); ignored after destroy().
    void add(const QString& inText, nlohmann::json tag, const std::optional<platform::Font>& inFont = std::nullopt);
    /// Opens the menu beside the content point (x, y), normally where the owner's touch ended.
    void showPopup(double x, double y);
    void hidePopup();
    /// Clears the menu, forgets items and selection and removes the catcher; no add() may follow.
    void destroy();

    bool isOpen() const { return isVisible(); }
    double itemWidth() const { return itemWidth_; }
    double itemHeight() const { return itemHeight_; }
    const platform::DisplayRect* catcher() const { return catcher_; }

    /// The item width after adding a label `labelWidth` wide: floor(1.15 x the label) when the label is wider than
    /// the current width, else the current width.
    static double widthAfterAdding(double width, double labelWidth);
    /// The menu's origin for a menu of the given size opened at the content point (x, y): 8 units right of and
    /// below the point in stage-centred coordinates, pulled back to lie 8 units inside the stage's right and bottom
    /// edges when it would cross them. The left and top edges are not guarded.
    static QPointF placement(const StageGeometry& stage, double x, double y, double width, double height);

protected:
    void close() override { hidePopup(); }

private:
    UIControl_PopupMenu(platform::DisplayGroup* parent, const WidgetContext& ctx, const StageGeometry& stage,
                        double itemHeight, double minWidth, SelectionCallback callback, nlohmann::json param1,
                        nlohmann::json param2);
    void layOut(ListItem& item, int index);

    double itemHeight_;
    double itemWidth_;
    bool destroyed_ = false;
};

} // namespace velkor::widgets
