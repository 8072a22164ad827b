#include "TestScenes.h"

#include "platform/PaintedObject.h"
#include "platform/PlaceholderScene.h"

namespace velkor::tools {
namespace {

using platform::DisplayGroup;
using platform::PaintedObject;

PaintedObject* square(DisplayGroup* parent, double x, double y, double size, QColor colour)
{
    auto* box =
        new PaintedObject(parent, QRectF(-size / 2, -size / 2, size, size), [colour](QPainter& p, const QRectF& r) {
            p.fillRect(r, colour);
            // A mark in the top-left corner shows turns and mirrors.
            p.fillRect(QRectF(r.topLeft(), r.size() / 4), Qt::white);
        });
    box->setPosition(x, y);
    return box;
}

// Nested groups with every transform of the display tree: a row of squares turned, mirrored, scaled and
// faded, inside a group that is itself turned and faded.
class TransformsScene : public platform::Scene
{
public:
    explicit TransformsScene(const QSizeF& canvas) : canvas_(canvas) {}

    void create(const nlohmann::json&) override
    {
        view().setPosition(canvas_.width() / 2, canvas_.height() / 2);
        new PaintedObject(&view(), QRectF(-300, -300, 600, 600),
                          [](QPainter& p, const QRectF& r) { p.fillRect(r, QColor(30, 30, 60)); });
        auto* row = new DisplayGroup(&view());
        row->setRotation(10);
        row->setAlpha(0.9);
        square(row, -300, 0, 100, Qt::red);
        square(row, -150, 0, 100, Qt::green)->setRotation(45);
        square(row, 0, 0, 100, Qt::blue)->setXScale(-1);
        square(row, 150, 0, 100, Qt::yellow)->setScales(1.5, 0.5);
        square(row, 300, 0, 100, Qt::cyan)->setAlpha(0.4);
        auto* hidden = square(row, 0, 150, 100, Qt::magenta);
        hidden->setVisible(false);
    }

private:
    QSizeF canvas_;
};

} // namespace

std::vector<std::string> registerTestScenes(platform::SceneManager& scenes, const QSizeF& canvas)
{
    scenes.registerScene("placeholder", [canvas] { return std::make_unique<platform::PlaceholderScene>(canvas); });
    scenes.registerScene("transforms", [canvas] { return std::make_unique<TransformsScene>(canvas); });
    return {"placeholder", "transforms"};
}

} // namespace velkor::tools
