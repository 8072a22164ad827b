/*
 * Connects the vehicle page's life cycle to its parts: it builds the car, picks layout and view,
 * and passes telemetry to live_, which does the drawing. The portrait toggle in the config is the
 * source for both layout and view, so a rotation stores it first and then lays the page out again.
 * Every layout change ends in setView, which also sets the rpm offset used later for the shift
 * light and beep.
 */
#include "dashboards/VehiclePage.h"

#include "app/ConfigManager.h"
#include "base/Log.h"
#include "dashboards/VehicleView.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayText.h"
#include "widgets/UIControl_Gauge.h"
#include "widgets/WidgetSupport.h"

namespace velkor::dashboards {

namespace {
const char* boolText(bool b)
{
    return b ? "true" : "false";
}
} // namespace

// The initialisers go through this->services() because the parameter of that name has already been
// moved into the base class.
VehiclePage::VehiclePage(DashboardServices services, PageTraits traits)
    : DashboardPage(std::move(services), std::move(traits)),
      live_(car_, globals(), subscriptions(), this->services().time, this->services().transitions)
{}

void VehiclePage::buildPage()
{
    car_ = buildVehicleCar(&view(), widgetContext(), globals());
    // Has to follow the assignment above, since it hands the new car's overlays and texts to the
    // lock timers.
    live_.attach();
    setOptionsIcon(car_.config);
    portrait_ = false;
}

void VehiclePage::setUICarOrientation(bool portrait)
{
    layOutVehicleCar(car_, globals(), portrait);
    portrait_ = portrait;
    // The view goes on top of the finished layout, so this call stays last.
    setView();
}

void VehiclePage::setView()
{
    // Read from the config rather than from portrait_, so the toggle must be stored before this
    // runs.
    const bool portrait = services().config.isOn(keys::UsePortraitForCar);
    const VehicleView v = vehicleView(interfaceCode(), portrait);
    logLine("[VehiclePage] - setViewDefault");
    if (!v.logLine.empty())
        logLine("[VehiclePage] - " + v.logLine);
    applyVehicleView(car_, globals(), v);
    setMaxRPMOffset(v.maxRpmOffset);
}

// The argument is used for the log alone; setView asks interfaceCode() itself.
void VehiclePage::onInterfaceChange(int interfaceCode)
{
    logLine("$$$$$$$ changing view.. interface = " + std::to_string(interfaceCode));
    setView();
}

void VehiclePage::applyOptions()
{
    const PageOptions& o = options();
    logLine(std::string("[VehiclePage] updateOptions - useKph = ") + boolText(!o.useMph) +
            ", useDegF = " + boolText(o.useDegF) + ", useBar = " + boolText(o.useBar));
    const QString unit = widgets::toQString(o.tempSymbol);
    if (car_.speedUnit != nullptr)
        car_.speedUnit->setText(widgets::toQString(o.speedUnit));
    // The unit is fitted to the same room as the speed figure, after its text has changed.
    widgets::shrinkToFit(car_.speedUnit, car_.speedRoom);
    for (widgets::UIControl_Gauge* dial : {car_.oilGauge, car_.waterGauge})
        if (dial != nullptr)
            dial->setUnitStr(unit);
    if (car_.ambientCaption != nullptr)
        car_.ambientCaption->setText(QStringLiteral("Ambient ") + unit);
    if (car_.trackCaption != nullptr)
        car_.trackCaption->setText(QStringLiteral("Track ") + unit);
}

// The page is built in landscape, so only portrait needs laying out here.
void VehiclePage::willShow()
{
    if (services().config.isOn(keys::UsePortraitForCar))
        setUICarOrientation(true);
}

void VehiclePage::didShow()
{
    // Released by the kit at hide "will".
    subscriptions().touch(screens::Until::Hide, car_.orientation,
                          [this](platform::TouchEvent& event) { return onRotateTouch(event); });
}

void VehiclePage::didHide()
{
    // A lock-up in progress ends with the page, so the time away is never added to the lock figure.
    live_.endLockUps();
}

void VehiclePage::onResumeFromSuspend()
{
    // The same for the time the app was away, however short.
    live_.endLockUps();
}

void VehiclePage::destroyPage()
{
    // Delays and fades stop before the widgets are taken down.
    live_.cancel();
    destroyVehicleWidgets(car_);
}

bool VehiclePage::onRotateTouch(const platform::TouchEvent& event)
{
    // Only the end of a touch flips the layout, so one tap turns the page once; the other phases
    // are still reported as handled.
    if (event.phase == platform::TouchPhase::Ended) {
        const bool portrait = !services().config.isOn(keys::UsePortraitForCar);
        services().config.setToggle(keys::UsePortraitForCar, portrait);
        setUICarOrientation(portrait);
    }
    return true;
}

void VehiclePage::processInit(Telemetry& telemetry)
{
    live_.processInit(telemetry);
}

void VehiclePage::processUpdate(Telemetry& telemetry)
{
    live_.processUpdate(telemetry, sceneVisible(), options());
    // With the beep option off or the page hidden, liteRedShift is not called either, as its
    // result is needed only as the argument of shiftBeep.
    if (sceneVisible() && options().enableShiftBeep)
        shiftBeep(telemetry, liteRedShift(telemetry, maxRPMOffset()));
}

void VehiclePage::processSessionChange(Telemetry& telemetry)
{
    (void)telemetry;
    logLine("[Vehicle] - session change detected..");
}

} // namespace velkor::dashboards
