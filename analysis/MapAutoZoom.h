#pragma once

namespace velkor::analysis {

/// The speed-driven zoom of the map page's follow views, in the model's display unit of speed. The low speed goes
/// with the maximum zoom and the maximum marker, the high speed with the minimum zoom and the minimum marker.
struct AutoZoom
{
    double minZoom = 2;
    double maxZoom = 4;
    double lowSpeed = 96;
    double highSpeed = 256;
    double minMarker = 1;
    double maxMarker = 2;

    /// The settings as stored: speeds in percent of 320 km/h (200 mph with `miles`).
    static AutoZoom fromSettings(double minZoom, double maxZoom, double minMarker, double maxMarker,
                                 double lowSpeedPercent, double highSpeedPercent, bool miles);

    /// True while the speed band is not empty (a ratio can be computed).
    bool hasBand() const { return highSpeed > lowSpeed; }
    double zoomRatio() const { return hasBand() ? (maxZoom - minZoom) / (highSpeed - lowSpeed) : 0; }
    double markerRatio() const { return hasBand() ? (maxMarker - minMarker) / (highSpeed - lowSpeed) : 0; }

    /// Below the low speed the maximum zoom, above the high speed the minimum, a straight line in between. With
    /// equal speeds that speed still gives the maximum; with the low speed above the high one, every speed from the
    /// low speed on gives the minimum.
    double zoom(double speed) const;
    /// (1 / zoom) x (minimum marker - (speed - low speed) x marker ratio), held between the two marker settings.
    double markerScale(double speed, double zoomFactor) const;
};

} // namespace velkor::analysis
