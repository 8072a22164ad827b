/*
 * Runs a page that shows either a lap chart or a live timing chart, with one mode number,
 * displayMode_, deciding which chart gets touches, exports and mails. Telemetry goes to the header
 * and the charts; swipes, signals and the secondary mouse button go through changeLayout, which
 * steps the mode, shows the banner and swaps the view when needed. switchView is the one place
 * that changes layers, header toggle and mode together. lastRaceDisplayMode_ remembers the live
 * mode while the lap chart is up. Touch handlers are on only between didShow and willHide, and
 * buildPage must have run before either.
 */
#include "analysis/TimingPage.h"

#include "analysis/TimingMail.h"
#include "app/ConfigManager.h"
#include "app/Frame.h"
#include "app/SceneNames.h"
#include "base/Log.h"
#include "charts/UIControl_LapTimeChart.h"
#include "charts/UIControl_TimingChart.h"
#include "model/TelemetryHub.h"
#include "platform/AlertService.h"
#include "platform/Directories.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "platform/InputEvents.h"
#include "platform/MailDialog.h"
#include "platform/Snapshot.h"
#include "platform/Stage.h"
#include "platform/Transitions.h"
#include "widgets/UIControl_PopupMenu.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace velkor::analysis {

using platform::DisplayGroup;
using screens::Until;

namespace {

constexpr platform::Color kBannerFill{0.08, 0.08, 0.08, 1};
constexpr platform::Color kBannerStrip{0.98, 0.62, 0.1, 1};

} // namespace

// The base class is initialised before t_, so it reads services.screen while the parameter is
// still whole; only then is the rest moved into t_.
TimingPage::TimingPage(TimingPageServices services, screens::PageTraits traits)
    : ScreenPage(services.screen, std::move(traits)), t_(std::move(services))
{}

TimingPage::~TimingPage() = default;

screens::PageTraits TimingPage::pageTraits()
{
    screens::PageTraits t;
    t.sceneName = std::string(scenes::TimingPage);
    t.logTag = "[TimingPage]";
    t.optionsPageHint = PAGE_TIMING;
    t.logsConfigPressed = false;
    t.hub = screens::HubRegistration::FromCreate;
    t.viewTiming = screens::ViewTiming::AtCreate;
    t.updateAtShow = false;
    t.touchHook = true;
    t.signalsWhileShown = true;
    return t;
}

// setView turns this answer into bLeaderboardActive_, which gates the mode steps, the live chart's
// updates and the header's toggles. An interface not listed here gets the lap chart alone.
bool TimingPage::supportsLiveTiming(int code)
{
    return code == INTERFACE_PCARS || code == INTERFACE_PCARS2 || code == INTERFACE_F12017 || code == INTERFACE_F12018;
}

QString TimingPage::modeText(int mode, bool raceFinished)
{
    switch (mode) {
    case DISPLAY_PRACQUAL:
        return QStringLiteral("Showing Best Lap and Gap to P1");
    case DISPLAY_RACE_GAPAHEAD:
        return QStringLiteral("Showing Last Lap and Gap to Car Ahead");
    case DISPLAY_RACE_GAPLEADER:
        return raceFinished ? QStringLiteral("Showing Total Race Time and Gap to Race Winner")
                            : QStringLiteral("Showing Last Lap and Gap to Leader");
    case DISPLAY_RACE_FASTEST:
        return QStringLiteral("Showing Fastest Lap and Gap to Fastest");
    default:
        return QStringLiteral("Showing Lap Chart");
    }
}

// Steps through the modes as a ring of 0 to 4 and stops at the first one the session allows: 1 to
// 4 in a race, 0 and 4 otherwise. In a race, +1 from 4 wraps to 0, which is refused, and ends at
// 1; outside a race, +1 from 0 passes 1, 2 and 3 and ends at 4. Five rounds are enough to visit
// the whole ring with an offset of +1 or -1.
int TimingPage::stepMode(int mode, int offset, bool race)
{
    for (int i = 0; i < 5; ++i) {
        mode += offset;
        if (mode > DISPLAY_LAP_CHART)
            mode = DISPLAY_PRACQUAL;
        if (mode < DISPLAY_PRACQUAL)
            mode = DISPLAY_LAP_CHART;
        if (!race && (mode == DISPLAY_PRACQUAL || mode == DISPLAY_LAP_CHART))
            break;
        if (race && mode != DISPLAY_PRACQUAL)
            break;
    }
    return mode;
}

