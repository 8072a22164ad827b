#pragma once

#include "app/AppServices.h"
#include "platform/Font.h"
#include "screens/ScreenPage.h"

#include <string>
#include <string_view>

namespace velkor {
class TapLabel;
namespace platform {
class DisplayText;
}
} // namespace velkor

namespace velkor::dashboards {

/// Stands in for a dashboard, timing, graph or map page until the real page lands: a few live texts from the model,
/// its hub registrations made and undone by the page kit as the real page's, a tap that turns the page (swipes
/// consumed where the real page consumes them), layout steps by signal, and the options overlay through the relay
/// with its hint. All of its state lives in the scene object, so a reloaded page starts from its initial values.
class DashboardPageStandIn : public screens::ScreenPage
{
public:
    /// A touch that moved this far from where it began is a swipe.
    static constexpr double SWIPE_DISTANCE = 40;

    /// `title` is shown at the top; the traits give its hub registration, hint, swipes and layout signals.
    DashboardPageStandIn(AppServices& services, const screens::PageTraits& traits, std::string title);
    ~DashboardPageStandIn() override;

    void overlayBegan() override;
    void overlayEnded(const nlohmann::json& result) override;
    void processSignalFunc(int func) override;

    int layout() const { return layout_; }
    int updates() const { return updates_; }
    /// The options control (tests touch it).
    TapLabel* optionsButton() const { return options_; }

protected:
    void buildPage() override;
    void processUpdate(Telemetry& telemetry) override;
    void processInit(Telemetry& telemetry) override;
    void readOptions() override;
    bool onPageTouch(const TouchInput& event) override;

private:
    void redraw(const Telemetry& telemetry);

    std::string title_;
    // Taken when the page is made: a font change reaches the page through a reload.
    platform::Font textFont_;
    platform::Font numericFont_;
    platform::Font lapTimesFont_;
    platform::DisplayText* values_ = nullptr;
    platform::DisplayText* times_ = nullptr;
    platform::DisplayText* layoutText_ = nullptr;
    TapLabel* options_ = nullptr;
    bool useMph_ = false;
    int layout_ = 1;
    int updates_ = 0;
};

} // namespace velkor::dashboards
