#pragma once

#include "widgets/ListControl.h"

#include <optional>

namespace velkor::platform {
class DisplayImage;
}

namespace velkor::widgets {

/// A header box that shows the chosen item and drops its rows down below itself. The first add() makes the header
/// (a list without items shows nothing); a tap on the header opens or closes the list. While open, the rows lie
/// 8 units right of the header column, lifted inside the stage when they would pass its bottom edge, and a catcher
/// over the whole stage closes the list on any touch that ends outside it. A chosen item shows in the header as a
/// new text in the item's own font and colour, so every entry of a font list shows in its own face.
class UIControl_DropdownList : public ListControl
{
public:
    static constexpr double kRowHeight = 30;
    static constexpr double kTextSize = 16;

    /// An empty, closed list whose header will stand at (x, y) with width w in the parent's coordinates; `h` has
    /// no effect (rows are always 30 high). Null, with a log line, without a parent.
    static UIControl_DropdownList* create(platform::DisplayGroup* parentLayer, const WidgetContext& ctx,
                                          const StageGeometry& stage, double x, double y, double w, double h,
                                          SelectionCallback newSelecionCallback = {},
                                          nlohmann::json callbackParam1 = nullptr,
                                          nlohmann::json callbackParam2 = nullptr);

    /// Appends a row in `inFont` (the text font when none) and `inFontColor` (light grey when none).
    void add(const QString& inText, nlohmann::json tag, const std::optional<platform::Font>& inFont = std::nullopt,
             const std::optional<platform::Color>& inFontColor = std::nullopt);
    /// Clears the list, removes the header box, its text and the arrow with their handlers, forgets the selection
    /// and removes the catcher. The group stays for its owner.
    void destroy();

    bool isOpen() const;
    const platform::DisplayRect* headerBox() const { return headerBox_; }
    const platform::DisplayText* headerText() const { return headerText_; }
    const platform::DisplayImage* arrow() const { return arrow_; }
    const platform::DisplayGroup* listLayer() const { return listLayer_; }

protected:
    void showSelection(const ListItem& item) override;
    void close() override;

private:
    UIControl_DropdownList(platform::DisplayGroup* parent, const WidgetContext& ctx, const StageGeometry& stage,
                           double x, double y, double w, SelectionCallback callback, nlohmann::json param1,
                           nlohmann::json param2);
    void makeHeader(const platform::Color& textColour);
    void open();
    platform::DisplayText* makeHeaderText(const QString& text, const platform::Font& font,
                                          const platform::Color& colour, int index);

    double x_;
    double y_;
    double w_;
    platform::DisplayGroup* catcherLayer_ = nullptr;
    platform::DisplayGroup* listLayer_ = nullptr;
    platform::DisplayRect* headerBox_ = nullptr;
    platform::DisplayText* headerText_ = nullptr;
    platform::DisplayImage* arrow_ = nullptr;
};

} // namespace velkor::widgets
