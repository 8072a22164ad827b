#pragma once

#include "platform/DisplayGroup.h"
#include "widgets/CornerRules.h"
#include "widgets/WidgetContext.h"

#include <array>
#include <optional>

namespace velkor::platform {
class DisplayCircle;
class DisplayImage;
class DisplayRect;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

/// The four tyres seen from above on a spine with two axles and hubs. Each tyre is tinted by its temperature band
/// and carries a bright overlay that shrinks from the top as the tread wears; its temperature stands above it and
/// its pressure below.
class UIControl_Tires : public platform::DisplayGroup
{
public:
    static constexpr double kDefaultGap = 70;

    /// The diagram inside `parent` with the gaps from the centre to each wheel (70 each unless given); with
    /// `hideText` no text is ever shown. Null (with a log line) without a parent.
    static UIControl_Tires* create(platform::DisplayGroup* parent, const WidgetContext& ctx, bool hideText,
                                   std::optional<double> xGap = std::nullopt,
                                   std::optional<double> yGap = std::nullopt);

    /// Moves wheels, overlays, texts, axles and hubs to the new gaps and re-sizes the spine and the axles.
    void setGap(double xGap, double yGap);
    /// The tyre band; `unit` is accepted and not shown.
    void setTireTempRange(double low, double high, const QString& unit = {});
    /// Pressures in bar (else psi) and half tyre wear, from the next update; `useDegF` has no effect.
    void setOptions(bool useDegF, bool useBar, bool halfWear);
    /// The per-game view: F1 2016 hides the temperatures, iRacing the pressures.
    void setView();
    /// Redraws the four corners from the model.
    void update(const Telemetry& telemetry);
    /// Removes every display object of the diagram.
    void destroy();

    struct CornerItems
    {
        platform::DisplayImage* wheel = nullptr;
        platform::DisplayImage* overlay = nullptr;
        platform::DisplayText* temperature = nullptr;
        platform::DisplayText* pressure = nullptr;
    };
    const CornerItems& corner(Corner c) const { return corners_[static_cast<std::size_t>(c)]; }
    const platform::DisplayRect* spine() const { return spine_; }
    const platform::DisplayRect* axle(bool front) const { return front ? frontAxle_ : rearAxle_; }
    const platform::DisplayCircle* hub(bool front) const { return front ? frontHub_ : rearHub_; }
    double xGap() const { return xGap_; }
    double yGap() const { return yGap_; }

private:
    UIControl_Tires(platform::DisplayGroup* parent, const WidgetContext& ctx, bool hideText, double xGap, double yGap);
    void layout();
    CornerItems& items(Corner c) { return corners_[static_cast<std::size_t>(c)]; }

    WidgetContext ctx_;
    bool hideText_;
    double xGap_;
    double yGap_;
    TempBand band_ = kDefaultTyreBand;
    bool useBar_ = false;
    double wearFactor_ = 1;
    platform::DisplayRect* spine_ = nullptr;
    platform::DisplayRect* frontAxle_ = nullptr;
    platform::DisplayRect* rearAxle_ = nullptr;
    platform::DisplayCircle* frontHub_ = nullptr;
    platform::DisplayCircle* rearHub_ = nullptr;
    std::array<CornerItems, 4> corners_{};
};

} // namespace velkor::widgets
