#pragma once

#include "platform/Color.h"
#include "platform/DisplayGroup.h"
#include "widgets/WidgetContext.h"

#include <QPointF>

#include <map>
#include <string>

namespace velkor {
struct Telemetry;
}

namespace velkor::platform {
class DisplayCircle;
class DisplayLine;
class DisplayRect;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

/// A peak value as the G meter writes it: cut down to hundredths, at most two decimals, "g" behind ("1.23g",
/// "-1.5g", "0.29g").
std::string gForceText(double g);

/// A friction circle: a dot at the car's lateral and longitudinal acceleration, a faint trace of the dot over the
/// current lap, and four markers at the lap's extremes left, right, under braking and under acceleration. The
/// markers and the dot live in a second group, a sibling placed above the returned one in the owner's group, so
/// moving or hiding the returned group leaves them where they are.
class UIControl_GMeter : public platform::DisplayGroup
{
public:
    /// One of the four peak markers: a line across its axis and its value.
    struct Marker
    {
        platform::DisplayLine* line = nullptr;
        platform::DisplayText* text = nullptr;
    };

    /// A meter of totalWidth x totalHeight centred on (x, y) inside `parent`; null (with a log line) without a
    /// parent. `baseFontSize` is accepted and ignored. The full scale follows the game (setView).
    static UIControl_GMeter* create(platform::DisplayGroup* parent, const WidgetContext& ctx, double x, double y,
                                    double totalWidth, double totalHeight, double baseFontSize = 0);

    /// Draws the point of `gForceLat` and `gForceLong` for lap `lap` (nothing below lap 1; non-finite forces are
    /// skipped), extends the lap's trace and moves the lap's peak markers.
    void update(const Telemetry& telemetry);
    /// Full scale 8 g for the F1 games, else 5 g; affects later points only.
    void setView();
    /// Forgets every lap: traces removed, markers hidden, current lap 0. The full scale stays.
    void reset();
    /// reset(), then removes every object; both groups stay, empty, in the owner's group.
    void destroy();

    double width() const { return width_; }
    double height() const { return height_; }
    double radius() const { return radius_; }
    double fullScale() const { return fullScale_; }
    /// Content units per g.
    double unitsPerG() const { return radius_ / fullScale_; }
    double markerHalfLength() const { return radius_ / 7.5; }
    int currentLap() const { return currentLap_; }
    int highestLap() const { return highestLap_; }

    platform::DisplayGroup* markerGroup() const { return markers_; }
    const platform::DisplayCircle* dot() const { return dot_; }
    const Marker& decelerationMarker() const { return decel_; }
    const Marker& accelerationMarker() const { return accel_; }
    const Marker& leftMarker() const { return left_; }
    const Marker& rightMarker() const { return right_; }
    /// The trace of a lap, or null when it has none.
    const platform::DisplayLine* trace(int lap) const;
    /// Where each marker line stands on its axis (the lap's extremes in content units).
    double decelerationAt() const;
    double accelerationAt() const;
    double leftAt() const;
    double rightAt() const;

private:
    struct LapRecord
    {
        platform::DisplayLine* trace = nullptr;
        double decel = 0;
        double accel = 0;
        double left = 0;
        double right = 0;
    };

    UIControl_GMeter(platform::DisplayGroup* parent, const WidgetContext& ctx, double w, double h);
    Marker makeMarker(bool horizontal, const platform::Color& colour);
    void resetMarkers();
    void movePeaks(LapRecord& lap, const QPointF& p, double lat, double lon, double rawLat, double rawLon);

    WidgetContext ctx_;
    double width_;
    double height_;
    double hw_;
    double hh_;
    double radius_;
    double fullScale_ = 5;
    double textSize_;
    platform::DisplayGroup* markers_ = nullptr;
    platform::DisplayRect* background_ = nullptr;
    platform::DisplayCircle* rings_[4] = {};
    platform::DisplayLine* axes_[2] = {};
    Marker decel_;
    Marker accel_;
    Marker left_;
    Marker right_;
    platform::DisplayCircle* dot_ = nullptr;
    std::map<int, LapRecord> laps_;
    int currentLap_ = 0;
    int highestLap_ = 0;
    QPointF lastPoint_;
};

} // namespace velkor::widgets
