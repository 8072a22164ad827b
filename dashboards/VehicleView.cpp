/*
 * Decides which elements of the vehicle page a game shows, then puts that decision on screen.
 * vehicleView builds a plain value from the interface code and the orientation and touches no
 * element; applyVehicleView writes its flags to the car's elements and moves the temperature
 * figures. The value describes the whole view, so applying it over another game's view undoes that
 * game's differences. The rpm offset and the log line are not used here and are left to the
 * caller.
 */
#include "dashboards/VehicleView.h"

#include "app/FrameContext.h"
#include "dashboards/PageRules.h"
#include "dashboards/VehicleCar.h"
#include "model/Constants.h"
#include "platform/DisplayImage.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "widgets/UIControl_BrakeBiasBar.h"

namespace velkor::dashboards {

VehicleView vehicleView(int interfaceCode, bool portrait)
{
    VehicleView v;
    if (portrait) {
        v.temperatures = false;
        v.brakes = false;
        v.names = false;
    }
    v.maxRpmOffset = maxRpmOffset(interfaceCode);
    switch (interfaceCode) {
    case INTERFACE_F12016:
        v.temperatures = false;
        v.tyreTemperatures = false;
        v.logLine = "setViewForF12016";
        break;
    case INTERFACE_F12017:
        v.temperatures = false;
        v.logLine = "setViewForF12017";
        break;
    case INTERFACE_F12018:
        v.logLine = "setViewForF12018";
        break;
    case INTERFACE_R3E:
        v.steering = false;
        v.temperatures = false;
        v.absLamp = false;
        v.names = false;
        v.tyreCompound = true;
        v.brakeBias = true;
        v.logLine = "setViewForR3E";
        break;
    case INTERFACE_AC:
    case INTERFACE_ACC:
        v.raisedTemperatures = true;
        v.tyreCompound = true;
        v.logLine = "setViewForAC";
        break;
    case INTERFACE_RF2:
        v.temperatures = false;
        v.tyreCompound = true;
        v.brakeBias = true;
        v.logLine = "setViewForRF2";
        break;
    case INTERFACE_IR:
        v.raisedTemperatures = true;
        v.brakes = false;
        v.logLine = "setViewForIR";
        break;
    case INTERFACE_FM7:
        v.temperatures = false;
        v.tyreCompound = false;
        v.brakeBias = false;
        v.logLine = "setViewForFM7";
        break;
    // The pressure texts give way to the grip texts; no other case touches either flag.
    case INTERFACE_PCARS:
        v.pressures = false;
        v.grip = true;
        v.logLine = "setViewForPCARS";
        break;
    default: // AMS, both Project CARS 2 codes and no game keep the baseline
        break;
    }
    // Has to follow the switch, because a case may turn a side element on again: R3E sets
    // tyreCompound and brakeBias to true, and in portrait both end up false here.
    if (portrait) {
        v.names = false;
        v.temperatures = false;
        v.brakes = false;
        v.tyreCompound = false;
        v.brakeBias = false;
    }
    return v;
}

void placeTemperatureFigures(VehicleCar& car, const FrameContext& g, bool raised)
{
    const double HW = g.HALF_WIDTH;
    const double HH = g.HALF_HEIGHT;
    // With HALF_HEIGHT 160 the figures sit at 106 and the captions at 136, or raised at 95 and
    // 120, so raising also narrows the gap from 30 to 25.
    const double figureY = raised ? HH - 65 : HH - 54;
    const double captionY = raised ? HH - 40 : HH - 24;
    if (car.tempAmb != nullptr)
        car.tempAmb->setPosition(HW - 133, figureY);
    if (car.tempTrack != nullptr)
        car.tempTrack->setPosition(HW - 45, figureY);
    if (car.ambientCaption != nullptr)
        car.ambientCaption->setPosition(HW - 134, captionY);
    if (car.trackCaption != nullptr)
        car.trackCaption->setPosition(HW - 46, captionY);
}

void applyVehicleView(VehicleCar& car, const FrameContext& g, const VehicleView& v)
{
    setShown({car.steeringBar, car.steeringPtr}, v.steering);
    setShown({car.tempAmb, car.tempTrack, car.ambientCaption, car.trackCaption}, v.temperatures);
    // Runs on every call, even with the figures hidden, so a change from AC to F1 2018 brings them
    // back down.
    placeTemperatureFigures(car, g, v.raisedTemperatures);
    // One index reaches all parts of a wheel. Disc and brake text share a flag, while pressure,
    // grip and tyre temperature have their own.
    for (std::size_t i = 0; i < 4; ++i) {
        setShown(car.brakeDisc[i], v.brakes);
        setShown(car.brakeText[i], v.brakes);
        setShown(car.kpaText[i], v.pressures);
        setShown(car.gripText[i], v.grip);
        setShown(car.tempText[i], v.tyreTemperatures);
    }
    setShown(car.absGauge, v.absLamp);
    setShown({car.carName, car.trackName}, v.names);
    setShown(car.tyreType, v.tyreCompound);
    setShown(car.brakeBias, v.brakeBias);
}

} // namespace velkor::dashboards