void TimingPage::buildPage()
{
    const FrameContext& g = globals();
    screens::ScreenServices& s = services();
    // The delivery and the personal bests must exist before the chart context below, which takes a
    // pointer to the one and dereferences the other.
    delivery_ = std::make_unique<ExportDelivery>(t_.exports);
    bests_ = std::make_unique<ConfigPersonalBests>(s.config);

    lapChartLayer_ = new DisplayGroup(&view());
    leaderboardLayer_ = new DisplayGroup(&view());
    fgLayer_ = new DisplayGroup(&view());
    modeLayer_ = new DisplayGroup(&view());

    const widgets::WidgetFonts fonts{FrameContext::orDefault(g.FONT_TEXT), FrameContext::orDefault(g.FONT_NUMERIC),
                                     FrameContext::orDefault(g.FONT_LAPTIMES), FrameContext::orDefault(g.FONT_GEAR)};
    // Captures the frame object itself rather than the local s, so the lambda stays valid after
    // buildPage returns, and asks it at each call, so a change of game is seen.
    const auto getInterface = [&frame = s.frame] { return frame.GetInterface(); };
    const widgets::WidgetContext widgets{s.display, fonts, g.STAGE_WIDTH, getInterface, &s.config};
    const widgets::StageGeometry stage{g.STAGE_LEFT, g.STAGE_TOP, g.STAGE_WIDTH, g.STAGE_HEIGHT};
    header_ = std::make_unique<PageHeader>(fgLayer_, PageHeader::Parts{widgets, stage, s.transitions, subscriptions()},
                                           PageHeader::Variant::Timing,
                                           [this](const std::string& name) { onPopupSelection(name); });
    addMenu();

    charts::ChartContext ctx{s.display, s.config, *bests_, s.time};
    ctx.fonts = fonts;
    ctx.stageWidth = g.STAGE_WIDTH;
    ctx.halfHeight = g.HALF_HEIGHT;
    ctx.getInterface = getInterface;
    ctx.input = &s.input;
    ctx.delivery = delivery_.get();
    // The charts start at the left edge, just below the header, and are 64 units shorter than the
    // stage: on a stage 640 high they get 576.
    const double x = -g.HALF_WIDTH;
    const double y = -g.HALF_HEIGHT + PageHeader::kHeight;
    lapTimeChart_ =
        charts::UIControl_LapTimeChart::create(lapChartLayer_, ctx, x, y, g.STAGE_WIDTH, g.STAGE_HEIGHT - 64);
    liveTimingChart_ =
        charts::UIControl_TimingChart::create(leaderboardLayer_, ctx, x, y, g.STAGE_WIDTH, g.STAGE_HEIGHT - 64);
    // Only a starting state; switchView sets the visibility of both chart layers each time a view
    // is chosen.
    lapChartLayer_->setVisible(false);

    // The banner along the bottom edge, at rest 64 units further down, out of view.
    auto* bar =
        new platform::DisplayRect(modeLayer_, 0, g.HALF_HEIGHT - kBannerHeight / 2, g.STAGE_WIDTH, kBannerHeight);
    bar->setFillColor(kBannerFill);
    // The strip covers the top 6 units of the bar. With HALF_HEIGHT 320 the bar spans 256 to 320,
    // the strip 256 to 262, and the text is centred at 291, the middle of the 58 units left below
    // the strip.
    auto* strip = new platform::DisplayRect(modeLayer_, 0, g.HALF_HEIGHT - kBannerHeight + 3, g.STAGE_WIDTH, 6);
    strip->setFillColor(kBannerStrip);
    modeText_ = new platform::DisplayText(modeLayer_, s.display, modeText(DISPLAY_PRACQUAL, false), fonts.text, 32);
    modeText_->setPosition(0, g.HALF_HEIGHT - (kBannerHeight - 6) / 2);
    modeLayer_->setPosition(0, kBannerHeight);
}

