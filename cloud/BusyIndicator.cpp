/*
 * Turns the disc image by chained linear transitions for as long as the indicator is shown.
 * Showing it starts a cycle of two steps, and a short timer then begins the next cycle. The ids of
 * the transition and the timer are kept so that hiding can release them, and an id of 0 means that
 * none is held.
 */
#include "cloud/BusyIndicator.h"

#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayImage.h"
#include "platform/TimeSource.h"
#include "platform/Transitions.h"

namespace velkor::cloud {

BusyIndicator::BusyIndicator(platform::DisplayGroup* parent, const platform::DisplayContext& display,
                             screens::Subscriptions& subscriptions, platform::Transitions& transitions,
                             platform::TimeSource& time, double x, double y)
    : subs_(subscriptions), transitions_(transitions), time_(time)
{
    disc_ = platform::DisplayImage::create(parent, display, QStringLiteral("brakediscbusy.png"), SIZE, SIZE);
    rotor_ = platform::DisplayImage::create(parent, display, QStringLiteral("brakerotorbusy.png"), SIZE, SIZE);
    for (platform::DisplayImage* image : {disc_, rotor_}) {
        if (image != nullptr) {
            image->setPosition(x, y);
            image->setVisible(false);
        }
    }
}

double BusyIndicator::angle() const
{
    return disc_ != nullptr ? disc_->rotation() : 0;
}

bool BusyIndicator::holdsAnimation() const
{
    return (transition_ != 0 && subs_.holds(transition_)) || (restart_ != 0 && subs_.holds(restart_));
}

void BusyIndicator::show()
{
    for (platform::DisplayImage* image : {disc_, rotor_}) {
        if (image != nullptr)
            image->setVisible(true);
    }
    // The flag alone is not enough: the subscriptions owner can have let go of the animation while
    // `running_` stayed true, and then a new cycle has to start.
    if (running_ && holdsAnimation())
        return;
    running_ = true;
    release();
    cycle();
}

void BusyIndicator::hide()
{
    running_ = false;
    release();
    for (platform::DisplayImage* image : {disc_, rotor_}) {
        if (image != nullptr)
            image->setVisible(false);
    }
}

void BusyIndicator::release()
{
    subs_.release(transition_);
    subs_.release(restart_);
    transition_ = 0;
    restart_ = 0;
}

void BusyIndicator::cycle()
{
    step(false);
}

void BusyIndicator::step(bool second)
{
    if (disc_ == nullptr || !running_)
        return;
    platform::TransitionSpec spec;
    // The target is counted from the present angle, so a turn cut short at 30 degrees goes on to
    // 75 instead of jumping back.
    spec.rotation = disc_->rotation() + STEP_DEGREES;
    spec.timeMs = STEP_MS;
    spec.easing = platform::Easing::Linear;
    spec.onComplete = [this, second] {
        // Cleared before anything else, because the finished transition's id must not be released
        // or asked about later.
        transition_ = 0;
        if (!second) {
            step(true);
            return;
        }
        restart_ = subs_.timer(screens::Until::Hide, time_, RESTART_MS, [this] {
            restart_ = 0;
            cycle();
        });
    };
    transition_ = subs_.transition(screens::Until::Hide, transitions_, disc_, std::move(spec));
}

} // namespace velkor::cloud
