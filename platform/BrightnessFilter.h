#pragma once

#include <QGraphicsEffect>
#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

namespace velkor::platform {

class DisplayObject;

/// Brightens (or darkens) everything an object draws, its children included: `intensity` from -1 to 1 is
/// added to each colour channel. The object owns the filter.
///
/// The filtered image is kept for the last two (source, strength) pairs, so an unchanged source at a strength
/// seen lately costs one copy per paint; a new source or strength is filtered once through a lookup table.
class BrightnessFilter : public QGraphicsEffect
{
public:
    /// Puts a new filter on `object` (replacing any other effect) and returns it.
    static BrightnessFilter* apply(DisplayObject& object, double intensity = 0);

    double intensity() const { return intensity_; }
    void setIntensity(double intensity);

    /// The filter's result for `image` at `intensity` (the same pixels `draw` puts on screen).
    static QImage filtered(const QImage& image, double intensity);

    /// Whether this is the filter `apply` put on `object` (the stage's frame layer then holds the object's picture
    /// like any other, and the filter honours the layer's paint suppression and clip of the object).
    bool drawsFor(const DisplayObject& object) const { return object_ == &object; }

protected:
    void draw(QPainter* painter) override;

private:
    BrightnessFilter(DisplayObject& object, double intensity);
    void drawFiltered(QPainter* painter);

    struct Cached
    {
        qint64 sourceKey = 0;
        /// For an object without children: its content stamp, the painter's transform, opacity and device size, which
        /// make the source what it is (a source shown again after being hidden is found without drawing it).
        std::vector<std::uint64_t> state;
        int add = 0;
        QSize size;
        QPoint offset;
        QImage image;
        std::uint64_t used = 0;
    };

    DisplayObject* object_; ///< owns the filter
    double intensity_;
    std::array<Cached, 2> cache_{};
    std::uint64_t useCount_ = 0;
};

} // namespace velkor::platform
