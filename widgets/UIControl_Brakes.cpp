/*
 * Draws the brake state of four corners, each from its own readings: damage drives the life box,
 * temperature drives the text and the disc tint. The constructor creates the items unplaced and
 * setGap positions them, both there and on later calls. setBrakeTempRange only stores the band, so
 * the discs take it at the next update. After destroy, the destroyed_ flag turns setGap, setView
 * and update into no-ops.
 */
#include "widgets/UIControl_Brakes.h"

#include "model/Constants.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayText.h"
#include "widgets/WidgetColors.h"
#include "widgets/WidgetSupport.h"

namespace velkor::widgets {

using namespace velkor::platform;

namespace {
// Offsets from a corner's centre: for a corner at y = 70 the disc sits at 78 and the temperature
// at 78 - 44 = 34.
constexpr double kDiscBelow = 8;
constexpr double kTextAboveDisc = 44;
} // namespace

UIControl_Brakes* UIControl_Brakes::create(DisplayGroup* parent, const WidgetContext& ctx, std::optional<double> xGap,
                                           std::optional<double> yGap)
{
    if (!hasParentGroup(parent, "UIControl_Brakes"))
        return nullptr;
    return new UIControl_Brakes(parent, ctx, xGap.value_or(kDefaultGap), yGap.value_or(kDefaultGap));
}

UIControl_Brakes::UIControl_Brakes(DisplayGroup* parent, const WidgetContext& ctx, double xGap, double yGap)
    : DisplayGroup(parent), ctx_(ctx)
{
    for (Corner c : kCorners) {
        CornerItems& it = items(c);
        it.box.emplace(this);
        // One image serves both sides, mirrored for the right-hand corners. It may be null, so
        // every later use of the disc tests for that, while the text is used without a test.
        it.disc = addImage(this, ctx_, "brakedisc.png", 64, 64, 0, 0);
        if (it.disc != nullptr) {
            it.disc->setTint(kDiscUnread);
            if (isRightHand(c))
                it.disc->setXScale(-1);
        }
        it.temperature = addText(this, ctx_, "--", ctx_.fonts.numeric, 24, 0, 0, {1, 1, 1, 1});
    }
    setGap(xGap, yGap);
}

void UIControl_Brakes::setGap(double xGap, double yGap)
{
    if (destroyed_)
        return;
    for (Corner c : kCorners) {
        CornerItems& it = items(c);
        const auto [x, y] = cornerPoint(c, xGap, yGap);
        it.box->setCentre(x, y);
        if (it.disc != nullptr)
            it.disc->setPosition(x, y + kDiscBelow);
        it.temperature->setPosition(x, y + kDiscBelow - kTextAboveDisc);
    }
}

void UIControl_Brakes::setBrakeTempRange(double low, double high, const QString&)
{
    band_ = {low, high};
}

void UIControl_Brakes::setOptions(bool, bool)
{}

void UIControl_Brakes::setView()
{
    if (destroyed_)
        return;
    // Only visibility changes here; update keeps writing the hidden texts, so they are current
    // when shown again.
    const bool show = ctx_.interfaceCode() != INTERFACE_IR;
    for (CornerItems& it : corners_)
        it.temperature->setVisible(show);
}

void UIControl_Brakes::update(const Telemetry& telemetry)
{
    if (destroyed_)
        return;
    for (Corner c : kCorners) {
        CornerItems& it = items(c);
        const CornerReadings r = readCorner(telemetry, c);
        // Without a usable damage value the box keeps its last look, while temperature and tint
        // are still refreshed.
        if (const std::optional<int> shown = remainingPercent(r.brakeDamage)) {
            switch (lifeState(*shown)) {
            case LifeState::Normal:
                it.box->show(*shown, LifeBox::kIntactFill, LifeBox::kIntactBox);
                break;
            case LifeState::Warning:
                it.box->show(*shown, kWarningYellow, withAlpha(kWarningYellow, 0.3));
                break;
            case LifeState::Critical:
                it.box->show(*shown, kCriticalRed, withAlpha(kCriticalRed, 0.3));
                break;
            }
        }
        it.temperature->setText(toQString(temperatureText(r.brakeTemp)));
        if (it.disc != nullptr)
            it.disc->setTint(kBrakePanelDiscColours.of(band_.of(r.brakeTemp)));
    }
}

void UIControl_Brakes::destroy()
{
    destroyed_ = true;
    for (CornerItems& it : corners_) {
        it.box->destroy();
        removeObjects(it.disc, it.temperature);
    }
}

} // namespace velkor::widgets
