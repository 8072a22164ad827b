/*
 * Keeps one entry per subscription, pairing a slot with a function that removes the registration
 * from its source. Where a plain function is passed in, the source gets a trampoline that holds
 * the slot weakly and calls through only while the slot's owner is set. Release clears the owner
 * first and talks to the source second, so a delivery set off by the removal does nothing.
 * makeSlot reads the id that add() will assign, so no other add may come between the two.
 */
#include "screens/Subscriptions.h"

#include "app/Frame.h"
#include "model/TelemetryHub.h"
#include "platform/DisplayObject.h"
#include "platform/Input.h"

#include <QPointer>

#include <vector>

namespace velkor::screens {

Subscriptions::~Subscriptions()
{
    // Only the callbacks go: the sources keep inert trampolines, and none of them is reached from here.
    for (auto& [id, entry] : entries_)
        releaseEntry(entry, false);
    entries_.clear();
}

Subscriptions::Id Subscriptions::add(Until until, SubscriptionKind kind, std::shared_ptr<SlotBase> slot,
                                     std::function<void()> cancel)
{
    const Id id = nextId_++;
    entries_.emplace(id, Entry{until, kind, std::move(slot), std::move(cancel)});
    return id;
}

// Runs after the callback has returned. If the callback released itself or freed the screen, the
// owner is null by now and must not be touched.
void Subscriptions::finished(SlotBase& slot)
{
    if (slot.once && slot.owner != nullptr)
        slot.owner->forget(slot.id);
}

void Subscriptions::forget(Id id)
{
    const auto it = entries_.find(id);
    if (it == entries_.end())
        return;
    // The trampoline that led here still holds the slot, so the slot outlives its entry and must
    // not keep pointing at the owner.
    it->second.slot->owner = nullptr;
    entries_.erase(it);
}

void Subscriptions::releaseEntry(Entry& entry, bool atSource)
{
    if (entry.slot)
        entry.slot->owner = nullptr;
    if (atSource && entry.cancel)
        entry.cancel();
    entry.cancel = nullptr;
    entry.slot.reset();
}

void Subscriptions::release(Id id)
{
    const auto it = entries_.find(id);
    if (it == entries_.end())
        return;
    // Taken out of the map before cancel runs: the source may call back into this object, and a
    // second release of the same id then finds nothing.
    Entry entry = std::move(it->second);
    entries_.erase(it);
    releaseEntry(entry, true);
}

void Subscriptions::releaseShown()
{
    // The ids are copied first because each release erases from the map and may reach code that
    // erases more; an id already gone is ignored.
    std::vector<Id> ids;
    for (const auto& [id, entry] : entries_) {
        if (entry.until == Until::Hide)
            ids.push_back(id);
    }
    for (const Id id : ids)
        release(id);
}

void Subscriptions::releaseAll()
{
    // A source's removal may reach a screen that adds again; what is added meanwhile goes in the next round.
    while (!entries_.empty())
        release(entries_.begin()->first);
}

std::size_t Subscriptions::count(SubscriptionKind kind) const
{
    std::size_t n = 0;
    for (const auto& [id, entry] : entries_) {
        if (entry.kind == kind)
            ++n;
    }
    return n;
}

Subscriptions::Id Subscriptions::hub(Until until, TelemetryHub& hub, std::function<void(const HubEvent&)> fn,
                                     std::string source)
{
    auto slot = makeSlot(std::move(fn), false);
    DataCallbackHandle handle = std::make_shared<DataCallback>(trampoline(slot));
    hub.addCallback(handle, source);
    // The handle may have left the hub by another way, so it is removed only while still listed.
    return add(until, SubscriptionKind::Hub, slot, [&hub, handle, source = std::move(source)] {
        if (hub.dataCallbacks().contains(handle))
            hub.removeCallback(handle, source);
    });
}

Subscriptions::Id Subscriptions::hub(Until until, TelemetryHub& hub, DataCallbackHandle handle, std::string source)
{
    if (!handle)
        return 0;
    hub.addCallback(handle, source);
    // A bare slot without a function, there so the entry can be counted and released. It does not
    // gate the handle, whose own function must come from guard() to fall silent.
    auto slot = std::make_shared<SlotBase>();
    slot->owner = this;
    return add(until, SubscriptionKind::Hub, slot, [&hub, handle, source = std::move(source)] {
        if (hub.dataCallbacks().contains(handle))
            hub.removeCallback(handle, source);
    });
}

Subscriptions::Id Subscriptions::signal(Until until, TelemetryHub& hub, std::function<void(int)> fn)
{
    auto slot = makeSlot(std::move(fn), false);
    SignalCallbackHandle handle = std::make_shared<SignalCallback>(trampoline(slot));
    hub.addSignalCallback(handle);
    return add(until, SubscriptionKind::Signal, slot, [&hub, handle] { hub.removeSignalCallback(handle); });
}

Subscriptions::Id Subscriptions::signal(Until until, TelemetryHub& hub, SignalCallbackHandle handle)
{
    if (!handle)
        return 0;
    hub.addSignalCallback(handle);
    auto slot = std::make_shared<SlotBase>();
    slot->owner = this;
    return add(until, SubscriptionKind::Signal, slot, [&hub, handle] { hub.removeSignalCallback(handle); });
}

Subscriptions::Id Subscriptions::timer(Until until, platform::TimeSource& time, std::int64_t delayMs,
                                       std::function<void()> fn, int count)
{
    if (count <= 1) {
        auto slot = makeSlot(std::move(fn), true);
        const platform::TimerId timer = time.start(delayMs, trampoline(slot), 1);
        return add(until, SubscriptionKind::Timer, slot, [&time, timer] { time.cancel(timer); });
    }
    // The last of `count` calls forgets the timer.
    auto calls = std::make_shared<int>(0);
    auto slot = makeSlot(std::function<void()>(), false);
    // Captures the slot as a raw pointer, since a shared one would make the slot own itself and
    // never be freed. The flag is set before the last call so that finished() then forgets the
    // entry: with count 3, calls 1 and 2 leave it false and call 3 sets it.
    slot->fn = [fn = std::move(fn), calls, count, s = slot.get()] {
        if (++*calls >= count)
            s->once = true;
        fn();
    };
    const platform::TimerId timer = time.start(delayMs, trampoline(slot), count);
    return add(until, SubscriptionKind::Timer, slot, [&time, timer] { time.cancel(timer); });
}

Subscriptions::Id Subscriptions::transition(Until until, platform::Transitions& transitions,
                                            platform::DisplayObject* target, platform::TransitionSpec spec)
{
    if (target == nullptr)
        return 0;
    auto slot = makeSlot(std::move(spec.onComplete), true);
    // Set even when no completion was given, because this call is also what forgets the entry at
    // the end. If the target is removed first, the call never comes and the entry stays until it
    // is released.
    spec.onComplete = trampoline(slot);
    const platform::TransitionId id = transitions.to(target, std::move(spec));
    if (id == 0)
        return 0;
    return add(until, SubscriptionKind::Transition, slot, [&transitions, id] { transitions.cancel(id); });
}

Subscriptions::Id Subscriptions::touch(Until until, platform::DisplayObject* object,
                                       std::function<bool(platform::TouchEvent&)> fn)
{
    if (object == nullptr)
        return 0;
    auto slot = makeSlot(std::move(fn), false);
    const platform::ListenerId listener = object->addTouchListener(trampoline(slot));
    return add(until, SubscriptionKind::Touch, slot, [target = QPointer<platform::DisplayObject>(object), listener] {
        if (target)
            target->removeTouchListener(listener);
    });
}

Subscriptions::Id Subscriptions::touchHook(Until until, Frame& frame, std::function<bool(const TouchInput&)> fn)
{
    auto slot = makeSlot(std::move(fn), false);
    frame.SetRuntimeTouchCallback(trampoline(slot));
    // Clears the hook whatever it holds by then, so this entry has to be released before another
    // holder fills it.
    return add(until, SubscriptionKind::TouchHook, slot, [&frame] { frame.SetRuntimeTouchCallback({}); });
}

Subscriptions::Id Subscriptions::keyHook(Until until, Frame& frame, std::function<bool(const KeyInput&)> fn)
{
    auto slot = makeSlot(std::move(fn), false);
    frame.SetRuntimeKeyboardCallback(trampoline(slot));
    return add(until, SubscriptionKind::KeyHook, slot, [&frame] { frame.SetRuntimeKeyboardCallback({}); });
}

Subscriptions::Id Subscriptions::mouse(Until until, platform::Input& input,
                                       std::function<void(const platform::MouseEvent&)> fn)
{
    auto slot = makeSlot(std::move(fn), false);
    const platform::ListenerId listener = input.addMouseListener(trampoline(slot));
    // The input is held by reference and must still exist when a release runs this; the destructor
    // drops the function without running it.
    return add(until, SubscriptionKind::Mouse, slot, [&input, listener] { input.removeMouseListener(listener); });
}

} // namespace velkor::screens
