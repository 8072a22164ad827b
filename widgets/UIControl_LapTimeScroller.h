#pragma once

#include "platform/Color.h"
#include "platform/DisplayGroup.h"
#include "platform/Transitions.h"
#include "widgets/WidgetContext.h"

#include <map>
#include <vector>

namespace velkor {
struct Telemetry;
}

namespace velkor::platform {
class DisplayText;
}

namespace velkor::widgets {

/// The lap list of the race page: the current lap number and its running time on a top line, and under it the
/// official times of the most recent completed laps, newest first. At each new lap the rows move down one and
/// the oldest row that no longer fits fades out; invalid laps read red.
class UIControl_LapTimeScroller : public platform::DisplayGroup
{
public:
    static constexpr double kRowHeight = 28;
    static constexpr std::int64_t kFadeMs = 100;

    /// One lap that reached the list: its two texts, whether it is marked invalid, and its running fades.
    struct Row
    {
        platform::DisplayText* number = nullptr;
        platform::DisplayText* time = nullptr;
        bool invalid = false;
        platform::TransitionId numberFade = 0;
        platform::TransitionId timeFade = 0;
    };

    /// Rows a list of `height` shows below its top line: floor((height - 28) / 28), at least 1.
    static int capacityFor(double height);

    /// A list at the owner's origin whose texts stand around (baseX, baseY); null (with a log line) without a
    /// parent. `baseWidth` is accepted and ignored.
    static UIControl_LapTimeScroller* create(platform::DisplayGroup* parent, const WidgetContext& ctx, double baseX,
                                             double baseY, double baseWidth, double baseHeight);

    /// A new capacity for the next new lap; rows on screen stay where they are.
    void setBaseHeight(double height);
    /// Fills in a completed lap's official time, then, while starting or racing within the race distance, starts
    /// a row for a new lap or shows the running time and validity of the current one.
    void update(const Telemetry& telemetry);
    /// Empties the top line, cancels the fades and forgets every row. The capacity stays.
    void reset();
    /// reset(), then removes the top line; the owner removes the group.
    void destroy();

    int capacity() const { return capacity_; }
    int highestLap() const { return highestLap_; }
    int lastFilledLap() const { return lastFilled_; }
    /// Row laps in the order the rows were made.
    const std::vector<int>& rowLaps() const { return order_; }
    /// The row of a lap, or null.
    const Row* row(int lap) const;
    const platform::DisplayText* topLapText() const { return topLap_; }
    const platform::DisplayText* topTimeText() const { return topTime_; }

    static constexpr platform::Color kYellow{0.98, 0.94, 0.2, 1};
    static constexpr platform::Color kWhite{1, 1, 1, 1};
    static constexpr platform::Color kInvalidRed{1, 0, 0, 1};
    static constexpr platform::Color kTopInvalid{1, 0.2, 0.2, 1};

private:
    UIControl_LapTimeScroller(platform::DisplayGroup* parent, const WidgetContext& ctx, double baseX, double baseY,
                              double baseHeight);
    platform::DisplayText* addLapText(double size, double y);
    platform::DisplayText* addTimeText(double size, double y);
    /// An empty yellow text right-aligned in a box of width `box` whose right edge is at baseX + `right`.
    platform::DisplayText* addColumnText(const platform::Font& font, double size, double right, double box, double y);
    void newLap(int lap, const QString& running);
    void fade(platform::DisplayText* text, platform::TransitionId& id);
    void cancelFades(Row& row);

    WidgetContext ctx_;
    double baseX_;
    double baseY_;
    int capacity_;
    platform::DisplayText* topLap_ = nullptr;
    platform::DisplayText* topTime_ = nullptr;
    std::map<int, Row> rows_;
    std::vector<int> order_;
    int highestLap_ = 0;
    int lastFilled_ = 0;
};

} // namespace velkor::widgets
