/*
 * Each update clamps the two forces to the full scale, converts them to content units and moves
 * the dot there, then extends the lap's trace and compares the point with the extremes stored for
 * that lap. A new extreme moves its marker, whose text comes from the unclamped force. Records are
 * kept by lap number; a change of lap hides the previous trace and returns markers and starting
 * point to the centre. Positions have x to the right and y downwards, so braking lies above the
 * centre and acceleration below.
 */
#include "widgets/UIControl_GMeter.h"

#include "model/Constants.h"
#include "model/Telemetry.h"
#include "platform/DisplayCircle.h"
#include "platform/DisplayLine.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "widgets/Hundredths.h"
#include "widgets/WidgetSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velkor::widgets {

using namespace velkor::platform;

namespace {

constexpr Color kRingGrey = Color::grey(0.3);
constexpr Color kTraceColour{1, 1, 0, 0.1};
constexpr double kTextOffset = 12;
/// A marker shows once its lap's extreme passes this many g.
constexpr double kShowFrom = 0.5;

} // namespace

std::string gForceText(double g)
{
    const double v = floorToHundredths(g);
    // The first call only measures the length; the buffer then needs one more character for the
    // terminator, which the resize drops again.
    const int n = std::snprintf(nullptr, 0, "%.2f", v);
    std::string s(std::size_t(std::max(n, 0)) + 1, '\0');
    std::snprintf(s.data(), s.size(), "%.2f", v);
    s.resize(std::size_t(std::max(n, 0)));
    if (s.find('.') != std::string::npos) {
        // Zeros are cut only behind a decimal point, so "1.50" becomes "1.5" and "10.00" becomes
        // "10." and then "10", with the zero of the ten left alone.
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
    }
    return s + "g";
}

UIControl_GMeter* UIControl_GMeter::create(DisplayGroup* parent, const WidgetContext& ctx, double x, double y,
                                           double totalWidth, double totalHeight, double)
{
    if (!hasParentGroup(parent, "UIControl_GMeter"))
        return nullptr;
    auto* meter = new UIControl_GMeter(parent, ctx, totalWidth, totalHeight);
    meter->setPosition(x, y);
    // The marker group is a sibling and does not follow this group, so it needs the same origin
    // for dot and trace to meet.
    meter->markers_->setPosition(x, y);
    return meter;
}

// The members build on each other in their order of declaration: half sizes, radius, text size. A
// meter of 200 x 160 has half sizes 100 and 80, a radius of 72 and a text size of 9.6; from a
// radius of 180 the text stays at 24.
UIControl_GMeter::UIControl_GMeter(DisplayGroup* parent, const WidgetContext& ctx, double w, double h)
    : DisplayGroup(parent), ctx_(ctx), width_(w), height_(h), hw_(std::floor(w / 2)), hh_(std::floor(h / 2)),
      radius_(std::min(hw_, hh_) - 8), textSize_(std::min(radius_ / 7.5, 24.0))
{
    background_ = addPanelBackground(this, w, h);
    // Largest first, because the rings are filled and a later, larger one would cover the smaller.
    // At a full scale of 8 g they stand for 8, 6, 4 and 2 g.
    const double shares[4] = {1, 0.75, 0.5, 0.25};
    for (int i = 0; i < 4; ++i) {
        rings_[i] = new DisplayCircle(this, 0, 0, shares[i] * radius_);
        rings_[i]->setFillColor(Color::grey(0.1));
        rings_[i]->setStrokeWidth(1);
        rings_[i]->setStrokeColor(kRingGrey);
    }
    axes_[0] = new DisplayLine(this, 0, -radius_, 0, radius_);
    axes_[1] = new DisplayLine(this, -radius_, 0, radius_, 0);
    for (DisplayLine* axis : axes_) {
        axis->setStrokeWidth(1);
        axis->setStrokeColor(kRingGrey);
    }

    // The markers draw above the traces even though the traces are added later: their group comes after ours.
    markers_ = new DisplayGroup(parent);
    decel_ = makeMarker(true, {1, 0, 0, 1});
    accel_ = makeMarker(true, {0, 1, 0, 1});
    left_ = makeMarker(false, {1, 1, 1, 1});
    right_ = makeMarker(false, {1, 1, 1, 1});
    dot_ = new DisplayCircle(markers_, 0, 0, 4);
    dot_->setFillColor({1, 1, 1, 1});
    dot_->setStrokeWidth(1);
    dot_->setStrokeColor(Color::grey(0.7));

    // Needs the four markers and the dot, so it comes after all of them are made.
    resetMarkers();
    setView();
}