void TimingPage::addMenu()
{
    const PlatformInfo& platform = globals().platform;
    // Records each name in entries_ as well as in the header. The name, not the label, is what
    // onPopupSelection compares, so the two lists of strings must stay in step.
    const auto add = [this](const char* text, const char* name) {
        header_->addEntry(QString::fromUtf8(text), name);
        entries_.emplace_back(name);
    };
    add("Options", "Config");
    // The simulator is tested before the desktop, so a simulator running on a desktop still gets
    // the phone menu, with its mail entry. A platform that matches neither branch has the options
    // entry alone.
    if (platform.isAndroid() || platform.isIos() || platform.simulator) {
        add("Save Screenshot", "Screenshot");
        add("Email Screenshot", "EmailScreenshot");
        add("Save to Clipboard (csv)", "SaveClipboardCSV");
        add("Save to Clipboard (text)", "SaveClipboardText");
        add("Save PB's to Clipboard (csv)", "SavePBsClipboardCSV");
        add("Save PB's to Clipboard (text)", "SavePBsClipboardText");
    } else if (platform.isDesktop()) {
        add("Save Screenshot", "Screenshot");
        // The desktop labels speak of files but keep the clipboard names, so onPopupSelection
        // needs no platform case of its own.
        add("Save to File (csv)", "SaveClipboardCSV");
        add("Save to File (text)", "SaveClipboardText");
        add("Save PB's to File (csv)", "SavePBsClipboardCSV");
        add("Save PB's to File (text)", "SavePBsClipboardText");
    }
}

bool TimingPage::inRace() const
{
    return lastSessionType_ == SESSION_RACE;
}

// Brings layers, header toggle and displayMode_ into line with the chosen view. Going live takes
// the mode from lastRaceDisplayMode_, so a caller that wants another live mode must store it there
// first. While the page is hidden the touch handlers are left alone; didShow later enables the one
// that fits displayMode_.
void TimingPage::switchView(bool live)
{
    leaderboardLayer_->setVisible(live);
    lapChartLayer_->setVisible(!live);
    header_->selectToggle(live ? PageHeader::Toggle::LiveTiming : PageHeader::Toggle::LapChart);
    displayMode_ = live ? lastRaceDisplayMode_ : DISPLAY_LAP_CHART;
    if (!shown_)
        return;
    if (live) {
        lapTimeChart_->disableTouchHandler();
        liveTimingChart_->enableTouchHandler();
    } else {
        liveTimingChart_->disableTouchHandler();
        lapTimeChart_->enableTouchHandler();
    }
}

void TimingPage::showLiveTiming()
{
    switchView(true);
}

void TimingPage::showLapChart()
{
    switchView(false);
}

void TimingPage::setView()
{
    bLeaderboardActive_ = supportsLiveTiming(interfaceCode());
    if (bLeaderboardActive_) {
        showLiveTiming();
        header_->setTogglesShown(true);
        logLine("[TIMING PAGE] - live timing is enabled");
    } else {
        showLapChart();
        header_->setTogglesShown(false);
        logLine("[TIMING PAGE] - live timing is DISABLED, not supported in Shared Memory mode");
    }
}

void TimingPage::nextDisplayMode(int offset)
{
    displayMode_ = stepMode(displayMode_, offset, inRace());
    showDisplayMode();
}

// Moves one mode on and swaps the view when the step enters or leaves the lap chart. In a race, +1
// from mode 3 reaches the lap chart and leaves lastRaceDisplayMode_ as it was, so the header's
// live toggle returns to that mode, while another +1 goes to mode 1. Directions other than +1 and
// -1 are ignored.
void TimingPage::changeLayout(int direction)
{
    if (direction != 1 && direction != -1)
        return;
    if (displayMode_ == DISPLAY_LAP_CHART) {
        nextDisplayMode(direction);
        if (displayMode_ != DISPLAY_LAP_CHART) {
            // Must be stored before showLiveTiming, because switchView overwrites displayMode_
            // with this field and would otherwise undo the step.
            lastRaceDisplayMode_ = displayMode_;
            liveTimingChart_->setDisplayMode(displayMode_);
            showLiveTiming();
        }
        return;
    }
    nextDisplayMode(direction);
    if (displayMode_ == DISPLAY_LAP_CHART) {
        showLapChart();
    } else {
        liveTimingChart_->setDisplayMode(displayMode_);
        lastRaceDisplayMode_ = displayMode_;
    }
}

