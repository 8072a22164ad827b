/*
 * Turns a track identity, or a map handed in by the caller, into a caption, an outline and a
 * finish bar inside two nested groups. Either way the state of the previous map is reset first,
 * then signs, bounds and fit come from layoutVectorMap() or the no-map state is entered, and
 * place() comes last because it reads fit_ and noTrackMap_. The picture and the bar are created
 * once and then shown or hidden, while the lines are removed and built anew.
 */
#include "analysis/TrackMapView.h"

#include "analysis/mapfiles/TrackCaption.h"
#include "analysis/mapfiles/VectorMapReader.h"
#include "base/Log.h"
#include "base/NumberText.h"
#include "model/Telemetry.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayLine.h"
#include "platform/DisplayText.h"

namespace velkor::analysis {

using platform::Color;
using platform::DisplayGroup;
using platform::DisplayImage;
using platform::DisplayLine;
using platform::DisplayText;

namespace {

constexpr Color kBorderColour = Color::grey(0.2);
constexpr Color kCentreColour{1, 1, 1, 1};
constexpr Color kJokerColour{0.6, 0.6, 1, 1};
constexpr Color kFinishColour{1, 0, 0, 1};

} // namespace

// mapLayer_ is built inside mapTopLayer_, so the two members must stay declared in that order:
// members are initialised in declaration order.
TrackMapView::TrackMapView(DisplayGroup* mapParent, DisplayGroup* fixedLayer, const platform::DisplayContext& display,
                           Setup setup)
    : display_(display), setup_(std::move(setup)), files_(display.assets()), mapTopLayer_(new DisplayGroup(mapParent)),
      mapLayer_(new DisplayGroup(mapTopLayer_))
{
    noMapPicture_ = DisplayImage::create(mapLayer_, display_, QStringLiteral("no_map.png"), kNoMapWidth, kNoMapHeight);
    finishBar_ =
        DisplayImage::create(mapLayer_, display_, QStringLiteral("whitebox.png"), kFinishBarWidth, kFinishBarHeight);
    if (finishBar_ != nullptr) {
        finishBar_->setTint(kFinishColour);
        finishBar_->setVisible(false);
    }

    caption_ = new DisplayText(fixedLayer, display_, QString(), setup_.captionFont, kCaptionSize);
    caption_->setAlign(DisplayText::Align::Right);
    caption_->setAnchor(1, 1);
    caption_->setPosition(setup_.stageWidth / 2 - kCaptionMargin, setup_.stageHeight / 2 - kCaptionMargin);

    // The page starts without a map: the picture at the stage centre.
    place();
}

bool TrackMapView::loadMapIfRequired(const Telemetry& telemetry)
{
    mapfiles::TrackIdentity track{telemetry.trackName, telemetry.trackVar, telemetry.trackLen};
    if (track == identity_)
        return false;
    // The identity is kept before the file is read, so a track without a usable map is tried once,
    // not on every call.
    identity_ = std::move(track);
    // Cleared here because draw() leaves the flag alone; showNoMap() sets it again when there is
    // no map.
    noTrackMap_ = false;
    logLine("[MAP] - Track changed: \"" + identity_.name + "\", \"" + identity_.variation + "\", " +
            numberText(identity_.length));

    setCaption(mapfiles::trackCaption(identity_, useMiles_));

    // Without a map nothing else overwrites these, and the getters would go on reporting the signs
    // and bounds of the previous track.
    fit_ = {};
    xSign_ = 1;
    zSign_ = 1;
    bounds_ = {};
    clearDrawing();

    const int interfaceCode = setup_.interfaceCode ? setup_.interfaceCode() : 0;
    if (const auto map = mapfiles::readVectorMap(interfaceCode, identity_, files_))
        draw(*map);
    else
        showNoMap();
    place();
    return true;
}

void TrackMapView::setCaption(const std::string& text)
{
    caption_->setText(QString::fromStdString(text));
    const double width = caption_->naturalWidth();
    // A width of 1000 gives a scale of 0.7. A shorter text has to set 1 again, or it would keep
    // the squeeze of the text before it.
    caption_->setXScale(width > kCaptionMaxWidth ? kCaptionMaxWidth / width : 1);
}

void TrackMapView::clearDrawing()
{
    for (DisplayLine** line : {&border_, &centre_, &joker_}) {
        // Without the null the next call would remove the same line twice, and the getters would
        // hand out a removed line.
        if (*line != nullptr)
            (*line)->removeSelf();
        *line = nullptr;
    }
}

// Needs at least two points, since the first segment takes points[0] and points[1] unchecked;
// readPoints() turns shorter lists down. `index` is the place among the children of mapLayer_, so
// draw() inserts from 0 upwards.
DisplayLine* TrackMapView::polyline(const std::vector<mapfiles::MapPoint>& points, double width, const Color& colour,
                                    int index)
{
    auto* line = new DisplayLine(mapLayer_, points[0].x, points[0].z, points[1].x, points[1].z);
    for (std::size_t i = 2; i < points.size(); ++i)
        line->append(points[i].x, points[i].z);
    line->setStrokeWidth(width);
    line->setStrokeColor(colour);
    // Covered straight on the device: the outline moves and turns with the car on every frame.
    line->setOwnRaster(true);
    mapLayer_->insert(index, line);
    return line;
}

void TrackMapView::draw(const mapfiles::VectorMap& map)
{
    if (noMapPicture_ != nullptr)
        noMapPicture_->setVisible(false);
    if (finishBar_ != nullptr)
        finishBar_->setVisible(false);

    const mapfiles::MapLayout layout = mapfiles::layoutVectorMap(map, setup_.interfaceCode ? setup_.interfaceCode() : 0,
                                                                 setup_.stageWidth, setup_.stageHeight);
    xSign_ = layout.xSign;
    zSign_ = layout.zSign;
    bounds_ = layout.bounds;
    fit_ = layout.fit;

    if (layout.finishBar && finishBar_ != nullptr) {
        const mapfiles::FinishBarPlacement& bar = *layout.finishBar;
        finishBar_->setPosition(bar.x, bar.y);
        finishBar_->setRotation(bar.rotation);
        finishBar_->setScales(bar.xScale, bar.yScale);
        finishBar_->setVisible(true);
    }

    // Back to front: border, joker lap, centre line, then everything else of the map layer. Without a joker lap
    // between them the centre line is the border's inner stroke: one line, covered and blended once.
    border_ = polyline(layout.outline, layout.width + mapfiles::MapLayout::kBorderExtra, kBorderColour, 0);
    if (layout.joker.empty()) {
        // At the default width of 16 the border is 22 wide, so 3 units of it show on either side
        // of this stroke.
        border_->setInnerStroke(kCentreColour, layout.width);
    } else {
        joker_ = polyline(layout.joker, layout.width, kJokerColour, 1);
        centre_ = polyline(layout.outline, layout.width, kCentreColour, 2);
    }

    if (hooks_.mapState)
        hooks_.mapState(true);
}

// Leaves the layer's scale and position to place(), which both callers run next; the reset fit
// gives it a scale of 1.
void TrackMapView::showNoMap()
{
    fit_ = {};
    noTrackMap_ = true;
    mapTopLayer_->setRotation(0);
    if (noMapPicture_ != nullptr)
        noMapPicture_->setVisible(true);
    if (finishBar_ != nullptr)
        finishBar_->setVisible(false);
    if (hooks_.mapState)
        hooks_.mapState(false);
    logLine("[MAP] - No Map page displayed!");
}

// Sets rotation, scale and position outright instead of adding to them, so it can be repeated at
// will. Having no map takes precedence over a follow view.
void TrackMapView::place()
{
    mapTopLayer_->setRotation(0);
    if (noTrackMap_) {
        mapLayer_->setScales(fit_.scale(), fit_.scale());
        mapLayer_->setPosition(0, 0);
    } else if (const auto follow = hooks_.followView ? hooks_.followView() : std::nullopt) {
        mapLayer_->setScales(follow->zoom, follow->zoom);
        // Brings the marker to the origin of the parent group: with zoom 2 and lastX 150 the layer
        // moves to -300, and 150 x 2 - 300 is 0.
        mapLayer_->setPosition(-follow->lastX * follow->zoom, -follow->lastY * follow->zoom);
    } else {
        mapLayer_->setScales(fit_.scale(), fit_.scale());
        // The offsets already contain the scale: bounds from -200 to 1000 have their centre at
        // 400, so at scale 0.5 offsetX is -200 and the layer sits at x -136.
        mapLayer_->setPosition(fit_.offsetX + kMapShiftX, fit_.offsetY);
    }
    if (hooks_.zoomSlider)
        hooks_.zoomSlider(!noTrackMap_);
}

// As identity_ is left alone, a following loadMapIfRequired() for that same track returns false
// and the listed map stays up. Lines drawn by `drawOutline` are not held in border_, centre_ or
// joker_, so clearDrawing() does not remove them.
void TrackMapView::showListedMap(const mapfiles::VectorMap* map,
                                 const std::function<void(const mapfiles::MapLayout& layout)>& drawOutline)
{
    noTrackMap_ = false;
    setCaption({});
    fit_ = {};
    xSign_ = 1;
    zSign_ = 1;
    bounds_ = {};
    clearDrawing();
    if (map == nullptr) {
        showNoMap();
        place();
        return;
    }
    if (noMapPicture_ != nullptr)
        noMapPicture_->setVisible(false);
    if (finishBar_ != nullptr)
        finishBar_->setVisible(false);
    const mapfiles::MapLayout layout = mapfiles::layoutVectorMap(
        *map, setup_.interfaceCode ? setup_.interfaceCode() : 0, setup_.stageWidth, setup_.stageHeight);
    xSign_ = layout.xSign;
    zSign_ = layout.zSign;
    bounds_ = layout.bounds;
    fit_ = layout.fit;
    if (layout.finishBar && finishBar_ != nullptr) {
        finishBar_->setPosition(layout.finishBar->x, layout.finishBar->y);
        finishBar_->setRotation(layout.finishBar->rotation);
        finishBar_->setScales(layout.finishBar->xScale, layout.finishBar->yScale);
        finishBar_->setVisible(true);
    }
    if (drawOutline)
        drawOutline(layout);
    if (hooks_.mapState)
        hooks_.mapState(true);
    place();
}

} // namespace velkor::analysis
