/*
 * Shows the track map with car markers, pins for the player and the race leader, a session text,
 * the standings and a zoom slider. Telemetry sets up the session in processInit; processUpdate
 * then loads the map, picks a zoom, moves the markers and, in a follow view, shifts the map so the
 * player stays at the centre. autoTrack_ and autoOrient_ hold the view mode, pzScale_ the manual
 * zoom, and lastX_ and lastY_ the player's last map position, which lets view changes between
 * updates place the map at once. Pinch and slider meet in applyManualZoom, which also schedules
 * the save.
 */
#include "analysis/MapPage.h"

#include "app/ConfigManager.h"
#include "app/CursorAutoHide.h"
#include "app/Frame.h"
#include "app/SceneNames.h"
#include "base/Log.h"
#include "base/NumberText.h"
#include "base/TimeTexts.h"
#include "charts/rules/TimingChartRules.h"
#include "model/TelemetryHub.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "platform/InputEvents.h"
#include "widgets/StageGeometry.h"
#include "widgets/UIControl_Slider.h"
#include "widgets/WidgetContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velkor::analysis {

using platform::Color;
using platform::DisplayGroup;
using platform::DisplayImage;
using platform::DisplaySprite;
using platform::DisplayText;
using screens::Until;

namespace {

constexpr Color kOtherCar{0.42, 0.66, 0.85, 1};
constexpr Color kPlayerCar{0, 1, 0, 1};
constexpr Color kPlayerPin{0.18, 0.98, 0.18, 1};
constexpr Color kLeaderPin{0.5, 0.71, 0.79, 1};
constexpr double kPlayerPinAlpha = 0.8;
constexpr double kPinCaptionSize = 20;
constexpr double kSessionTextSize = 28;
constexpr double kMargin = 10;
constexpr double kBoxPad = 4;
constexpr double kSliderRight = 40;
constexpr double kSliderTop = 100;
/// The session text stands at the top, right of the standings column.
constexpr double kSessionTextX = MapStandings::kWidth + kMargin;

// Accepts null because image creation can fail, and the page then runs on without that picture.
void setShown(platform::DisplayObject* object, bool shown)
{
    if (object != nullptr)
        object->setVisible(shown);
}

// Guards against a stored setting of another type, such as a string or null, where get<double>()
// would throw.
double number(const nlohmann::json& value, double fallback)
{
    return value.is_number() ? value.get<double>() : fallback;
}

} // namespace

MapPage::MapPage(screens::ScreenServices services, screens::PageTraits traits, Cursor cursor)
    : ScreenPage(std::move(services), std::move(traits)), cursor_(std::move(cursor))
{}

MapPage::~MapPage() = default;

screens::PageTraits MapPage::pageTraits()
{
    screens::PageTraits t;
    t.sceneName = std::string(scenes::MapPage);
    t.logTag = "[MapPage]";
    t.optionsPageHint = PAGE_MAP;
    t.logsConfigPressed = false;
    t.hub = screens::HubRegistration::FromCreate;
    t.viewTiming = screens::ViewTiming::AtCreate;
    // The page asks for its update itself, before the pin caption takes the default name.
    t.updateAtShow = false;
    t.touchHook = true;
    t.signalsWhileShown = true;
    return t;
}

