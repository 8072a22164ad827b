/*
 * Builds the controls on five of the six tab layers and moves their values between the screen and
 * the config store. The constructor gives the sprites starting frames only, so readIn has to run
 * before they show the stored settings. After that touchEnded finds a control by its pointer,
 * writes the key and redraws, while slider values stay in the widgets until storeSliders. Choice
 * sprites use neighbouring frames, the plain picture first and the chosen one next, which ties the
 * frame numbers in the build methods to those in the draw methods.
 */
#include "menu/OptionsTabs.h"

#include "app/ConfigManager.h"
#include "base/Log.h"
#include "platform/AlertService.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "widgets/UIControl_Button.h"
#include "widgets/UIControl_Slider.h"
#include "widgets/WidgetSupport.h"

#include <cmath>

namespace velkor::menu {

using platform::DisplayGroup;
using platform::DisplayObject;
using platform::DisplaySprite;

namespace {

constexpr const char* kHeaders = "optionMenuHeaders.png";
constexpr const char* kHeaders2 = "optionMenuHeaders2.png";
constexpr const char* kItems = "optionMenuItems.png";
constexpr const char* kToggles = "menu_toggle_text.png";
constexpr const char* kPageToggles = "page_toggle_text.png";
constexpr const char* kGaps = "timingGapOptions.png";
constexpr const char* kBoxes = "checkboxes.png";

// Headings and item captions are 512 x 32 strips with their text at the left; drawn at three quarters.
constexpr double kCaptionW = 384;
constexpr double kCaptionH = 24;
// The two columns of a tab, by their left edges, and the first row under the title.
constexpr double kLeft = -380;
constexpr double kRight = 20;
constexpr double kTop = -185;

// While the map tab is dimmed its sliders and captions fade to the first value, the two tinted
// boxes only to the second.
constexpr double kMapDimmed = 0.2;
constexpr double kMapBoxDimmed = 0.5;
constexpr double kSpeedKph = 3.2;
constexpr double kSpeedMph = 2;

// Frames of the check box sheet. The dimmed tick marks the selected beep sound while the beep
// itself is off.
constexpr int kEmpty = 1;
constexpr int kTicked = 2;
constexpr int kTickedDimmed = 3;

// The order is tied to the caption sheet: entry i uses frames 2i + 1 and 2i + 2, so moving a key
// here without its frames puts the wrong caption beside it.
const std::string kHidePages[] = {keys::HidePageVehicle.name, keys::HidePageRace.name,  keys::HidePageLiteHud.name,
                                  keys::HidePageTiming.name,  keys::HidePageGraph.name, keys::HidePageMap.name};

/// A whole value as an integer (so the file reads 40, not 40.0), any other as it is.
nlohmann::json storedNumber(double v)
{
    // The limit of 1e15 lies below 2^53, where a double still holds whole numbers exactly, and
    // well inside the 64-bit range, so the cast loses nothing. 40.0 becomes 40; 2.5 differs from
    // its floor and stays a double.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return static_cast<std::int64_t>(v);
    return v;
}

// The fallback also covers a JSON null, string or boolean, none of which counts as a number, so
// the conversion cannot throw on a wrong type.
double numberOr(const nlohmann::json& value, double fallback)
{
    return value.is_number() ? value.get<double>() : fallback;
}

} // namespace

const std::array<std::string, 9>& OptionsTabs::sliderKeys()
{
    // Filled on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::array<std::string, 9> keys = {keys::ShiftIndicatorBGBrightness.name,
                                                    keys::FuelWarningLapsLeft.name,
                                                    keys::FuelCriticalLapsLeft.name,
                                                    keys::MapMinAutoZoom.name,
                                                    keys::MapMaxAutoZoom.name,
                                                    keys::MapMinAutoSpeed.name,
                                                    keys::MapMaxAutoSpeed.name,
                                                    keys::MapMinAutoMarker.name,
                                                    keys::MapMaxAutoMarker.name};
    return keys;
}

