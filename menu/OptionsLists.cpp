/*
 * Fills five drop-down lists, one of colours and four of fonts, and writes a pick straight to the
 * settings. The constructor places captions and lists in two columns, then populates each list and
 * preselects the entry equal to the stored value. Each list is created with two strings, a kind
 * ("Color" or "Font") and the settings name it edits; both come back in onPopupSelection, so one
 * callback serves all five. A font pick also raises bFontChanged_, which the owner reads later.
 */
#include "menu/OptionsLists.h"

#include "app/ConfigManager.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "platform/FontCatalog.h"
#include "widgets/UIControl_DropdownList.h"
#include "widgets/WidgetSupport.h"

#include <array>

namespace velkor::menu {

using platform::Color;
using platform::Font;
using widgets::UIControl_DropdownList;

namespace {

struct ColourEntry
{
    // Shown in the list, and compared with "Black" in populateColorSelection, so renaming that
    // entry also changes how it is drawn.
    const char* label;
    // Red, green, blue and alpha from 0 to 1. Stored colours are matched against these exactly, so
    // after a change here a value saved earlier no longer preselects its entry.
    std::array<double, 4> value;
};

// The order counts: entry i is selected as list position i + 1.
constexpr std::array<ColourEntry, 8> kColours = {{
    {"White", {1, 1, 1, 1}},
    {"Yellow", {1, 0.78, 0, 1}},
    {"Blue", {0, 0.78, 1, 1}},
    {"Red", {0.88, 0.12, 0.12, 1}},
    {"Green", {0.19, 0.88, 0.38, 1}},
    {"Purple", {1, 0, 0.78, 1}},
    {"Turquoise", {0, 1, 0.78, 1}},
    {"Black", {0.1, 0.1, 0.1, 1}},
}};

// The x values are list centres: the left column spans -380 to -80 and the right one 20 to 320.
constexpr double kListWidth = 300;
constexpr double kLeftX = -230;
constexpr double kRightX = 170;
// Rows lie 80 apart from here, each list 36 below its caption.
constexpr double kTop = -185;
constexpr Color kWarningRed{0.98, 0.24, 0.2, 1};

nlohmann::json colourJson(const std::array<double, 4>& c)
{
    nlohmann::json out = nlohmann::json::array();
    for (double v : c) {
        // Whole components as integers, so the file holds [1,1,1,1].
        if (v == 0 || v == 1)
            out.push_back(static_cast<int>(v));
        else
            out.push_back(v);
    }
    return out;
}

// Compares without tolerance. Reading each component as a double lets the integer 1 written by
// colourJson equal the table's 1.0.
bool sameColour(const nlohmann::json& stored, const std::array<double, 4>& c)
{
    // The size is checked before the loop because indexing a const array past its end is undefined
    // in nlohmann::json.
    if (!stored.is_array() || stored.size() != 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (!stored[i].is_number() || stored[i].get<double>() != c[i])
            return false;
    }
    return true;
}

} // namespace

OptionsLists::OptionsLists(ConfigManager& config, const widgets::WidgetContext& ctx,
                           const widgets::StageGeometry& stage, platform::DisplayGroup* tab)
    : config_(config), ctx_(ctx), stage_(stage)
{
    // Lines up the caption's left edge with the list's: for the left column -230 - 150 + 192 =
    // -188, and half the 384 width further left is -380. Without a sprite the caption is left out.
    const auto caption = [&](int frame, double centreX, double y) {
        auto* s = platform::DisplaySprite::create(tab, ctx_.display.loadSheet(QStringLiteral("optionMenuHeaders2.png")),
                                                  frame, 384, 24);
        if (s != nullptr)
            s->setPosition(centreX - kListWidth / 2 + 192, y);
    };
    caption(6, kLeftX, kTop + 80);
    // The settings name given here is where picks are stored; the populate call must get the same
    // name, or the header would show another setting's value.
    colour = makeList(tab, kLeftX, kTop + 116, "Color", keys::AnalogGaugeColor.name);
    populateColorSelection(colour, keys::AnalogGaugeColor.name);

    caption(2, kRightX, kTop);
    fonts[0] = makeList(tab, kRightX, kTop + 36, "Font", keys::FontText.name);
    caption(3, kRightX, kTop + 80);
    fonts[1] = makeList(tab, kRightX, kTop + 116, "Font", keys::FontNumeric.name);
    caption(4, kLeftX, kTop + 160);
    fonts[2] = makeList(tab, kLeftX, kTop + 196, "Font", keys::FontLapTimes.name);
    caption(5, kRightX, kTop + 160);
    fonts[3] = makeList(tab, kRightX, kTop + 196, "Font", keys::FontGear.name);
    populateFontSelection(fonts[0], QStringLiteral("Sample Text"), keys::FontText.name);
    populateFontSelection(fonts[1], QStringLiteral("0123456789"), keys::FontNumeric.name);
    populateFontSelection(fonts[2], QStringLiteral("01:23.456"), keys::FontLapTimes.name);
    populateFontSelection(fonts[3], QStringLiteral("1234567NR"), keys::FontGear.name);

    warning =
        widgets::addText(tab, ctx_, QStringLiteral("Warning: Changing fonts will result in the app being restarted."),
                         Font::systemBold(), 16, 0, kTop + 250, kWarningRed);
    // The lists open over what lies below them: the warning goes under them.
    warning->toBack();
}

UIControl_DropdownList* OptionsLists::makeList(platform::DisplayGroup* tab, double x, double y, const char* param1,
                                               const std::string& field)
{
    // The callback holds `this`, so this object must stay alive and in place for as long as a list
    // can call it.
    return UIControl_DropdownList::create(
        tab, ctx_, stage_, x, y, kListWidth, 30,
        [this](widgets::ListControl& control, const nlohmann::json& tag, const nlohmann::json& p1,
               const nlohmann::json& p2) { onPopupSelection(control, tag, p1, p2); },
        param1, field);
}

void OptionsLists::populateColorSelection(UIControl_DropdownList* dropdownCtrl, const std::string& cfgField)
{
    if (dropdownCtrl == nullptr)
        return;
    for (const ColourEntry& e : kColours) {
        // Black is the one entry whose text differs from its value: it is drawn in mid grey, while
        // 0.1, 0.1, 0.1 is what gets stored.
        const bool black = std::string_view(e.label) == "Black";
        const Color drawn = black ? Color::grey(0.5) : Color{e.value[0], e.value[1], e.value[2], e.value[3]};
        dropdownCtrl->add(QString::fromLatin1(e.label), {{"itemValue", colourJson(e.value)}}, Font::systemBold(),
                          drawn);
    }
    if (cfgField.empty())
        return;
    const nlohmann::json stored = config_.getValue(cfgField, nullptr);
    // Null and an empty string both count as no choice, and nothing is preselected.
    if (stored.is_null() || stored == "")
        return;
    for (std::size_t i = 0; i < kColours.size(); ++i) {
        if (sameColour(stored, kColours[i].value)) {
            // List positions count from one: a stored [0,0.78,1,1] matches at i = 2 and selects
            // position 3.
            dropdownCtrl->selectFromIndex(static_cast<int>(i) + 1, false);
            return;
        }
    }
}

void OptionsLists::populateFontSelection(UIControl_DropdownList* dropdownCtrl, const QString& sampleText,
                                         const std::string& cfgField)
{
    if (dropdownCtrl == nullptr)
        return;
    struct Entry
    {
        QString label;
        // The text kept in the settings: a fixed word for the two system fonts, the asset's path
        // for the others.
        std::string stored;
        Font face;
    };
    // The system fonts come first, so font asset k ends up at list position k + 3. The same vector
    // feeds the list and the search below, which keeps the positions in step.
    std::vector<Entry> entries = {{QStringLiteral("System Bold"), "systemFontBold", Font::systemBold()},
                                  {QStringLiteral("System Regular"), "systemFont", Font::system()}};
    for (const platform::FontAsset& asset : platform::kFontAssets) {
        entries.push_back(
            {widgets::toQString(asset.label), std::string(asset.path), Font::file(widgets::toQString(asset.path))});
    }
    for (const Entry& e : entries)
        dropdownCtrl->add(e.label + QStringLiteral(" - ") + sampleText, {{"itemValue", e.stored}}, e.face);
    if (cfgField.empty())
        return;
    const nlohmann::json stored = config_.getValue(cfgField, "");
    // The type is tested before get<std::string>(), which throws on a value that is not a string.
    if (!stored.is_string() || stored.get<std::string>().empty())
        return;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].stored == stored.get<std::string>()) {
            dropdownCtrl->selectFromIndex(static_cast<int>(i) + 1, false);
            return;
        }
    }
}

void OptionsLists::onPopupSelection(widgets::ListControl&, const nlohmann::json& tag, const nlohmann::json& param1,
                                    const nlohmann::json& param2)
{
    // Drops a selection without a settings name or an item value before anything is written.
    if (!param2.is_string() || !tag.is_object() || !tag.contains("itemValue"))
        return;
    if (param1 == "Font") {
        config_.setValue(param2.get<std::string>(), tag["itemValue"]);
        // Raised by every font pick that arrives here, even one equal to the stored font, as the
        // old value is not compared.
        bFontChanged_ = true;
    } else if (param1 == "Color") {
        config_.setValue(param2.get<std::string>(), tag["itemValue"]);
    }
}

} // namespace velkor::menu
