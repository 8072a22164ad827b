/*
 * Binds page and layout commands to controller buttons or keys. A click on a field opens the popup
 * and starts a capture that listens to telemetry and key events at once; the first new input is
 * stored, taken away from any other field that held it, and ends the capture. Each field's tag
 * carries the names of its two settings, and storing, showing and comparing all go through that
 * tag. The settings are what counts, and captions are derived from them through buttonTypes. The
 * popup can also clear a binding or leave it as it was.
 */
#include "menu/OptionsButtons.h"

#include "app/ConfigManager.h"
#include "app/DataProcessor.h"
#include "app/Frame.h"
#include "base/Log.h"
#include "model/Telemetry.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "platform/TouchEvent.h"
#include "widgets/UIControl_Button.h"
#include "widgets/WidgetSupport.h"

#include <cmath>

namespace velkor::menu {

using platform::DisplayGroup;
using platform::DisplayObject;
using platform::DisplaySprite;
using screens::Until;
using widgets::UIControl_Button;

namespace {

constexpr const char* kHeaders = "optionMenuHeaders.png";
constexpr const char* kToggles = "menu_toggle_text.png";
constexpr const char* kPageToggles = "page_toggle_text.png";
constexpr const char* kBoxes = "checkboxes.png";

// Keys of each field's tag: buildTab writes them and pairOf reads them.
constexpr const char* kTypeName = "padTypeName";
constexpr const char* kValueName = "padValueName";

// The columns and rows of the tab, as on the other tabs: left edges of the two columns and the first row.
constexpr double kLeft = -380;
constexpr double kRight = 20;
constexpr double kTop = -185;
constexpr double kRowStep = 38;
constexpr double kLabelW = 128;
constexpr double kFieldW = 150;
constexpr double kFieldH = 32;
constexpr double kCaptionW = 384;
constexpr double kCaptionH = 24;

constexpr int kBoxEmpty = 1;
constexpr int kBoxTicked = 2;
constexpr int kFirstGroupFrame = 5; // group 1 lit; 6 to 8 light groups 2 to 4

constexpr double kPopupW = 640;
constexpr double kPopupH = 256;

/// One command of the tab: its settings pair and the frame of its label.
struct Command
{
    // References, so the settings keys must live as long as the static table that holds them.
    const keys::Value& type;
    const keys::Value& value;
    int labelFrame;
};

// In the order the tab lists them, left to right and top to bottom, and in which the duplicate rule runs.
const std::array<Command, 10>& commands()
{
    static const std::array<Command, 10> table = {{
        {keys::NextPagePadType, keys::NextPagePadValue, 15},
        {keys::PrevPagePadType, keys::PrevPagePadValue, 16},
        {keys::VehiclePagePadType, keys::VehiclePagePadValue, 2},
        {keys::RacePagePadType, keys::RacePagePadValue, 4},
        {keys::LiteHudPagePadType, keys::LiteHudPagePadValue, 6},
        {keys::TimingPagePadType, keys::TimingPagePadValue, 8},
        {keys::GraphPagePadType, keys::GraphPagePadValue, 10},
        {keys::MapPagePadType, keys::MapPagePadValue, 12},
        {keys::NextLayoutPadType, keys::NextLayoutPadValue, 13},
        {keys::PrevLayoutPadType, keys::PrevLayoutPadValue, 14},
    }};
    return table;
}

/// The stored type as text; "" for anything else.
std::string typeText(const nlohmann::json& type)
{
    return type.is_string() ? type.get<std::string>() : std::string();
}

/// A pair that holds no input: type "" or value 0 (or "" for a key).
bool holdsNothing(const std::string& type, const nlohmann::json& value)
{
    if (type.empty() || value.is_null())
        return true;
    if (value.is_number())
        return value.get<double>() == 0;
    return value.is_string() && value.get<std::string>().empty();
}

/// The lowest set bit; one button per command, whatever else went down in the same update.
std::uint32_t lowestBit(std::uint32_t bits)
{
    // Adding 1 to the complement gives the two's complement negative, which shares just the lowest
    // set bit: 12 (binary 1100) yields 4. Zero yields 0.
    return bits & (~bits + 1);
}

} // namespace

// The order matters: the captions set last need both the fields from buildTab and the rows from
// initButtonMaps.
OptionsButtons::OptionsButtons(OptionsButtonsParts parts) : p_(parts)
{
    buildTab();
    buildPopup();
    initButtonMaps();
    setInitialNavSelection();
}

OptionsButtons::~OptionsButtons() = default;

void OptionsButtons::buildTab()
{
    DisplayGroup* tab = p_.tab;
    const platform::DisplayContext& display = p_.ctx.display;
    // Sprites are placed by their centre, which is why callers add half the width to a left edge.
    // The result is null when the sprite could not be made, so the kept pointers are checked
    // wherever they are used.
    const auto sprite = [&](const char* sheet, int frame, double w, double h, double x, double y) {
        DisplaySprite* s = DisplaySprite::create(tab, display.loadSheet(QString::fromLatin1(sheet)), frame, w, h);
        if (s != nullptr)
            s->setPosition(x, y);
        return s;
    };
    sprite(kHeaders, 5, kCaptionW, kCaptionH, kLeft + kCaptionW / 2, kTop);
    for (std::size_t i = 0; i < commands().size(); ++i) {
        const Command& c = commands()[i];
        // Even indices go left and odd ones right, two to a row. Index 5 lands in the right column
        // of row 2, at y = -185 + 36 + 76 = -73.
        const double left = i % 2 == 0 ? kLeft : kRight;
        const double y = kTop + 36 + kRowStep * static_cast<double>(i / 2);
        sprite(kPageToggles, c.labelFrame, kLabelW, 32, left + kLabelW / 2, y);
        // The field starts 12 units after its label, so its centre is 128 + 12 + 75 = 215 right of
        // the column's edge. The tag ties the field to its settings.
        fields[i] = UIControl_Button::create(tab, p_.ctx, p_.stage, left + kLabelW + 12 + kFieldW / 2, y, kFieldW,
                                             kFieldH, QString::fromLatin1(kUnassigned),
                                             [this](UIControl_Button& b) { onButtonClick(&b); },
                                             {{kTypeName, c.type.name}, {kValueName, c.value.name}});
    }

    // The 5 is the number of rows the ten commands fill, giving -185 + 36 + 190 + 12 = 53. More
    // commands would need a larger number here.
    const double lower = kTop + 36 + kRowStep * 5 + 12;
    sprite(kHeaders, 9, kCaptionW, kCaptionH, kLeft + kCaptionW / 2, lower);
    disableInMenuBox = sprite(kBoxes, kBoxEmpty, 32, 32, kLeft + 16, lower + 36);
    sprite(kHeaders, 3, kCaptionW, kCaptionH, kRight + kCaptionW / 2, lower);
    deviceStrip = sprite(kToggles, kFirstGroupFrame, 128, 32, kRight + 64, lower + 36);
}

void OptionsButtons::buildPopup()
{
    DisplayGroup* layer = p_.popup;
    // Covers the whole stage, so a touch anywhere beside the box hits it and cancels the capture.
    popupBackdrop = new platform::DisplayRect(layer, 0, 0, p_.stage.width, p_.stage.height);
    popupBackdrop->setFillColor({0, 0, 0, 0.8});
    popupBox = new platform::DisplayRect(layer, 0, 0, kPopupW, kPopupH);
    popupBox->setFillColor({0, 0, 0, 0.8});
    popupBox->setStrokeColor(platform::Color::grey(1, 0.2));
    popupBox->setStrokeWidth(1);
    popupTitle = widgets::addText(layer, p_.ctx, QStringLiteral("Assign Controller Button"),
                                  platform::Font::systemBold(), 24, 0, -75, {0.98, 0.94, 0.2, 1});
    popupText = widgets::addText(
        layer, p_.ctx,
        QStringLiteral("Click the button on your controller that you want to use for this button mapping."),
        platform::Font::systemBold(), 16, 0, 0, platform::Color{});
    popupText->setBoxWidth(520);
    // Despite its look this does more than close: touchEnded clears the field's assignment when it
    // is touched.
    closeIcon = widgets::addImage(layer, p_.ctx, "cross.png", 64, 64, 240, 80);
}

// Each row links a caption to a telemetry word and one bit in it. The values must match the bits
// that onDataCallback stores, or a captured button finds no caption.
void OptionsButtons::initButtonMaps()
{
    buttonTypes.clear();
    // This row matches a cleared pair, "" and 0, and so gives unassigned fields their caption.
    buttonTypes.push_back({kNone, "", 0});
    // Button 1 is bit value 1 and Button 16 is 32768.
    for (std::uint32_t i = 0; i < 16; ++i)
        buttonTypes.push_back({"Button " + std::to_string(i + 1), "Joypad", 1u << i});
    const std::array<const char*, 4> arrows = {"D-Pad Up", "D-Pad Down", "D-Pad Left", "D-Pad Right"};
    for (std::uint32_t i = 0; i < 4; ++i)
        buttonTypes.push_back({arrows[i], "DPad", 1u << i});
    // Buttons 17 to 20 share the DPad word with the arrows and sit in the next four bits, 16 to
    // 128.
    for (std::uint32_t i = 0; i < 4; ++i)
        buttonTypes.push_back({"Button " + std::to_string(i + 17), "DPad", 16u << i});
    // These values start again at 1, so only the type separates Button 21 from Button 1.
    for (std::uint32_t i = 0; i < 4; ++i)
        buttonTypes.push_back({"Button " + std::to_string(i + 21), "Joypad2", 1u << i});
}

void OptionsButtons::setInitialNavSelection()
{
    for (UIControl_Button* field : fields)
        setNavSelectionForPage(field);
}

// Yields nothing for a null field or a tag that lacks either name or holds something other than
// text, and callers then leave field and settings alone.
std::optional<OptionsButtons::Pair> OptionsButtons::pairOf(const UIControl_Button* field)
{
    if (field == nullptr)
        return std::nullopt;
    const nlohmann::json& tag = field->tag();
    if (!tag.is_object())
        return std::nullopt;
    const auto type = tag.find(kTypeName);
    const auto value = tag.find(kValueName);
    if (type == tag.end() || value == tag.end() || !type->is_string() || !value->is_string())
        return std::nullopt;
    return Pair{type->get<std::string>(), value->get<std::string>()};
}

// Shows the stored pair as a caption. "Joypad" with 8 finds the row for bit 3 and shows "Button
// 4". A pair that matches no row leaves the caption unchanged.
void OptionsButtons::setNavSelectionForPage(UIControl_Button* field)
{
    const std::optional<Pair> pair = pairOf(field);
    if (!pair)
        return;
    const std::string type = typeText(p_.config.getValue(pair->typeName, ""));
    // Keys are handled first because their value is a name, which the numeric table below cannot
    // match.
    if (type == "Keyboard") {
        const nlohmann::json key = p_.config.getValue(pair->valueName, "");
        field->setText(QString::fromStdString(key.is_string() ? key.get<std::string>() : std::string()));
        return;
    }
    const nlohmann::json value = p_.config.getValue(pair->valueName, 0);
    if (!value.is_number())
        return;
    const double v = value.get<double>();
    for (const ButtonType& row : buttonTypes) {
        // Comparing as doubles is exact here, since each value is zero or a small power of two.
        if (row.padType == type && static_cast<double>(row.padValue) == v) {
            field->setText(QString::fromStdString(row.name));
            return;
        }
    }
}

// control1 keeps its input and control2 loses it, so the order of the arguments decides which
// binding survives.
void OptionsButtons::checkNavListForDuplicate(UIControl_Button* control1, UIControl_Button* control2)
{
    // The stored pairs are compared, not the captions: a pair that matches no row of buttonTypes keeps whatever
    // caption its field had, which other fields may show for other buttons.
    if (control1 == nullptr || control2 == nullptr || control1 == control2)
        return;
    const std::optional<Pair> a = pairOf(control1);
    const std::optional<Pair> b = pairOf(control2);
    if (!a || !b)
        return;
    const std::string type = typeText(p_.config.getValue(a->typeName, ""));
    const nlohmann::json value = p_.config.getValue(a->valueName, 0);
    // Two unassigned fields hold equal pairs as well, and this keeps them from being treated as
    // duplicates.
    if (holdsNothing(type, value))
        return;
    // The JSON comparison works by numeric value, so 4 and 4.0 count as the same button.
    if (typeText(p_.config.getValue(b->typeName, "")) != type || p_.config.getValue(b->valueName, 0) != value)
        return;
    logLine("duplicate controller mapping found, resetting control2");
    p_.config.setValue(b->typeName, "");
    p_.config.setValue(b->valueName, 0);
    control2->setText(QString::fromLatin1(kNone));
}

void OptionsButtons::onButtonClick(UIControl_Button* target)
{
    p_.popup->setVisible(true);
    // A click during a running capture only changes the target. Subscribing again would overwrite
    // the stored ids, and the first subscriptions could no longer be released.
    if (!capturing_) {
        masks_ = {};
        // The first telemetry update after this is taken as the baseline instead of as input.
        masksPending_ = true;
        dataSub_ = p_.subscriptions.hub(
            Until::Destroy, p_.hub.core(), [this](const HubEvent& event) { onDataCallback(event); }, "OptionsPage");
        // stopButtonCapture switches the handler back on, so each way out of a capture has to go
        // through it.
        p_.hub.disableButtonHandler(true);
        keySub_ = p_.subscriptions.keyHook(Until::Destroy, p_.frame,
                                           [this](const KeyInput& event) { return onKeyEvent(event); });
        capturing_ = true;
    }
    target_ = target;
}

// Also works without a running capture, when it just forgets the target and hides the popup.
// Callers that still need target_ must use it before this call.
void OptionsButtons::stopButtonCapture()
{
    if (capturing_) {
        // onDataCallback and onKeyEvent get here from inside the subscriptions released now, so
        // both return straight afterwards.
        p_.subscriptions.release(dataSub_);
        p_.hub.disableButtonHandler(false);
        p_.subscriptions.release(keySub_);
        dataSub_ = 0;
        keySub_ = 0;
        capturing_ = false;
    }
    target_ = nullptr;
    p_.popup->setVisible(false);
}

void OptionsButtons::onDataCallback(const HubEvent& event)
{
    const Telemetry* t = event.telemetry();
    if (!event.is(EVENT_DATA_UPDATE) || t == nullptr || !capturing_)
        return;
    // The order must match kTypes below, since one index picks the word, its mask and its type
    // name.
    const std::array<std::uint32_t, 3> words = {t->JoyPad, t->DPad, t->JoyPad2};
    if (masksPending_) {
        // Whatever is held now is never captured in this capture.
        masks_ = words;
        masksPending_ = false;
        return;
    }
    static const std::array<const char*, 3> kTypes = {"Joypad", "DPad", "Joypad2"};
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Keeps the bits that were not set in the baseline. With Button 1 held at the start (mask
        // 1), pressing Button 3 gives word 5, and 5 & ~1 = 4 is stored as "Joypad" 4.
        const std::uint32_t fresh = words[i] & ~masks_[i];
        if (words[i] == 0 || fresh == 0)
            continue;
        const std::uint32_t bit = lowestBit(fresh);
        assign(kTypes[i], bit, std::to_string(bit));
        stopButtonCapture();
        // One input ends the capture, so if several words changed in the same update, the first in
        // the array wins.
        return;
    }
}

bool OptionsButtons::onKeyEvent(const KeyInput& event)
{
    // A nameless key is ignored because "Keyboard" with "" would count as an unassigned pair.
    if (event.phase != KeyPhase::Down || event.name.empty() || !capturing_)
        return true;
    assign("Keyboard", event.name, event.name);
    stopButtonCapture();
    return true;
}

// The settings are written first, because both the caption lookup and the duplicate check read
// them back. valueText serves as a key's caption and in the log.
void OptionsButtons::assign(const std::string& type, const nlohmann::json& value, const std::string& valueText)
{
    const std::optional<Pair> pair = pairOf(target_);
    if (!pair)
        return; // a target without both names stores nothing
    p_.config.setValue(pair->typeName, type);
    p_.config.setValue(pair->valueName, value);
    if (type == "Keyboard")
        target_->setText(QString::fromStdString(valueText));
    else
        setNavSelectionForPage(target_);
    logLine(pair->valueName + " mapping set to " + type + " value " + valueText);
    // The loop also reaches the target itself, which checkNavListForDuplicate skips. Any other
    // field with the same input is reset, so the newest assignment wins.
    for (UIControl_Button* field : fields)
        checkNavListForDuplicate(target_, field);
}

void OptionsButtons::clearTarget()
{
    if (const std::optional<Pair> pair = pairOf(target_)) {
        p_.config.setValue(pair->typeName, "");
        p_.config.setValue(pair->valueName, 0);
        // The pair is now "" and 0, so the lookup finds the first row of buttonTypes and shows its
        // name.
        setNavSelectionForPage(target_);
        logLine(pair->valueName + " mapping cleared.");
    }
    stopButtonCapture();
}

// Splits the strip into four equal quarters. Built 128 wide around x = 84, it starts at 20, so a
// touch at centred x = 100 gives 80 / 128 = 62.5 percent and group 2. Positions beyond either end
// fall into the outer groups.
int OptionsButtons::deviceGroupAt(double contentX) const
{
    // A width of zero would otherwise be divided by below.
    if (deviceStrip == nullptr || deviceStrip->width() <= 0)
        return 0;
    const double left = deviceStrip->x() - deviceStrip->width() / 2;
    const double percent = (p_.stage.centred(contentX, 0).x() - left) / deviceStrip->width() * 100;
    if (percent < 25)
        return 0;
    if (percent < 50)
        return 1;
    if (percent < 75)
        return 2;
    return 3;
}

// Expects 0 to 3, which become frames 5 to 8.
void OptionsButtons::drawDeviceGroup(int group)
{
    if (deviceStrip != nullptr)
        deviceStrip->setFrame(kFirstGroupFrame + group);
}

void OptionsButtons::readIn()
{
    if (disableInMenuBox != nullptr)
        disableInMenuBox->setFrame(p_.config.isOn(keys::DisableButtonsInMenu) ? kBoxTicked : kBoxEmpty);
    const nlohmann::json stored = p_.config.getValue(keys::DeviceGroup);
    int group = 0;
    // Whole numbers stored as floating point pass too: 2.0 equals 2, while 1.5 fails and is
    // replaced by 0.
    if (stored.is_number() && (stored == 0 || stored == 1 || stored == 2 || stored == 3)) {
        group = static_cast<int>(stored.get<double>());
    } else {
        logLine("Options: device group " + stored.dump() + " is not 0 to 3, storing 0");
        // Written back so that the stored group agrees with the one drawn.
        p_.config.setValue(keys::DeviceGroup, 0);
    }
    drawDeviceGroup(group);
}

// Returns true when the touch belonged to one of this class's own elements, which are recognised
// by pointer.
bool OptionsButtons::touchEnded(const platform::TouchEvent& event)
{
    const DisplayObject* target = event.target;
    // This also keeps an element that could not be made, whose pointer is null, from matching
    // below.
    if (target == nullptr)
        return false;
    if (target == closeIcon) {
        clearTarget();
        return true;
    }
    if (target == popupBackdrop) {
        stopButtonCapture(); // cancelled: the assignment stays
        return true;
    }
    // Touches on the box itself are consumed without effect, so a tap beside the icon does not end
    // the capture.
    if (target == popupBox)
        return true;
    if (target == disableInMenuBox) {
        // The new state is derived from the setting, not from the frame on display.
        const bool on = !p_.config.isOn(keys::DisableButtonsInMenu);
        p_.config.setToggle(keys::DisableButtonsInMenu, on);
        disableInMenuBox->setFrame(on ? kBoxTicked : kBoxEmpty);
        return true;
    }
    if (target == deviceStrip) {
        const int group = deviceGroupAt(event.x);
        p_.config.setValue(keys::DeviceGroup, group);
        drawDeviceGroup(group);
        return true;
    }
    return false;
}

// The fields are left out because their buttons report clicks through their own callback. Elements
// that could not be made are dropped, so the list holds no null.
std::vector<DisplayObject*> OptionsButtons::touchElements() const
{
    std::vector<DisplayObject*> out = {disableInMenuBox, deviceStrip, popupBackdrop, popupBox, closeIcon};
    std::erase(out, nullptr);
    return out;
}

} // namespace velkor::menu