// The config, the alerts and the widget context are kept by reference and must outlive this
// object; the stage geometry and the array of layer pointers are copied. The layer at index 1 is
// not drawn on here.
OptionsTabs::OptionsTabs(ConfigManager& config, platform::AlertService& alerts, const widgets::WidgetContext& ctx,
                         const widgets::StageGeometry& stage, const std::array<DisplayGroup*, 6>& tabs)
    : config_(config), alerts_(alerts), ctx_(ctx), stage_(stage), tabs_(tabs)
{
    buildUnits();
    buildGeneral();
    buildMap();
    buildTiming();
    buildTyreWear();
}

OptionsTabs::~OptionsTabs() = default;

// Passes a failed creation on as null. The members may therefore be null, and the draw methods
// check for that before they touch a sprite.
DisplaySprite* OptionsTabs::sprite(DisplayGroup* layer, const char* sheet, int frame, double w, double h, double x,
                                   double y)
{
    DisplaySprite* s = DisplaySprite::create(layer, ctx_.display.loadSheet(QString::fromLatin1(sheet)), frame, w, h);
    if (s != nullptr)
        s->setPosition(x, y);
    return s;
}

DisplaySprite* OptionsTabs::checkBox(DisplayGroup* layer, double x, double y)
{
    return sprite(layer, kBoxes, kEmpty, 32, 32, x, y);
}

// Sprites are placed by their centre, so half the strip width is added to the left edge: -380 +
// 192 gives -188.
DisplaySprite* OptionsTabs::heading(DisplayGroup* layer, const char* sheet, int frame, double left, double y)
{
    return sprite(layer, sheet, frame, kCaptionW, kCaptionH, left + kCaptionW / 2, y);
}

// Two choices side by side, 136 between centres, which leaves a gap of 8 between sprites 128 wide.
// The frame numbers are kept in the pair because drawPair works out the chosen picture from them.
OptionsTabs::Pair OptionsTabs::pair(DisplayGroup* layer, int firstFrame, int secondFrame, double x, double y)
{
    Pair p;
    p.first = sprite(layer, kToggles, firstFrame, 128, 32, x, y);
    p.second = sprite(layer, kToggles, secondFrame, 128, 32, x + 136, y);
    p.firstFrame = firstFrame;
    p.secondFrame = secondFrame;
    return p;
}

widgets::UIControl_Slider* OptionsTabs::addSlider(DisplayGroup* layer, const std::string& key, double x, double y,
                                                  double h, double min, double max, double step, const char* suffix,
                                                  const char* colour, double toSlider, bool isSpeed)
{
    auto* s = widgets::UIControl_Slider::create(layer, ctx_, stage_, 200, h, min, max, step, QString::fromUtf8(suffix),
                                                QString::fromLatin1(colour));
    if (s != nullptr)
        s->setPosition(x, y);
    // The row is recorded even when the slider is null, so loops over sliders_ have to check the
    // pointer.
    sliders_.push_back({key, s, toSlider, isSpeed});
    return s;
}

void OptionsTabs::buildUnits()
{
    DisplayGroup* tab = tabs_[0];
    heading(tab, kHeaders, 1, kLeft, kTop);
    const double x = kLeft + 64;
    // The second choice stands for a key that is true, as drawPair and touchEnded expect. That is
    // why some pairs name the higher frame first, as pressure does with 11 and 9.
    speed = pair(tab, 1, 3, x, kTop + 36);          // km/h, mph
    pressure = pair(tab, 11, 9, x, kTop + 74);      // psi, bar
    temperature = pair(tab, 13, 15, x, kTop + 112); // degrees C, F
    heading(tab, kHeaders2, 1, kLeft, kTop + 156);
    clockBox = checkBox(tab, kLeft + 16, kTop + 192);
    clockFormat = pair(tab, 27, 29, kLeft + 104, kTop + 192); // 12 hours, 24 hours
    heading(tab, kHeaders, 6, kLeft, kTop + 236);
    keepAliveBox = checkBox(tab, kLeft + 16, kTop + 272);
    legacyBox = checkBox(tab, kLeft + 16, kTop + 310);
    const platform::Color light = platform::Color::grey(0.88);
    // The boxes are at kLeft + 16 and reach 16 to each side, so a text starting at kLeft + 44
    // leaves a gap of 12. Anchoring at the left edge lines both texts up whatever their length.
    for (auto [box, text] : {std::pair{keepAliveBox, "UDP Keep Alive"}, std::pair{legacyBox, "Legacy NetCode"}}) {
        auto* t = widgets::addText(tab, ctx_, QString::fromLatin1(text), platform::Font::system(), 20, 0,
                                   box != nullptr ? box->y() : 0, light);
        t->setAnchor(0, 0.5);
        t->setPosition(kLeft + 44, t->y());
    }

    heading(tab, kHeaders, 4, kRight, kTop);
    // Each row takes its key and its caption frame from the same index; drawPages uses that index
    // again to pick the frame.
    for (int i = 0; i < 6; ++i) {
        const double y = kTop + 36 + 38 * i;
        PageRow row;
        row.key = kHidePages[i];
        row.name = sprite(tab, kPageToggles, 2 * i + 1, 128, 32, kRight + 80, y);
        row.box = checkBox(tab, kRight + 176, y);
        pages.push_back(row);
    }
}