void MapPage::buildPage()
{
    const FrameContext& g = globals();
    const platform::DisplayContext& display = services().display;
    const platform::Font textFont = FrameContext::orDefault(g.FONT_TEXT);

    // The map and the fixed overlay are separate groups, so zooming or turning the map leaves the
    // texts, icons and slider in place.
    mapParent_ = new DisplayGroup(&view());
    raceposLayer_ = new DisplayGroup(&view());
    TrackMapView::Setup setup{g.STAGE_WIDTH, g.STAGE_HEIGHT, [this] { return interfaceCode(); }, textFont};
    map_ = std::make_unique<TrackMapView>(mapParent_, raceposLayer_, display, std::move(setup));
    DisplayGroup* layer = map_->mapLayer();

    // The markers are made once and reused by race position. A failed image leaves a null in its
    // slot, so the numbering of the others holds.
    for (std::size_t i = 0; i < markers_.size(); ++i) {
        DisplayImage* m =
            DisplayImage::create(layer, display, QStringLiteral("car_marker.png"), kMarkerSize, kMarkerSize);
        if (m != nullptr) {
            m->setTint(kOtherCar);
            m->setVisible(false);
        }
        markers_[i] = m;
    }
    // Pin and caption are both anchored at their lower left corner, so the pin's corner sits on
    // the car and stays there when the pin turns.
    auto makePin = [&](const Color& tint, double alpha, const QString& text, DisplayImage*& pin,
                       DisplayText*& caption) {
        pin = DisplayImage::create(layer, display, QStringLiteral("car_pin.png"), kPinWidth, kPinHeight);
        if (pin != nullptr) {
            pin->setTint(tint);
            pin->setAlpha(alpha);
            pin->setAnchor(0, 1);
            // Its size follows the zoom, which follows the speed: a device copy would serve one frame.
            pin->setDrawnDirect(true);
            pin->setVisible(false);
        }
        caption = new DisplayText(layer, display, text, textFont, kPinCaptionSize);
        caption->setColor(Color{1, 1, 1, 1});
        caption->setAnchor(0, 1);
        caption->setVisible(false);
    };
    makePin(kPlayerPin, kPlayerPinAlpha, QString(), playerPin_, playerCaption_);
    makePin(kLeaderPin, 1, QStringLiteral("Leader"), leaderPin_, leaderCaption_);

    // A dark box keeps the white text readable over the outline in the follow views.
    sessionBox_ = new platform::DisplayRect(raceposLayer_, 0, 0, 0, kSessionTextSize + 2 * kBoxPad);
    sessionBox_->setAnchor(0, 0);
    sessionBox_->setFillColor(Color{0, 0, 0, 0.6});
    sessionBox_->setPosition(-g.HALF_WIDTH + kSessionTextX - kBoxPad, -g.HALF_HEIGHT + kMargin - kBoxPad);
    sessionBox_->setVisible(false);
    sessionText_ = new DisplayText(raceposLayer_, display, QString(), textFont, kSessionTextSize);
    sessionText_->setAnchor(0, 0);
    sessionText_->setPosition(-g.HALF_WIDTH + kSessionTextX, -g.HALF_HEIGHT + kMargin);

    MapStandings::Setup standings{g.STAGE_WIDTH,
                                  g.STAGE_HEIGHT,
                                  textFont,
                                  FrameContext::orDefault(g.FONT_NUMERIC),
                                  FrameContext::orDefault(g.FONT_LAPTIMES),
                                  [this](bool shown) {
                                      // Text and box change together, so no empty dark box stays
                                      // behind when the text is hidden.
                                      setShown(sessionText_, shown);
                                      setShown(sessionBox_, shown);
                                  }};
    standings_ = std::make_unique<MapStandings>(raceposLayer_, display, std::move(standings), subscriptions(),
                                                services().transitions);

    cog_ = DisplayImage::create(raceposLayer_, display, QStringLiteral("cog.png"), kIconSize, kIconSize);
    // Positions are icon centres: the cog leaves one margin to the stage edges, and the tracker's
    // centre, 1.5 icons and two margins in, leaves one margin between the two icons.
    if (cog_ != nullptr)
        cog_->setPosition(-g.HALF_WIDTH + kIconSize / 2 + kMargin, g.HALF_HEIGHT - kIconSize / 2 - kMargin);
    setOptionsIcon(cog_);
    if (const platform::ImageSheetPtr sheet = display.loadSheet(QStringLiteral("tracker.png")))
        tracker_ = DisplaySprite::create(raceposLayer_, sheet, 1, kIconSize, kIconSize);
    if (tracker_ != nullptr) {
        tracker_->setPosition(-g.HALF_WIDTH + kIconSize * 1.5 + kMargin * 2, g.HALF_HEIGHT - kIconSize / 2 - kMargin);
        tracker_->setVisible(false);
    }

    // The slider maps touches from the stage centre read when it is made: its parent stays unscaled there and the
    // slider moves along x only.
    sliderEnabled_ = g.platform.isDesktop();
    const widgets::WidgetFonts fonts{textFont, FrameContext::orDefault(g.FONT_NUMERIC),
                                     FrameContext::orDefault(g.FONT_LAPTIMES), FrameContext::orDefault(g.FONT_GEAR)};
    const widgets::WidgetContext ctx{display, fonts, g.STAGE_WIDTH, [this] { return interfaceCode(); },
                                     &services().config};
    const widgets::StageGeometry stage{g.STAGE_LEFT, g.STAGE_TOP, g.STAGE_WIDTH, g.STAGE_HEIGHT};
    slider_ = widgets::UIControl_Slider::create(raceposLayer_, ctx, stage, kSliderWidth, kSliderHeight, 15, 400, 5,
                                                QStringLiteral("%"));

    // The stored view mode; in a follow view the stored manual zoom.
    ConfigManager& config = services().config;
    // Turning the map needs the player at the centre, so orientation implies tracking even when
    // the tracking flag is stored as off. The tracker frames are 1 for static, 2 for follow and 3
    // for follow and rotate.
    autoOrient_ = config.isOn(keys::UseAutoOrientation);
    autoTrack_ = autoOrient_ || config.isOn(keys::UseAutoTrack);
    if (tracker_ != nullptr)
        tracker_->setFrame(autoOrient_ ? 3 : (autoTrack_ ? 2 : 1));
    if (autoTrack_)
        pzScale_ = number(config.getValue(keys::PinchZoomScale), 1);
    if (slider_ != nullptr) {
        // The slider works in percent, so a zoom of 1.5 is set as 150. Its callback is attached
        // last: the starting value must not reach onZoomChange, which would switch to manual zoom
        // and a follow view.
        slider_->setValue(pzScale_ * 100);
        slider_->setPosition(sliderHiddenX(), -g.HALF_HEIGHT + kSliderTop + kSliderHeight / 2);
        slider_->setOnChangeCallback(
            subscriptions().guard<void(double)>(Until::Destroy, [this](double value) { onZoomChange(value); }));
    }

    // The first marker is raised above the other cars and the finish bar above that; processUpdate
    // raises the player and the bar again.
    if (markers_[0] != nullptr)
        markers_[0]->toFront();
    if (map_->finishBar() != nullptr)
        map_->finishBar()->toFront();

    // Set once the pins, texts and slider exist, because the hooks work on them.
    TrackMapView::Hooks hooks;
    hooks.mapState = [this](bool drawn) { onMapState(drawn); };
    hooks.followView = [this]() -> std::optional<FollowPlacement> {
        // An empty result means the static view, where there is no player position to follow.
        if (!autoTrack_)
            return std::nullopt;
        return FollowPlacement{pzScale_, lastX_, lastY_};
    };
    hooks.zoomSlider = [this](bool show) { onSliderHook(show); };
    map_->setHooks(std::move(hooks));
}

