#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velkor::platform {

using ListenerId = std::uint64_t;

/// An ordered list of callbacks with ids. Dispatch runs over a snapshot: a listener removed during a
/// dispatch is skipped, one added during a dispatch hears the next event, no other listener misses one.
template <typename Signature> class ListenerList
{
public:
    using Function = std::function<Signature>;

    /// Appends a listener; the id is never 0. An empty function is ignored and gets 0.
    ListenerId add(Function fn)
    {
        if (!fn)
            return 0;
        auto entry = std::make_shared<Entry>(Entry{next_++, std::move(fn), true});
        entries_.push_back(entry);
        return entry->id;
    }

    /// Removes a listener; unknown ids are ignored. Safe inside a dispatch, including the listener's own call.
    void remove(ListenerId id)
    {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->alive = false;
                entries_.erase(it);
                return;
            }
        }
    }

    void clear()
    {
        for (auto& e : entries_)
            e->alive = false;
        entries_.clear();
    }

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    /// Calls every listener in order.
    template <typename... Args> void dispatch(Args&&... args) const
    {
        const auto snapshot = entries_;
        for (const auto& e : snapshot) {
            if (e->alive)
                e->fn(args...);
        }
    }

    /// Calls listeners in order until one returns true; returns whether one did.
    template <typename... Args> bool dispatchUntilConsumed(Args&&... args) const
    {
        const auto snapshot = entries_;
        for (const auto& e : snapshot) {
            if (e->alive && e->fn(args...))
                return true;
        }
        return false;
    }

private:
    struct Entry
    {
        ListenerId id;
        Function fn;
        bool alive;
    };

    ListenerId next_ = 1;
    std::vector<std::shared_ptr<Entry>> entries_;
};

} // namespace velkor::platform