void OptionsTabs::buildGeneral()
{
    DisplayGroup* tab = tabs_[2];
    heading(tab, kHeaders, 7, kLeft, kTop);
    const double boxX = kLeft + 300;
    // Captions for the check boxes, all starting at the left edge of the column.
    const auto item = [&](int frame, double y) { heading(tab, kItems, frame, kLeft, y); };
    item(2, kTop + 36);
    hideShiftBox = checkBox(tab, boxX, kTop + 36);
    item(6, kTop + 74);
    hideTyreBox = checkBox(tab, boxX, kTop + 74);
    item(7, kTop + 112);
    beepBox = checkBox(tab, boxX, kTop + 112);
    item(8, kTop + 150);
    // Both sound boxes belong to one key, so they share a row and drawBeep ticks one of them at a
    // time.
    soundABox = checkBox(tab, kLeft + 84, kTop + 150);
    soundBBox = checkBox(tab, kLeft + 272, kTop + 150);

    const double sliderX = kRight + 180;
    heading(tab, kItems, 1, kRight, kTop);
    // These three sliders use a factor of 1: the stored number is the number on the slider.
    addSlider(tab, keys::ShiftIndicatorBGBrightness.name, sliderX, kTop + 40, 16, 0, 100, 5, "%", "", 1, false);
    heading(tab, kHeaders, 13, kRight, kTop + 110);
    addSlider(tab, keys::FuelWarningLapsLeft.name, sliderX, kTop + 150, 16, 1, 10, 1, " Laps Left", "", 1, false);
    heading(tab, kHeaders, 14, kRight, kTop + 220);
    addSlider(tab, keys::FuelCriticalLapsLeft.name, sliderX, kTop + 260, 16, 1, 10, 1, " Laps Left", "", 1, false);
}

