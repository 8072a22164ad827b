#include "dashboards/VehiclePage.h"

#include "app/ConfigManager.h"
#include "app/SceneNames.h"
#include "app/model/Log.h"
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

VehiclePage::VehiclePage(DashboardServices services)
    : DashboardPage(std::move(services), pageTraits()),
      live_(car_, globals(), this->services().time, this->services().transitions)
{}

PageTraits VehiclePage::pageTraits()
{
    PageTraits t;
    t.sceneName = std::string(scenes::VehiclePage);
    t.logTag = "[VEHICLE]";
    t.optionsPageHint = PAGE_CAR;
    t.hub = HubRegistration::FromCreate;
    t.viewTiming = ViewTiming::ShowBeforeRedraw;
    t.updateAtShow = true;
    return t;
}

void VehiclePage::buildPage()
{
    car_ = buildVehicleCar(&view(), widgetContext(), globals());
    live_.attach();
    setOptionsIcon(car_.config);
    portrait_ = false;
}

void VehiclePage::setUICarOrientation(bool portrait)
{
    layOutVehicleCar(car_, globals(), portrait);
    portrait_ = portrait;
    setView();
}

void VehiclePage::setView()
{
    const bool portrait = services().config.isOn(keys::UsePortraitForCar);
    const VehicleView v = vehicleView(interfaceCode(), portrait);
    logLine("[VehiclePage] - setViewDefault");
    if (!v.logLine.empty())
        logLine("[VehiclePage] - " + v.logLine);
    applyVehicleView(car_, globals(), v);
    setMaxRPMOffset(v.maxRpmOffset);
}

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
    widgets::shrinkToFit(car_.speedUnit, car_.speedRoom);
    for (widgets::UIControl_Gauge* dial : {car_.oilGauge, car_.waterGauge})
        if (dial != nullptr)
            dial->setUnitStr(unit);
    if (car_.ambientCaption != nullptr)
        car_.ambientCaption->setText(QStringLiteral("Ambient ") + unit);
    if (car_.trackCaption != nullptr)
        car_.trackCaption->setText(QStringLiteral("Track ") + unit);
}

void VehiclePage::willShow()
{
    if (services().config.isOn(keys::UsePortraitForCar))
        setUICarOrientation(true);
}

void VehiclePage::didShow()
{
    if (car_.orientation != nullptr && rotateListener_ == 0)
        rotateListener_ =
            car_.orientation->addTouchListener([this](platform::TouchEvent& event) { return onRotateTouch(event); });
}

void VehiclePage::willHide()
{
    if (car_.orientation != nullptr && rotateListener_ != 0)
        car_.orientation->removeTouchListener(rotateListener_);
    rotateListener_ = 0;
}

void VehiclePage::didHide()
{
    // A lock-up in progress ends with the page, so the time away is never added to the lock figure.
    live_.pageHidden();
}

void VehiclePage::destroyPage()
{
    willHide();
    live_.cancel();
    destroyVehicleWidgets(car_);
}

bool VehiclePage::onRotateTouch(const platform::TouchEvent& event)
{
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
    if (sceneVisible() && options().enableShiftBeep)
        shiftBeep(telemetry, liteRedShift(telemetry, maxRPMOffset()));
}

void VehiclePage::processSessionChange(Telemetry& telemetry)
{
    (void)telemetry;
    logLine("[Vehicle] - session change detected..");
}

} // namespace velkor::dashboards
