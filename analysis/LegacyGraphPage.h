#pragma once

#include "analysis/StripChartRules.h"
#include "screens/ScreenPage.h"

#include <array>
#include <deque>
#include <memory>

namespace velkor::platform {
class DisplayImage;
class DisplayLine;
class DisplayText;
} // namespace velkor::platform

namespace velkor::analysis {

/// "graphPageORIG": a full-screen strip chart of the driver's inputs and the car's state, one point per accepted
/// update for throttle, brake, steering, rpm, speed, gear and each tyre's temperature and grip, a lap mark at each
/// new lap, dragged sideways to look back. Shown only when loaded by its name; it draws also while hidden. Each
/// trace keeps its newest ten stage widths of points, so a long session takes bounded room.
class LegacyGraphPage : public screens::ScreenPage
{
public:
    /// Points per drawn piece of a trace; a piece goes once all its points are older than every point kept. Only
    /// the newest piece changes, the others are drawn from their cached images.
    static constexpr std::size_t kPiecePoints = 128;

    LegacyGraphPage(screens::ScreenServices services, screens::PageTraits traits);
    ~LegacyGraphPage() override;

    static screens::PageTraits pageTraits();

    void overlayBegan() override {}
    void overlayEnded(const nlohmann::json& result) override { (void)result; }

    /// Removes the strip and starts a new one.
    void resetGraph();

    const StripChartRules& rules() const { return *rules_; }
    platform::DisplayGroup* graphBGLayer() const { return bgLayer_; }
    platform::DisplayGroup* graphLayer() const { return layer_; }
    /// The legend in the order throttle, brake, gear, steering, speed, rpm.
    const std::array<platform::DisplayText*, 6>& labels() const { return labels_; }
    const std::array<platform::DisplayImage*, 7>& grid() const { return grid_; }
    /// Points the drawn pieces of a trace hold (a piece's first point repeats the previous piece's last).
    std::size_t drawnPoints(std::size_t trace) const;
    std::size_t pieces(std::size_t trace) const { return traces_[trace].size(); }
    /// Pieces of each trace shown (those inside the stage at the layer's offset); the others are hidden.
    std::size_t shownPieces() const { return shownTo_ - shownFrom_; }
    struct DrawnMark
    {
        double x = 0;
        platform::DisplayLine* line = nullptr;
        platform::DisplayText* label = nullptr;
    };
    const std::deque<DrawnMark>& lapMarks() const { return marks_; }

protected:
    void buildPage() override;
    void processUpdate(Telemetry& telemetry) override;
    void processSessionChange(Telemetry& telemetry) override;
    void onInterfaceChange(int interfaceCode) override;
    void readOptions() override;
    bool onPageTouch(const TouchInput& event) override;
    void didShow() override;
    void destroyPage() override;

private:
    struct Piece
    {
        platform::DisplayLine* line = nullptr;
        double firstX = 0;
        double lastX = 0;
        std::size_t points = 0;
    };

    void loadUIGraph();
    void buildBackground();
    void removeStrip();
    void appendPoint(std::size_t trace, double x, double y);
    void dropOldPieces();
    /// Moves the layer to the strip's offset, on whole device pixels so the unchanged pieces keep their cached
    /// images, and shows only the pieces inside the stage.
    void placeLayer();
    void showPieces(std::size_t from, std::size_t to, bool shown);
    void setLabels(const Telemetry& t);

    std::unique_ptr<StripChartRules> rules_;
    platform::DisplayGroup* bgLayer_ = nullptr;
    platform::DisplayGroup* layer_ = nullptr;
    std::array<platform::DisplayText*, 6> labels_{};
    std::array<platform::DisplayImage*, 7> grid_{};
    std::array<std::deque<Piece>, StripChartRules::kTraceCount> traces_;
    std::deque<DrawnMark> marks_;
    bool backgroundBuilt_ = false;
    std::size_t shownFrom_ = 0;
    std::size_t shownTo_ = 0;
};

} // namespace velkor::analysis
