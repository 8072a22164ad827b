#pragma once

#include "platform/DisplayGroup.h"
#include "widgets/WidgetContext.h"

#include <cstdint>
#include <optional>

namespace velkor {
struct Telemetry;
}

namespace velkor::platform {
class DisplayImage;
class DisplayRect;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

/// A strip of status boxes, from left to right PIT, DRS and the energy box (KERS, ERS store or push-to-pass by
/// game) with a small KERS icon. Which boxes show depends on the game; each box takes its colours and text from
/// the model, and the DRS, KERS and pit-limiter states flash. The strip has no timer: a blinker moves on only
/// with an update, by the millisecond clock of the context. An update whose inputs did not change touches nothing.
class UIControl_DRSKers : public platform::DisplayGroup
{
public:
    /// A box: its frame, the bar inside it and its text.
    struct Box
    {
        platform::DisplayRect* frame = nullptr;
        platform::DisplayRect* bar = nullptr;
        platform::DisplayText* text = nullptr;
        double textRoom = 0; ///< the text shrinks to this width: the box less its outline and a margin
    };

    /// What the last drawing was made from. The first update always draws: `kersActive` starts without a value.
    struct Inputs
    {
        bool kersEquipped = false;
        double kersAmount = -1;
        std::optional<bool> kersActive;
        double kersWait = 0;
        bool kersFlash = false;
        bool drsVisible = true;
        bool drsAllowed = false;
        bool drsActive = false;
        bool drsFlash = false;
        bool inPits = false;
        bool limiter = false;
        bool pitFlash = false;

        friend bool operator==(const Inputs&, const Inputs&) = default;
    };

    static constexpr std::int64_t kDrsPeriodMs = 400;
    static constexpr std::int64_t kKersPeriodMs = 200;
    static constexpr std::int64_t kPitPeriodMs = 400;

    /// A strip whose energy box of w x h has its top-left corner at (x, y) inside `parent`; null (with a log line)
    /// without a parent. The DRS box is as wide as the energy box, the PIT box half as wide.
    static UIControl_DRSKers* create(platform::DisplayGroup* parent, const WidgetContext& ctx, double x, double y,
                                     double w, double h);

    /// Chooses and places the boxes for a game interface code and forgets part of the last drawing (KERS
    /// equipped, DRS visible, in pits), so that the next update draws again. Draws nothing by itself.
    void setView(int interfaceCode);

    /// Reads the aids from the model, moves the blinkers on and draws the boxes unless nothing changed.
    void update(const Telemetry& telemetry);

    /// Removes the ten objects; the owner removes the group.
    void destroy();

    const Box& kersBox() const { return kers_; }
    const Box& drsBox() const { return drs_; }
    const Box& pitBox() const { return pit_; }
    const platform::DisplayImage* kersIcon() const { return icon_; }
    const Inputs& remembered() const { return last_; }
    bool percentageMode() const { return percentageMode_; }
    /// Updates that drew the boxes.
    int draws() const { return draws_; }

private:
    struct Blinker
    {
        std::int64_t toggledAt = 0;
        /// The phase for this update from the condition, whether it has just started and the remembered phase.
        bool step(bool running, bool started, bool remembered, std::int64_t now, std::int64_t period);
    };

    UIControl_DRSKers(platform::DisplayGroup* parent, const WidgetContext& ctx, double w, double h);
    Box makeBox(double left, double width, double height, double textSize, const QString& text);
    void placeBox(Box& box, double left, double width);
    void drawKers();
    void drawDrs();
    void drawPit();
    std::int64_t now() const;

    WidgetContext ctx_;
    double w_;
    double wDrs_;
    double wPit_;
    std::optional<int> interface_;
    bool percentageMode_ = false;
    Inputs last_;
    Blinker drsBlinker_;
    Blinker kersBlinker_;
    Blinker pitBlinker_;
    Box kers_;
    Box drs_;
    Box pit_;
    platform::DisplayImage* icon_ = nullptr;
    int draws_ = 0;
};

} // namespace velkor::widgets
