#pragma once

#include <QGraphicsEffect>

namespace velkor::platform {

class DisplayObject;

/// Brightens (or darkens) everything an object draws, its children included: `intensity` from -1 to 1 is
/// added to each colour channel. The object owns the filter.
class BrightnessFilter : public QGraphicsEffect
{
public:
    /// Puts a new filter on `object` (replacing any other effect) and returns it.
    static BrightnessFilter* apply(DisplayObject& object, double intensity = 0);

    double intensity() const { return intensity_; }
    void setIntensity(double intensity);

protected:
    void draw(QPainter* painter) override;

private:
    explicit BrightnessFilter(double intensity);

    double intensity_;
};

} // namespace velkor::platform