double MapPage::sliderShownX() const
{
    return globals().HALF_WIDTH - kSliderRight;
}

double MapPage::sliderHiddenX() const
{
    // A full slider width beyond the right edge, so no part of it remains on the stage.
    return globals().HALF_WIDTH + kSliderWidth;
}

void MapPage::setView()
{
    // Nothing of the page depends on the game beyond the map files, which are looked up per load.
}

void MapPage::readOptions()
{
    ConfigManager& config = services().config;
    // Read ahead of the zoom settings, because fromSettings turns the speed percentages into mph
    // or km/h by this flag.
    useMiles_ = config.isOn(keys::UseMph);
    map_->setUseMiles(useMiles_);
    dynamicScaling_ = !config.isOn(keys::ManualMapTracking);
    logLine(dynamicScaling_ ? "[MAP] Dynamic scaling is ENABLED" : "[MAP] Dynamic scaling is DISABLED");
    // A value that is not a number falls back to the default carried by the key itself.
    auto read = [&](const keys::Value& key) { return number(config.getValue(key), key.fallback.get<double>()); };
    zoom_ = AutoZoom::fromSettings(read(keys::MapMinAutoZoom), read(keys::MapMaxAutoZoom), read(keys::MapMinAutoMarker),
                                   read(keys::MapMaxAutoMarker), read(keys::MapMinAutoSpeed),
                                   read(keys::MapMaxAutoSpeed), useMiles_);
}

