#include "platform/TextImageCache.h"

#include <algorithm>

namespace velkor::platform {

const QImage* TextImageCache::find(const Key& key)
{
    for (Entry& e : entries_) {
        if (e.key == key) {
            e.used = ++clock_;
            return &e.image;
        }
    }
    return nullptr;
}

bool TextImageCache::seenBefore(const Key& key)
{
    const auto it = std::find(seen_.begin(), seen_.end(), key);
    if (it != seen_.end()) {
        seen_.erase(it);
        return true;
    }
    if (seen_.size() >= kMaxSeen)
        seen_.erase(seen_.begin());
    seen_.push_back(key);
    return false;
}

const QImage& TextImageCache::insert(const Key& key, QImage image)
{
    const auto bytes = [this] {
        std::size_t total = 0;
        for (const Entry& e : entries_)
            total += std::size_t(e.image.sizeInBytes());
        return total;
    };
    const std::size_t added = std::size_t(image.sizeInBytes());
    while (!entries_.empty() && (entries_.size() >= kMaxEntries || bytes() + added > kMaxBytes)) {
        const auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                             [](const Entry& a, const Entry& b) { return a.used < b.used; });
        entries_.erase(oldest);
    }
    entries_.push_back(Entry{key, std::move(image), ++clock_});
    return entries_.back().image;
}

} // namespace velkor::platform
