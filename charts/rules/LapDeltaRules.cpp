/*
 * Turns a stream of lap samples into the delta against a reference lap: header texts, a marker
 * position and at most one new graph point per update. update() drives it: a new lap number first
 * has the finished lap judged as a reference, then startLap() empties the running record, and the
 * sample is stored under its bucket of lap progress. Both records use the same buckets, so a delta
 * is a subtraction at equal progress. With own calculation off, the received delta is taken
 * instead.
 */
#include "charts/rules/LapDeltaRules.h"

#include "base/Log.h"
#include "base/TimeTexts.h"
#include "base/Units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace velkor::charts {

std::array<double, DeltaLapRecord::kBuckets + 1> DeltaLapRecord::empty()
{
    // NaN marks a bucket without a sample, so a stored 0 still counts as a time. The extra element
    // is for bucket 1000, which a progress of exactly 1.0 reaches.
    std::array<double, kBuckets + 1> a{};
    a.fill(std::numeric_limits<double>::quiet_NaN());
    return a;
}

std::optional<double> DeltaLapRecord::time(int b) const
{
    if (b < 0 || b > kBuckets || std::isnan(times_[static_cast<std::size_t>(b)]))
        return std::nullopt;
    return times_[static_cast<std::size_t>(b)];
}

void DeltaLapRecord::setTime(int b, double t)
{
    if (b >= 0 && b <= kBuckets)
        times_[static_cast<std::size_t>(b)] = t;
}

LapDeltaRules::LapDeltaRules(double plotWidth) : width_(plotWidth), running_(std::make_unique<DeltaLapRecord>())
{}

double LapDeltaRules::bucketX(int b) const
{
    // A width of 800 puts bucket 250 at 250 x 800 / 1000 + 1 = 201.
    return b * width_ / kBuckets + 1;
}

std::optional<int> LapDeltaRules::bucketOf(double lapProgress)
{
    // -1 (no progress from the game) and anything past the lap's end take no sample.
    const std::optional<int> b = checkedFloor(lapProgress * kBuckets);
    if (!b || *b > kBuckets)
        return std::nullopt;
    return b;
}

void LapDeltaRules::startLap()
{
    *running_ = DeltaLapRecord{};
    peak_ = 0;
    setView(kViewDefault);
}

void LapDeltaRules::setView(double v)
{
    if (v != view_) {
        view_ = v;
        ++viewRevision_;
    }
}

void LapDeltaRules::judgeFinishedLap(const DeltaSample& s)
{
    if (calculate_) {
        if (lastLapNum_ <= 0 || !(s.lastLap > 0) || !std::isfinite(s.lastLap))
            return;
        running_->lapTime = s.lastLap;
        // An invalid reference gives way to the next timed lap, even an invalid one; a valid one
        // only to a faster valid lap. Against 92.0, a valid 91.5 wins and an invalid 91.5 does
        // not.
        const bool replaces =
            !reference_ || reference_->invalid || (!running_->invalid && running_->lapTime < reference_->lapTime);
        if (replaces) {
            reference_ = std::move(running_);
            // startLap() writes through running_, so the moved-out pointer is refilled at once.
            running_ = std::make_unique<DeltaLapRecord>();
            referenceText_ = GLOBALFUNC_msToTimeStr(reference_->lapTime);
        }
        waitingShown_ = false;
        ++revision_;
        return;
    }
    if (s.sbLapTime > 0) {
        referenceText_ = GLOBALFUNC_msToTimeStr(s.sbLapTime);
        waitingShown_ = false;
        ++revision_;
    }
}