// Drops both the slide and the timer of a banner under way, so that an old timer cannot pull a
// newer banner down early. An id of 0 means nothing is running.
void TimingPage::restBanner()
{
    subscriptions().release(bannerSlide_);
    subscriptions().release(bannerTimer_);
    bannerSlide_ = bannerTimer_ = 0;
}

void TimingPage::showDisplayMode()
{
    restBanner();
    const double room = globals().STAGE_WIDTH - 16;
    // Undoes the squeeze of an earlier long text, since the scale is set again below only when the
    // new text is too wide. With a room of 624, a text 780 wide is drawn at 0.8.
    modeText_->setXScale(1);
    modeText_->setText(modeText(displayMode_, liveTimingChart_->isRaceFinished()));
    const double natural = modeText_->naturalWidth();
    if (natural > room && natural > 0)
        modeText_->setXScale(room / natural);
    platform::TransitionSpec in;
    // The target is the layer's offset from the bottom edge, where negative is up. Over the lap
    // chart the banner stops higher, by three lap lines and 4 units: a line height of 20 gives
    // -64.
    in.y = displayMode_ == DISPLAY_LAP_CHART ? -(3 * lapTimeChart_->getLapLineHeight() + 4) : 0.0;
    in.timeMs = kBannerInMs;
    in.easing = platform::Easing::OutExpo;
    bannerSlide_ = subscriptions().transition(Until::Hide, services().transitions, modeLayer_, std::move(in));
    // The 3500 ms count from the start of the slide in, so the banner stands still for about 3150
    // ms and is gone after 3750.
    bannerTimer_ = subscriptions().timer(Until::Hide, services().time, kBannerMs, [this] {
        // The timer has fired, so its id is cleared; the slide in is released before the slide out
        // takes over the same layer and the same id field.
        bannerTimer_ = 0;
        subscriptions().release(bannerSlide_);
        platform::TransitionSpec out;
        out.y = kBannerHeight;
        out.timeMs = kBannerOutMs;
        out.easing = platform::Easing::InExpo;
        bannerSlide_ = subscriptions().transition(Until::Hide, services().transitions, modeLayer_, std::move(out));
    });
}

// Takes over a mode the live chart changed by itself. With the lap chart up, displayMode_ must
// stay at the lap chart, so the new mode waits in lastRaceDisplayMode_ until switchView goes live.
void TimingPage::onDisplayModeChanged(int newMode)
{
    if (newMode == displayMode_)
        return;
    if (displayMode_ == DISPLAY_LAP_CHART)
        lastRaceDisplayMode_ = newMode;
    else
        displayMode_ = newMode;
}

void TimingPage::processUpdate(Telemetry& telemetry)
{
    header_->refresh(telemetry);
    lapTimeChart_->update(&telemetry);
    if (bLeaderboardActive_)
        liveTimingChart_->update(&telemetry);
}

// Not a pure test: it also records the states that inRace depends on. An invalid session state
// leaves lastSessionType_ alone, so the mode steps keep following the last real session through
// such a gap.
bool TimingPage::validState(const Telemetry& t)
{
    if (t.raceState != lastRaceState_ || t.sessionState != lastSessionState_) {
        lastRaceState_ = t.raceState;
        lastSessionState_ = t.sessionState;
        if (t.sessionState != SESSION_INVALID)
            lastSessionType_ = t.sessionState;
    }
    return t.raceState != RACESTATE_INVALID && t.sessionState != SESSION_INVALID;
}

void TimingPage::processInit(Telemetry& telemetry)
{
    // validState stands first so that it records the session even when live timing is off and the
    // second operand ends the call.
    if (validState(telemetry) && bLeaderboardActive_)
        liveTimingChart_->processInit(&telemetry);
}

void TimingPage::processSessionChange(Telemetry& telemetry)
{
    (void)telemetry;
    logLine("[Timing] - session change detected, resetting timing");
    lapTimeChart_->reset();
}

