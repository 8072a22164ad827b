/*
 * Shows clutch, brake and throttle as three coloured bars rising from a common bottom line, with
 * their numbers underneath. One pedal index selects the look, the bar, the text and the telemetry
 * value, so these must keep the same order. update() resizes the bars and rewrites the numbers
 * without creating objects.
 */
#include "widgets/UIControl_TBC.h"

#include "platform/DisplayImage.h"
#include "platform/DisplayText.h"
#include "widgets/InstrumentRules.h"
#include "widgets/NumberText.h"
#include "widgets/WidgetContext.h"
#include "widgets/WidgetSupport.h"

namespace velkor::widgets {

using namespace velkor::platform;

namespace {

constexpr double kBarWidth = 32;
constexpr double kBottomLine = 50;
// y grows downwards, so 60 puts the numbers 10 units below the bars' bottom line.
constexpr double kTextY = 60;
constexpr Color kTextGreen{0.27, 0.71, 0.04, 1};

struct PedalLook
{
    double x;
    Color tint;
};
// Listed in the order of the values in update(): clutch blue on the left, brake red in the middle,
// throttle green on the right.
constexpr PedalLook kPedals[] = {{-50, {0, 0, 1, 1}}, {0, {1, 0, 0, 1}}, {50, {0, 1, 0, 1}}};

} // namespace

UIControl_TBC* UIControl_TBC::create(DisplayGroup* parent, const WidgetContext& ctx, double x, double y)
{
    if (!hasParentGroup(parent, "UIControl_TBC"))
        return nullptr;
    auto* tbc = new UIControl_TBC(parent, ctx);
    tbc->setPosition(x, y);
    return tbc;
}

UIControl_TBC::UIControl_TBC(DisplayGroup* parent, const WidgetContext& ctx) : DisplayGroup(parent)
{
    background_ = addImage(this, ctx, "tbc.png", 151, 102, 0, 0);
    // The bars start at full height to agree with the initial "100" texts. The result is used
    // unchecked, so 100 must remain a value that pedalBarHeight() accepts.
    const std::optional<int> full = pedalBarHeight(100);
    for (int p = Clutch; p <= Throttle; ++p) {
        const PedalLook& look = kPedals[p];
        // A 1-unit line stretched upwards from the bottom line.
        bars_[p] = addImage(this, ctx, "whiteline.png", kBarWidth, *full, look.x, kBottomLine);
        if (bars_[p] != nullptr) {
            // With the bottom edge as anchor, a later setSize() moves only the top of the bar.
            bars_[p]->setAnchor(0.5, 1);
            bars_[p]->setTint(look.tint);
        }
    }
    // A separate loop, so the texts are made after the last bar and lie over the bars.
    for (int p = Clutch; p <= Throttle; ++p)
        texts_[p] = addText(this, ctx, "100", ctx.fonts.numeric, 16, kPedals[p].x, kTextY, kTextGreen);
}

void UIControl_TBC::update(const Telemetry& t)
{
    const double values[] = {t.clutch, t.brake, t.throttle};
    for (int p = Clutch; p <= Throttle; ++p) {
        // A missing text ends the whole update, while a value without a height skips just its own
        // pedal, whose bar and number both keep their last state.
        if (texts_[p] == nullptr)
            return;
        const std::optional<int> height = pedalBarHeight(values[p]);
        if (!height)
            continue;
        if (bars_[p] != nullptr)
            bars_[p]->setSize(kBarWidth, *height);
        texts_[p]->setText(toQString(numberText(values[p])));
    }
}

void UIControl_TBC::destroy()
{
    removeObjects(background_);
    for (int p = Clutch; p <= Throttle; ++p)
        removeObjects(bars_[p], texts_[p]);
}

} // namespace velkor::widgets
