#pragma once

#include "analysis/MapAutoZoom.h"
#include "analysis/MapPinch.h"
#include "analysis/MapStandings.h"
#include "analysis/TrackMapView.h"
#include "screens/ScreenPage.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace velkor {
class CursorAutoHide;
}

namespace velkor::platform {
class DisplayGroup;
class DisplayImage;
class DisplayRect;
class DisplaySprite;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {
class UIControl_Slider;
}

namespace velkor::analysis {

/// The last page of the cycle for the map games: the track outline with a marker for every car, the player's pin
/// and, in races, the leader's; a static view fitted to the stage, a view that follows the player's car and one
/// that also turns with its heading; speed-driven auto zoom, and a manual zoom by pinch or (on the desktop) by a
/// slider that shows while the mouse cursor does.
class MapPage : public screens::ScreenPage
{
public:
    static constexpr int kMarkers = 64;
    static constexpr double kMarkerSize = 24;
    static constexpr double kPinWidth = 128;
    static constexpr double kPinHeight = 64;
    static constexpr double kPinCaptionWidth = 64;
    static constexpr double kPinCaptionX = 54;
    static constexpr double kPinCaptionY = -40;
    static constexpr double kIconSize = 64;
    static constexpr double kSliderWidth = 16;
    static constexpr double kSliderHeight = 156;
    static constexpr std::int64_t kSaveDelayMs = 1000;
    static constexpr std::int64_t kSliderHideMs = 5000;
    static constexpr std::int64_t kSlideMs = 500;

    /// The cursor's show and hide callbacks, and whether the cursor is hidden now; both may be empty (no slider).
    struct Cursor
    {
        CursorAutoHide* callbacks = nullptr;
        std::function<bool()> hidden;
    };

    MapPage(screens::ScreenServices services, screens::PageTraits traits, Cursor cursor);
    ~MapPage() override;

    static screens::PageTraits pageTraits();

    void processSignalFunc(int func) override;

    /// The view button's step: static, follow, follow and rotate, static; stored each time.
    void stepView();
    /// Applies a manual zoom (pinch and slider): auto zoom off for good, the follow view without storing it.
    void applyManualZoom(double zoom);
    void onZoomChange(double value);
    void showZoomSlider(bool immediately);
    void hideZoomSlider(bool immediately);
    void onShowMouseCursor();
    void onHideMouseCursor();
    void savePZScale();

    bool autoTrack() const { return autoTrack_; }
    bool autoOrient() const { return autoOrient_; }
    bool dynamicScaling() const { return dynamicScaling_; }
    double pzScale() const { return pzScale_; }
    double markerScale() const { return markerScale_; }
    int displayMode() const { return displayMode_; }
    const std::string& sessionName() const { return sessionName_; }
    const AutoZoom& autoZoom() const { return zoom_; }
    bool sliderEnabled() const { return sliderEnabled_; }
    bool savePending() const { return saveTimer_ != 0; }
    bool sliderHideTimerRunning() const { return hideTimer_ != 0; }

    const TrackMapView& mapView() const { return *map_; }
    platform::DisplayGroup* mapTopLayer() const { return map_->mapTopLayer(); }
    platform::DisplayGroup* mapLayer() const { return map_->mapLayer(); }
    platform::DisplayGroup* mapRaceposLayer() const { return raceposLayer_; }
    platform::DisplayImage* marker(int place) const { return markers_.at(static_cast<std::size_t>(place - 1)); }
    platform::DisplayImage* playerPin() const { return playerPin_; }
    platform::DisplayText* playerCaption() const { return playerCaption_; }
    platform::DisplayImage* leaderPin() const { return leaderPin_; }
    platform::DisplayText* leaderCaption() const { return leaderCaption_; }
    platform::DisplaySprite* tracker() const { return tracker_; }
    platform::DisplayImage* cog() const { return cog_; }
    platform::DisplayText* sessionText() const { return sessionText_; }
    widgets::UIControl_Slider* zoomSlider() const { return slider_; }
    const MapStandings& standings() const { return *standings_; }
    /// Where the slider stands when shown, and beyond the right edge.
    double sliderShownX() const;
    double sliderHiddenX() const;

protected:
    /// Where the map of a DataInit and an accepted DataUpdate comes from: the model's track.
    virtual void loadMap(Telemetry& telemetry) { map_->loadMapIfRequired(telemetry); }
    TrackMapView& trackMap() { return *map_; }
    /// The zoom slider shows on every platform, not only on the desktop (call after buildPage).
    void enableSliderEverywhere() { sliderEnabled_ = true; }

    void buildPage() override;
    void processUpdate(Telemetry& telemetry) override;
    void processInit(Telemetry& telemetry) override;
    void processSessionChange(Telemetry& telemetry) override;
    void setView() override;
    void readOptions() override;
    bool onPageTouch(const TouchInput& event) override;
    void becameVisible() override;
    void didShow() override;
    void willHide() override;
    void destroyPage() override;

private:
    bool validState(const Telemetry& telemetry) const;
    void onMapState(bool drawn);
    void onSliderHook(bool show);
    /// Puts the map layer where the view mode has it: the fit in the static view, the manual zoom at the last
    /// player position in the follow views. Nothing without a map.
    void placeLayer();
    void setPlayerCaption(const std::string& name);
    void placePin(platform::DisplayImage* pin, platform::DisplayText* caption, double x, double y, double angle);
    void slideSliderTo(double x);
    void cancelSlide();
    void cancelHideTimer();
    void updateSliderVisibility();

    Cursor cursor_;
    std::unique_ptr<TrackMapView> map_;
    std::unique_ptr<MapStandings> standings_;
    platform::DisplayGroup* mapParent_ = nullptr;
    platform::DisplayGroup* raceposLayer_ = nullptr;
    std::array<platform::DisplayImage*, kMarkers> markers_{};
    platform::DisplayImage* playerPin_ = nullptr;
    platform::DisplayText* playerCaption_ = nullptr;
    platform::DisplayImage* leaderPin_ = nullptr;
    platform::DisplayText* leaderCaption_ = nullptr;
    platform::DisplaySprite* tracker_ = nullptr;
    platform::DisplayImage* cog_ = nullptr;
    platform::DisplayText* sessionText_ = nullptr;
    platform::DisplayRect* sessionBox_ = nullptr;
    widgets::UIControl_Slider* slider_ = nullptr;

    bool autoTrack_ = false;
    bool autoOrient_ = false;
    bool dynamicScaling_ = true;
    double pzScale_ = 1;
    double markerScale_ = 1;
    AutoZoom zoom_;
    bool useMiles_ = false;
    double lastX_ = 0;
    double lastY_ = 0;
    int carCount_ = 0;
    int displayMode_ = 0;
    std::string sessionName_;
    std::string playerName_;
    bool secondaryDown_ = false;

    MapPinch pinch_;
    bool sliderEnabled_ = false;
    screens::Subscriptions::Id saveTimer_ = 0;
    screens::Subscriptions::Id hideTimer_ = 0;
    screens::Subscriptions::Id slide_ = 0;
};

} // namespace velkor::analysis