void MapPage::becameVisible()
{
    services().hub.getTelemetryUpdate(dataCallback());
    setPlayerCaption(services().config.getValue(keys::DefaultPlayerName).get<std::string>());
    // Placed at once instead of sliding, and left out while no map is drawn. showZoomSlider also
    // starts the timer that slides it away again.
    if (sliderEnabled_ && !map_->noTrackMap())
        showZoomSlider(true);
    else
        hideZoomSlider(true);
}

void MapPage::didShow()
{
    for (platform::DisplayObject* button : {static_cast<platform::DisplayObject*>(tracker_)}) {
        if (button == nullptr)
            continue;
        subscriptions().touch(Until::Hide, button, [this](platform::TouchEvent& event) {
            if (event.phase == platform::TouchPhase::Ended)
                stepView();
            return true;
        });
    }
    if (globals().platform.isDesktop()) {
        // The view steps when the secondary button is released. Clearing the flag here keeps a
        // press from before the page was shown from counting.
        secondaryDown_ = false;
        subscriptions().mouse(Until::Hide, services().input, [this](const platform::MouseEvent& event) {
            if (event.secondaryDown) {
                secondaryDown_ = true;
            } else if (secondaryDown_) {
                secondaryDown_ = false;
                stepView();
            }
        });
    }
    if (sliderEnabled_ && cursor_.callbacks != nullptr) {
        cursor_.callbacks->GLOBALFUNC_setShowMouseCursorCallback(
            subscriptions().guard<void()>(Until::Hide, [this] { onShowMouseCursor(); }));
        cursor_.callbacks->GLOBALFUNC_setHideMouseCursorCallback(
            subscriptions().guard<void()>(Until::Hide, [this] { onHideMouseCursor(); }));
        const bool hidden = cursor_.hidden ? cursor_.hidden() : false;
        // While the cursor is visible the slider should stay, so a timer started on becoming
        // visible is stopped; onHideMouseCursor slides it out later.
        if (!hidden)
            cancelHideTimer();
    }
}

void MapPage::willHide()
{
    // The kit has released the page's shown subscriptions: timers and slides are gone.
    hideTimer_ = 0;
    slide_ = 0;
    if (cursor_.callbacks != nullptr && sliderEnabled_) {
        cursor_.callbacks->GLOBALFUNC_setShowMouseCursorCallback({});
        cursor_.callbacks->GLOBALFUNC_setHideMouseCursorCallback({});
    }
    // A non-zero handle means a zoom change not yet stored. Its timer lasts only until the hide,
    // so the value is written now.
    if (saveTimer_ != 0)
        savePZScale();
    pinch_.reset();
}

void MapPage::destroyPage()
{
    saveTimer_ = 0;
    // Cleared after removal, since the slider methods take null to mean there is nothing to move.
    if (slider_ != nullptr) {
        slider_->destroy();
        slider_->removeSelf();
        slider_ = nullptr;
    }
}

bool MapPage::validState(const Telemetry& telemetry) const
{
    return !disabled() && validSession(telemetry);
}

