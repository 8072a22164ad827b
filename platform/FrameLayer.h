#pragma once

#include "platform/LayerTiles.h"

#include <QImage>
#include <QRegion>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class QGraphicsItem;
class QPainter;

namespace velkor::platform {

class DisplayGroup;
class DisplayObject;

/// What one frame is drawn onto: the device's size in pixels, its pixel ratio and format, and the transform from
/// content units to its logical pixels; and, when known, how the device's pixels lie in memory: the address modulo
/// 4096 of the device pixel under the layer's first one, and the bytes from one row to the next.
struct FrameTarget
{
    QSize pixels;
    double ratio = 1;
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    QTransform contentToLogical;
    int pageOffset = -1;
    qsizetype bytesPerLine = 0;
};

/// The static layer of the stage: every display object that has not changed for a few frames is drawn once into an
/// opaque image of the device's size (over the black background), and each frame copies that image as its
/// background and draws only the other objects over it. Where an object of the layer lies above an object drawn live
/// and overlaps it, the frame draws that part again whole: black, then every object there in stacking order, the
/// layer's objects clipped to it; so an unchanged object over a changing one (a frame over a scrolling list, a cap
/// over a needle) stays in the layer everywhere else. An object with a brightness filter is held as one picture with
/// its children. An object that changes (content, place, turn, scale, opacity, visibility, clip, filter or stacking)
/// leaves the layer at once and the layer is made again where it was. The pixels are the same as drawing every
/// object every frame.
///
/// One frame: beginFrame() (sorts the objects, re-makes the layer through the given callback, which draws the
/// stage as usual while only the layer's objects paint), the frame's own drawing (the stage's background is
/// drawBackground(); layer objects do not paint, or paint only where the frame is drawn again), endFrame().
class FrameLayer
{
public:
    /// Draws the stage onto `layer` (device pixels, with the target's ratio), only inside `logicalRegion` when it
    /// is not empty, with the background black.
    using RenderLayer = std::function<void(QImage& layer, const QRegion& logicalRegion)>;

    explicit FrameLayer(DisplayGroup& root);
    FrameLayer(const FrameLayer&) = delete;
    FrameLayer& operator=(const FrameLayer&) = delete;

    /// Off: every frame draws everything (and the layer is dropped).
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }

    void beginFrame(const FrameTarget& target, const RenderLayer& render);
    void endFrame();
    /// True from beginFrame() to endFrame() while the layer serves the frame.
    bool isServing() const { return pass_ == Pass::Live; }
    /// True while the layer itself is being drawn.
    bool isMakingLayer() const { return pass_ == Pass::Layer; }

    /// The frame's background: the layer where it serves, black otherwise.
    void drawBackground(QPainter* painter, const QRectF& contentRect) const;

    /// Counters for tests and measurements.
    struct Stats
    {
        int frames = 0;
        int fullRebuilds = 0;    ///< layers made whole
        int partialRebuilds = 0; ///< layers made again inside the changed rectangles only
        int members = 0;         ///< objects held by the layer in the last frame
        int live = 0;            ///< objects drawn live in the last frame (also those of the layer over them)
        QRegion lastRemade;      ///< device pixels made again in the last frame
        QRegion lastRedrawn;     ///< logical pixels the last frame drew again whole over the layer
        int reused = 0;          ///< frames that took up a kept layer again
        int kept = 0;            ///< layers kept besides the one in use
        int madeAhead = 0;       ///< pieces of pool work the objects of the last frame made ahead of it together
    };
    const Stats& stats() const { return stats_; }
    /// The layer image in use (null before the first frame and while the layer is off).
    const QImage& layerImage() const { return layer_; }
    /// Whether `object` was held by the layer in the last frame (and not drawn again over an object drawn live).
    bool holds(const DisplayObject* object) const;