// Adds the tracking switch and six sliders in two boxes. Titles and row captions also go into
// mapCaptions, and only when they exist, so drawMapDimming can use that list without null checks.
void OptionsTabs::buildMap()
{
    DisplayGroup* tab = tabs_[3];
    heading(tab, kHeaders, 10, kLeft, kTop);
    trackingBox = checkBox(tab, kLeft + 16, kTop + 38);
    trackingCaption = sprite(tab, kToggles, 18, 128, 32, kLeft + 104, kTop + 38);

    // Two boxes side by side, the slow end (minimum) at the left, the fast end (maximum) at the right, with the
    // row captions between them.
    const double boxW = 260;
    const double boxH = 262;
    // The boxes run from -120 to 142 in height, as kTop + 196 is 11 and half of 262 is 131. Across
    // they cover -380 to -120 and 120 to 380, leaving 240 for the captions.
    const double boxY = kTop + 196;
    const std::array<double, 2> boxX = {-250, 250};
    const std::array<platform::Color, 2> tint = {platform::Color{0, 0.8, 0.9, 0.18},
                                                 platform::Color{0.9, 0.1, 0.8, 0.18}};
    for (int i = 0; i < 2; ++i) {
        auto* box = new platform::DisplayRect(tab, boxX[i], boxY, boxW, boxH);
        box->setFillColor(tint[i]);
        box->setStrokeColor({tint[i].r, tint[i].g, tint[i].b, 0.6});
        box->setStrokeWidth(1);
        mapBoxes[i] = box;
        if (DisplaySprite* title = sprite(tab, kToggles, 21 + i, 128, 32, boxX[i], boxY - boxH / 2 + 22))
            mapCaptions.push_back(title);
    }
    const std::array<double, 3> rowY = {boxY - 45, boxY + 20, boxY + 85};
    const std::array<int, 3> captionFrames = {4, 3, 5}; // speed, zoom, car marker size
    // A strip 384 wide centred at 150 begins at -42, so its left-aligned text falls around the
    // middle of the gap.
    for (int r = 0; r < 3; ++r) {
        // The captions are left-aligned strips: centre the drawn text between the boxes.
        if (DisplaySprite* c = sprite(tab, kItems, captionFrames[static_cast<std::size_t>(r)], kCaptionW, kCaptionH,
                                      150, rowY[static_cast<std::size_t>(r)] - 10))
            mapCaptions.push_back(c);
    }
    // The left box holds keys::MapMaxAutoZoom.name and keys::MapMaxAutoMarker.name: the zoom and marker size at low
    // speed.
    addSlider(tab, keys::MapMinAutoSpeed.name, boxX[0], rowY[0], 12, 0, 100, 5, "%", "aqua", 1, true);
    // Zoom and marker size are stored as factors and shown in percent: a stored 1.5 times 100 puts
    // the slider at 150. Speeds are stored as the slider has them, hence their factor of 1.
    addSlider(tab, keys::MapMaxAutoZoom.name, boxX[0], rowY[1], 12, 20, 400, 10, "%", "aqua", 100, false);
    addSlider(tab, keys::MapMaxAutoMarker.name, boxX[0], rowY[2], 12, 20, 150, 10, "%", "aqua", 100, false);
    addSlider(tab, keys::MapMaxAutoSpeed.name, boxX[1], rowY[0], 12, 0, 100, 5, "%", "purple", 1, true);
    addSlider(tab, keys::MapMinAutoZoom.name, boxX[1], rowY[1], 12, 20, 400, 10, "%", "purple", 100, false);
    addSlider(tab, keys::MapMinAutoMarker.name, boxX[1], rowY[2], 12, 20, 150, 10, "%", "purple", 100, false);
}

void OptionsTabs::buildTiming()
{
    DisplayGroup* tab = tabs_[4];
    heading(tab, kHeaders, 2, kLeft, kTop);
    // Choice i starts on its plain frame, 1, 3, 5 or 7, and its index is the value stored for it.
    for (int i = 0; i < 4; ++i)
        gapChoices[static_cast<std::size_t>(i)] =
            sprite(tab, kGaps, 2 * i + 1, 160, 16, kLeft + 84, kTop + 34 + 28 * i);
    heading(tab, kHeaders, 11, kLeft, kTop + 160);
    readPBsBox = checkBox(tab, kLeft + 16, kTop + 196);
    heading(tab, kHeaders, 15, kLeft, kTop + 240);
    asciiBox = checkBox(tab, kLeft + 16, kTop + 276);

    heading(tab, kHeaders, 12, kRight, kTop);
    platform::AlertService& alerts = alerts_;
    ConfigManager& config = config_;
    // The callbacks capture the two services rather than this object, so the pending question does
    // not depend on the tabs still being there.
    resetPBs = widgets::UIControl_Button::create(
        tab, ctx_, stage_, kRight + 145, kTop + 60, 250, 64, QStringLiteral("Reset PB's"),
        [&alerts, &config](widgets::UIControl_Button&) {
            logLine("reset timing");
            // The store outlives the overlay, so the answer may come after it has closed.
            alerts.showAlert("Timing", "Are you sure you want to reset all Personal Best lap times stored in the app?",
                             {"Cancel", "OK"}, [&config](int button) {
                                 // 2 stands for the second label, OK. Cancel or any other answer
                                 // leaves the lap times as they are.
                                 if (button != 2)
                                     return;
                                 config.resetAllPBs();
                                 logLine("ALL PB's RESET!!");
                             });
        });
}