void MapPage::processSessionChange(Telemetry& telemetry)
{
    (void)telemetry;
    logLine("[MapPage] - session change detected..");
}

void MapPage::processInit(Telemetry& telemetry)
{
    if (!validState(telemetry))
        return;
    // Bounds the count to the markers that exist; a negative player count becomes 0.
    carCount_ = std::clamp(telemetry.numPlayers, 0, kMarkers);
    const bool drawn = !map_->noTrackMap();
    // Markers beyond the car count are hidden here. processUpdate walks only the cars present, so
    // it would not hide those of cars that have left.
    for (int i = 1; i <= kMarkers; ++i)
        setShown(marker(i), drawn && i <= carCount_);
    // Starts from the practice and qualifying layout with no leader pin. A race then switches the
    // pin on, and the gap to the leader is chosen only with more than one car, as a lone car has
    // no gap to show.
    displayMode_ = charts::DISPLAY_PRACQUAL;
    setShown(leaderPin_, false);
    setShown(leaderCaption_, false);
    switch (telemetry.sessionState) {
    case SESSION_PRACTICE:
        sessionName_ = "PRACTICE";
        break;
    case SESSION_TEST:
        sessionName_ = "TEST";
        break;
    case SESSION_QUALIFY:
        sessionName_ = "QUALIFYING";
        break;
    case SESSION_RACE:
        sessionName_ = "RACE";
        break;
    case SESSION_TIME_ATTACK:
        sessionName_ = "TIME";
        break;
    default:
        sessionName_ = "TRACK MAP";
        break;
    }
    if (telemetry.sessionState == SESSION_RACE) {
        if (carCount_ > 1)
            displayMode_ = charts::DISPLAY_RACE_GAPLEADER;
        setShown(leaderPin_, drawn);
        setShown(leaderCaption_, drawn);
    }
    loadMap(telemetry);
}