void TimingPage::applyOptions()
{
    // The chart pointer is null until buildPage has created the chart.
    if (lapTimeChart_ != nullptr)
        lapTimeChart_->updateOptions();
}

// Asks the visible chart first: a scroll in progress returns true and never steps the mode. A
// swipe returns true for its whole length but steps only when the finger lifts, so one swipe gives
// one step.
bool TimingPage::onPageTouch(const TouchInput& event)
{
    const bool lap = displayMode_ == DISPLAY_LAP_CHART;
    const bool scrolling = lap ? lapTimeChart_->isScrolling() : liveTimingChart_->isScrolling();
    if (scrolling)
        return true;
    const int swipe = lap ? lapTimeChart_->isSwiping() : liveTimingChart_->isSwiping();
    if (swipe != 0) {
        if (event.phase == TouchPhase::Ended && bLeaderboardActive_)
            changeLayout(swipe);
        return true;
    }
    const FrameContext& g = globals();
    // Moves the touch into the scene's centred coordinates to test the top left corner. With half
    // sizes of 480 and 320 the area is x from -480 to -260 and y from -332 to -252, reaching 12
    // units above the stage.
    const double x = event.x - g.centreX();
    const double y = event.y - g.centreY();
    return x >= -g.HALF_WIDTH && x <= -g.HALF_WIDTH + 220 && y >= -g.HALF_HEIGHT - 12 && y <= -g.HALF_HEIGHT + 68;
}

void TimingPage::processSignalFunc(int func)
{
    if (!bLeaderboardActive_)
        return;
    if (func == 202)
        changeLayout(1);
    else if (func == 203)
        changeLayout(-1);
}

void TimingPage::onPageMouse(const platform::MouseEvent& event)
{
    // A press only sets the flag; the step comes with the first event that reports the button up.
    // Events that arrive while it is held set the flag again, so a press gives one step.
    if (event.secondaryDown) {
        bRightMouseDown_ = true;
        return;
    }
    if (!bRightMouseDown_)
        return;
    bRightMouseDown_ = false;
    if (bLeaderboardActive_)
        changeLayout(1);
}

void TimingPage::didShow()
{
    shown_ = true;
    header_->attachIcons([this](PageHeader::Toggle toggle) { switchView(toggle == PageHeader::Toggle::LiveTiming); });
    if (displayMode_ == DISPLAY_LAP_CHART)
        lapTimeChart_->enableTouchHandler();
    else
        liveTimingChart_->enableTouchHandler();
    // The guard ties the callback, which captures this page, to the time it is shown; willHide
    // also clears it on the chart.
    liveTimingChart_->setDisplayModeChangedCallback(
        subscriptions().guard<void(int)>(Until::Hide, [this](int mode) { onDisplayModeChanged(mode); }));
    if (globals().platform.isDesktop())
        subscriptions().mouse(Until::Hide, services().input,
                              [this](const platform::MouseEvent& event) { onPageMouse(event); });
    // Only the live race modes 1 to 3 announce themselves on return; modes 0 and 4 show no banner
    // here.
    if (displayMode_ >= DISPLAY_RACE_GAPAHEAD && displayMode_ <= DISPLAY_RACE_FASTEST)
        showDisplayMode();
}

void TimingPage::willHide()
{
    // The kit has released the touch hook, the signal callback, the mouse and icon listeners and the banner's
    // slide and timer.
    shown_ = false;
    lapTimeChart_->disableTouchHandler();
    liveTimingChart_->disableTouchHandler();
    liveTimingChart_->setDisplayModeChangedCallback({});
    header_->resetFlag();
    // The ids are only forgotten, not released again. The layer is put back by hand because a
    // slide cut off halfway would leave the banner partly in view.
    bannerSlide_ = bannerTimer_ = 0;
    modeLayer_->setPosition(0, kBannerHeight);
    // A press still held while the page hides must not count as a click after the next show.
    bRightMouseDown_ = false;
}

void TimingPage::destroyPage()
{
    header_->destroy();
    if (lapTimeChart_ != nullptr) {
        lapTimeChart_->disableTouchHandler();
        lapTimeChart_->destroy();
    }
    if (liveTimingChart_ != nullptr) {
        liveTimingChart_->disableTouchHandler();
        // Detached before destroy, since the callback captures this page.
        liveTimingChart_->setDisplayModeChangedCallback({});
        liveTimingChart_->destroy();
    }
}