void OptionsTabs::buildTyreWear()
{
    DisplayGroup* tab = tabs_[5];
    heading(tab, kHeaders, 16, kLeft, kTop);
    // HalfTyreWear is true for the second choice, so 50 % comes second although its frame, 23, is
    // the lower one.
    tyreWear = pair(tab, 25, 23, kLeft + 64, kTop + 36); // 100 %, 50 %
}

bool OptionsTabs::toggle(const std::string& key)
{
    return isOn(config_.getToggle(key));
}

// Reads the stored state rather than the picture, so a control not yet redrawn cannot turn the
// flip round.
void OptionsTabs::flip(const std::string& key)
{
    config_.setToggle(key, !toggle(key));
}

// Exactly one side shows its chosen frame. For speed, with frames 1 and 3, a false key gives 2 and
// 3, a true key 1 and 4.
void OptionsTabs::drawPair(const Pair& p, bool on)
{
    if (p.first != nullptr)
        p.first->setFrame(p.firstFrame + (on ? 0 : 1));
    if (p.second != nullptr)
        p.second->setFrame(p.secondFrame + (on ? 1 : 0));
}

void OptionsTabs::drawBox(DisplaySprite* box, bool on)
{
    if (box != nullptr)
        box->setFrame(on ? kTicked : kEmpty);
}

// Draws three boxes from two keys. The selected sound stays visible while the beep is off: with
// sound B selected, A is empty and B shows the dimmed tick.
void OptionsTabs::drawBeep()
{
    const bool beep = toggle(keys::EnableShiftBeep.name);
    const bool soundB = toggle(keys::ShiftBeepSoundB.name);
    drawBox(beepBox, beep);
    const int chosen = beep ? kTicked : kTickedDimmed;
    if (soundABox != nullptr)
        soundABox->setFrame(soundB ? kEmpty : chosen);
    if (soundBBox != nullptr)
        soundBBox->setFrame(soundB ? chosen : kEmpty);
}

void OptionsTabs::drawGap()
{
    // A value that is no number counts as 0, and a fraction is cut off. With gap 2 the frames are
    // 1, 3, 6 and 7; a number outside 0 to 3 leaves all four plain.
    const int gap = static_cast<int>(numberOr(config_.getValue(keys::ShowGapRelativeTo), 0));
    for (int i = 0; i < 4; ++i) {
        if (DisplaySprite* s = gapChoices[static_cast<std::size_t>(i)])
            s->setFrame(2 * i + (i == gap ? 2 : 1));
    }
}

void OptionsTabs::drawMapDimming()
{
    // The box shows the opposite of the key: manual tracking on means no tick and a dimmed tab.
    mapDimmed_ = toggle(keys::ManualMapTracking.name);
    drawBox(trackingBox, !mapDimmed_);
    if (trackingCaption != nullptr)
        trackingCaption->setFrame(mapDimmed_ ? 17 : 18);
    const double alpha = mapDimmed_ ? kMapDimmed : 1;
    // sliders_ also holds the brightness and fuel sliders of another tab, so the parent layer
    // decides which ones fade.
    for (const SliderRow& row : sliders_) {
        if (row.slider != nullptr && row.slider->parentGroup() == tabs_[3])
            row.slider->setAlpha(alpha);
    }
    for (DisplayObject* caption : mapCaptions)
        caption->setAlpha(alpha);
    for (platform::DisplayRect* box : mapBoxes) {
        if (box != nullptr)
            box->setAlpha(mapDimmed_ ? kMapBoxDimmed : 1);
    }
}