void MapPage::processUpdate(Telemetry& telemetry)
{
    // Work stops while the page is hidden; the update requested in becameVisible brings it up to
    // date.
    if (!sceneVisible() || !validState(telemetry))
        return;
    // Comes before the noTrackMap test, because loading can change whether a map is drawn.
    loadMap(telemetry);
    const bool drawn = !map_->noTrackMap();

    std::string text;
    // Remaining time takes precedence over laps. In a race of 10 laps, lap 3 reads "RACE Lap 3 /
    // 10" and lap 11 reads "RACE Finished"; with no lap count it is "RACE Lap 3".
    if (telemetry.timeLeft > -1)
        text = sessionName_ + " " + GLOBALFUNC_msToEventTimeStr(telemetry.timeLeft);
    else if (telemetry.numLaps > 0 && telemetry.numLaps < telemetry.lap)
        text = sessionName_ + " Finished";
    else if (telemetry.numLaps > 0)
        text = sessionName_ + " Lap " + std::to_string(telemetry.lap) + " / " + std::to_string(telemetry.numLaps);
    else
        text = sessionName_ + " Lap " + std::to_string(telemetry.lap);
    const QString q = QString::fromStdString(text);
    if (sessionText_->text() != q) {
        sessionText_->setText(q);
        sessionBox_->setWidth(sessionText_->naturalWidth() + 2 * kBoxPad);
    }
    standings_->update(telemetry, displayMode_);

    // The manual zoom applies unless dynamic scaling is on, when the speed decides both the zoom
    // and the marker size. Without a map the fit scale is used.
    double zoom = pzScale_;
    markerScale_ = 1;
    if (!drawn) {
        zoom = map_->fitScale();
    } else if (dynamicScaling_) {
        const double speed = telemetry.speed;
        zoom = zoom_.zoom(speed);
        markerScale_ = zoom_.markerScale(speed, zoom);
    }

    DisplayGroup* top = map_->mapTopLayer();
    DisplayGroup* layer = map_->mapLayer();
    const bool race = telemetry.sessionState == SESSION_RACE;
    const int count = std::clamp(telemetry.numPlayers, 0, kMarkers);
    // Runs from the last position to the first. A player further back thus sets the map's rotation
    // before the leader is reached, and the leader's pin gets this update's angle and lies above
    // the player's.
    for (int i = count; i >= 1; --i) {
        const PlayerRecord* car = telemetry.carAtPosition(i);
        DisplayImage* m = marker(i);
        if (car == nullptr || m == nullptr)
            continue;
        // The signs mirror game coordinates onto the axes of the loaded map; markers, pins and the
        // follow position use the same result.
        const double mx = car->x * map_->xSign();
        const double my = car->z * map_->zSign();
        m->setPosition(mx, my);
        m->setScales(markerScale_, markerScale_);
        m->setVisible(drawn);
        // Centres the map on the player. At map position (100, 50) and zoom 2 the layer moves to
        // (-200, -100), which brings the scaled point (200, 100) to the origin.
        if (autoTrack_ && car->isPlayer && drawn) {
            lastX_ = mx;
            lastY_ = my;
            layer->setScales(zoom, zoom);
            layer->setPosition(-mx * zoom, -my * zoom);
            double rotation = 0;
            // A map with a mirrored z axis needs a further half turn. In the follow view without
            // rotation the angle is set back to 0.
            if (autoOrient_)
                rotation = telemetry.orientation + (map_->zSign() == -1 ? 180 : 0);
            top->setRotation(rotation);
        }
        m->setTint(car->isPlayer ? kPlayerCar : kOtherCar);
        if (car->isPlayer)
            m->toFront();
        if (!drawn)
            continue;
        // The opposite of the map's rotation, so pins and captions stay upright on screen.
        const double angle = -top->rotation();
        if (car->isPlayer) {
            setPlayerCaption(car->name);
            placePin(playerPin_, playerCaption_, mx, my, angle);
        }
        // The minimum treats a lone car with any rp of 1 or more as first. A leading player keeps
        // the player pin and the leader pin is hidden, so two pins never mark one car.
        if (race && std::min(car->rp, count) == 1) {
            if (car->isPlayer) {
                setShown(leaderPin_, false);
                setShown(leaderCaption_, false);
            } else {
                placePin(leaderPin_, leaderCaption_, mx, my, angle);
            }
        }
    }
    // The player's marker and the pins were raised in the loop, so the bar has to be raised after
    // it.
    if (map_->finishBar() != nullptr)
        map_->finishBar()->toFront();
}

void MapPage::setPlayerCaption(const std::string& name)
{
    // Also compares the caption itself, because the stored name alone does not prove the text was
    // set.
    if (name == playerName_ && playerCaption_->text() == QString::fromStdString(name))
        return;
    playerName_ = name;
    playerCaption_->setText(QString::fromStdString(name));
    const double width = playerCaption_->naturalWidth();
    // Measured after the new text is set. A name twice the allowed width gets a scale of 0.5, and
    // a shorter one goes back to 1.
    playerCaption_->setXScale(width > kPinCaptionWidth ? kPinCaptionWidth / width : 1);
}

void MapPage::placePin(DisplayImage* pin, DisplayText* caption, double x, double y, double angle)
{
    if (pin != nullptr) {
        pin->setPosition(x, y);
        pin->setRotation(angle);
        pin->setVisible(true);
        pin->toFront();
    }
    // Turns the caption's offset by the pin's angle so that it stays on the pin's face. At 90
    // degrees the offset becomes (-kPinCaptionY, kPinCaptionX).
    const double rad = angle * std::numbers::pi / 180;
    const double cx = kPinCaptionX * std::cos(rad) - kPinCaptionY * std::sin(rad);
    const double cy = kPinCaptionX * std::sin(rad) + kPinCaptionY * std::cos(rad);
    caption->setPosition(x + cx, y + cy);
    caption->setRotation(angle);
    caption->setVisible(true);
    caption->toFront();
}

