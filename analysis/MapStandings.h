#pragma once

#include "charts/rules/ChartPalette.h"
#include "platform/Font.h"
#include "platform/ImageSheet.h"
#include "screens/Subscriptions.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace velkor {
struct PlayerRecord;
struct Telemetry;
} // namespace velkor

namespace velkor::platform {
class DisplayCircle;
class DisplayContext;
class DisplayGroup;
class DisplayRect;
class PictureGroup;
class DisplaySprite;
class DisplayText;
class Transitions;
} // namespace velkor::platform

namespace velkor::analysis {

/// The standings along the left edge of the map page: one row per race position with the position, the car's
/// name, one time field (the best lap, or in races the gap to the leader) and a status icon with the tyre badge,
/// plus an arrow for a recent change of position that fades out after five seconds. Rows are made when a position
/// first needs one and kept for the life of the page; a text, colour or visibility is set only when it changes.
/// Positions come from the model: each is held to the car count, and only the rows that fit the stage are drawn.
class MapStandings
{
public:
    static constexpr double kPositionWidth = 38;
    static constexpr double kNameWidth = 85;
    static constexpr double kTimeWidth = 70;
    static constexpr double kStatusWidth = 28;
    static constexpr double kWidth = kPositionWidth + kNameWidth + kTimeWidth + kStatusWidth;
    static constexpr double kTextSize = 16;
    static constexpr double kRowHeight = kTextSize + 6;
    /// The centre of row 1 below the stage's top edge.
    static constexpr double kFirstRowY = 40;
    /// Stage height kept free below the column.
    static constexpr double kReservedHeight = 110;
    static constexpr double kInset = 8;
    /// A wider name is squeezed to this width.
    static constexpr double kNameFit = kNameWidth - 12;
    /// floor(85 / (16 x 0.3)) + 1 bytes of a name are shown.
    static constexpr std::size_t kMaxNameBytes = 18;
    static constexpr std::int64_t kArrowDelayMs = 5000;
    static constexpr std::int64_t kArrowFadeMs = 500;
    static constexpr int kMaxCars = 64;
    static constexpr int kPitFrame = 1;
    static constexpr int kTyreFrame = 4;
    static constexpr int kArrowUpFrame = 1;
    static constexpr int kArrowDownFrame = 2;

    struct Setup
    {
        double stageWidth = 0;
        double stageHeight = 0;
        platform::Font textFont;
        platform::Font numericFont;
        platform::Font lapTimesFont;
        /// Shows or hides the page's session text together with the box.
        std::function<void(bool)> sessionText;
    };

    /// One row's display objects and what they show.
    struct Row
    {
        int position = 0;
        platform::DisplayRect* band = nullptr; ///< odd positions only
        platform::DisplayRect* underline = nullptr;
        platform::DisplayText* positionText = nullptr;
        platform::DisplayText* name = nullptr;
        platform::DisplayText* time = nullptr;
        platform::DisplaySprite* status = nullptr;
        platform::DisplayCircle* badge = nullptr;
        platform::DisplayText* badgeLetter = nullptr;
        platform::DisplaySprite* arrow = nullptr;

        bool visible = false;
        std::string sourceName; ///< the model's name behind the shown (cut) one
        std::string shownName;
        std::string timeText;
        int timeRule = -1;
        double timeValue = 0;
        charts::ChartColour timeColour = charts::palette::Green;
        charts::ChartColour nameColour = charts::palette::White;
        int statusFrame = kTyreFrame;
        charts::ChartColour statusTint = charts::palette::White;
        bool badgeShown = false;
        std::string badgeText;
        charts::ChartColour badgeColour = charts::palette::White;
        screens::Subscriptions::Id fade = 0;
    };

    /// The column goes into `layer` (centred on the stage, neither turned nor scaled). The arrows' fades are made
    /// through `subscriptions` until the page's destroy, so they run on while the page is hidden.
    MapStandings(platform::DisplayGroup* layer, const platform::DisplayContext& display, Setup setup,
                 screens::Subscriptions& subscriptions, platform::Transitions& transitions);
    ~MapStandings();
    MapStandings(const MapStandings&) = delete;
    MapStandings& operator=(const MapStandings&) = delete;

    /// One "DataUpdate" of the page: the box for the car count, then every car's row in `displayMode` (best-lap
    /// mode DISPLAY_PRACQUAL, gap mode DISPLAY_RACE_GAPLEADER).
    void update(Telemetry& telemetry, int displayMode);

    /// Rows the stage has room for: floor((stage height - 110) / 22), 0 to 64.
    int maxVisibleLines() const { return maxVisibleLines_; }
    int carCount() const { return carCount_; }
    /// The row of a position, or null while none is made.
    const Row* row(int position) const;
    platform::DisplayGroup* group() const { return group_; }
    /// Everything of the column but the arrows, drawn as one picture (the arrows fade on their own above it).
    platform::PictureGroup* picture() const { return picture_; }
    platform::DisplayRect* backdrop() const { return backdrop_; }
    double boxHeight() const;
    bool boxVisible() const;
    /// The facts of the last update: the smallest best lap above 0 (0 for none) and whether the leader finished.
    double sessionBest() const { return sessionBest_; }
    bool raceFinished() const { return raceFinished_; }

private:
    /// Builds the row of a position, hidden; its name is filled by the row rule.
    Row& newLine(int racePos);
    void setLineVisible(Row& line, bool visible);
    void updateTimingBox(bool visible, double height);
    void updateLineDisplay(Row& line, PlayerRecord& car);
    void updateTimingField(Row& line, const PlayerRecord& car);
    void updateUnknownField(Row& line, const PlayerRecord& car);
    void updateArrow(Row* line, PlayerRecord& car);
    void updateStatus(Row& line, const PlayerRecord& car);
    void setTime(Row& line, int rule, double value);
    void setTimeColour(Row& line, const charts::ChartColour& colour);
    void setNameColour(Row& line, const charts::ChartColour& colour);
    double rowY(int position) const;

    const platform::DisplayContext& display_;
    Setup setup_;
    screens::Subscriptions& subscriptions_;
    platform::Transitions& transitions_;
    platform::ImageSheetPtr statusSheet_;
    platform::ImageSheetPtr arrowSheet_;
    platform::DisplayGroup* group_ = nullptr;
    platform::PictureGroup* picture_ = nullptr;
    platform::DisplayGroup* content_ = nullptr; ///< the picture's content
    platform::DisplayGroup* arrows_ = nullptr;
    platform::DisplayRect* backdrop_ = nullptr;
    std::array<platform::DisplayRect*, 4> columnFrames_{};
    std::array<std::unique_ptr<Row>, kMaxCars> rows_{};

    double left_ = 0;
    double top_ = 0;
    int maxVisibleLines_ = 0;
    int carCount_ = 0;
    int displayMode_ = 0;
    bool raceSession_ = false;
    double sessionBest_ = 0;
    bool raceFinished_ = false;
};

} // namespace velkor::analysis
