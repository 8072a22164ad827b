/*
 * Builds the page's top bar and keeps it in step with the telemetry. A refresh sets the session
 * badge and the progress text, then passes the flag to drawFlag, which compares it with the last
 * one drawn and starts a fade when the badge must appear or go. One fade runs at a time: its id
 * and the fading-out mark are cleared before another starts. An element whose picture sheet is not
 * there stays null, so the later methods test their pointers. Touch listeners last until the page
 * hides, so attachIcons is needed again at the next show.
 */
#include "analysis/PageHeader.h"

#include "base/TimeTexts.h"
#include "model/Constants.h"
#include "model/Telemetry.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayImage.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "platform/Transitions.h"
#include "widgets/UIControl_PopupMenu.h"
#include "widgets/WidgetSupport.h"

#include <algorithm>

namespace velkor::analysis {

using namespace velkor::platform;

namespace {

constexpr double kIconY = 28; // below the stage's top edge
constexpr double kCogX = 40;  // from the stage's left edge
constexpr double kLiveTimingX = 110;
constexpr double kLapChartX = 180;
constexpr double kFlagX = 256;
constexpr double kProgressBox = 300;

// Asks for visibility relative to the parent, so a badge inside a hidden page still counts as
// shown.
bool shown(const DisplayObject* object)
{
    return object != nullptr && object->isVisibleTo(object->parentItem());
}

// Accepts null, so the constructor can place a sprite without first testing whether it was made.
void place(DisplayObject* object, double x, double y)
{
    if (object != nullptr)
        object->setPosition(x, y);
}

} // namespace

PageHeader::PageHeader(DisplayGroup* fgLayer, Parts parts, Variant variant,
                       std::function<void(const std::string&)> onSelection)
    : p_(std::move(parts)), variant_(variant), onSelection_(std::move(onSelection))
{
    // The constructor argument has been moved from by now, so everything below reads p_.
    const widgets::WidgetContext& ctx = p_.widgets;
    const double left = -p_.stage.halfWidth();
    const double top = -p_.stage.halfHeight();
    const double width = p_.stage.width;

    // The strip's lower edge (its orange line) is the header's; the rest lies above the stage.
    bg_ = widgets::addImage(fgLayer, ctx, "dash_carbon_wide.png", std::max(1024.0, width), 256, 0, top + kHeight - 128);

    if (const ImageSheetPtr badges = ctx.display.loadSheet(QStringLiteral("sessionText.png"))) {
        session_ = DisplaySprite::create(fgLayer, badges, 2);
        if (session_ != nullptr)
            session_->setScales(0.875, 0.875);
        place(session_, 0, top + kHeight / 2);
    }

    sessionProgress_ = new DisplayText(fgLayer, ctx.display, QStringLiteral("--:--"), ctx.fonts.lapTimes, 40);
    sessionProgress_->setBoxWidth(kProgressBox);
    sessionProgress_->setAlign(DisplayText::Align::Right);
    // The position is the box's centre: 8 + 150 = 158 units in from the right edge, which leaves
    // the right-aligned text ending 8 units from it.
    place(sessionProgress_, p_.stage.halfWidth() - 8 - kProgressBox / 2, top + kHeight / 2);

    config_ = widgets::addImage(fgLayer, ctx, "cog.png", 64, 64, left + kCogX, top + kIconY);
    if (config_ != nullptr)
        config_->setScales(0.8, 0.8);

    popupMenu_ = widgets::UIControl_PopupMenu::create(
        fgLayer, ctx, p_.stage, 64, 250,
        [this](widgets::ListControl&, const nlohmann::json& tag, const nlohmann::json&, const nlohmann::json&) {
            // Stays empty when the tag is no object or holds no string under this key; the
            // listener is still called, with "".
            std::string name;
            if (tag.is_object()) {
                const auto it = tag.find("popupButton");
                if (it != tag.end() && it->is_string())
                    name = it->get<std::string>();
            }
            if (onSelection_)
                onSelection_(name);
        });

    if (const ImageSheetPtr toggles = ctx.display.loadSheet(QStringLiteral("toggle_icons.png"), 64, 64, 4)) {
        // Frames 2 and 3 are the pair selectToggle sets for LiveTiming, so the header starts with
        // that view chosen.
        btnLiveTiming_ = DisplaySprite::create(fgLayer, toggles, 2);
        btnLapChart_ = DisplaySprite::create(fgLayer, toggles, 3);
        for (DisplaySprite* s : {btnLiveTiming_, btnLapChart_})
            if (s != nullptr)
                s->setScales(0.8, 0.8);
        place(btnLiveTiming_, left + kLiveTimingX, top + kIconY);
        place(btnLapChart_, left + kLapChartX, top + kIconY);
    }

    if (const ImageSheetPtr flags = ctx.display.loadSheet(QStringLiteral("flags.png"), 128, 128, 8)) {
        flag_ = DisplaySprite::create(fgLayer, flags, 1);
        if (flag_ != nullptr) {
            flag_->setScales(0.5, 0.5);
            flag_->setVisible(false);
        }
        place(flag_, left + kFlagX, top + kIconY + 2);
    }

    // The open menu hangs over the toggles and the flag: it lies above them.
    if (popupMenu_ != nullptr)
        popupMenu_->toFront();
    if (variant_ == Variant::Graph)
        setTogglesShown(false);
}

// The tag written here is what the menu callback in the constructor reads back, so the key must be
// the same in both places.
void PageHeader::addEntry(const QString& text, const std::string& name)
{
    if (popupMenu_ != nullptr)
        popupMenu_->add(text, nlohmann::json{{"popupButton", name}});
}

// Time wins over laps. A time between -1 and 0 is shown as zero, while -1 or less means no time
// and falls through to the laps. The lap is capped at the total: lap 11 of 10 reads "Lap 10 of
// 10".
QString PageHeader::progressText(double timeLeft, int numLaps, int lap)
{
    if (timeLeft > -1)
        return widgets::toQString(GLOBALFUNC_msToEventTimeStr(std::max(0.0, timeLeft)));
    if (numLaps > 0)
        return QStringLiteral("Lap %1 of %2").arg(std::min(lap, numLaps)).arg(numLaps);
    return {};
}

std::optional<int> PageHeader::sessionFrame(int sessionState)
{
    switch (sessionState) {
    case SESSION_PRACTICE:
    case SESSION_TEST:
        return 1;
    case SESSION_QUALIFY:
        return 2;
    case SESSION_RACE:
    case SESSION_FORMATION_LAP:
        return 3;
    case SESSION_TIME_ATTACK:
        return 4;
    default:
        return std::nullopt;
    }
}

void PageHeader::refresh(const Telemetry& t)
{
    if (session_ != nullptr) {
        session_->setVisible(true);
        // A state without a frame leaves the previous picture on the badge.
        if (const std::optional<int> frame = sessionFrame(t.sessionState))
            session_->setFrame(*frame);
    }
    const QString progress = progressText(t.timeLeft, t.numLaps, t.lap);
    if (sessionProgress_ != nullptr && sessionProgress_->text() != progress)
        sessionProgress_->setText(progress);
    // A finished race overrides whatever flag the model still carries.
    drawFlag(t.raceState == RACESTATE_FINISHED ? FLAG_COLOUR_CHEQUERED : t.flag);
}

// Clears the id and the fading-out mark together; if the mark stayed set, drawFlag would go on
// treating the badge as leaving.
void PageHeader::cancelFade()
{
    p_.subscriptions.release(fade_);
    fade_ = 0;
    fadingOut_ = false;
}

// Acts on changes, so calling it with the same flag at each refresh does not restart a fade. Going
// from flag 2 to flag 3 while the badge is showing swaps the frame without a new fade; going from
// 2 to 0 starts the fade-out.
void PageHeader::drawFlag(int f)
{
    if (f == lastFlag_)
        return;
    lastFlag_ = f;
    if (flag_ == nullptr)
        return;
    if (f >= 1 && f <= 7) {
        flag_->setFrame(f);
        // A badge on its way out counts as hidden: it comes back with its fade-in.
        if (!shown(flag_) || fadingOut_) {
            cancelFade();
            // Alpha drops to 0 before the badge becomes visible, otherwise it would show at full
            // strength before the fade-in.
            flag_->setAlpha(0);
            flag_->setVisible(true);
            TransitionSpec spec;
            spec.alpha = 1;
            spec.timeMs = kFadeInMs;
            spec.easing = Easing::Linear;
            // A finished fade gives up its id, so a later cancelFade does not release it again.
            spec.onComplete = [this] { fade_ = 0; };
            fade_ = p_.subscriptions.transition(screens::Until::Destroy, p_.transitions, flag_, std::move(spec));
        }
        return;
    }
    // No flag, or the red flag, which this header never shows.
    if (!shown(flag_) || fadingOut_)
        return;
    cancelFade();
    fadingOut_ = true;
    TransitionSpec spec;
    spec.alpha = 0;
    spec.timeMs = kFadeOutMs;
    spec.easing = Easing::OutExpo;
    spec.onComplete = [this] {
        fadingOut_ = false;
        fade_ = 0;
        // Hidden first, then back to full alpha, so the badge does not flash at the end of the
        // fade.
        flag_->setVisible(false);
        flag_->setAlpha(1);
    };
    fade_ = p_.subscriptions.transition(screens::Until::Destroy, p_.transitions, flag_, std::move(spec));
}

void PageHeader::resetFlag()
{
    cancelFade();
    if (flag_ != nullptr) {
        flag_->setVisible(false);
        flag_->setAlpha(1);
    }
    // With 0 remembered, a flag that is still out differs from it at the next refresh and is drawn
    // again.
    lastFlag_ = 0;
}

// Runs the action when the touch ends, but answers true for the other phases as well. The listener
// is bound to the page's hide.
void PageHeader::iconTouch(DisplayObject* icon, std::function<void(const TouchEvent&)> onEnd)
{
    if (icon == nullptr)
        return;
    p_.subscriptions.touch(screens::Until::Hide, icon, [onEnd = std::move(onEnd)](TouchEvent& event) {
        if (event.phase == platform::TouchPhase::Ended && onEnd)
            onEnd(event);
        return true;
    });
}

void PageHeader::attachIcons(std::function<void(Toggle)> onToggle)
{
    iconTouch(config_, [this](const TouchEvent& event) {
        // Tested at the time of the touch, because destroy sets the menu to null.
        if (popupMenu_ == nullptr)
            return;
        if (popupMenu_->isOpen())
            popupMenu_->hidePopup();
        else
            popupMenu_->showPopup(event.x, event.y);
    });
    iconTouch(btnLiveTiming_, [this, onToggle](const TouchEvent&) {
        // The variant is checked here as well as in the constructor, so the graph page ignores
        // these touches even if the toggles are made visible.
        if (variant_ == Variant::Timing && onToggle)
            onToggle(Toggle::LiveTiming);
    });
    iconTouch(btnLapChart_, [this, onToggle](const TouchEvent&) {
        if (variant_ == Variant::Timing && onToggle)
            onToggle(Toggle::LapChart);
    });
}

void PageHeader::setTogglesShown(bool on)
{
    for (DisplaySprite* s : {btnLiveTiming_, btnLapChart_})
        if (s != nullptr)
            s->setVisible(on);
}

// Changes frames, not visibility. LiveTiming gives frames 2 and 3, LapChart gives 1 and 4, so one
// button is always drawn as chosen and the other not.
void PageHeader::selectToggle(Toggle selected)
{
    const bool live = selected == Toggle::LiveTiming;
    if (btnLiveTiming_ != nullptr)
        btnLiveTiming_->setFrame(live ? 2 : 1);
    if (btnLapChart_ != nullptr)
        btnLapChart_->setFrame(live ? 3 : 4);
}

void PageHeader::destroy()
{
    cancelFade();
    if (popupMenu_ != nullptr) {
        popupMenu_->destroy();
        // Cleared so that addEntry, the cog's touch and a second destroy skip the menu.
        popupMenu_ = nullptr;
    }
}

} // namespace velkor::analysis
