/*
 * Draws the standings column at the left edge of the stage, with rows that belong to race
 * positions and not to cars. The entry point is update: it fits the box to the number of cars,
 * gathers the session best and whether the leader has finished, then fills the rows, building them
 * at first use, and refreshes the picture last. A row caches its texts and colours to spare
 * display changes, while the last known position is kept with the car, as cars move between rows.
 */
#include "analysis/MapStandings.h"

#include "base/TimeTexts.h"
#include "charts/rules/TimingChartRules.h"
#include "charts/rules/Utf8Cut.h"
#include "model/Constants.h"
#include "model/Telemetry.h"
#include "platform/DisplayCircle.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "platform/FontCatalog.h"
#include "platform/PictureGroup.h"
#include "platform/Transitions.h"

#include <algorithm>
#include <cmath>

namespace velkor::analysis {

using charts::ChartColour;
namespace palette = charts::palette;
using platform::Color;
using platform::DisplayRect;
using platform::DisplayText;

namespace {

/// What a time field shows; an unchanged rule and value are not formatted again.
enum TimeRule
{
    kEmpty,
    kWinner,
    kLapOf,
    kTime,
    kPlusTime,
    kZeroGap,
    kLapsDown,
    kNoTime,
    kUnknown,
};

constexpr const char* kUnknownTime = "?:??.???";
constexpr Color kBackdrop{0.2, 0.2, 0, 0.8};
constexpr Color kColumnOutline = Color::grey(0.4);
constexpr double kStatusSize = 24; // 75 % of the sheet's 32 x 32 frames
constexpr double kArrowSize = 20;
constexpr double kArrowShift = 3;
constexpr double kBadgeRadius = 9;
constexpr double kBadgeRing = 2;
constexpr double kBadgeTextSize = 13;
constexpr double kTimeInset = 4;
/// The time field is squeezed once when its first text is wider than its column.
constexpr double kTimeSqueeze = 0.9;

Color toColor(const ChartColour& c, double alpha = 1)
{
    return {c.r, c.g, c.b, alpha};
}

/// A received colour component held to 0..1; what is no number reads as full.
double unitComponent(double v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0;
}

std::string timeText(int rule, double value)
{
    switch (rule) {
    case kWinner:
        return "Winner";
    case kLapOf:
        return "Lap " + std::to_string(static_cast<int>(value));
    case kTime:
        return GLOBALFUNC_msToTimeStr(value);
    case kPlusTime:
        return "+" + GLOBALFUNC_msToTimeStr(value);
    case kZeroGap:
        return "+0.000";
    case kLapsDown:
        return charts::lapsBehindText(value);
    case kNoTime:
        return std::string(NO_LAP_TIME_TEXT);
    case kUnknown:
        return kUnknownTime;
    default:
        return {};
    }
}

} // namespace

// Members are initialised in the order of their declaration, so group_, picture_ and content_ must
// keep that order, and setup_ must come before left_ and top_. The arrows hang on group_, outside
// the picture's content, so their fades do not depend on its refresh.
MapStandings::MapStandings(platform::DisplayGroup* layer, const platform::DisplayContext& display, Setup setup,
                           screens::Subscriptions& subscriptions, platform::Transitions& transitions)
    : display_(display), setup_(std::move(setup)), subscriptions_(subscriptions), transitions_(transitions),
      statusSheet_(display.loadSheet(QStringLiteral("statusIcons.png"))),
      arrowSheet_(display.loadSheet(QStringLiteral("posupdown.png"))), group_(new platform::DisplayGroup(layer)),
      picture_(new platform::PictureGroup(group_)), content_(&picture_->content()),
      arrows_(new platform::DisplayGroup(group_)), left_(-setup_.stageWidth / 2), top_(-setup_.stageHeight / 2)
{
    // As many whole rows as fit in the stage height less the reserved part, held to 0..kMaxCars.
    // The finite check is needed because a NaN passes through the clamp and its conversion to int
    // is undefined.
    const double rows = std::floor((setup_.stageHeight - kReservedHeight) / kRowHeight);
    maxVisibleLines_ = std::isfinite(rows) ? static_cast<int>(std::clamp(rows, 0.0, static_cast<double>(kMaxCars))) : 0;

    const double boxTop = top_ + kFirstRowY - kRowHeight / 2;
    backdrop_ = new DisplayRect(content_, left_, boxTop, kWidth, 0);
    backdrop_->setAnchor(0, 0);
    backdrop_->setFillColor(kBackdrop);
    backdrop_->setVisible(false);
    double x = left_;
    const std::array<double, 4> widths{kPositionWidth, kNameWidth, kTimeWidth, kStatusWidth};
    for (std::size_t i = 0; i < widths.size(); ++i) {
        auto* frame = new DisplayRect(content_, x, boxTop, widths[i], 0);
        frame->setAnchor(0, 0);
        frame->setFillColor(Color{0, 0, 0, 0});
        frame->setStrokeColor(kColumnOutline);
        frame->setStrokeWidth(1);
        frame->setVisible(false);
        columnFrames_[i] = frame;
        x += widths[i];
    }
}

MapStandings::~MapStandings() = default;

double MapStandings::rowY(int position) const
{
    return top_ + kFirstRowY + kRowHeight * (position - 1);
}

const MapStandings::Row* MapStandings::row(int position) const
{
    if (position < 1 || position > kMaxCars)
        return nullptr;
    return rows_[static_cast<std::size_t>(position - 1)].get();
}

double MapStandings::boxHeight() const
{
    return backdrop_->height();
}

bool MapStandings::boxVisible() const
{
    return backdrop_->isVisible();
}

// Builds the row for a position once; it then stays in rows_, hidden or shown, so racePos must be
// from 1 to kMaxCars. Name and time are painted from the Row's own colour fields, which keeps the
// caches of setNameColour and setTimeColour in step with the screen from the start. Even rows get
// no band.
MapStandings::Row& MapStandings::newLine(int racePos)
{
    auto line = std::make_unique<Row>();
    Row& r = *line;
    r.position = racePos;
    const double y = rowY(racePos);
    const double centreX = left_ + kWidth / 2;
    if (racePos % 2 != 0) {
        r.band = new DisplayRect(content_, centreX, y, kWidth, kRowHeight);
        r.band->setFillColor({1, 1, 1, 0.12});
        r.band->setVisible(false);
    }
    r.underline = new DisplayRect(content_, centreX, y + kRowHeight / 2 - 0.5, kWidth, 1);
    r.underline->setFillColor(toColor(palette::Yellow, 0.5));
    r.underline->setVisible(false);

    r.positionText = new DisplayText(content_, display_, QString::number(racePos), setup_.numericFont, kTextSize);
    r.positionText->setAnchor(0, 0.5);
    r.positionText->setPosition(left_ + kInset, y);
    r.positionText->setColor(toColor(palette::Aqua));
    r.positionText->setVisible(false);

    r.name = new DisplayText(content_, display_, QString(), setup_.textFont, kTextSize);
    r.name->setAnchor(0, 0.5);
    r.name->setPosition(left_ + kPositionWidth + kInset, y);
    r.name->setColor(toColor(r.nameColour));
    r.name->setVisible(false);

    r.timeText = kUnknownTime;
    r.timeRule = kUnknown;
    r.time = new DisplayText(content_, display_, QString::fromUtf8(kUnknownTime), setup_.lapTimesFont, kTextSize);
    r.time->setAnchor(1, 0.5);
    r.time->setPosition(left_ + kPositionWidth + kNameWidth + kTimeWidth - kTimeInset, y);
    r.time->setColor(toColor(r.timeColour));
    if (r.time->naturalWidth() > kTimeWidth)
        r.time->setXScale(kTimeSqueeze);
    r.time->setVisible(false);

    const double statusX = left_ + kWidth - kStatusWidth / 2;
    r.status = platform::DisplaySprite::create(content_, statusSheet_, kTyreFrame, kStatusSize, kStatusSize);
    if (r.status != nullptr) {
        r.status->setPosition(statusX, y);
        r.status->setVisible(false);
    }
    r.badge = new platform::DisplayCircle(content_, statusX, y, kBadgeRadius);
    r.badge->setFillColor({0, 0, 0, 1});
    r.badge->setStrokeWidth(kBadgeRing);
    r.badge->setVisible(false);
    r.badgeLetter = new DisplayText(
        content_, display_, QString(),
        platform::Font::file(QString::fromUtf8(platform::kMonospaceFontPath.data(),
                                               static_cast<qsizetype>(platform::kMonospaceFontPath.size()))),
        kBadgeTextSize);
    r.badgeLetter->setPosition(statusX, y);
    r.badgeLetter->setVisible(false);
    r.arrow = platform::DisplaySprite::create(arrows_, arrowSheet_, kArrowUpFrame, kArrowSize, kArrowSize);
    if (r.arrow != nullptr) {
        r.arrow->setPosition(statusX - kArrowShift, y);
        // updateStatus reads alpha 0 as no arrow on show; a new arrow left at full alpha would
        // keep the pit frame and the badge away until its first fade.
        r.arrow->setAlpha(0);
        r.arrow->setVisible(false);
    }

    rows_[static_cast<std::size_t>(racePos - 1)] = std::move(line);
    return r;
}

// Shows or hides a whole row except the badge, which goes off either way. Clearing badgeShown with
// it lets the next updateStatus see a difference and bring the badge back if the car has one.
void MapStandings::setLineVisible(Row& line, bool visible)
{
    line.visible = visible;
    for (platform::DisplayObject* o : std::initializer_list<platform::DisplayObject*>{
             line.band, line.underline, line.positionText, line.name, line.time, line.status, line.arrow}) {
        if (o != nullptr)
            o->setVisible(visible);
    }
    line.badge->setVisible(false);
    line.badgeLetter->setVisible(false);
    line.badgeShown = false;
}

void MapStandings::updateTimingBox(bool visible, double height)
{
    backdrop_->setHeight(height);
    backdrop_->setVisible(visible);
    for (DisplayRect* frame : columnFrames_) {
        frame->setHeight(height);
        frame->setVisible(visible);
    }
    if (setup_.sessionText)
        setup_.sessionText(visible);
}

void MapStandings::update(Telemetry& telemetry, int displayMode)
{
    displayMode_ = displayMode;
    raceSession_ = telemetry.sessionState == SESSION_RACE;
    const int count = std::clamp(telemetry.numPlayers, 0, kMaxCars);
    if (count != carCount_) {
        // Rows past the new count are hidden, not deleted: from 20 cars to 18, rows 19 and 20 go
        // off and are ready for when the field grows again.
        for (int p = count + 1; p <= carCount_; ++p) {
            if (Row* line = rows_[static_cast<std::size_t>(p - 1)].get(); line != nullptr && line->visible)
                setLineVisible(*line, false);
        }
        carCount_ = count;
        const double height =
            std::clamp(kRowHeight * count + 1, 0.0, std::max(0.0, setup_.stageHeight - kReservedHeight));
        updateTimingBox(count > 0, count > 0 ? height : 0);
    }

    // Both values need a pass of their own before a row is written, since a row's colour and gap
    // depend on other cars. Times of 0 or below do not count: bests of 91200, 0 and 90850 give
    // 90850.
    sessionBest_ = 0;
    raceFinished_ = false;
    for (int i = 1; i <= count; ++i) {
        const PlayerRecord* car = telemetry.carAtPosition(i);
        if (car == nullptr)
            continue;
        if (car->bestLapTime > 0 && (sessionBest_ == 0 || car->bestLapTime < sessionBest_))
            sessionBest_ = car->bestLapTime;
        if (car->rp == 1)
            raceFinished_ = car->finished;
    }

    // From the back, so of two cars at one position the first in running order is drawn last and wins.
    for (int i = count; i >= 1; --i) {
        PlayerRecord* car = telemetry.carAtPosition(i);
        if (car == nullptr)
            continue;
        // A position past the field is pulled to the last row: rp 9 among 6 cars goes to row 6.
        // Cars at 0 or below are left out, and their last position stays as it was.
        const int position = std::min(car->rp, count);
        if (position <= 0)
            continue;
        if (position > maxVisibleLines_) {
            // Never drawn, yet the car's last position follows.
            updateArrow(nullptr, *car);
            continue;
        }
        Row* line = rows_[static_cast<std::size_t>(position - 1)].get();
        if (line == nullptr)
            line = &newLine(position);
        if (!line->visible)
            setLineVisible(*line, true);
        updateLineDisplay(*line, *car);
    }
    // The column is drawn from one picture: it takes up what changed.
    picture_->refresh();
}

void MapStandings::updateLineDisplay(Row& line, PlayerRecord& car)
{
    // sourceName holds the full name and shownName the cut one, so names that differ only past the
    // cut cost no new text. The scale goes back to 1 first, or a short name would keep the squeeze
    // of a longer one; a name 1.25 times as wide as kNameFit gets 0.8.
    if (car.name != line.sourceName) {
        line.sourceName = car.name;
        std::string cut = charts::utf8Prefix(car.name, kMaxNameBytes);
        if (cut != line.shownName) {
            line.shownName = std::move(cut);
            line.name->setXScale(1);
            line.name->setText(QString::fromStdString(line.shownName));
            const double natural = line.name->naturalWidth();
            if (natural > kNameFit)
                line.name->setXScale(kNameFit / natural);
        }
    }
    // In sector 1 the lap just finished is still the one in view: lap 5 gives 4, while lap 1 stays
    // 1. Without timing for that lap just the name is updated, and a change of position waits for
    // a later update, since lastRacePos is not touched either.
    const int lapInView = car.sector == 1 && car.lap > 1 ? car.lap - 1 : car.lap;
    if (!car.timing.contains(lapInView))
        return;
    if (car.midSessionPos > 0)
        updateUnknownField(line, car);
    else
        updateTimingField(line, car);
    // The arrow goes first: updateStatus looks at its alpha, so an arrow started here already
    // holds back the pit frame and the badge in the same pass.
    updateArrow(&line, car);
    updateStatus(line, car);
}

void MapStandings::updateTimingField(Row& line, const PlayerRecord& car)
{
    if (displayMode_ == charts::DISPLAY_RACE_GAPLEADER) {
        // Once the leader has finished, the race time gap takes over unless it is negative. For a
        // car behind the leader, deltaRaceTime 4200 with deltaLeader -1 shows as a plus time of
        // 4200, while deltaRaceTime -1 falls back to deltaLeader and, in a race, to laps behind.
        // Outside a race a negative value leaves the field empty.
        const double value = raceFinished_ && car.deltaRaceTime >= 0 ? car.deltaRaceTime : car.deltaLeader;
        if (car.finished && car.rp == 1)
            setTime(line, kWinner, 0);
        else if (car.rp == 1)
            setTime(line, kLapOf, car.lap);
        else if (value > 0)
            setTime(line, kPlusTime, value);
        else if (value == 0 && car.rp > 1)
            setTime(line, kZeroGap, 0);
        else if (value < 0 && raceSession_)
            setTime(line, kLapsDown, value);
        else
            setTime(line, kEmpty, 0);
        setTimeColour(line, palette::Gray);
        setNameColour(line, car.isPlayer ? palette::Green : palette::White);
        return;
    }
    const double value = car.bestLapTime;
    int rule = kEmpty;
    if (car.finished && car.rp == 1)
        rule = kWinner;
    else if (value > 0)
        rule = kTime;
    else if (value < 0 && raceSession_)
        rule = kLapsDown;
    else if (value == 0 && car.lap > 1)
        rule = kNoTime;
    // Rules with a fixed text get 0, so that setTime meets the same rule and value again and skips
    // the work.
    setTime(line, rule, rule == kTime || rule == kLapsDown ? value : 0);
    // The exact comparison holds because sessionBest_ is copied from one of these fields. Two cars
    // with an equal best both turn purple, and purple goes before the player's green.
    const bool best = value > 0 && value == sessionBest_;
    setTimeColour(line, best ? palette::Purple : rule == kNoTime ? palette::Gray : palette::Yellow);
    setNameColour(line, best ? palette::Purple : car.isPlayer ? palette::Green : palette::White);
}

void MapStandings::updateUnknownField(Row& line, const PlayerRecord& car)
{
    if (displayMode_ == charts::DISPLAY_RACE_GAPLEADER) {
        setTime(line, kEmpty, 0);
        setTimeColour(line, palette::Gray);
        return;
    }
    setTime(line, kUnknown, 0);
    setTimeColour(line, palette::Gray);
    if (!car.isPlayer)
        setNameColour(line, palette::Gray);
}

// Compares the car's position with the one stored on the car. The first call just stores it, so a
// new car gets no arrow; going from 5 to 3 gives the up frame. A null line still stores the new
// position, so a later arrow tells of the latest move and not of an older one.
void MapStandings::updateArrow(Row* line, PlayerRecord& car)
{
    if (!car.raw.lastRacePos)
        car.raw.lastRacePos = car.rp;
    const int last = *car.raw.lastRacePos;
    if (last == car.rp)
        return;
    if (line != nullptr && line->arrow != nullptr && car.rp >= 1 && car.rp <= maxVisibleLines_) {
        platform::DisplaySprite* arrow = line->arrow;
        arrow->setFrame(car.rp < last ? kArrowUpFrame : kArrowDownFrame);
        // A fade still running has to go before the next one starts, or it would keep pulling the
        // alpha down and its completion would clear the new fade's id. The callback can hold the
        // Row pointer because the row is owned through a unique_ptr and keeps its address.
        subscriptions_.release(line->fade);
        arrow->setVisible(true);
        arrow->setAlpha(1);
        platform::TransitionSpec fade;
        fade.alpha = 0;
        fade.timeMs = kArrowFadeMs;
        fade.delayMs = kArrowDelayMs;
        fade.onComplete = [line] { line->fade = 0; };
        line->fade = subscriptions_.transition(screens::Until::Destroy, transitions_, arrow, std::move(fade));
    }
    car.raw.lastRacePos = car.rp;
}

// Chooses what the status spot shows, in this order: an arrow not yet faded out, the pit frame,
// the badge on the tyre frame, the tyre frame alone. A row without an arrow sprite counts as one
// whose arrow is gone.
void MapStandings::updateStatus(Row& line, const PlayerRecord& car)
{
    const bool arrowGone = line.arrow == nullptr || line.arrow->alpha() <= 0;
    int frame = kTyreFrame;
    ChartColour tint = palette::White;
    bool badge = false;
    if (car.inPits && arrowGone) {
        frame = kPitFrame;
        tint = palette::Aqua;
    } else if (!car.inPits && arrowGone && !car.tyreSymbol.empty()) {
        tint = line.statusTint;
        badge = true;
    }
    if (line.status != nullptr) {
        if (frame != line.statusFrame) {
            line.statusFrame = frame;
            line.status->setFrame(frame);
        }
        if (!(tint == line.statusTint)) {
            line.statusTint = tint;
            line.status->setTint(toColor(tint));
        }
    }
    if (badge) {
        if (car.tyreSymbol != line.badgeText) {
            line.badgeText = car.tyreSymbol;
            line.badgeLetter->setText(QString::fromStdString(charts::utf8FirstChars(car.tyreSymbol, 1)));
        }
        const ChartColour colour{unitComponent(car.tyreSymbolR), unitComponent(car.tyreSymbolG),
                                 unitComponent(car.tyreSymbolB)};
        if (!(colour == line.badgeColour)) {
            line.badgeColour = colour;
            line.badgeLetter->setColor(toColor(colour));
            line.badge->setStrokeColor(toColor(colour));
        }
    }
    if (badge != line.badgeShown) {
        line.badgeShown = badge;
        line.badge->setVisible(badge);
        line.badgeLetter->setVisible(badge);
    }
}

// Two checks save work: the same rule and value skip the formatting, and a new value that gives
// the same text skips the display. A NaN never equals itself, so it is formatted each time and
// caught by the second check.
void MapStandings::setTime(Row& line, int rule, double value)
{
    if (rule == line.timeRule && value == line.timeValue)
        return;
    line.timeRule = rule;
    line.timeValue = value;
    std::string text = timeText(rule, value);
    if (text != line.timeText) {
        line.timeText = std::move(text);
        line.time->setText(QString::fromStdString(line.timeText));
    }
}

void MapStandings::setTimeColour(Row& line, const ChartColour& colour)
{
    if (colour == line.timeColour)
        return;
    line.timeColour = colour;
    line.time->setColor(toColor(colour));
}

void MapStandings::setNameColour(Row& line, const ChartColour& colour)
{
    if (colour == line.nameColour)
        return;
    line.nameColour = colour;
    line.name->setColor(toColor(colour));
}

} // namespace velkor::analysis