UIControl_GMeter::Marker UIControl_GMeter::makeMarker(bool horizontal, const Color& colour)
{
    const double l = markerHalfLength();
    Marker m;
    m.line = horizontal ? new DisplayLine(markers_, -l, 0, l, 0) : new DisplayLine(markers_, 0, -l, 0, l);
    m.line->setStrokeWidth(2);
    m.line->setStrokeColor(colour);
    m.text = addText(markers_, ctx_, QString(), ctx_.fonts.numeric, textSize_, 0, 0, colour);
    return m;
}

// Traces and extremes already stored are in content units and are not converted. With a radius of
// 72, one g is 9 units at 8 g full scale and 14.4 at 5 g.
void UIControl_GMeter::setView()
{
    const int code = ctx_.interfaceCode();
    const bool f1 = code == INTERFACE_F12016 || code == INTERFACE_F12017 || code == INTERFACE_F12018;
    fullScale_ = f1 ? 8 : 5;
}

void UIControl_GMeter::resetMarkers()
{
    if (dot_ == nullptr)
        return;
    // A line is positioned by its first point, so minus half its length keeps it centred across
    // the axis.
    const double l = markerHalfLength();
    dot_->setPosition(0, 0);
    for (Marker* m : {&decel_, &accel_})
        m->line->setPosition(-l, 0);
    for (Marker* m : {&left_, &right_})
        m->line->setPosition(0, -l);
    for (Marker* m : {&decel_, &accel_, &left_, &right_}) {
        m->line->setVisible(false);
        m->text->setText(QString());
    }
    // The next trace therefore starts at the centre and not at the last point of the previous lap.
    lastPoint_ = {0, 0};
}

void UIControl_GMeter::update(const Telemetry& telemetry)
{
    const int lap = telemetry.lap;
    if (lap < 1 || dot_ == nullptr)
        return;
    if (lap != currentLap_) {
        resetMarkers();
        // Looked up under the old number, so this must come before currentLap_ changes. find()
        // also avoids creating a record for lap 0.
        if (auto it = laps_.find(currentLap_); it != laps_.end() && it->second.trace != nullptr)
            it->second.trace->setVisible(false);
        currentLap_ = lap;
    }
    LapRecord& record = laps_[lap];
    highestLap_ = std::max(highestLap_, lap);

    const double rawLat = telemetry.gForceLat;
    const double rawLon = telemetry.gForceLong;
    // A NaN would pass through the clamp and reach the dot and the trace. The lap change above has
    // already taken effect by then.
    if (!std::isfinite(rawLat) || !std::isfinite(rawLon))
        return;
    // Each axis is clamped on its own, so a point may lie outside the outer ring diagonally.
    const double lat = std::clamp(rawLat, -fullScale_, fullScale_);
    const double lon = std::clamp(rawLon, -fullScale_, fullScale_);
    const double scale = unitsPerG();
    // With a radius of 72 and a full scale of 5, a lateral 1.5 g gives x = 21.6, and 7 g is
    // clamped to 5 and gives 72, on the outer ring.
    const QPointF p(lat * scale, lon * scale);
    dot_->setPos(p);

    // A point that stands still adds nothing, so the trace does not grow while the forces are
    // unchanged.
    if (p != lastPoint_) {
        if (record.trace == nullptr) {
            record.trace = new DisplayLine(this, lastPoint_.x(), lastPoint_.y(), p.x(), p.y());
            record.trace->setStrokeWidth(2);
            record.trace->setStrokeColor(kTraceColour);
            record.trace->setOwnRaster(true);
        } else {
            record.trace->append(p.x(), p.y());
        }
        lastPoint_ = p;
    }
    movePeaks(record, p, lat, lon, rawLat, rawLon);
}

