#include "DisplayRenderSupport.h"
#include "platform/DisplayCircle.h"
#include "platform/DisplayContainer.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayLine.h"
#include "platform/DisplayRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace velkor::platform {
namespace {

using testing::TestStage;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

/// Three frames of the middle of two stages, at `scale`, are the same on both (a kept image and a fresh draw).
void expectSameFrames(TestStage& cached, TestStage& fresh, double scale)
{
    const QRectF area(-100, -100, 200, 200);
    for (int times = 0; times < 3; ++times)
        EXPECT_EQ(testing::renderArea(cached.scene, area, scale), testing::renderArea(fresh.scene, area, scale));
}

TEST(DisplayShape, GradientEndsFollowTheDirection)
{
    struct Case
    {
        Gradient::Direction direction;
        QPointF fromPoint; ///< a point near where the gradient starts
        QPointF toPoint;
    };
    const Case cases[] = {
        {Gradient::Direction::Down, {0, -48}, {0, 48}},         {Gradient::Direction::Up, {0, 48}, {0, -48}},
        {Gradient::Direction::Right, {-48, 0}, {48, 0}},        {Gradient::Direction::Left, {48, 0}, {-48, 0}},
        {Gradient::Direction::DownRight, {-48, -48}, {48, 48}}, {Gradient::Direction::DownLeft, {48, -48}, {-48, 48}},
    };
    for (const Case& c : cases) {
        TestStage stage;
        auto* rect = new DisplayRect(stage.root, 0, 0, 100, 100);
        rect->setFillGradient({kRed, kBlue, c.direction});
        const QColor start = stage.pixel(c.fromPoint.x(), c.fromPoint.y());
        const QColor end = stage.pixel(c.toPoint.x(), c.toPoint.y());
        EXPECT_GT(start.red(), 240) << int(c.direction);
        EXPECT_LT(start.blue(), 15) << int(c.direction);
        EXPECT_GT(end.blue(), 240) << int(c.direction);
        EXPECT_LT(end.red(), 15) << int(c.direction);
    }
}

TEST(DisplayShape, TintMultipliesTheGradientAndAPlainFillReplacesIt)
{
    TestStage stage;
    auto* rect = new DisplayRect(stage.root, 0, 0, 100, 100);
    rect->setFillGradient({Color::grey(1), Color::grey(0.5), Gradient::Direction::Down});
    rect->setFillTint({0, 1, 1, 1});
    QColor top = stage.pixel(0, -49);
    EXPECT_LT(top.red(), 10);
    EXPECT_GT(top.green(), 245);
    const QColor bottom = stage.pixel(0, 49);
    EXPECT_NEAR(bottom.green(), 128, 6);
    EXPECT_LT(bottom.red(), 10);

    rect->setFillColor({1, 1, 0, 1});
    EXPECT_FALSE(rect->fillGradient().has_value());
    top = stage.pixel(0, -49);
    EXPECT_GT(top.red(), 245);
    EXPECT_GT(top.green(), 245);
}

TEST(DisplayShape, RectAnchorStrokeAndCircle)
{
    TestStage stage;
    auto* rect = new DisplayRect(stage.root, 0, 0, 40, 20);
    rect->setAnchor(0, 1); // position is the bottom-left corner
    rect->setFillColor(kRed);
    EXPECT_EQ(rect->box(), QRectF(0, -20, 40, 20));
    EXPECT_EQ(stage.pixel(20, -10).red(), 255);
    EXPECT_EQ(stage.pixel(-5, -10).red(), 0);

    auto* circle = new DisplayCircle(stage.root, -50, 50, 20);
    circle->setFillColor({0, 0, 0, 0});
    circle->setStrokeColor(kBlue);
    circle->setStrokeWidth(4);
    EXPECT_GT(stage.pixel(-50, 30).blue(), 200); // on the outline
    EXPECT_EQ(stage.pixel(-50, 50).blue(), 0);   // the transparent middle
    EXPECT_TRUE(circle->hitTest({0, 19}));
    EXPECT_FALSE(circle->hitTest({18, 18}));
}

TEST(DisplayLine, GrowsPointByPointAndKeepsItsOrigin)
{
    TestStage stage;
    auto* line = new DisplayLine(stage.root, 10, 10, 20, 10);
    line->setStrokeColor({1, 1, 0, 1});
    line->setStrokeWidth(3);
    EXPECT_EQ(line->pos(), QPointF(10, 10));
    line->append(20, 40);
    line->append(-30, 40);
    ASSERT_EQ(line->points().size(), 4u);
    EXPECT_EQ(line->points()[3], QPointF(-40, 30));
    EXPECT_TRUE(line->boundingRect().contains(QRectF(-40, 0, 50, 30)));
    EXPECT_GT(stage.pixel(20, 25).red(), 200); // the vertical segment
    EXPECT_EQ(stage.pixel(0, 25).red(), 0);

    // A moved line takes later points in the coordinates of its first ones.
    line->setPosition(0, 0);
    line->append(-30, 10);
    EXPECT_EQ(line->points().back(), QPointF(-40, 0));
}

TEST(DisplayLine, StrokeImagePaintsInTheStrokeColour)
{
    QTemporaryDir dir;
    testing::writeImage(dir, "line4.png", 8, 4, Qt::white);
    const DisplayContext display(AssetDirectory({dir.path()}));
    TestStage stage;
    auto* line = new DisplayLine(stage.root, -50, 0, 50, 0);
    line->setStrokeWidth(6);
    line->setStrokeColor({0, 1, 0, 1});
    EXPECT_TRUE(line->setStrokeImage(display, "line4.png"));
    EXPECT_FALSE(line->setStrokeImage(display, "missing.png"));
    const QColor c = stage.pixel(0, 0);
    EXPECT_GT(c.green(), 240);
    EXPECT_LT(c.red(), 10);
}

// A line drawn the same way twice comes from an image of it: every pixel must be what stroking afresh gives (dense
// points with round joins, partly outside the frame, any sub-pixel position and scale, a colour with alpha, moved
// by whole device pixels or by less), and a new point, colour or width shows at once.
TEST(DisplayLine, ALineFromItsImageMatchesStrokingAfreshExactly)
{
    struct Case
    {
        double width;
        double x;
        double y;
        double scale;
        Color colour;
    };
    const Case cases[] = {
        {14, 0, 0, 1, {1, 1, 1, 1}},
        {6, 0.37, -0.61, 1, {1, 0.2, 0.1, 0.5}},
        {3, 10.25, 3.7, 1.5, {0.2, 0.8, 0.3, 1}},
        {1.2, -3.3, 7.9, 1, {1, 1, 0, 0.8}},
        {0.8, 1.5, 2.5, 2, {0, 0.5, 1, 1}},   // thin on the content, not on the device
        {5, 0.5, 0.25, 1.6875, {1, 1, 1, 1}}, // the reference stage on a 1920 x 1080 screen
        {8, 0.125, 0.375, 2, {1, 0.5, 0, 0.9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        TestStage cachedStage;
        TestStage freshStage;
        DisplayLine* lines[2] = {};
        for (int i = 0; i < 2; ++i) {
            TestStage& stage = i == 0 ? cachedStage : freshStage;
            auto* back = new DisplayRect(stage.root, -30, -30, 60, 60);
            back->setFillColor({0.3, 0.2, 0.6, 1});
            auto* line = new DisplayLine(stage.root, 0, 0, 0.5, 0.1);
            for (int k = 2; k < 900; ++k) {
                const double a = 2 * 3.14159265358979 * k / 700;
                const double r = 70 + 12 * std::sin(5 * a) + 5 * std::cos(11 * a);
                line->append(r * std::cos(a), 0.7 * r * std::sin(a));
            }
            line->setStrokeWidth(c.width);
            line->setStrokeColor(c.colour);
            line->setPosition(c.x, c.y);
            lines[i] = line;
        }
        lines[1]->setImageCacheEnabled(false);
        const auto same = [&] { expectSameFrames(cachedStage, freshStage, c.scale); };
        same();
        EXPECT_TRUE(lines[0]->hasCachedImage());
        // Moved by whole device pixels (its image serves again), then by a fraction of one.
        for (DisplayLine* line : lines)
            line->setPosition(c.x + 7 / c.scale, c.y - 3 / c.scale);
        same();
        for (DisplayLine* line : lines)
            line->setPosition(c.x + 7.3 / c.scale, c.y - 3 / c.scale);
        same();
        for (DisplayLine* line : lines)
            line->append(20, 20);
        same();
        for (DisplayLine* line : lines) {
            line->setStrokeColor({0, 1, 0, 1});
            line->setStrokeWidth(c.width + 2);
        }
        same();
    }
}

// A circle drawn the same way twice comes from images of its fill and its stroke: every pixel must be what drawing
// it afresh gives (plain colours with alpha, any sub-pixel place and scale, clipped by a container, moved by whole
// device pixels or by less), and a change of colour, width, radius or anchor shows at once.
TEST(DisplayCircle, ACircleFromItsImagesMatchesDrawingAfreshExactly)
{
    struct Case
    {
        double radius;
        double stroke;
        Color fill;
        Color edge;
        double x;
        double y;
        double scale;
        bool clipped;
    };
    const Case cases[] = {
        {60, 1, Color::grey(0.1), Color::grey(0.4), 0, 0, 1.6875, false}, // a G meter's ring
        {45, 3, {0.2, 0.6, 1, 0.5}, {1, 1, 1, 0.7}, 0.37, -0.61, 1, false},
        {30, 0, {1, 0.2, 0.1, 1}, {}, 10.25, 3.7, 1.5, false},        // fill alone
        {70, 2.5, {0, 0, 0, 0}, {1, 0.8, 0, 1}, -3.3, 7.9, 2, false}, // stroke alone
        {80, 1, Color::grey(0.1), {0.5, 0.5, 0.5, 1}, 0.125, 0.375, 1.6875, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        TestStage cachedStage;
        TestStage freshStage;
        DisplayCircle* circles[2] = {};
        for (int i = 0; i < 2; ++i) {
            TestStage& stage = i == 0 ? cachedStage : freshStage;
            auto* back = new DisplayRect(stage.root, -30, -30, 60, 60);
            back->setFillColor({0.3, 0.2, 0.6, 1});
            DisplayGroup* parent = stage.root;
            if (c.clipped) {
                auto* clip = new DisplayContainer(stage.root, 90, 70);
                clip->setPosition(20, 10);
                parent = new DisplayGroup(clip);
                parent->setPosition(-20, -10);
            }
            auto* circle = new DisplayCircle(parent, c.x, c.y, c.radius);
            circle->setFillColor(c.fill);
            circle->setStrokeColor(c.edge);
            circle->setStrokeWidth(c.stroke);
            circles[i] = circle;
        }
        circles[1]->setShapeImagesEnabled(false);
        const auto same = [&] { expectSameFrames(cachedStage, freshStage, c.scale); };
        same();
        EXPECT_TRUE(circles[0]->hasShapeImages());
        EXPECT_FALSE(circles[1]->hasShapeImages());
        const std::vector<std::function<void(DisplayCircle&)>> changes = {
            [&](DisplayCircle& s) { s.setPosition(c.x + 7 / c.scale, c.y - 3 / c.scale); },
            [&](DisplayCircle& s) { s.setPosition(c.x + 7.3 / c.scale, c.y - 3 / c.scale); },
            [](DisplayCircle& s) {
                s.setFillColor({0, 1, 0, 0.6});
            },
            [](DisplayCircle& s) {
                s.setStrokeColor({1, 0, 1, 1});
            },
            [&](DisplayCircle& s) { s.setStrokeWidth(c.stroke + 2); },
            [&](DisplayCircle& s) { s.setRadius(c.radius * 0.7); },
            [](DisplayCircle& s) { s.setAnchor(0, 0); },
        };
        for (const auto& change : changes) {
            for (DisplayCircle* circle : circles)
                change(*circle);
            same();
        }
    }
}

TEST(DisplayContainer, ClipsChildrenToItsRectangle)
{
    TestStage stage;
    auto* box = new DisplayContainer(stage.root, 40, 40);
    box->setPosition(10, 0);
    auto* rect = new DisplayRect(box, 0, 0, 100, 100);
    rect->setFillColor(kRed);
    EXPECT_EQ(stage.pixel(25, 15).red(), 255);
    EXPECT_EQ(stage.pixel(35, 0).red(), 0);
    EXPECT_EQ(stage.pixel(-15, 0).red(), 0);
}

} // namespace
} // namespace velkor::platform
