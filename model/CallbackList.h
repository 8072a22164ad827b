#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace velkor {

/// An ordered list of callbacks, compared by handle identity, that may change while it is being
/// dispatched. A dispatch serves the entries present when it starts: one removed meanwhile is
/// skipped, one added meanwhile first hears the next dispatch, and no other entry is skipped.
/// Removed entries stay in place as tombstones until the outermost dispatch ends, so positions
/// never shift under a running loop (nested dispatches included).
template <typename Fn> class CallbackList
{
public:
    using Handle = std::shared_ptr<Fn>;

    bool contains(const Handle& h) const { return find(h) != entries_.end(); }

    /// Appends; false for an empty handle or one already listed.
    bool add(Handle h)
    {
        if (!h || contains(h)) {
            return false;
        }
        entries_.push_back({std::move(h), true});
        ++live_;
        return true;
    }

    /// Removes the registration of `h`; false when it is not listed.
    bool remove(const Handle& h)
    {
        auto it = find(h);
        if (it == entries_.end()) {
            return false;
        }
        --live_;
        if (depth_ > 0) {
            it->live = false; // keeps the callable alive and the positions stable for running loops
        } else {
            entries_.erase(it);
        }
        return true;
    }

    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }

    /// Calls visit(callable, position) for each entry, position counted from 1 as at the start.
    template <typename Visit> void dispatch(Visit&& visit)
    {
        const std::size_t count = entries_.size();
        DepthGuard guard(*this);
        for (std::size_t i = 0; i < count; ++i) {
            if (!entries_[i].live) {
                continue;
            }
            // The callable is owned by the entry, which survives (as a tombstone) until the outermost
            // dispatch ends, so this reference stays valid even if the vector grows meanwhile.
            Fn& fn = *entries_[i].fn;
            visit(fn, i + 1);
        }
    }

private:
    struct Entry
    {
        Handle fn;
        bool live;
    };

    struct DepthGuard
    {
        explicit DepthGuard(CallbackList& l) : list(l) { ++list.depth_; }
        ~DepthGuard()
        {
            if (--list.depth_ == 0) {
                std::erase_if(list.entries_, [](const Entry& e) { return !e.live; });
            }
        }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
        CallbackList& list;
    };

    typename std::vector<Entry>::iterator find(const Handle& h)
    {
        return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.live && e.fn == h; });
    }
    typename std::vector<Entry>::const_iterator find(const Handle& h) const
    {
        return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.live && e.fn == h; });
    }

    std::vector<Entry> entries_;
    std::size_t live_ = 0;
    int depth_ = 0;
};

} // namespace velkor
