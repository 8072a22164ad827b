/*
 * Shows the remaining suspension life of four corners. The constructor makes a box, a shock
 * absorber and a cross for each corner, setGap() places them, and update() picks a colour step
 * from the remaining percentage. Once destroy() has set its flag, setGap() and update() do
 * nothing.
 */
#include "widgets/UIControl_Suspension.h"

#include "platform/DisplayImage.h"
#include "widgets/WidgetColors.h"
#include "widgets/WidgetSupport.h"

namespace velkor::widgets {

using namespace velkor::platform;

namespace {

constexpr Color kDamagedOrange{1, 0.54, 0.2, 1};

} // namespace

UIControl_Suspension* UIControl_Suspension::create(DisplayGroup* parent, const WidgetContext& ctx,
                                                   std::optional<double> xGap, std::optional<double> yGap)
{
    if (!hasParentGroup(parent, "UIControl_Suspension"))
        return nullptr;
    // The gaps fall back separately, so giving only xGap still leaves yGap at 70.
    return new UIControl_Suspension(parent, ctx, xGap.value_or(kDefaultGap), yGap.value_or(kDefaultGap));
}

UIControl_Suspension::UIControl_Suspension(DisplayGroup* parent, const WidgetContext& ctx, double xGap, double yGap)
    : DisplayGroup(parent)
{
    for (Corner c : kCorners) {
        CornerItems& it = items(c);
        // The box is made in place because it needs this group as its parent, and before the
        // images so that they lie over it.
        it.box.emplace(this);
        it.shock = addImage(this, ctx, "shockabsorber.png", 64, 64, 0, 0);
        it.cross = addImage(this, ctx, "cross.png", 64, 64, 0, 0);
        // One picture serves both sides; a negative x scale mirrors it for the right-hand corners.
        if (it.shock != nullptr && isRightHand(c))
            it.shock->setXScale(-1);
        if (it.cross != nullptr)
            it.cross->setVisible(false);
    }
    // The parts were all made at (0, 0); this call spreads them to their corners.
    setGap(xGap, yGap);
}

void UIControl_Suspension::setGap(double xGap, double yGap)
{
    // The boxes stay engaged in their optionals after destroy(), so this flag is what tells that
    // the panel is gone.
    if (destroyed_)
        return;
    for (Corner c : kCorners) {
        CornerItems& it = items(c);
        const auto [x, y] = cornerPoint(c, xGap, yGap);
        it.box->setCentre(x, y);
        for (DisplayImage* image : {it.shock, it.cross}) {
            if (image != nullptr)
                image->setPosition(x, y);
        }
    }
}

void UIControl_Suspension::setOptions(bool, bool)
{}

void UIControl_Suspension::update(const Telemetry& telemetry)
{
    if (destroyed_)
        return;
    for (Corner c : kCorners) {
        CornerItems& it = items(c);
        const std::optional<int> shown = remainingPercent(readCorner(telemetry, c).suspensionDamage);
        // A corner without a usable reading keeps its last picture, and the other corners are
        // still redrawn.
        if (!shown)
            continue;
        switch (suspensionStep(*shown)) {
        case SuspensionStep::Intact:
            it.box->show(*shown, LifeBox::kIntactFill, LifeBox::kIntactBox);
            break;
        case SuspensionStep::Worn:
            // The fill takes the full colour and the box the same colour at 0.3 alpha; the next
            // two steps follow the same pattern.
            it.box->show(*shown, kWarningYellow, withAlpha(kWarningYellow, 0.3));
            break;
        case SuspensionStep::Damaged:
            it.box->show(*shown, kDamagedOrange, withAlpha(kDamagedOrange, 0.3));
            break;
        case SuspensionStep::Critical:
            it.box->show(*shown, kCriticalRed, withAlpha(kCriticalRed, 0.3));
            break;
        }
        // Set on each usable reading, so the cross also disappears again when the life rises above
        // the limit. The limit itself still shows the cross.
        if (it.cross != nullptr)
            it.cross->setVisible(*shown <= kSuspensionDestroyed);
    }
}

void UIControl_Suspension::destroy()
{
    destroyed_ = true;
    for (CornerItems& it : corners_) {
        it.box->destroy();
        removeObjects(it.shock, it.cross);
    }
}

} // namespace velkor::widgets
