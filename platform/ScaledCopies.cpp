#include "platform/ScaledCopies.h"

#include <algorithm>

namespace velkor::platform {

const ScaledCopies::Copy* ScaledCopies::find(const Key& key)
{
    for (Entry& e : entries_) {
        if (e.key == key) {
            e.used = ++clock_;
            return &e.copy;
        }
    }
    return nullptr;
}

void ScaledCopies::put(const Key& key, Copy copy)
{
    if (!keeps(key.size))
        return;
    if (entries_.size() < kMaxCopies) {
        entries_.push_back({key, std::move(copy), ++clock_});
        return;
    }
    Entry& oldest = *std::min_element(entries_.begin(), entries_.end(),
                                      [](const Entry& a, const Entry& b) { return a.used < b.used; });
    oldest = {key, std::move(copy), ++clock_};
}

} // namespace velkor::platform