    /// Frames an object must stay unchanged before it joins the layer (frames it is hidden do not count against it:
    /// one shown again as it was joins at once).
    static constexpr std::uint64_t kQuietFrames = 2;
    /// An object that leaves the layer sooner than it waited to join it (a value that changes every few updates)
    /// waits twice as long the next time, up to kQuietFrames << kMostWaitSteps frames; one that stays in the layer
    /// at least twice as long as it waited waits half as long again. Each join and each leave makes the layer again
    /// where the object lies, so an object that would only pass through it is drawn live instead.
    static constexpr int kMostWaitSteps = 5;
    /// Layers kept at most, the one in use included: a layer made whole is kept for a while, and a frame whose
    /// objects match a kept layer better takes it up again (a background that flashes between a few looks).
    static constexpr std::size_t kKeptLayers = 3;
    /// Frames the state of an object out of the drawing is remembered.
    static constexpr std::uint64_t kRememberFrames = 1024;

private:
    enum class Pass
    {
        Idle,
        Layer,
        Live,
    };

    struct Seen
    {
        QTransform transform;
        QRectF bounds;
        double opacity = 1;
        QRect clip;
        std::uint64_t stamp = 0;
        std::uint64_t lastChange = 0;
        std::uint64_t visited = 0;
        std::uint64_t joined = 0;        ///< the frame it last joined the layer
        int waitSteps = 0;               ///< it waits kQuietFrames << waitSteps unchanged frames before it joins
        std::vector<std::uint64_t> unit; ///< the state of a filtered object's effect and children
        QRect rect;                      ///< device pixels it may touch
        int rank = 0;
        bool member = false;
        bool covering = false; ///< in the layer but over an object drawn live
    };

    /// A layer not in use: its image and the state of each object it holds.
    struct Kept
    {
        QImage image;
        LayerTiles tiles;
        std::unordered_map<const DisplayObject*, Seen> members;
        std::uint64_t used = 0;
    };

    /// What an object of this frame is: its place, box, opacity, content and the device pixels it may touch.
    struct Now
    {
        QTransform transform;
        QRectF bounds;
        double opacity = 1;
        std::uint64_t stamp = 0;
        QRect rect;
    };

    struct Leaf
    {
        DisplayObject* object;
        QRect clip;
        bool unit = false; ///< drawn as one picture with its children (a filter)
        std::vector<std::uint64_t> state;
        QRectF bounds; ///< a unit's own and children's rectangle
    };

    /// Collects the drawn objects in painting order; false when the tree holds something the layer cannot keep
    /// (an item that is not a display object, or a graphics effect).
    bool collect(QGraphicsItem* item, const QRect& clip, const QTransform& toDevice);
    /// The layer pass: only the layer's objects paint.
    void paintMembersOnly();
    /// The frame's pass: live objects paint, the layer's objects only inside the region drawn again.
    void paintLiveAndRedrawn();
    void clearSuppression();
    void dropLayer();
    /// Takes up the kept layer that matches this frame's objects better than the one in use, if any; otherwise,
    /// when most of the layer in use no longer matches, notes its members so that it can be kept.
    void pickKeptLayer(const std::vector<Now>& now, const QRect& screen);
    void keepLayer(Kept&& layer);
    static bool sameState(const Seen& s, const Leaf& leaf, const Now& now);

    DisplayGroup& root_;
    bool enabled_ = true;
    Pass pass_ = Pass::Idle;
    std::uint64_t frame_ = 0;
    QImage layer_;
    LayerTiles tiles_; ///< which tiles of the layer are plain background
    FrameTarget layerTarget_;
    QRegion redrawn_;       ///< logical pixels this frame draws again whole
    QRegion redrawnDevice_; ///< device pixels they may cover
    std::unordered_map<const DisplayObject*, Seen> seen_;
    std::unordered_map<const DisplayObject*, Seen> gone_; ///< objects out of the drawing lately (keys never read)
    std::vector<Kept> kept_;
    std::unordered_map<const DisplayObject*, Seen> stale_; ///< the members of the layer in use, before this frame
    std::vector<Leaf> leaves_;
    Stats stats_;
};

} // namespace velkor::platform