// Changes the unit text and factor only and stores nothing. The factors are 3.2 for km/h and 2 for
// mph, so 50 corresponds to 160 km/h or 100 mph. useKph_ has to be up to date before the call.
void OptionsTabs::labelSpeeds()
{
    for (const SliderRow& row : sliders_) {
        if (row.speed && row.slider != nullptr) {
            row.slider->setDisplayParams(useKph_ ? QStringLiteral(" km/h") : QStringLiteral(" mph"),
                                         useKph_ ? kSpeedKph : kSpeedMph);
        }
    }
}

void OptionsTabs::drawPages()
{
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The keys say hide, the ticks say show, so the value is inverted. Row 2 has frame 6 when
        // its page is shown and 5 when it is hidden.
        const bool shown = !toggle(pages[i].key);
        drawBox(pages[i].box, shown);
        if (pages[i].name != nullptr)
            pages[i].name->setFrame(static_cast<int>(2 * i) + (shown ? 2 : 1));
    }
}

// Overwrites every slider from the store, so moves not yet written by storeSliders are lost when
// this runs again.
void OptionsTabs::readIn()
{
    useKph_ = !toggle(keys::UseMph.name);
    drawPair(speed, !useKph_);
    drawPair(pressure, toggle(keys::UseBar.name));
    drawPair(temperature, toggle(keys::UseDegF.name));
    drawPages();
    drawBox(clockBox, toggle(keys::ShowClock.name));
    drawPair(clockFormat, toggle(keys::Clock24Hour.name));
    drawBox(keepAliveBox, toggle(keys::UDPCompatibilityMode.name));
    drawBox(legacyBox, toggle(keys::LegacyNetworkMode.name));
    drawBox(hideShiftBox, toggle(keys::HideShiftIndicator.name));
    drawBox(hideTyreBox, toggle(keys::HideTyreIndicator.name));
    drawBeep();
    drawGap();
    drawBox(readPBsBox, toggle(keys::ReadPBsFromGame.name));
    drawBox(asciiBox, toggle(keys::UseAsciiStrings.name));
    drawPair(tyreWear, toggle(keys::HalfTyreWear.name));

    for (const SliderRow& row : sliders_) {
        if (row.slider == nullptr)
            continue;
        const keys::SettingSpec* spec = keys::findSetting(row.key);
        // The setting's own default serves twice: when the key has no value, and when the stored
        // value is not a number. A key without a spec falls back to 0.
        const double fallback = spec != nullptr ? numberOr(spec->fallback, 0) : 0;
        // Rounded off at a millionth, so 2.3 shows as 230 and not 229.99999999999997.
        const double v = numberOr(config_.getValue(row.key, fallback), fallback) * row.toSlider;
        row.slider->setValue(std::round(v * 1e6) / 1e6);
    }
    // Uses the useKph_ set at the top of this method, so it must not move above that.
    labelSpeeds();
    drawMapDimming();
}

