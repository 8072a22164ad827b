#pragma once

#include "app/FrameInput.h"
#include "model/HubEvent.h"
#include "platform/InputEvents.h"
#include "platform/ListenerList.h"
#include "platform/TimeSource.h"
#include "platform/TouchEvent.h"
#include "platform/Transitions.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace velkor {
class Frame;
class TelemetryHub;
} // namespace velkor

namespace velkor::platform {
class DisplayObject;
class Input;
} // namespace velkor::platform

namespace velkor::screens {

/// When a subscription is released: at the screen's hide "will", or at its destroy.
enum class Until
{
    Hide,
    Destroy,
};

/// What a subscription is made with; tests count them by kind.
enum class SubscriptionKind
{
    Hub,
    Signal,
    Timer,
    Transition,
    Touch,
    TouchHook,
    Mouse,
    Callback,
    KeyHook,
};

/// The one owner of everything a screen hands out that may call it back: hub and signal callbacks, touch and mouse
/// listeners, the frame's touch and key hooks, timers, transitions and plain completion callbacks. Each is made here
/// and released at hide or destroy; what a source keeps is a weak trampoline, so nothing that outlives the screen holds
/// its `this`. A released callback is never called again, also when its source still delivers to it (a dispatch
/// over a snapshot, a timer list being run).
///
/// releaseShown() and releaseAll() also remove each registration from its source; the destructor only drops the
/// callbacks, because the app's parts may be gone before the scene manager frees its scenes.
class Subscriptions
{
public:
    using Id = std::uint64_t;

    Subscriptions() = default;
    ~Subscriptions();
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;

    /// A callback that runs `fn` until its scope is released and does nothing afterwards (a bool or other result
    /// then reads as its default). For callbacks that a source keeps without an id to remove (a sound's completion,
    /// an alert's answer). Forgotten after its first call when `once` is set.
    template <typename R, typename... A>
    std::function<R(A...)> guard(Until until, std::function<R(A...)> fn, bool once = false)
    {
        auto slot = makeSlot(std::move(fn), once);
        add(until, SubscriptionKind::Callback, slot, {});
        return trampoline(slot);
    }

    /// Same for a callable that is not a std::function yet.
    template <typename Sig, typename F> std::function<Sig> guard(Until until, F&& fn, bool once = false)
    {
        return guard(until, std::function<Sig>(std::forward<F>(fn)), once);
    }

    /// Registers a new data callback with the hub; `source` names the screen in the hub's log.
    Id hub(Until until, TelemetryHub& hub, std::function<void(const HubEvent&)> fn, std::string source = {});
    /// Registers a handle the screen keeps (its function should come from guard()).
    Id hub(Until until, TelemetryHub& hub, DataCallbackHandle handle, std::string source = {});
    Id signal(Until until, TelemetryHub& hub, std::function<void(int)> fn);
    Id signal(Until until, TelemetryHub& hub, SignalCallbackHandle handle);
    /// A timer of `count` calls (0: until released); forgotten after its last call.
    Id timer(Until until, platform::TimeSource& time, std::int64_t delayMs, std::function<void()> fn, int count = 1);
    /// A transition; its completion (if any) runs only while the scope lives. 0 for a null target.
    Id transition(Until until, platform::Transitions& transitions, platform::DisplayObject* target,
                  platform::TransitionSpec spec);
    /// A touch listener on one display object; removed from the object when released (if it still exists).
    Id touch(Until until, platform::DisplayObject* object, std::function<bool(platform::TouchEvent&)> fn);
    /// Fills the frame's one touch hook; released by clearing it.
    Id touchHook(Until until, Frame& frame, std::function<bool(const TouchInput&)> fn);
    /// Fills the frame's one key hook (every key event goes there before the key map); released by clearing it.
    Id keyHook(Until until, Frame& frame, std::function<bool(const KeyInput&)> fn);
    Id mouse(Until until, platform::Input& input, std::function<void(const platform::MouseEvent&)> fn);

    /// Releases one subscription (0 and unknown ids are ignored); its source forgets it.
    void release(Id id);
    /// Releases every subscription made until hide.
    void releaseShown();
    /// Releases everything (destroy).
    void releaseAll();

    bool holds(Id id) const { return entries_.contains(id); }
    std::size_t count(SubscriptionKind kind) const;
    std::size_t size() const { return entries_.size(); }

private:
    struct SlotBase
    {
        virtual ~SlotBase() = default;
        Subscriptions* owner = nullptr; ///< null once released
        Id id = 0;
        bool once = false;
    };
    template <typename Sig> struct Slot;
    template <typename R, typename... A> struct Slot<R(A...)> : SlotBase
    {
        std::function<R(A...)> fn;
    };

    struct Entry
    {
        Until until;
        SubscriptionKind kind;
        std::shared_ptr<SlotBase> slot;
        std::function<void()> cancel; ///< removes the registration from its source
    };

    template <typename R, typename... A> static std::function<R(A...)> trampoline(std::shared_ptr<Slot<R(A...)>> s)
    {
        return [weak = std::weak_ptr<Slot<R(A...)>>(s)](A... args) -> R {
            // Held for the call: the callback may release itself or free the screen while it runs.
            const std::shared_ptr<Slot<R(A...)>> slot = weak.lock();
            if (!slot || slot->owner == nullptr) {
                if constexpr (std::is_void_v<R>)
                    return;
                else
                    return R{};
            }
            if constexpr (std::is_void_v<R>) {
                if (slot->fn)
                    slot->fn(args...);
                finished(*slot);
            } else {
                R result = slot->fn ? slot->fn(args...) : R{};
                finished(*slot);
                return result;
            }
        };
    }
    /// A one-shot callback has run: its entry is forgotten (the source is done with it).
    static void finished(SlotBase& slot);

    template <typename R, typename... A> std::shared_ptr<Slot<R(A...)>> makeSlot(std::function<R(A...)> fn, bool once)
    {
        auto slot = std::make_shared<Slot<R(A...)>>();
        slot->fn = std::move(fn);
        slot->owner = this;
        slot->id = nextId_;
        slot->once = once;
        return slot;
    }

    Id add(Until until, SubscriptionKind kind, std::shared_ptr<SlotBase> slot, std::function<void()> cancel);
    void releaseEntry(Entry& entry, bool atSource);
    void forget(Id id);

    std::map<Id, Entry> entries_;
    Id nextId_ = 1;
};

} // namespace velkor::screens
