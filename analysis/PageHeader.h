#pragma once

#include "screens/Subscriptions.h"
#include "widgets/StageGeometry.h"
#include "widgets/WidgetContext.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace velkor {
struct Telemetry;
}

namespace velkor::platform {
class DisplayGroup;
class DisplayObject;
class DisplayImage;
class DisplaySprite;
class DisplayText;
class Transitions;
struct TouchEvent;
} // namespace velkor::platform

namespace velkor::widgets {
class UIControl_PopupMenu;
}

namespace velkor::analysis {

/// The bar across the top of the timing and graph pages: the options cog with its popup menu, two view toggles
/// (the timing page's), the flag badge, the session badge in the middle and the time or laps left at the right,
/// over a carbon strip. It takes the top 62 units of the stage; the page's content lies below it.
class PageHeader
{
public:
    /// Which page builds the header: the graph page hides the toggles and ignores touches on them.
    enum class Variant
    {
        Timing,
        Graph,
    };
    /// A view toggle of the timing page.
    enum class Toggle
    {
        LiveTiming,
        LapChart,
    };

    static constexpr double kHeight = 62;
    static constexpr std::int64_t kFadeInMs = 250;
    static constexpr std::int64_t kFadeOutMs = 1250;

    /// What the header works with; every reference must outlive it. Fades are made through `subscriptions`.
    struct Parts
    {
        widgets::WidgetContext widgets;
        widgets::StageGeometry stage;
        platform::Transitions& transitions;
        screens::Subscriptions& subscriptions;
    };

    /// Builds every element into `fgLayer` (the page's foreground group, centred on the stage). `onSelection` hears
    /// the name (`popupButton`) of each menu entry chosen, "" for an entry without one.
    PageHeader(platform::DisplayGroup* fgLayer, Parts parts, Variant variant,
               std::function<void(const std::string&)> onSelection);

    /// Appends a menu entry whose tag names it `name`.
    void addEntry(const QString& text, const std::string& name);

    /// The badge, progress text and flag from the model.
    void refresh(const Telemetry& telemetry);
    /// Show "did": the icon listener on the cog and both toggles (released at hide); `onToggle` hears a touch that
    /// ends on a toggle (timing page only).
    void attachIcons(std::function<void(Toggle)> onToggle);
    /// Hide "will": the fade stops, the badge goes and the flag is forgotten, so a flag still out fades in again.
    void resetFlag();
    /// Shows the toggle pair with `selected` chosen, or hides both.
    void setTogglesShown(bool shown);
    void selectToggle(Toggle selected);
    /// Destroys the popup menu.
    void destroy();

    /// "1:15", "Lap 3 of 10", or "" when the session has neither a time nor laps.
    static QString progressText(double timeLeft, int numLaps, int lap);
    /// The session sheet's frame for a session state; none for SESSION_INVALID and unknown states.
    static std::optional<int> sessionFrame(int sessionState);

    platform::DisplayImage* bg() const { return bg_; }
    platform::DisplaySprite* session() const { return session_; }
    platform::DisplayText* sessionProgress() const { return sessionProgress_; }
    platform::DisplayImage* config() const { return config_; }
    widgets::UIControl_PopupMenu* popupMenu() const { return popupMenu_; }
    platform::DisplaySprite* btnLiveTiming() const { return btnLiveTiming_; }
    platform::DisplaySprite* btnLapChart() const { return btnLapChart_; }
    platform::DisplaySprite* flag() const { return flag_; }
    int lastFlag() const { return lastFlag_; }
    bool flagFadingOut() const { return fadingOut_; }

private:
    void drawFlag(int flag);
    void cancelFade();
    void iconTouch(platform::DisplayObject* icon, std::function<void(const platform::TouchEvent&)> onEnd);

    Parts p_;
    Variant variant_;
    std::function<void(const std::string&)> onSelection_;
    platform::DisplayImage* bg_ = nullptr;
    platform::DisplaySprite* session_ = nullptr;
    platform::DisplayText* sessionProgress_ = nullptr;
    platform::DisplayImage* config_ = nullptr;
    widgets::UIControl_PopupMenu* popupMenu_ = nullptr;
    platform::DisplaySprite* btnLiveTiming_ = nullptr;
    platform::DisplaySprite* btnLapChart_ = nullptr;
    platform::DisplaySprite* flag_ = nullptr;
    int lastFlag_ = 0;
    bool fadingOut_ = false;
    screens::Subscriptions::Id fade_ = 0;
};

} // namespace velkor::analysis
