#pragma once

#include <QImage>
#include <QString>

#include <cstddef>
#include <vector>

namespace velkor::platform {

/// Rendered images of one text object's recent looks, so a large text that takes the same few values (a gear, the
/// digits of a speed) is copied rather than hinted and filled as outlines on every paint. An image holds the text
/// at one device scale and one sub-pixel offset; whatever else it depends on is the caller's key. The oldest
/// image makes room for a new one.
class TextImageCache
{
public:
    struct Key
    {
        QString text;
        unsigned long long colour = 0;
        int flags = 0;
        double boxWidth = 0;
        double boxHeight = 0;
        double scaleX = 0;
        double scaleY = 0;
        double offsetX = 0; ///< the text's device position less its whole pixels
        double offsetY = 0;
        bool operator==(const Key&) const = default;
    };

    /// The image of `key`, or nullptr.
    const QImage* find(const Key& key);
    /// Whether `key` was asked for lately without an image: a text that changes on every paint is drawn afresh
    /// and only a look that comes back is worth an image. Notes `key` as asked for.
    bool seenBefore(const Key& key);
    /// Keeps `image` for `key` (dropping the oldest beyond the limits) and returns the kept copy.
    const QImage& insert(const Key& key, QImage image);
    void clear()
    {
        entries_.clear();
        seen_.clear();
    }
    std::size_t size() const { return entries_.size(); }

    static constexpr std::size_t kMaxEntries = 16;
    static constexpr std::size_t kMaxSeen = 32;
    static constexpr std::size_t kMaxBytes = std::size_t(8) << 20;

private:
    struct Entry
    {
        Key key;
        QImage image;
        unsigned long long used = 0;
    };
    std::vector<Entry> entries_;
    std::vector<Key> seen_; ///< looks drawn afresh lately, oldest first
    unsigned long long clock_ = 0;
};

} // namespace velkor::platform
