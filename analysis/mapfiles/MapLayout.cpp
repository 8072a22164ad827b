#include "analysis/mapfiles/MapLayout.h"

#include "model/Constants.h"

#include <algorithm>
#include <cmath>

namespace velkor::mapfiles {

void MapBounds::extend(const MapPoint& p)
{
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.z);
    maxZ = std::max(maxZ, p.z);
}

namespace {

/// The ratio `room / extent`; none when the extent sets no limit.
std::optional<double> ratioOf(double room, double extent)
{
    if (!(extent > 0))
        return std::nullopt;
    return room / extent;
}

int hundredthsOf(double ratio)
{
    // A hair of tolerance, so that a ratio of exactly 0.29 is not taken for 0.28 through binary rounding.
    const double h = std::floor(ratio * 100 + 1e-9);
    return static_cast<int>(std::clamp(h, 1.0, 100.0));
}

} // namespace

MapFit fitToStage(const MapBounds& bounds, double stageWidth, double stageHeight)
{
    MapFit fit;
    double scale = 1;
    if (const auto x = ratioOf(stageWidth * 0.8, bounds.maxX - bounds.minX); x && *x < scale) {
        fit.hundredths = hundredthsOf(*x);
        scale = fit.scale();
    }
    if (const auto z = ratioOf(stageHeight * 0.9, bounds.maxZ - bounds.minZ); z && *z < scale)
        fit.hundredths = hundredthsOf(*z);
    // The scale in whole hundredths keeps the products exact for whole-unit bounds.
    fit.offsetX = std::floor(-fit.hundredths * (bounds.minX + bounds.maxX) / 200.0);
    fit.offsetY = std::floor(-fit.hundredths * (bounds.minZ + bounds.maxZ) / 200.0);
    return fit;
}

MapLayout layoutVectorMap(const VectorMap& map, int interfaceCode, double stageWidth, double stageHeight)
{
    MapLayout layout;
    layout.xSign = map.xSign();
    layout.zSign = map.zSign();
    layout.width = map.trackWidth;
    const auto signedPoint = [&](const MapPoint& p) { return MapPoint{p.x * layout.xSign, p.z * layout.zSign}; };

    if (map.finishLine) {
        const FinishLine& f = *map.finishLine;
        FinishBarPlacement bar;
        bar.x = f.x * layout.xSign;
        bar.y = f.z * layout.zSign;
        // One mirrored axis turns the angle's sense around; two mirrors cancel out.
        bar.rotation = layout.xSign * layout.zSign < 0 ? f.rotation : -f.rotation;
        bar.xScale = layout.xSign;
        bar.yScale = layout.zSign;
        layout.finishBar = bar;
    }

    layout.joker.reserve(map.joker.size());
    for (const MapPoint& p : map.joker) {
        layout.joker.push_back(signedPoint(p));
        layout.bounds.extend(layout.joker.back());
    }

    layout.outline.reserve(map.outline.size() + 1);
    for (const MapPoint& p : map.outline) {
        layout.outline.push_back(signedPoint(p));
        layout.bounds.extend(layout.outline.back());
    }
    const bool pcars2 = interfaceCode == INTERFACE_PCARS2 || interfaceCode == INTERFACE_PCARS2_SHAREDMEM;
    if (map.outline.size() > MapLayout::kClosingPoint && !pcars2)
        layout.outline.push_back(layout.outline[MapLayout::kClosingPoint - 1]);

    layout.fit = fitToStage(layout.bounds, stageWidth, stageHeight);
    return layout;
}

} // namespace velkor::mapfiles