void MapPage::onMapState(bool drawn)
{
    setShown(tracker_, drawn);
    setShown(sessionText_, drawn);
    setShown(sessionBox_, drawn);
    // Losing the map hides cars and pins at once. Gaining one does not show them here, because
    // their positions come with the next update.
    if (!drawn) {
        for (platform::DisplayObject* o :
             {static_cast<platform::DisplayObject*>(playerPin_), static_cast<platform::DisplayObject*>(playerCaption_),
              static_cast<platform::DisplayObject*>(leaderPin_), static_cast<platform::DisplayObject*>(leaderCaption_)})
            setShown(o, false);
        for (DisplayImage* m : markers_)
            setShown(m, false);
    }
    updateSliderVisibility();
}

void MapPage::onSliderHook(bool show)
{
    if (slider_ == nullptr)
        return;
    // Slides the slider in when a map calls for it, and otherwise puts it straight outside the
    // stage.
    if (sliderEnabled_ && show)
        showZoomSlider(false);
    else
        hideZoomSlider(true);
}

void MapPage::updateSliderVisibility()
{
    // Visibility is separate from position: a slider parked outside the stage stays visible, so it
    // can slide back in.
    if (slider_ != nullptr)
        slider_->setVisible(sliderEnabled_ && !map_->noTrackMap());
}

void MapPage::placeLayer()
{
    if (map_->noTrackMap())
        return;
    DisplayGroup* layer = map_->mapLayer();
    // Follow views place the map by the last known player position without waiting for an update.
    // The static view uses the scale and offsets fitted to the whole track.
    if (autoTrack_) {
        layer->setScales(pzScale_, pzScale_);
        layer->setPosition(-lastX_ * pzScale_, -lastY_ * pzScale_);
    } else {
        layer->setScales(map_->fitScale(), map_->fitScale());
        layer->setPosition(map_->offsetX() + TrackMapView::kMapShiftX, map_->offsetY());
    }
}

void MapPage::stepView()
{
    ConfigManager& config = services().config;
    // The modes go round from static to follow, to follow and rotate, and back to static. This
    // branch is the last step; it also undoes the rotation, which no update resets in the static
    // view.
    if (autoTrack_ && autoOrient_) {
        config.setToggle(keys::UseAutoOrientation, false);
        config.setToggle(keys::UseAutoTrack, false);
        autoTrack_ = false;
        autoOrient_ = false;
        pzScale_ = map_->fitScale();
        map_->mapTopLayer()->setRotation(0);
        logLine("[MAP] View mode: static");
    } else {
        config.setToggle(keys::UseAutoTrack, true);
        // Takes the old tracking flag before it is set below: off gives plain follow, on gives
        // follow and rotate. Swapping the two assignments would skip plain follow.
        autoOrient_ = autoTrack_;
        config.setToggle(keys::UseAutoOrientation, autoOrient_);
        autoTrack_ = true;
        // The fit scale stands in when no zoom has been stored or the stored value is not a
        // number.
        pzScale_ = number(config.getValue(keys::PinchZoomScale.name, map_->fitScale()), map_->fitScale());
        logLine(autoOrient_ ? "[MAP] View mode: follow and rotate" : "[MAP] View mode: follow");
    }
    placeLayer();
    if (tracker_ != nullptr)
        tracker_->setFrame(autoOrient_ ? 3 : (autoTrack_ ? 2 : 1));
    updateSliderVisibility();
}

void MapPage::processSignalFunc(int func)
{
    // Both signals step in the same direction, as the modes form a short ring.
    if (func == SIGNAL_NEXT_LAYOUT || func == SIGNAL_PREV_LAYOUT)
        stepView();
}

