/*
 * Connects the race page to the dashboard framework: it builds the elements, applies the game's
 * view and the user's options, and forwards updates to RaceLive. car_ holds the elements, and
 * live_ keeps a reference to that same member, so the struct is filled in place. setView and
 * applyOptions write their choices into liveOptions_, which is passed along with each update. On
 * teardown the fades are stopped before the widgets are destroyed.
 */
#include "dashboards/RacePage.h"

#include "app/ConfigManager.h"
#include "app/SceneNames.h"
#include "base/Log.h"
#include "dashboards/VehicleCar.h"
#include "platform/DisplayImage.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "widgets/UIControl_Brakes.h"
#include "widgets/UIControl_DRSKers.h"
#include "widgets/UIControl_Suspension.h"
#include "widgets/UIControl_TireAndBrake.h"
#include "widgets/UIControl_Tires.h"
#include "widgets/WidgetSupport.h"

namespace velkor::dashboards {

// live_ takes a reference to car_, which is declared before it and still empty at this point;
// buildPage fills it later. The parameter hides the services() accessor, hence the explicit this.
RacePage::RacePage(DashboardServices services, PageTraits traits)
    : DashboardPage(services, std::move(traits)), live_(car_, globals(), subscriptions(), this->services().time,
                                                        this->services().transitions, services.wallClockSeconds)
{}

void RacePage::buildPage()
{
    car_ = buildRaceCar(&view(), widgetContext(), globals());
    setOptionsIcon(car_.config);
}

// Depends on the interface code, so it has to run again when the game changes. The corner, tyre,
// brake and DRS widgets refresh themselves after the page's own view is stored.
void RacePage::setView()
{
    const int code = interfaceCode();
    view_ = raceView(code);
    // The offset is stored twice: the page's copy feeds the beep and the live copy feeds the
    // lights. If they differed, the beep and the red light would disagree.
    setMaxRPMOffset(view_.maxRpmOffset);
    liveOptions_.maxRpmOffset = view_.maxRpmOffset;
    liveOptions_.showDeltas = view_.gaps;
    setViewOptions(view_);
    for (widgets::UIControl_TireAndBrake* corner : car_.corners)
        if (corner != nullptr)
            corner->setView();
    if (car_.tires != nullptr)
        car_.tires->setView();
    if (car_.brakes != nullptr)
        car_.brakes->setView();
    if (car_.drs != nullptr)
        car_.drs->setView(code);
}

void RacePage::setViewOptions(const RaceView& v)
{
    applyRaceViewOptions(car_, globals(), v);
}

// Pushes the user's units, ranges and switches into the elements. Figures drawn on update, such as
// oil and water, pick up the new symbol from liveOptions_ at the next update.
void RacePage::applyOptions()
{
    const PageOptions& o = options();
    ConfigManager& config = services().config;
    if (car_.speedUnit != nullptr) {
        car_.speedUnit->setText(widgets::toQString(o.speedUnit));
        // "km/h" is narrowed to 80 %; either text is squeezed further when it would pass the stage's edge.
        const double room = globals().HALF_WIDTH - 4 - car_.speedUnit->x();
        const double natural = car_.speedUnit->naturalWidth();
        double scale = o.useMph ? 1 : 0.8;
        // With a natural width of 80 and a room of 50, "km/h" would take 64 at 0.8, so the scale
        // becomes 50 / 80 = 0.625. The check on natural keeps an empty text from dividing by zero.
        if (natural * scale > room && natural > 0)
            scale = room / natural;
        car_.speedUnit->setXScale(scale);
    }
    const QString symbol = widgets::toQString(o.tempSymbol);
    liveOptions_.tempSymbol = o.tempSymbol;
    if (car_.ambientCaption != nullptr)
        car_.ambientCaption->setText(QStringLiteral("Ambient ") + symbol);
    if (car_.trackCaption != nullptr)
        car_.trackCaption->setText(QStringLiteral("Track ") + symbol);
    for (widgets::UIControl_TireAndBrake* corner : car_.corners) {
        if (corner == nullptr)
            continue;
        corner->setTireTempRange(o.tyreBand.low, o.tyreBand.high, symbol);
        corner->setBrakeTempRange(o.brakeBand.low, o.brakeBand.high, symbol);
        corner->setOptions(o.useDegF, o.useBar, o.halfTyreWear);
    }
    if (car_.tires != nullptr) {
        car_.tires->setOptions(o.useDegF, o.useBar, o.halfTyreWear);
        car_.tires->setTireTempRange(o.tyreBand.low, o.tyreBand.high, symbol);
    }
    if (car_.brakes != nullptr) {
        car_.brakes->setOptions(o.useDegF, o.useBar);
        car_.brakes->setBrakeTempRange(o.brakeBand.low, o.brakeBand.high, symbol);
    }
    if (car_.suspension != nullptr)
        car_.suspension->setOptions(o.useDegF, o.useBar);
    // Hiding the lights does not stop their frames from being updated, nor the red answer that
    // leads to the beep.
    for (platform::DisplaySprite* light : car_.shiftLights)
        setShown(light, !o.hideShiftIndicator);
    liveOptions_.clock24Hour = config.isOn(keys::Clock24Hour);
    liveOptions_.clockVisible = config.isOn(keys::ShowClock);
    if (car_.clock != nullptr) {
        // This switches visibility, while the flag fades change the clock's alpha, so neither
        // overwrites the other.
        car_.clock->setVisible(liveOptions_.clockVisible);
        // The 12-hour text carries an AM or PM mark and is longer, so it is narrowed.
        car_.clock->setXScale(liveOptions_.clock24Hour ? 1 : 0.9);
    }
    // The stored layout follows (the kit's updateOptions), which stores it again.
}

void RacePage::showLayout(int layout)
{
    showRaceLayout(car_, layout, globals());
    // Matches the choice in RaceLive::processUpdate, where any layout other than 1 or 2 uses the
    // corner panels.
    bLegacyLayout_ = layout != 1 && layout != 2;
}

void RacePage::processUpdate(Telemetry& telemetry)
{
    const bool red = live_.processUpdate(telemetry, liveOptions_, lastLayout());
    // The live part reports only that red is lit; the threshold for the beep is worked out here
    // from the same telemetry and the page's offset.
    if (red)
        shiftBeep(telemetry, raceRedShift(telemetry, maxRPMOffset()));
}

void RacePage::processInit(Telemetry& telemetry)
{
    // Without a valid session the position text is not touched.
    if (!validSession(telemetry))
        return;
    live_.processInit(telemetry);
}

void RacePage::processSessionChange(Telemetry& telemetry)
{
    live_.processSessionChange(telemetry, liveOptions_.showDeltas);
}

void RacePage::willHide()
{
    live_.resetFlag();
}

void RacePage::destroyPage()
{
    // A flag fade's completion function uses the sprite and live_, so the fades have to stop
    // before the elements are torn down.
    live_.cancel();
    destroyRaceWidgets(car_);
}

} // namespace velkor::dashboards
