#pragma once

#include "widgets/StageGeometry.h"
#include "widgets/WidgetContext.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <array>

namespace velkor {
class ConfigManager;
}

namespace velkor::platform {
class DisplayGroup;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {
class ListControl;
class UIControl_DropdownList;
} // namespace velkor::widgets

namespace velkor::menu {

/// The tacho colour list and the four font lists of the options overlay's last tab. Each entry is drawn in the
/// colour or face it stands for, each list opens with the stored choice in its header (an exact match, or an empty
/// header), and a choice is stored at once; a font choice raises the flag that has the overlay reload every
/// screen when it closes.
class OptionsLists
{
public:
    OptionsLists(ConfigManager& config, const widgets::WidgetContext& ctx, const widgets::StageGeometry& stage,
                 platform::DisplayGroup* tab);

    /// Adds the eight colour entries and preselects the colour stored under `cfgField`.
    void populateColorSelection(widgets::UIControl_DropdownList* dropdownCtrl, const std::string& cfgField);
    /// Adds the 21 font entries with `sampleText` and preselects the font stored under `cfgField`.
    void populateFontSelection(widgets::UIControl_DropdownList* dropdownCtrl, const QString& sampleText,
                               const std::string& cfgField);
    /// The selection callback of all five lists.
    void onPopupSelection(widgets::ListControl& control, const nlohmann::json& tag, const nlohmann::json& param1,
                          const nlohmann::json& param2);

    bool fontChanged() const { return bFontChanged_; }
    void setFontChanged(bool changed) { bFontChanged_ = changed; }

    widgets::UIControl_DropdownList* colour = nullptr;
    /// Text, numeric, lap times, gear.
    std::array<widgets::UIControl_DropdownList*, 4> fonts{};
    platform::DisplayText* warning = nullptr;

private:
    widgets::UIControl_DropdownList* makeList(platform::DisplayGroup* tab, double x, double y, const char* param1,
                                              const std::string& field);

    ConfigManager& config_;
    const widgets::WidgetContext& ctx_;
    widgets::StageGeometry stage_;
    bool bFontChanged_ = false;
};

} // namespace velkor::menu
