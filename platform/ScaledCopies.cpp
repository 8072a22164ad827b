#include "platform/ScaledCopies.h"

#include <algorithm>

namespace velkor::platform {

ScaledCopies::Entry* ScaledCopies::entryOf(const Key& key)
{
    for (Entry& e : entries_) {
        // The size first: copies of one picture differ mostly in it.
        if (e.key.size == key.size && e.key == key) {
            e.used = ++clock_;
            return &e;
        }
    }
    return nullptr;
}

const ScaledCopies::Copy* ScaledCopies::find(const Key& key)
{
    Entry* e = entryOf(key);
    return e != nullptr ? &e->copy : nullptr;
}

template <typename Among> void ScaledCopies::dropOldest(Among among)
{
    auto oldest = entries_.end();
    for (auto e = entries_.begin(); e != entries_.end(); ++e)
        if (among(*e) && (oldest == entries_.end() || e->used < oldest->used))
            oldest = e;
    if (oldest == entries_.end())
        return;
    pixels_ -= pixelsOf(oldest->copy);
    if (oldest != entries_.end() - 1)
        *oldest = std::move(entries_.back());
    entries_.pop_back();
}

void ScaledCopies::put(const Key& key, Copy copy)
{
    if (!keeps(key.size) || !keeps(copy.image.size()))
        return;
    // Two images turned alike ahead of one frame each make the copy (neither finds the other's before both are
    // drawn): the second takes the first one's place.
    if (Entry* e = entryOf(key)) {
        pixels_ += pixelsOf(copy) - pixelsOf(e->copy);
        e->copy = std::move(copy);
        return;
    }
    if (key.turned()) {
        const auto turned = [](const Entry& e) { return e.key.turned(); };
        if (std::size_t(std::count_if(entries_.begin(), entries_.end(), turned)) >= kMaxTurnedCopies)
            dropOldest(turned);
    }
    const qint64 added = pixelsOf(copy);
    while (!entries_.empty() && (entries_.size() >= kMaxCopies || pixels_ + added > kBudgetPixels))
        dropOldest([](const Entry&) { return true; });
    entries_.push_back({key, std::move(copy), ++clock_});
    pixels_ += added;
}

} // namespace velkor::platform