void MapPage::applyManualZoom(double zoom)
{
    pzScale_ = zoom;
    // Restarting the timer with each change means a pinch is written once, kSaveDelayMs after its
    // last step.
    subscriptions().release(saveTimer_);
    saveTimer_ = subscriptions().timer(Until::Hide, services().time, kSaveDelayMs, [this] {
        saveTimer_ = 0;
        savePZScale();
    });
    // Left on, the next update would replace the chosen zoom with the one for the current speed.
    dynamicScaling_ = false;
    ConfigManager& config = services().config;
    // Stored only when it changes: every pinch step would rewrite the settings file with the same value.
    if (!config.isOn(keys::ManualMapTracking))
        config.setToggle(keys::ManualMapTracking, true);
    DisplayGroup* layer = map_->mapLayer();
    layer->setScales(pzScale_, pzScale_);
    layer->setPosition(-lastX_ * pzScale_, -lastY_ * pzScale_);
    // The map was just centred on the player, so a static view becomes a follow view, and the
    // tracker shows frame 2.
    if (!autoTrack_) {
        autoTrack_ = true;
        if (tracker_ != nullptr)
            tracker_->setFrame(2);
    }
}

void MapPage::savePZScale()
{
    // Any pending timer goes first, so a direct call from willHide is not followed by a second
    // save.
    subscriptions().release(saveTimer_);
    saveTimer_ = 0;
    services().config.setValue(keys::PinchZoomScale, pzScale_);
    logLine("Saving PZScale as " + numberText(pzScale_));
}

bool MapPage::onPageTouch(const TouchInput& event)
{
    // Passes the layer's current scale beside the manual zoom, because the two differ while the
    // speed sets the scale.
    const MapPinch::Result result = pinch_.onTouch(event, map_->mapLayer()->xScale(), pzScale_);
    if (result.zoom)
        applyManualZoom(*result.zoom);
    return result.consumed;
}

void MapPage::onZoomChange(double value)
{
    // Converts percent to a factor, 150 to 1.5, and holds it to the limits of the pinch gesture.
    applyManualZoom(std::clamp(value / 100, MapPinch::kMinZoom, MapPinch::kMaxZoom));
}

void MapPage::cancelSlide()
{
    subscriptions().release(slide_);
    slide_ = 0;
}

void MapPage::cancelHideTimer()
{
    subscriptions().release(hideTimer_);
    hideTimer_ = 0;
}

// Callers cancel the previous slide first, so two transitions do not pull on x together.
// Completion clears the handle, leaving nothing to release.
void MapPage::slideSliderTo(double x)
{
    platform::TransitionSpec spec;
    spec.x = x;
    spec.timeMs = kSlideMs;
    spec.onComplete = [this] { slide_ = 0; };
    slide_ = subscriptions().transition(Until::Hide, services().transitions, slider_, std::move(spec));
}

void MapPage::showZoomSlider(bool immediately)
{
    if (slider_ == nullptr)
        return;
    // An earlier timer could fire soon after this show, and a running slide could pull the slider
    // back out, so both end before the new ones start.
    cancelHideTimer();
    cancelSlide();
    if (immediately)
        slider_->setPosition(sliderShownX(), slider_->y());
    else
        slideSliderTo(sliderShownX());
    hideTimer_ = subscriptions().timer(Until::Hide, services().time, kSliderHideMs, [this] {
        hideTimer_ = 0;
        hideZoomSlider(false);
    });
}

void MapPage::hideZoomSlider(bool immediately)
{
    if (slider_ == nullptr)
        return;
    cancelSlide();
    if (immediately)
        slider_->setPosition(sliderHiddenX(), slider_->y());
    else
        slideSliderTo(sliderHiddenX());
}

void MapPage::onShowMouseCursor()
{
    if (map_->noTrackMap())
        return;
    // This starts a hide timer of its own, so the cancel has to follow it; the slider then stays
    // for as long as the cursor is visible.
    showZoomSlider(false);
    cancelHideTimer();
}

void MapPage::onHideMouseCursor()
{
    // With a timer still running, the slider is left to slide out when that timer fires.
    if (hideTimer_ == 0)
        hideZoomSlider(false);
}

} // namespace velkor::analysis