// The extremes start at 0 and only move outwards, so each marker reacts to points on its own side.
// A line follows every new extreme but is shown only past 0.5 g, which keeps small forces near the
// centre from cluttering the meter.
void UIControl_GMeter::movePeaks(LapRecord& lap, const QPointF& p, double lat, double lon, double rawLat, double rawLon)
{
    const double l = markerHalfLength();
    const double x = p.x();
    const double y = p.y();
    // Near an edge the text goes to the inner side of its line, so it stays inside the meter.
    if (y < lap.decel) {
        lap.decel = y;
        decel_.line->setPosition(-l, y);
        // With a half height of 80 and a text height of 10, the text changes sides once the line
        // is 70 or more from the centre.
        const bool atEdge = std::abs(y) + decel_.text->contentHeight() >= hh_;
        decel_.text->setPosition(0, atEdge ? y + kTextOffset : y - kTextOffset);
        if (lon < -kShowFrom) {
            decel_.line->setVisible(true);
            // Braking is negative in the model, so the sign is turned. The raw force is written:
            // at a full scale of 5, a peak of 5.5 g reads "5.5g" while its line stands at 5 g.
            decel_.text->setText(QString::fromStdString(gForceText(-rawLon)));
        }
    }
    if (y > lap.accel) {
        lap.accel = y;
        accel_.line->setPosition(-l, y);
        const bool atEdge = std::abs(y) + accel_.text->contentHeight() >= hh_;
        accel_.text->setPosition(0, atEdge ? y - kTextOffset : y + kTextOffset);
        if (lon > kShowFrom) {
            accel_.line->setVisible(true);
            accel_.text->setText(QString::fromStdString(gForceText(-rawLon)));
        }
    }
    if (x < lap.left) {
        lap.left = x;
        left_.line->setPosition(x, -l);
        // Anchor 0 sets the text's left edge at the position and anchor 1 its right edge. With a
        // half width of 100, a line at -72 and a text 30 wide, the sum of 102 puts the text to the
        // right of the line, towards the centre.
        if (std::abs(x) + left_.text->contentWidth() >= hw_) {
            left_.text->setAnchor(0, 0.5);
            left_.text->setPosition(x + 4, 0);
        } else {
            left_.text->setAnchor(1, 0.5);
            left_.text->setPosition(x - 2, 0);
        }
        if (lat < -kShowFrom) {
            left_.line->setVisible(true);
            left_.text->setText(QString::fromStdString(gForceText(rawLat)));
        }
    }
    if (x > lap.right) {
        lap.right = x;
        right_.line->setPosition(x, -l);
        // The mirror image of the left marker: here the inner side is to the left of the line, so
        // the anchors swap.
        if (std::abs(x) + right_.text->contentWidth() >= hw_) {
            right_.text->setAnchor(1, 0.5);
            right_.text->setPosition(x - 2, 0);
        } else {
            right_.text->setAnchor(0, 0.5);
            right_.text->setPosition(x + 4, 0);
        }
        if (lat > kShowFrom) {
            right_.line->setVisible(true);
            right_.text->setText(QString::fromStdString(gForceText(rawLat)));
        }
    }
}

void UIControl_GMeter::reset()
{
    for (auto& [lap, record] : laps_) {
        // The traces go before the map is cleared, since the records hold the pointers to them.
        if (record.trace != nullptr)
            record.trace->removeSelf();
    }
    laps_.clear();
    resetMarkers();
    // Lap 0 is never drawn, so the next valid update counts as a new lap.
    currentLap_ = 0;
    highestLap_ = 0;
}

void UIControl_GMeter::destroy()
{
    // Comes first because it removes the traces, which are not in the list below, and still moves
    // the marker lines and the dot.
    reset();
    removeObjects(background_, rings_[0], rings_[1], rings_[2], rings_[3], axes_[0], axes_[1], decel_.line, decel_.text,
                  accel_.line, accel_.text, left_.line, left_.text, right_.line, right_.text, dot_);
}

const DisplayLine* UIControl_GMeter::trace(int lap) const
{
    // A lookup with find() creates no record for a lap that was never driven.
    const auto it = laps_.find(lap);
    return it != laps_.end() ? it->second.trace : nullptr;
}

double UIControl_GMeter::decelerationAt() const
{
    // Read from the line itself, so it is 0 again after a lap change, even though the lap's record
    // keeps its extreme.
    return decel_.line != nullptr ? decel_.line->y() : 0;
}

double UIControl_GMeter::accelerationAt() const
{
    return accel_.line != nullptr ? accel_.line->y() : 0;
}

double UIControl_GMeter::leftAt() const
{
    return left_.line != nullptr ? left_.line->x() : 0;
}

double UIControl_GMeter::rightAt() const
{
    return right_.line != nullptr ? right_.line->x() : 0;
}

} // namespace velkor::widgets
