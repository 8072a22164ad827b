#pragma once

#include "app/FrameInput.h"
#include "model/HubEvent.h"
#include "screens/Subscriptions.h"
#include "widgets/StageGeometry.h"
#include "widgets/WidgetContext.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor {
class ConfigManager;
class DataProcessor;
class Frame;
} // namespace velkor

namespace velkor::platform {
class DisplayGroup;
class DisplayImage;
class DisplayObject;
class DisplayRect;
class DisplaySprite;
class DisplayText;
struct TouchEvent;
} // namespace velkor::platform

namespace velkor::widgets {
class UIControl_Button;
}

namespace velkor::menu {

/// What tab 2 of the options overlay works with.
struct OptionsButtonsParts
{
    ConfigManager& config;
    DataProcessor& hub;
    Frame& frame;
    /// The overlay's one owner: the capture's hub callback and key hook are made here, until destroy.
    screens::Subscriptions& subscriptions;
    const widgets::WidgetContext& ctx;
    widgets::StageGeometry stage;
    platform::DisplayGroup* tab;
    platform::DisplayGroup* popup;
};

/// Tab 2 of the options overlay: ten fields that give the page and layout commands a controller button or a key,
/// the check box for buttons disabled in the game's menus and the device-group strip. A click on a field opens the
/// capture popup: the next newly pressed controller button (from the hub's "DataUpdate" words) or the next key
/// becomes the command's input and is stored at once; the hub picks the assignments up when the overlay hides.
class OptionsButtons
{
public:
    /// One row of `buttonTypes`: a caption and the pair it stands for.
    struct ButtonType
    {
        std::string name;
        std::string padType;
        std::uint32_t padValue = 0;
    };

    static constexpr const char* kUnassigned = "<Unassigned>";
    static constexpr const char* kNone = "[None]";

    explicit OptionsButtons(OptionsButtonsParts parts);
    ~OptionsButtons();
    OptionsButtons(const OptionsButtons&) = delete;
    OptionsButtons& operator=(const OptionsButtons&) = delete;

    /// The check box and the device group from the store (a group outside 0 to 3 is stored as 0).
    void readIn();
    /// A touch that ended on `event.target`; false when it is none of this part's elements.
    bool touchEnded(const platform::TouchEvent& event);
    /// The check box, the strip, and the popup's backdrop, box and close icon.
    std::vector<platform::DisplayObject*> touchElements() const;

    void initButtonMaps();
    void setInitialNavSelection();
    /// Shows the stored assignment of one field; a pair that matches no row leaves the caption as it is.
    void setNavSelectionForPage(widgets::UIControl_Button* field);
    /// `control2` loses its input when it holds the very pair `control1` was just given.
    void checkNavListForDuplicate(widgets::UIControl_Button* control1, widgets::UIControl_Button* control2);
    /// Starts a capture for `target`, or only retargets a running one.
    void onButtonClick(widgets::UIControl_Button* target);
    /// Ends a capture; safe when none runs.
    void stopButtonCapture();
    void onDataCallback(const HubEvent& event);
    /// Consumes every key event while installed; a named key going down is captured.
    bool onKeyEvent(const KeyInput& event);
    /// The group (0 to 3) of a touch at content x on the strip.
    int deviceGroupAt(double contentX) const;

    bool capturing() const { return capturing_; }
    widgets::UIControl_Button* captureTarget() const { return target_; }

    /// The ten fields in command order: next page, previous page, the six pages, next layout, previous layout.
    std::array<widgets::UIControl_Button*, 10> fields{};
    std::vector<ButtonType> buttonTypes;
    platform::DisplaySprite* disableInMenuBox = nullptr;
    platform::DisplaySprite* deviceStrip = nullptr;
    platform::DisplayRect* popupBackdrop = nullptr;
    platform::DisplayRect* popupBox = nullptr;
    platform::DisplayText* popupTitle = nullptr;
    platform::DisplayText* popupText = nullptr;
    platform::DisplayImage* closeIcon = nullptr;

private:
    struct Pair
    {
        std::string typeName;
        std::string valueName;
    };

    void buildTab();
    void buildPopup();
    /// The two settings names of a field's tag; nothing when either is missing.
    static std::optional<Pair> pairOf(const widgets::UIControl_Button* field);
    /// Stores an input for the target, shows it, logs it and runs the duplicate rule against every field.
    void assign(const std::string& type, const nlohmann::json& value, const std::string& valueText);
    void clearTarget();
    void drawDeviceGroup(int group);

    OptionsButtonsParts p_;
    bool capturing_ = false;
    widgets::UIControl_Button* target_ = nullptr;
    std::array<std::uint32_t, 3> masks_{};
    bool masksPending_ = false;
    screens::Subscriptions::Id dataSub_ = 0;
    screens::Subscriptions::Id keySub_ = 0;
};

} // namespace velkor::menu
