#pragma once

#include <array>
#include <optional>
#include <string>

namespace velkor {
struct Telemetry;
}

namespace velkor::analysis {

/// The display units the graph page shows its statistics in.
struct GraphUnits
{
    bool useKph = true;
    bool useDegF = false;
};

/// The graph page's statistics of the session and of the running lap, counted from the samples the page takes.
/// Speeds are kept in km/h and tyre temperatures in degrees C whatever the display units, so a unit change (made
/// on any page) never converts a stored value, and the texts convert only on the way out.
class GraphStats
{
public:
    static constexpr int kWheels = 4;
    static constexpr int kRows = 11;

    /// Takes one sample when the update is one (a new lap, or the same lap while starting or racing); false when
    /// the update is no sample and nothing changed.
    bool sample(const Telemetry& t);
    /// Back to the start of a session.
    void clear();

    /// The statistics table's label and value texts, rows 1 to 11.
    struct Row
    {
        std::string label;
        std::string value;
    };
    std::array<Row, kRows> rows(const Telemetry& t, const GraphUnits& units) const;
    /// A wheel's (0 front left to 3 rear right) lowest and highest positive temperature in the display unit;
    /// none while the wheel has none.
    std::optional<double> minTemp(int wheel, bool useDegF) const;
    std::optional<double> maxTemp(int wheel, bool useDegF) const;

    /// Whole km/h shown in the display unit: mph is floor(v / 1.6).
    static int displaySpeed(int kph, bool useKph);
    /// "%.1f" with a decimal point whatever the locale.
    static std::string oneDecimal(double v);

    int topSpeed() const { return topSpeed_; }
    int topSpeedSession() const { return topSpeedSession_; }
    int gearChanges() const { return gearChanges_; }
    int lastGear() const { return lastGear_; }
    double maxHP() const { return maxHP_; }
    double maxTorque() const { return maxTorque_; }
    int lastLapNum() const { return lastLapNum_; }
    long ftCount() const { return ftCount_; }
    long ftAt100() const { return ftAt100_; }
    /// The previous lap's full-throttle share in whole percent; none shows "--".
    std::optional<long> ftLast() const { return ftLast_; }

private:
    std::array<std::optional<double>, kWheels> minTemps_{};
    std::array<std::optional<double>, kWheels> maxTemps_{};
    int topSpeed_ = 0;
    int topSpeedSession_ = 0;
    int gearChanges_ = 0;
    int lastGear_ = 0;
    double maxHP_ = 0;
    double maxTorque_ = 0;
    int lastLapNum_ = 0;
    long ftCount_ = 0;
    long ftAt100_ = 0;
    std::optional<long> ftLast_;
};

} // namespace velkor::analysis