LapDeltaRules::Update LapDeltaRules::update(const DeltaSample& s)
{
    Update u;
    // A time that is no number takes no sample either: nothing could be recorded or shown for it.
    if (s.lap < 1 || !(s.trackLen > 0) || !std::isfinite(s.curTime))
        return u;

    if (s.lap != lastLapNum_) {
        // Judging comes before startLap(), which wipes the record to be judged. A lock skips it
        // and so keeps the reference.
        if (!locked_)
            judgeFinishedLap(s);
        u.placePadlock = true;
        u.linesCleared = true;
        startLap();
        lastLapNum_ = s.lap;
    } else if (s.curTime < lastLapTime_) {
        u.linesCleared = true;
        startLap();
    }

    thisLapText_ = GLOBALFUNC_msToTimeStr(s.curTime);
    ++revision_;

    const std::optional<int> bucket = bucketOf(s.lapProgress);
    // Consecutive samples in one bucket count once: progress 0.2504 gives bucket 250, and further
    // samples there change only the running time text.
    if (!bucket || *bucket <= 0 || *bucket == lastBucket_)
        return u;
    const int b = *bucket;
    lastBucket_ = b;

    double d = 0;
    if (calculate_) {
        running_->setTime(b, s.curTime);
        if (s.curTime > 1 && s.invalid)
            running_->invalid = true;
        const std::optional<double> ref = reference_ ? reference_->time(b) : std::nullopt;
        if (!ref)
            return u;
        d = s.curTime - *ref;
    } else {
        d = s.lapDelta.value_or(0);
        // A received delta that is no number is left out, as a missing one would be.
        if (!std::isfinite(d))
            return u;
    }

    char text[48];
    std::snprintf(text, sizeof text, d > 0 ? "+%.3f" : "%.3f", d);
    deltaText_ = text;
    deltaColour_ = d > 0 ? palette::Red : palette::Green;

    const double x = bucketX(b);
    markerX_ = x;
    if (x != lastXOffset_ && s.curTime >= 0) {
        // d = -5.2 gives gain -4 and loss 0; d = 0.35 gives gain 0 and loss 0.35. The peak below
        // takes the unclamped size.
        u.point = Point{x, d <= 0 ? std::max(d, -kViewMax) : 0, d > 0 ? std::min(d, kViewMax) : 0};
        // Deltas of 3.5 and then 3.6 take the range from 1 to 2 and then to 4.
        if (std::fabs(d) > peak_) {
            peak_ = std::fabs(d);
            // One step per new peak: the range may stay below the peak until the next one.
            if (peak_ > view_ && view_ < kViewMax)
                setView(view_ * 2);
        }
        lastXOffset_ = x;
    }

    lastLapTime_ = s.curTime;
    lastKey_ = DeltaCarKey{s.trackLen, s.carName, s.carClass};
    return u;
}

bool LapDeltaRules::toggleReferenceLock()
{
    if (!reference_)
        return false;
    locked_ = !locked_;
    ++revision_;
    return true;
}

void LapDeltaRules::clearReferenceTime()
{
    logLine("[GRAPH] - LapDeltaGraph resetting refLap");
    waitingShown_ = true;
    referenceText_.clear();
    thisLapText_.clear();
    deltaText_.clear();
    reference_.reset();
    markerX_ = 0;
    locked_ = false;
    ++revision_;
}

bool LapDeltaRules::reset(const DeltaSample* s)
{
    // An empty or zero field in the sample proves no change. Before the first delta the key itself
    // is empty, so a named car or class counts as different.
    const bool drop = s != nullptr && ((s->trackLen > 0 && s->trackLen != lastKey_.trackLen) ||
                                       (!s->carName.empty() && s->carName != lastKey_.carName) ||
                                       (!s->carClass.empty() && s->carClass != lastKey_.carClass));
    thisLapText_.clear();
    deltaText_.clear();
    markerX_ = 0;
    startLap();
    lastLapNum_ = 0;
    lastLapTime_ = 0;
    lastXOffset_ = -1;
    ++revision_;
    if (drop) {
        clearReferenceTime();
        lastKey_ = DeltaCarKey{s->trackLen, s->carName, s->carClass};
    }
    return drop;
}

} // namespace velkor::charts
