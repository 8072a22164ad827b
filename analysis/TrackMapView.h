#pragma once

#include "analysis/AssetMapSource.h"
#include "analysis/mapfiles/MapLayout.h"
#include "analysis/mapfiles/TrackIdentity.h"
#include "platform/Color.h"
#include "platform/Font.h"

#include <functional>
#include <optional>

namespace velkor {
struct Telemetry;
}

namespace velkor::platform {
class DisplayContext;
class DisplayGroup;
class DisplayImage;
class DisplayLine;
class DisplayText;
} // namespace velkor::platform

namespace velkor::analysis {

/// Where the follow views put the map layer: the manual zoom and the last drawn position of the player's
/// marker in map coordinates (signs applied).
struct FollowPlacement
{
    double zoom = 1;
    double lastX = 0;
    double lastY = 0;
};

/// The track outline of the map page: finds, reads, checks and draws the current track's vector map, fits it
/// to the stage, or shows the no-map picture. It makes `mapTopLayer` (holding `mapLayer`) inside the group it
/// is given and the track caption inside the page's fixed layer; the page adds its markers and pins to
/// `mapLayer()`. The outline is rebuilt only when the track identity changes.
class TrackMapView
{
public:
    /// How the page takes part in a load.
    struct Hooks
    {
        /// After a load: true with a drawn map (show the view button and the session text), false without one
        /// (hide the pins, their captions, the view button and the session text).
        std::function<void(bool mapDrawn)> mapState;
        /// The follow placement while the page is in a follow view; none in the static view.
        std::function<std::optional<FollowPlacement>()> followView;
        /// The zoom slider: true slides it in (a map is drawn), false hides it at once.
        std::function<void(bool show)> zoomSlider;
    };

    struct Setup
    {
        double stageWidth = 0;
        double stageHeight = 0;
        std::function<int()> interfaceCode; ///< the selected game interface
        platform::Font captionFont;
    };

    static constexpr double kFinishBarWidth = 64;
    static constexpr double kFinishBarHeight = 12;
    static constexpr double kNoMapWidth = 480;
    static constexpr double kNoMapHeight = 320;
    /// The drawn map sits this far right of the stage centre, clear of the standings column.
    static constexpr double kMapShiftX = 64;
    /// A wider caption is squeezed horizontally to this width.
    static constexpr double kCaptionMaxWidth = 700;
    static constexpr double kCaptionSize = 22;
    static constexpr double kCaptionMargin = 10;

    /// `mapParent` is centred on the stage; `fixedLayer` neither turns nor scales. `display` must outlive the
    /// view; its assets are where map files are looked up.
    TrackMapView(platform::DisplayGroup* mapParent, platform::DisplayGroup* fixedLayer,
                 const platform::DisplayContext& display, Setup setup);
    ~TrackMapView() = default;
    TrackMapView(const TrackMapView&) = delete;
    TrackMapView& operator=(const TrackMapView&) = delete;

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    /// The caption unit of the next load (the page's reading of "useMph").
    void setUseMiles(bool miles) { useMiles_ = miles; }

    /// Loads and draws (or shows the no-map state) when the model's track identity differs from the kept one;
    /// true when it did.
    bool loadMapIfRequired(const Telemetry& telemetry);

    /// Shows `map` without looking at the track identity (the map browser): the kept identity stays as it is, the
    /// caption is emptied, and `drawOutline` draws the outline into the map layer in place of the border and centre
    /// line; everything else (signs, fit, finish-line bar, placement, hooks) as for the model's track. Null shows
    /// the no-map state.
    void showListedMap(const mapfiles::VectorMap* map,
                       const std::function<void(const mapfiles::MapLayout& layout)>& drawOutline);

    /// Places the layers for the current state: the fit (or the follow placement) with a map, the stage centre
    /// without one; then the zoom slider hook.
    void place();

    bool noTrackMap() const { return noTrackMap_; }
    const mapfiles::TrackIdentity& identity() const { return identity_; }
    double fitScale() const { return fit_.scale(); }
    double offsetX() const { return fit_.offsetX; }
    double offsetY() const { return fit_.offsetY; }
    double xSign() const { return xSign_; }
    double zSign() const { return zSign_; }
    const mapfiles::MapBounds& bounds() const { return bounds_; }

    platform::DisplayGroup* mapTopLayer() const { return mapTopLayer_; }
    platform::DisplayGroup* mapLayer() const { return mapLayer_; }
    platform::DisplayText* caption() const { return caption_; }
    platform::DisplayImage* finishBar() const { return finishBar_; }
    platform::DisplayImage* noMapPicture() const { return noMapPicture_; }
    /// Null while no map is drawn (the joker line also when the map has no joker lap). Without a joker lap the centre
    /// line is the border's inner stroke and `outlineCentre()` is null.
    platform::DisplayLine* outlineBorder() const { return border_; }
    platform::DisplayLine* outlineCentre() const { return centre_; }
    platform::DisplayLine* jokerLine() const { return joker_; }

private:
    void setCaption(const std::string& text);
    void clearDrawing();
    void draw(const mapfiles::VectorMap& map);
    void showNoMap();
    platform::DisplayLine* polyline(const std::vector<mapfiles::MapPoint>& points, double width,
                                    const platform::Color& colour, int index);

    const platform::DisplayContext& display_;
    Setup setup_;
    AssetMapSource files_;
    Hooks hooks_;
    bool useMiles_ = false;

    mapfiles::TrackIdentity identity_;
    mapfiles::MapFit fit_;
    mapfiles::MapBounds bounds_;
    double xSign_ = 1;
    double zSign_ = 1;
    bool noTrackMap_ = true;

    platform::DisplayGroup* mapTopLayer_;
    platform::DisplayGroup* mapLayer_;
    platform::DisplayImage* noMapPicture_ = nullptr;
    platform::DisplayImage* finishBar_ = nullptr;
    platform::DisplayText* caption_ = nullptr;
    platform::DisplayLine* border_ = nullptr;
    platform::DisplayLine* centre_ = nullptr;
    platform::DisplayLine* joker_ = nullptr;
};

} // namespace velkor::analysis