bool OptionsTabs::touchEnded(const DisplayObject* target)
{
    // Needed because controls may be null themselves: a null target would match the first missing
    // one and change its setting.
    if (target == nullptr)
        return false;
    // Sets the key from the side that was touched instead of flipping it, so a touch on the choice
    // already made changes nothing.
    const auto choose = [&](const Pair& p, const std::string& key) {
        if (target != p.first && target != p.second)
            return false;
        const bool on = target == p.second;
        config_.setToggle(key, on);
        drawPair(p, on);
        return true;
    };
    // Handled apart from the other pairs because the speed sliders must change their unit with it.
    if (choose(speed, keys::UseMph.name)) {
        useKph_ = !toggle(keys::UseMph.name);
        labelSpeeds();
        return true;
    }
    // The chain stops at the first pair that owns the target, so one key at most is written.
    if (choose(pressure, keys::UseBar.name) || choose(temperature, keys::UseDegF.name) ||
        choose(clockFormat, keys::Clock24Hour.name) || choose(tyreWear, keys::HalfTyreWear.name))
        return true;
    for (const PageRow& row : pages) {
        // The caption works like the box beside it: either one flips the page's key.
        if (target == row.name || target == row.box) {
            flip(row.key);
            drawPages();
            return true;
        }
    }
    const std::pair<DisplaySprite*, std::string> boxes[] = {{clockBox, keys::ShowClock.name},
                                                            {keepAliveBox, keys::UDPCompatibilityMode.name},
                                                            {legacyBox, keys::LegacyNetworkMode.name},
                                                            {hideShiftBox, keys::HideShiftIndicator.name},
                                                            {hideTyreBox, keys::HideTyreIndicator.name},
                                                            {asciiBox, keys::UseAsciiStrings.name}};
    // Plain boxes, where the tick is the value of the key. Boxes that need a further redraw or a
    // warning are handled below.
    for (const auto& [box, key] : boxes) {
        if (target == box) {
            flip(key);
            drawBox(box, toggle(key));
            return true;
        }
    }
    if (target == beepBox || target == soundABox || target == soundBBox) {
        // Both sound boxes flip the same key, so a touch on either one moves the tick to the
        // other.
        flip(target == beepBox ? keys::EnableShiftBeep.name : keys::ShiftBeepSoundB.name);
        drawBeep();
        return true;
    }
    if (target == trackingBox || target == trackingCaption) {
        flip(keys::ManualMapTracking.name);
        drawMapDimming();
        return true;
    }
    if (target == readPBsBox) {
        flip(keys::ReadPBsFromGame.name);
        const bool on = toggle(keys::ReadPBsFromGame.name);
        drawBox(readPBsBox, on);
        // The setting is already stored when the warning appears, and its single button does not
        // undo it. Switching off gives no message.
        if (on) {
            alerts_.showAlert("Warning",
                              "This setting should not be enabled if you play Project CARS on a PS4 or XBOX1 as the "
                              "consoles do not store individual PB's per car.",
                              {"OK"});
        }
        return true;
    }
    for (int i = 0; i < 4; ++i) {
        if (target == gapChoices[static_cast<std::size_t>(i)]) {
            // Stored as the index 0 to 3, which drawGap compares with each choice.
            config_.setValue(keys::ShowGapRelativeTo.name, i);
            drawGap();
            return true;
        }
    }
    // Sliders and the reset button are not matched here and also end in false.
    return false;
}

// Has to agree with touchEnded: an element handled there but not listed here gets no touches
// through the overlay. The pointers are borrowed from the tab layers.
std::vector<DisplayObject*> OptionsTabs::touchElements() const
{
    std::vector<DisplayObject*> out;
    for (const Pair* p : {&speed, &pressure, &temperature, &clockFormat, &tyreWear}) {
        out.push_back(p->first);
        out.push_back(p->second);
    }
    for (const PageRow& row : pages) {
        out.push_back(row.name);
        out.push_back(row.box);
    }
    for (DisplaySprite* s : {clockBox, keepAliveBox, legacyBox, hideShiftBox, hideTyreBox, beepBox, soundABox,
                             soundBBox, trackingBox, trackingCaption, readPBsBox, asciiBox})
        out.push_back(s);
    for (DisplaySprite* s : gapChoices)
        out.push_back(s);
    // Controls that could not be created are dropped, so callers get valid pointers only.
    std::erase(out, nullptr);
    return out;
}

// Null means either an unknown key or a slider that could not be created.
widgets::UIControl_Slider* OptionsTabs::slider(const std::string& key) const
{
    for (const SliderRow& row : sliders_) {
        if (row.key == key)
            return row.slider;
    }
    return nullptr;
}

void OptionsTabs::storeSliders()
{
    // The outer loop fixes the order of the writes, since sliders_ is in build order, where the
    // map speeds come before the zooms. A missing slider is skipped and its stored value stays.
    for (const std::string& key : sliderKeys()) {
        for (const SliderRow& row : sliders_) {
            if (row.key != key || row.slider == nullptr)
                continue;
            // Reverses the scaling done in readIn: 230 with a factor of 100 is stored as 2.3, and
            // 100 becomes the integer 1. Rounding to a millionth removes the noise of the division
            // before storedNumber tests for a whole value.
            const double v = row.slider->getValue() / row.toSlider;
            config_.setValue(key, storedNumber(std::round(v * 1e6) / 1e6));
        }
    }
}

} // namespace velkor::menu
