#pragma once

// A map page's layers on a 960 x 640 stage with a temporary resource directory in front of the app's artwork,
// and synthetic vector maps to put in it.

#include "analysis/TrackMapView.h"
#include "analysis/mapfiles/MapFilesFixture.h"
#include "analysis/mapfiles/VectorMapFilename.h"
#include "model/Constants.h"
#include "model/Telemetry.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"

#include <gtest/gtest.h>

#include <QGraphicsScene>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace velkor::analysis::testing {

/// The asset roots: the temporary one first, then the app's usual ones (artwork).
inline platform::AssetDirectory assetsWith(const std::filesystem::path& root)
{
    QStringList roots{QString::fromStdString(root.string())};
    roots << platform::AssetDirectory::standard().roots();
    return platform::AssetDirectory(roots);
}

/// JSON arrays of the x and z of `points`.
inline std::string arrays(const std::vector<mapfiles::MapPoint>& points, std::string& zs)
{
    std::string xs = "[";
    zs = "[";
    for (std::size_t i = 0; i < points.size(); ++i) {
        xs += (i ? "," : "") + std::to_string(points[i].x);
        zs += (i ? "," : "") + std::to_string(points[i].z);
    }
    xs += "]";
    zs += "]";
    return xs;
}

/// A map file text with the outline `points` and extra members (",\"options\":{...}").
inline std::string mapFile(const std::vector<mapfiles::MapPoint>& points, const std::string& extra = "")
{
    std::string zs;
    const std::string xs = arrays(points, zs);
    return mapfiles::testing::mapText(xs, zs, extra);
}

/// A joker member with its own map through `points`.
inline std::string jokerMember(const std::vector<mapfiles::MapPoint>& points)
{
    std::string zs;
    const std::string xs = arrays(points, zs);
    return ",\"joker\":{\"map\":{\"x\":" + xs + ",\"z\":" + zs + "}}";
}

/// `n` points round an ellipse centred at (cx, cz), starting at the right and running clockwise on screen.
inline std::vector<mapfiles::MapPoint> ellipse(int n, double cx, double cz, double rx, double rz)
{
    std::vector<mapfiles::MapPoint> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        points.push_back({cx + rx * std::cos(a), cz + rz * std::sin(a)});
    }
    return points;
}

/// A recorded lap as a map file holds it: the recorder starts 31 points before the line, so the file's first 31
/// points retrace the end of the lap and its 32nd is the start; the outline closes back to that point.
inline std::vector<mapfiles::MapPoint> withLeadIn(const std::vector<mapfiles::MapPoint>& lap)
{
    std::vector<mapfiles::MapPoint> points(lap.end() - 31, lap.end());
    points.insert(points.end(), lap.begin(), lap.end());
    return points;
}

/// The four corners of a rectangle.
inline std::vector<mapfiles::MapPoint> box(double x0, double z0, double x1, double z1)
{
    return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
}

class TrackMapTest : public ::testing::Test
{
protected:
    TrackMapTest()
    {
        scene.addItem(stage);
        hooks.mapState = [this](bool drawn) { mapStates.push_back(drawn); };
        hooks.zoomSlider = [this](bool show) { sliderStates.push_back(show); };
        hooks.followView = [this] { return follow; };
        view.setHooks(hooks);
    }

    /// Puts a map file for the F1 games under the file name of `track`.
    void writeF1(const std::string& fileName, const std::string& content)
    {
        files.write("maps/f12016/" + fileName, content);
    }

    /// Sets the model's track identity and lets the view load.
    bool load(const std::string& name, const std::string& variation = "", double length = 1000)
    {
        telemetry.trackName = name;
        telemetry.trackVar = variation;
        telemetry.trackLen = length;
        return view.loadMapIfRequired(telemetry);
    }

    static constexpr double kStageWidth = 960;
    static constexpr double kStageHeight = 640;

    mapfiles::testing::TempResources files;
    platform::DisplayContext display{assetsWith(files.root())};
    QGraphicsScene scene;
    platform::DisplayGroup* stage = new platform::DisplayGroup;
    platform::DisplayGroup* mapParent = new platform::DisplayGroup(stage);
    platform::DisplayGroup* fixedLayer = new platform::DisplayGroup(stage);
    int interfaceCode = INTERFACE_F12016;
    TrackMapView view{mapParent, fixedLayer, display,
                      TrackMapView::Setup{kStageWidth, kStageHeight, [this] { return interfaceCode; }, {}}};
    TrackMapView::Hooks hooks;
    std::vector<bool> mapStates;
    std::vector<bool> sliderStates;
    std::optional<FollowPlacement> follow;
    Telemetry telemetry;
};

} // namespace velkor::analysis::testing