void TimingPage::onPopupSelection(const std::string& name)
{
    // The visible chart supplies the session export; the personal bests come from the lap time
    // chart in either view.
    const bool lap = displayMode_ == DISPLAY_LAP_CHART;
    if (name == "Config") {
        if (globals().platform.simulator && t_.saveTelemetryToJSON)
            t_.saveTelemetryToJSON();
        openOptions();
    } else if (name == "SaveClipboardCSV" || name == "SaveClipboardText") {
        const char* format = name == "SaveClipboardCSV" ? "csv" : "text";
        if (lap)
            lapTimeChart_->saveStatsToClipboard(format);
        else
            liveTimingChart_->saveStatsToClipboard(format);
    } else if (name == "SavePBsClipboardCSV" || name == "SavePBsClipboardText") {
        lapTimeChart_->saveAllPBsToClipboard(name == "SavePBsClipboardCSV" ? "csv" : "text");
    } else if (name == "Screenshot") {
        saveScreenshot();
    } else if (name == "EmailScreenshot") {
        emailScreenshot();
    } else {
        logLine("[TIMING PAGE] onPopupSelection - unhandled button " + name);
    }
}

// Renders the page off screen without the popup menu, from which the request usually comes, and
// then restores the menu's earlier visibility. The picture has the device's pixels but never fewer
// than one per unit: a 960 by 640 canvas gives 1440 by 960 at a ratio of 1.5, and stays 960 by 640
// at 0.5.
QImage TimingPage::captureScreen()
{
    widgets::UIControl_PopupMenu* menu = header_->popupMenu();
    const bool menuShown = menu != nullptr && menu->isVisible();
    if (menu != nullptr)
        menu->setVisible(false);
    const QSizeF canvas = t_.stage.canvasSize();
    const double ppu = std::max(1.0, t_.stage.devicePixelsPerContentUnit());
    const QSize size(static_cast<int>(std::lround(canvas.width() * ppu)),
                     static_cast<int>(std::lround(canvas.height() * ppu)));
    QImage image = platform::renderScene(*this, canvas, size);
    if (menu != nullptr)
        menu->setVisible(menuShown);
    return image;
}

void TimingPage::saveScreenshot()
{
    const QImage image = captureScreen();
    const std::filesystem::path dir = t_.exports.directories.pictures();
    // The error code keeps a failed directory creation from throwing; savePng then decides the
    // outcome, and a failure leaves lastScreenshot_ at the earlier path.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = (dir / ("Velkor_" + delivery_->localTime("%Y-%m-%d_%H-%M-%S") + ".png")).string();
    if (platform::savePng(image, path))
        lastScreenshot_ = path;
}

void TimingPage::emailScreenshot()
{
    const bool lap = displayMode_ == DISPLAY_LAP_CHART;
    // The name is fixed for each view, so a new mail replaces that view's earlier picture instead
    // of adding files.
    const std::string name = lap ? "lap_chart.jpg" : "live_timing.jpg";
    const std::string summary =
        lap ? lapTimeChart_->getSessionInfoForEmail() : liveTimingChart_->getSessionInfoForEmail();
    const std::string path = (t_.exports.directories.documents() / name).string();
    if (!saveJpeg(captureScreen(), path))
        logLine("[TIMING PAGE] could not save the screenshot " + path);
    ConfigManager& config = services().config;
    platform::MailMessage message;
    message.to = {""};
    message.subject = "Velkor Timing Screenshot";
    message.body = emailBody(summary, mailLinks(config));
    message.isHtml = true;
    message.attachments.push_back({path, "image/jpeg"});
    // The null test comes first, so a device without a mail dialog and a dialog that refuses the
    // message end in the same alert.
    if (t_.mail == nullptr || !t_.mail->show(message)) {
        logLine("Mail Not supported/setup on this device");
        t_.exports.alerts.showAlert("Alert!", "Email is not supported or has not been setup on this device.", {"OK"});
    }
}

} // namespace velkor::analysis
