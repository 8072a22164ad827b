/*
 * Turns the stored settings into one set of page options, and decides when the shift beep may
 * sound. `readOptions` builds the options and picks the sound; `shiftBeep` plays that sound and
 * keeps its channel in `lBeepChannel_`, where 0 means that no beep is playing. `audioBeepComplete`
 * sets the channel back to 0, which lets the next beep start.
 */
#include "dashboards/DashboardPage.h"

#include "app/AppServices.h"
#include "app/ConfigManager.h"
#include "app/Frame.h"
#include "dashboards/PageRules.h"
#include "platform/SoundService.h"

namespace velkor::dashboards {

DashboardServices dashboardServices(AppServices& services)
{
    return DashboardServices{screens::screenServices(services), services.app.wallClockSeconds};
}

DashboardPage::DashboardPage(DashboardServices services, PageTraits traits)
    : ScreenPage(std::move(services), std::move(traits)), lAudio_Beep_(globals().AUDIO_HANDLES.beepSoundA)
{}

DashboardPage::~DashboardPage() = default;

widgets::WidgetContext DashboardPage::widgetContext() const
{
    const FrameContext& g = globals();
    const widgets::WidgetFonts fonts{FrameContext::orDefault(g.FONT_TEXT), FrameContext::orDefault(g.FONT_NUMERIC),
                                     FrameContext::orDefault(g.FONT_LAPTIMES), FrameContext::orDefault(g.FONT_GEAR)};
    const screens::ScreenServices& s = services();
    // The interface is passed as a callback, so a widget that calls it gets the frame's selection
    // at that moment, not the one from when the widget was made.
    return widgets::WidgetContext{s.display, fonts, g.STAGE_WIDTH, [&frame = s.frame] { return frame.GetInterface(); },
                                  &s.config};
}

void DashboardPage::readOptions()
{
    ConfigManager& config = services().config;
    PageOptions o;
    o.useMph = config.isOn(keys::UseMph);
    o.useDegF = config.isOn(keys::UseDegF);
    o.useBar = config.isOn(keys::UseBar);
    // Pages without this trait keep the default, false, whatever the setting holds.
    if (traits().readsHalfTyreWear)
        o.halfTyreWear = config.isOn(keys::HalfTyreWear);
    o.hideShiftIndicator = config.isOn(keys::HideShiftIndicator);
    o.enableShiftBeep = config.isOn(keys::EnableShiftBeep);
    o.shiftBeepSoundB = config.isOn(keys::ShiftBeepSoundB);
    // The bands and texts below follow from the units, so the units must be read first.
    o.tyreBand = tyreBand(o.useDegF);
    o.brakeBand = brakeBand(interfaceCode(), o.useDegF);
    o.speedUnit = speedUnitText(o.useMph);
    o.tempSymbol = globals().degreeSymbol + (o.useDegF ? "F" : "C");
    options_ = std::move(o);
    const AudioHandles& beeps = globals().AUDIO_HANDLES;
    lAudio_Beep_ = options_.shiftBeepSoundB ? beeps.beepSoundB : beeps.beepSoundA;
}

void DashboardPage::shiftBeep(const Telemetry& telemetry, bool redShift)
{
    if (!redShift || !sceneVisible() || !options_.enableShiftBeep || lBeepChannel_ != 0 ||
        !beepAllowedByModel(telemetry))
        return;
    // The completion needs the channel number, which is known only once `play` returns; the shared
    // int is captured now and filled in then.
    auto channel = std::make_shared<int>(0);
    // The completion may come after the page has gone: the owner's guard keeps it from reaching the page then.
    *channel = services().sounds.play(
        lAudio_Beep_, subscriptions().guard<void(bool)>(
                          screens::Until::Destroy, [this, channel](bool) { audioBeepComplete(*channel); }, true));
    lBeepChannel_ = *channel;
}

void DashboardPage::audioBeepComplete(int channel)
{
    // Only the beep now playing frees the channel: a late completion of a beep from before a show or a resume
    // would otherwise let two beeps overlap.
    if (channel == lBeepChannel_)
        lBeepChannel_ = 0;
}

} // namespace velkor::dashboards
