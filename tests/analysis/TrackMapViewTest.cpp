// Loading and drawing track maps into the map page's layers: fit and placement, draw order, the finish-line
// bar, the closing rule, the caption, the identity that gates a load and the no-map state.

#include "TrackMapFixture.h"

#include "platform/DisplayImage.h"
#include "platform/DisplayLine.h"
#include "platform/DisplayText.h"
#include "platform/Snapshot.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <cstdlib>

namespace velkor::analysis::testing {
namespace {

TEST_F(TrackMapTest, StartsWithTheNoMapPictureAtTheStageCentre)
{
    EXPECT_TRUE(view.noTrackMap());
    ASSERT_NE(view.noMapPicture(), nullptr);
    EXPECT_TRUE(view.noMapPicture()->isVisible());
    EXPECT_EQ(view.noMapPicture()->width(), 480);
    EXPECT_EQ(view.noMapPicture()->height(), 320);
    // With no map the layer stays unmoved at the stage centre, which is the origin here, so the
    // picture inside it is centred too.
    EXPECT_EQ(view.mapLayer()->pos(), QPointF(0, 0));
    ASSERT_NE(view.finishBar(), nullptr);
    EXPECT_FALSE(view.finishBar()->isVisible());
    EXPECT_EQ(view.outlineBorder(), nullptr);
    EXPECT_EQ(view.caption()->text(), "");
    // The empty identity of a fresh model is the kept one: nothing loads.
    EXPECT_FALSE(view.loadMapIfRequired(telemetry));
    // A refused load must not call the hooks, or the page would be told of a map state that did
    // not change.
    EXPECT_TRUE(mapStates.empty());
}

TEST_F(TrackMapTest, FitsAndPlacesTheMapRightOfTheStageCentre)
{
    // The tighter side sets the scale: 2000 units at 0.38 are 760 wide, 1000 units at 0.57 are 570
    // high. The small box would have room to grow but stays at 1. The layer position puts the
    // box's middle at x 64, y 0: for the first, half of 760 is 380, hence -380 + 64, and half of
    // 190 gives -95.
    const struct
    {
        std::vector<mapfiles::MapPoint> outline;
        double scale;
        QPointF layer;
    } cases[] = {
        {box(0, 0, 2000, 500), 0.38, {-380 + 64, -95}},
        {box(0, 0, 1000, 1000), 0.57, {-285 + 64, -285}},
        {box(0, 0, 400, 250), 1, {-200 + 64, -125}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case needs its own name, since a track with the same identity would not be loaded
        // again.
        const std::string name = "fit" + std::to_string(n++);
        writeF1(name + ".vmap", mapFile(c.outline));
        ASSERT_TRUE(load(name));
        EXPECT_FALSE(view.noTrackMap());
        EXPECT_DOUBLE_EQ(view.fitScale(), c.scale) << name;
        EXPECT_DOUBLE_EQ(view.mapLayer()->xScale(), c.scale) << name;
        EXPECT_DOUBLE_EQ(view.mapLayer()->yScale(), c.scale) << name;
        EXPECT_EQ(view.mapLayer()->pos(), c.layer) << name;
        EXPECT_FALSE(view.noMapPicture()->isVisible());
    }
    EXPECT_EQ(view.offsetX(), -200);
    // One report for each of the three loads, with nothing sent twice.
    EXPECT_EQ(mapStates, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(sliderStates.back(), true);
}

TEST_F(TrackMapTest, DrawOrderWidthsAndColours)
{
    // No options: centre line 16 over a border 22, one line (the centre is the border's inner stroke); with a joker
    // lap it lies between them as a line of its own; the picture and bar above.
    writeF1("plain.vmap", mapFile(box(0, 0, 400, 250)));
    ASSERT_TRUE(load("Plain"));
    ASSERT_NE(view.outlineBorder(), nullptr);
    EXPECT_EQ(view.outlineCentre(), nullptr);
    EXPECT_EQ(view.jokerLine(), nullptr);
    // One line draws both strokes here: the inner 16 over the full 22 leaves 3 of border on either
    // side. This works while nothing has to lie between them.
    EXPECT_EQ(view.outlineBorder()->strokeWidth(), 22);
    EXPECT_EQ(view.outlineBorder()->innerStrokeWidth(), 16);
    EXPECT_EQ(view.outlineBorder()->strokeColor(), platform::Color::grey(0.2));
    EXPECT_EQ(view.outlineBorder()->innerStrokeColor(), (platform::Color{1, 1, 1, 1}));
    EXPECT_EQ(view.mapLayer()->indexOf(view.outlineBorder()), 0);

    writeF1("joker.vmap",
            mapFile(box(0, 0, 400, 250), ",\"options\":{\"trackWidth\":10}" + jokerMember({{400, 0}, {1600, 250}})));
    ASSERT_TRUE(load("Joker"));
    ASSERT_NE(view.jokerLine(), nullptr);
    // The joker line must cover the border but pass under the centre line. An inner stroke could
    // not do that, as it is drawn together with its border, so the centre becomes a third line and
    // the border's inner width drops to 0.
    EXPECT_EQ(view.mapLayer()->indexOf(view.outlineBorder()), 0);
    EXPECT_EQ(view.mapLayer()->indexOf(view.jokerLine()), 1);
    EXPECT_EQ(view.mapLayer()->indexOf(view.outlineCentre()), 2);
    EXPECT_GT(view.mapLayer()->indexOf(view.finishBar()), 2);
    EXPECT_GT(view.mapLayer()->indexOf(view.noMapPicture()), 2);
    EXPECT_EQ(view.jokerLine()->strokeWidth(), 10);
    // The border is again 6 wider than the track: 10 gives 16, as 16 gave 22 without options.
    EXPECT_EQ(view.outlineBorder()->strokeWidth(), 16);
    EXPECT_EQ(view.outlineBorder()->innerStrokeWidth(), 0);
    EXPECT_EQ(view.outlineCentre()->strokeWidth(), 10);
    EXPECT_EQ(view.outlineCentre()->strokeColor(), (platform::Color{1, 1, 1, 1}));
    EXPECT_EQ(view.jokerLine()->strokeColor(), (platform::Color{0.6, 0.6, 1, 1}));
    // The joker lap outside the outline widens the fit.
    EXPECT_DOUBLE_EQ(view.fitScale(), 0.48);
    // The previous outline is gone: one border, one joker line and one centre line in the layer.
    int lines = 0;
    // Only lines are counted, since the bar and the picture are children of the same layer. A line
    // left over from the first map would make it four.
    for (auto* child : view.mapLayer()->children())
        lines += dynamic_cast<platform::DisplayLine*>(child) != nullptr;
    EXPECT_EQ(lines, 3);
}

TEST_F(TrackMapTest, FinishLineBarTurnsAndMirrorsWithTheSigns)
{
    // The file's rotation is 30 and the bar turns by its negative. One mirror reverses the sense
    // of turning, so the sign changes; two mirrors cancel out and give -30 again. The scales carry
    // the mirror itself.
    const struct
    {
        const char* options;
        double rotation;
        double xScale;
        double yScale;
    } cases[] = {
        {"", -30, 1, 1},
        {",\"options\":{\"flipX\":true}", 30, -1, 1},
        {",\"options\":{\"flipY\":true}", 30, 1, -1},
        {",\"options\":{\"flipX\":true,\"flipY\":true}", -30, -1, -1},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "flip" + std::to_string(n++);
        writeF1(name + ".vmap",
                mapFile(box(0, 0, 400, 250),
                        std::string(",\"finishLine\":{\"x\":100,\"z\":50,\"rotation\":30}") + c.options));
        ASSERT_TRUE(load(name));
        auto* bar = view.finishBar();
        EXPECT_TRUE(bar->isVisible()) << c.options;
        EXPECT_EQ(bar->rotation(), c.rotation) << c.options;
        EXPECT_EQ(bar->xScale(), c.xScale) << c.options;
        EXPECT_EQ(bar->yScale(), c.yScale) << c.options;
        // The position is mirrored with the outline: 100, 50 becomes -100, 50 under flipX. If it
        // were not, the bar would lie off the track.
        EXPECT_EQ(bar->pos(), QPointF(100 * c.xScale, 50 * c.yScale)) << c.options;
        EXPECT_EQ(bar->width(), 64);
        EXPECT_EQ(bar->height(), 12);
        EXPECT_EQ(bar->tint(), (platform::Color{1, 0, 0, 1}));
        EXPECT_EQ(view.zSign(), c.yScale);
    }
    // Without a finish line, or with one lacking x, no bar.
    writeF1("nobar.vmap", mapFile(box(0, 0, 400, 250), ",\"finishLine\":{\"z\":50,\"rotation\":30}"));
    // The loop left the bar visible, so this load has to hide it and cannot rely on its first
    // state.
    ASSERT_TRUE(load("NoBar"));
    EXPECT_FALSE(view.finishBar()->isVisible());
}

TEST_F(TrackMapTest, ClosingRule)
{
    // 33 points are the fewest that tell the cases apart: a recorded lap has 31 points of lead-in,
    // and its start is the 32nd. The shorter ring stops right at that point.
    const auto ring = ellipse(33, 0, 0, 300, 200);
    std::vector<mapfiles::MapPoint> ring32(ring.begin(), ring.begin() + 32);
    writeF1("ring33.vmap", mapFile(ring));
    writeF1("ring32.vmap", mapFile(ring32));
    files.write("maps/pcars2/ring_gp_1000.vmap", mapFile(ring));

    // A line keeps its points relative to its own position, so the position is added to get back
    // to the map layer's coordinates.
    const auto lastPoint = [](const platform::DisplayLine* line) { return line->points().back() + line->pos(); };
    ASSERT_TRUE(load("Ring33"));
    // 33 points and one more to close. The added one repeats the 32nd, index 31, and not the
    // first, which belongs to the lead-in. The tolerance covers the six decimals that
    // std::to_string writes into the file.
    EXPECT_EQ(view.outlineBorder()->points().size(), 34u);
    const QPointF point32 = lastPoint(view.outlineBorder());
    EXPECT_NEAR(point32.x(), ring[31].x, 1e-5);
    EXPECT_NEAR(point32.y(), ring[31].z, 1e-5);

    ASSERT_TRUE(load("Ring32"));
    // With 32 points nothing is added, and the outline stays as the file has it.
    EXPECT_EQ(view.outlineBorder()->points().size(), 32u);

    // The view asks for the interface through a callback, so changing the variable is enough. The
    // same 33 points stay 33 here: the closing point belongs to the other interface's maps.
    interfaceCode = INTERFACE_PCARS2;
    ASSERT_TRUE(load("Ring", "GP", 1000));
    EXPECT_EQ(view.outlineBorder()->points().size(), 33u);
}

TEST_F(TrackMapTest, IdentityGatesLoadsAndSetsTheCaption)
{
    interfaceCode = INTERFACE_PCARS2;
    // The length in the name is cut, not rounded: 497.885 looks for 497, where rounding would look
    // for 498. The caption keeps the full value.
    files.write("maps/pcars2/glencairn_karting_circuit_east_497.vmap", mapFile(box(0, 0, 400, 250)));
    ASSERT_TRUE(load("Glencairn Karting Circuit", "East", 497.885));
    EXPECT_EQ(view.caption()->text(), "Glencairn Karting Circuit East (497.885m)");
    auto* border = view.outlineBorder();
    ASSERT_NE(border, nullptr);

    // The same identity again, in a new session: nothing drawn anew.
    test::LogCapture log;
    // The session is not part of the identity. The unchanged border pointer and the empty log show
    // that nothing was drawn or read again.
    telemetry.sessionID = 77;
    EXPECT_FALSE(load("Glencairn Karting Circuit", "East", 497.885));
    EXPECT_EQ(view.outlineBorder(), border);
    EXPECT_TRUE(log.lines.empty());

    // A change of the length alone is a new identity: loaded anew (here the same file), then another file (this
    // one missing); the caption takes the unit read before the load.
    EXPECT_TRUE(load("Glencairn Karting Circuit", "East", 497.4));
    EXPECT_FALSE(view.noTrackMap());
    EXPECT_NE(view.outlineBorder(), border);
    EXPECT_EQ(view.caption()->text(), "Glencairn Karting Circuit East (497.4m)");
    view.setUseMiles(true);
    EXPECT_TRUE(load("Glencairn Karting Circuit", "East", 498.2));
    EXPECT_TRUE(view.noTrackMap());
    EXPECT_TRUE(log.contains("Could not open vector map maps/pcars2/glencairn_karting_circuit_east_498.vmap"));
    EXPECT_TRUE(load("Glencairn Karting Circuit", "East", 497.885));
    EXPECT_FALSE(view.noTrackMap());
    // 497.885 m divided by 1609.344 is 0.309, shown as 0.31.
    EXPECT_EQ(view.caption()->text(), "Glencairn Karting Circuit East (0.31mi)");

    // Without a length there is no caption at all, although the name is known. The load still
    // returns true, because the identity changed.
    EXPECT_TRUE(load("Glencairn Karting Circuit", "East", 0));
    EXPECT_EQ(view.caption()->text(), "");
    EXPECT_EQ(view.caption()->xScale(), 1);
}

TEST_F(TrackMapTest, LongCaptionsAreSqueezedTo700)
{
    const std::string name(120, 'W');
    // No map file exists for this name, and the result is not checked: the caption is set even
    // when no map can be drawn.
    load(name, "Grand Prix", 5000);
    auto* caption = view.caption();
    // The test says something only if the text really is too wide, which depends on the font, so
    // this is checked first. The squeeze acts on x alone and leaves the height.
    ASSERT_GT(caption->naturalWidth(), 700);
    EXPECT_NEAR(caption->naturalWidth() * caption->xScale(), 700, 1e-6);
    EXPECT_EQ(caption->anchor(), (platform::Anchor{1, 1}));
    // The anchor 1, 1 is the lower right corner of the text, and 480, 320 that of the stage, so a
    // long caption grows to the left and stays inside the margin.
    EXPECT_EQ(caption->pos(), QPointF(480 - TrackMapView::kCaptionMargin, 320 - TrackMapView::kCaptionMargin));
    load("Short", "", 5000);
    // The scale must be set back to 1, or a short caption would inherit the squeeze of the one
    // before.
    EXPECT_EQ(caption->xScale(), 1);
}

TEST_F(TrackMapTest, BrokenAndMissingFilesShowTheNoMapState)
{
    writeF1("good.vmap", mapFile(box(0, 0, 2000, 500), ",\"finishLine\":{\"x\":1,\"z\":1,\"rotation\":0}"));
    // The cases fail at different stages: no name, no file, text that is not JSON, JSON of the
    // wrong type, x and z of unequal length, too few points, and a number given as text.
    const struct
    {
        const char* name;
        std::string content; ///< empty: no file
        const char* logged;
    } cases[] = {
        {"", "", "Read Vector Map failed, track name is blank!"},
        {"Missing", "", "Could not open vector map maps/f12016/missing.vmap for load!"},
        {"Bad JSON", "{\"map\":", "maps/f12016/bad_json.vmap"},
        {"Array", "[1,2]", "maps/f12016/array.vmap"},
        {"Unequal", mapfiles::testing::mapText("[0,1,2]", "[0,1]"), "maps/f12016/unequal.vmap"},
        {"One Point", mapfiles::testing::mapText("[0]", "[0]"), "maps/f12016/one_point.vmap"},
        {"Text Number", mapfiles::testing::mapText("[0,\"5\"]", "[0,1]"), "maps/f12016/text_number.vmap"},
    };
    for (const auto& c : cases) {
        // A good map first, so each failure has to clear a drawn outline, a visible bar and a
        // changed scale. It is loaded anew each time, as the case before left another identity
        // behind.
        ASSERT_TRUE(load("Good"));
        ASSERT_FALSE(view.noTrackMap());
        if (!c.content.empty())
            writeF1(mapfiles::getVectorMapFilename(INTERFACE_F12016, {c.name, "", 0})->name, c.content);
        // Cleared after the good load, so that the lists below hold just what the failing load
        // reports.
        mapStates.clear();
        sliderStates.clear();
        test::LogCapture log;
        // True means that a new identity was taken up, not that a map was drawn; noTrackMap tells
        // the two apart.
        ASSERT_TRUE(load(c.name, "", 1234));
        EXPECT_TRUE(view.noTrackMap()) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
        EXPECT_TRUE(log.contains("[MAP] - No Map page displayed!")) << c.name;
        EXPECT_TRUE(view.noMapPicture()->isVisible());
        EXPECT_FALSE(view.finishBar()->isVisible());
        EXPECT_EQ(view.outlineBorder(), nullptr);
        EXPECT_EQ(view.outlineCentre(), nullptr);
        EXPECT_EQ(view.fitScale(), 1);
        EXPECT_EQ(view.mapLayer()->pos(), QPointF(0, 0));
        EXPECT_EQ(view.mapLayer()->xScale(), 1);
        EXPECT_EQ(mapStates, std::vector<bool>{false});
        EXPECT_EQ(sliderStates, std::vector<bool>{false});
        // The caption still names the track.
        if (*c.name) {
            // The blank name is left out, as there is nothing to name.
            EXPECT_NE(view.caption()->text(), "");
        }
    }
}

TEST_F(TrackMapTest, ProjectCarsAlwaysShowsTheNoMapPicture)
{
    interfaceCode = INTERFACE_PCARS;
    // Files lie ready in both folders, so the no-map state comes from the interface and not from a
    // missing file.
    files.write("maps/pcars/oval.vmap", mapFile(box(0, 0, 400, 250)));
    files.write("maps/f12016/oval.vmap", mapFile(box(0, 0, 400, 250)));
    test::LogCapture log;
    ASSERT_TRUE(load("Oval"));
    EXPECT_TRUE(view.noTrackMap());
    EXPECT_TRUE(log.contains("NO VALID PATH HAS BEEN SPECIFIED FOR THIS INTERFACE IN getVectorMapFilename"));
}

TEST_F(TrackMapTest, FollowViewPlacesThePlayersLastPositionAtTheCentre)
{
    writeF1("oval.vmap", mapFile(box(0, 0, 2000, 500)));
    // The position is the car's, negated and scaled: -100 * 2.5 is -250 and 40 * 2.5 is 100, which
    // brings the car's point to the stage centre.
    follow = FollowPlacement{2.5, 100, -40};
    view.mapTopLayer()->setRotation(45);
    ASSERT_TRUE(load("Oval"));
    EXPECT_EQ(view.mapLayer()->xScale(), 2.5);
    EXPECT_EQ(view.mapLayer()->pos(), QPointF(-250, 100));
    // The turn left from before is dropped on load, as it belonged to the old view. The fit scale
    // is still worked out for the new map, 760 / 2000, though the layer shows 2.5.
    EXPECT_EQ(view.mapTopLayer()->rotation(), 0);
    EXPECT_DOUBLE_EQ(view.fitScale(), 0.38);

    // Without a map the follow view does not apply.
    ASSERT_TRUE(load("Nowhere"));
    EXPECT_EQ(view.mapLayer()->pos(), QPointF(0, 0));
    EXPECT_EQ(view.mapLayer()->xScale(), 1);
}

TEST_F(TrackMapTest, TheOutlineIsCoveredOnTheDeviceWhereverTheLayerMovesOrTurns)
{
    // A 600-point wobbly circuit in the static view, then following a car (moved, zoomed, turned): every frame
    // the outline is covered anew by the line rasterizer, never stroked, and stays within the stroked one's
    // edge tolerance (see the platform's line tests: 51 levels but for 1 in 100 pixels, where the painter's
    // stroke of short segments overcovers; 160 at most).
    std::vector<mapfiles::MapPoint> points;
    // The radius swings by 12 percent five times a lap, which gives the outline both left and
    // right bends.
    for (int i = 0; i < 600; ++i) {
        const double a = 2 * std::numbers::pi * i / 600;
        const double r = 1 + 0.12 * std::sin(5 * a);
        points.push_back({1000 * r * std::cos(a), 600 * r * std::sin(a)});
    }
    writeF1("wobbly.vmap", mapFile(points));
    ASSERT_TRUE(load("Wobbly"));
    const QRectF area(-480, -320, 960, 640);
    struct Frame
    {
        double zoom, x, y, turn;
    };
    // A zoom of 0 marks the static view: the layer keeps the placement from the load. The others
    // set position and zoom as the follow view does, and the last one adds a turn.
    const Frame frames[] = {{0, 0, 0, 0}, {2.5, 1000, 10, 0}, {2.6, 990.3, 60.7, 0}, {3.1, 980, 120, 37.5}};
    int covers = 0;
    for (const Frame& f : frames) {
        if (f.zoom > 0) {
            view.mapLayer()->setScales(f.zoom, f.zoom);
            view.mapLayer()->setPosition(-f.x * f.zoom, -f.y * f.zoom);
            view.mapTopLayer()->setRotation(f.turn);
        }
        const QImage covered = platform::renderToImage(*stage, QSize(960, 640), area, Qt::black);
        // The same frame is drawn again with the painter's stroke as the reference. The switch is
        // set back at once, so the next frame is covered by the line's own rasterizer again.
        view.outlineBorder()->setOwnRaster(false);
        const QImage stroked = platform::renderToImage(*stage, QSize(960, 640), area, Qt::black);
        view.outlineBorder()->setOwnRaster(true);
        int most = 0;
        int beyond = 0;
        int lit = 0;
        for (int y = 0; y < 640; ++y)
            for (int x = 0; x < 960; ++x) {
                const QRgb p = covered.pixel(x, y);
                const QRgb q = stroked.pixel(x, y);
                // The largest difference of the three colour channels counts, so an error in one
                // of them is not averaged away.
                const int d = std::max(
                    {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
                most = std::max(most, d);
                beyond += d > 51;
                // Pixels are counted in the stroked image, where whatever is not black was drawn.
                lit += q != qRgb(0, 0, 0);
            }
        // Guards the ratio below: with an empty picture both sides would be 0 and it would pass.
        EXPECT_GT(lit, 5000) << f.zoom;
        EXPECT_LE(most, 160) << f.zoom;
        EXPECT_LE(beyond * 100, lit) << f.zoom;
        ++covers;
        // One more cover for each frame, from 1 to 4. A lower count would mean that an old raster
        // was reused after the layer moved, a higher one that the stroked picture was covered too.
        EXPECT_EQ(view.outlineBorder()->rasterCount(), covers);
    }
}

} // namespace
} // namespace velkor::analysis::testing
