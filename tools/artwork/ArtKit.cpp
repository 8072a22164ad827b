/*
 * Provides the shared drawing kit of the artwork generator: fonts, colours, polar points, text and
 * a set of instrument surfaces. loadFaces() fills a table of family names that face() later reads,
 * so it has to run before text is drawn in the intended faces. The surface painters layer
 * gradients from back to front, and the larger ones build on the smaller, as lamp() does on
 * metalRing(). The painters that change pen, brush, font or clip do so between save() and
 * restore(), so callers get their painter state back.
 */
#include "tools/artwork/ArtKit.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <array>
#include <cstdio>

namespace velkor::artwork {

namespace {

// Ties a face to its font file. The position in the table matters too, since gFamilies holds the
// loaded name at the same index.
struct FaceSource
{
    Face face;
    const char* file;
};

// The generator prints with the same Debian faces that the build copies into the assets.
constexpr std::array<FaceSource, 6> kFaceSources = {{
    {Face::Numeral, "/usr/share/fonts/opentype/b612/B612-Bold.otf"},
    {Face::Label, "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf"},
    {Face::Condensed, "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf"},
    {Face::Caption, "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"},
    {Face::Hud, "/usr/share/fonts/truetype/play/Play-Bold.ttf"},
    {Face::Digit, "/usr/share/fonts/truetype/dseg/DSEG7Classic-Bold.ttf"},
}};

// Family names by index of kFaceSources. An empty entry means not loaded, either because
// loadFaces() has not run or because the file failed.
std::array<QString, kFaceSources.size()> gFamilies;

} // namespace

void loadFaces()
{
    for (std::size_t i = 0; i < kFaceSources.size(); ++i) {
        // Qt returns -1 for a font it cannot load. That case and a file without families both end
        // in the warning, and the loop goes on so one missing font does not cost the others.
        const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(kFaceSources[i].file));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (families.isEmpty()) {
            std::fprintf(stderr, "[ARTWORK] font %s missing, printing with the bold system font\n",
                         kFaceSources[i].file);
            continue;
        }
        gFamilies[i] = families.front();
    }
}

QFont face(Face which, double pixelSize)
{
    // Starts from the application's default font, which stays in use when the wanted face has no
    // loaded family.
    QFont font;
    for (std::size_t i = 0; i < kFaceSources.size(); ++i) {
        if (kFaceSources[i].face == which && !gFamilies[i].isEmpty()) {
            font = QFont(gFamilies[i]);
        }
    }
    font.setBold(true);
    // Qt rejects pixel sizes of zero or less, so tiny requests become 1. Fractions are rounded:
    // 17.6 gives 18.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    // Without hinting, glyph shapes are not snapped to the pixel grid, so 1x and 2x images keep
    // the same proportions.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QColor rgb(double r, double g, double b, double a)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}
QColor grey(double v, double a)
{
    return rgb(v, v, v, a);
}

// Because y grows downwards, polar((0, 0), 10, 90) is (0, 10), a point below the centre.
QPointF polar(QPointF centre, double r, double deg)
{
    const double rad = qDegreesToRadians(deg);
    return centre + QPointF(r * std::cos(rad), r * std::sin(rad));
}

void centredText(QPainter& p, QPointF centre, const QString& text, const QFont& font, const QColor& colour)
{
    // The 1000 by 500 box serves just as an area around the point, large enough for a caption, so
    // that centre alignment does the positioning.
    boxText(p, QRectF(centre.x() - 500, centre.y() - 250, 1000, 500), Qt::AlignCenter, text, font, colour);
}

void boxText(QPainter& p, const QRectF& box, int flags, const QString& text, const QFont& font, const QColor& colour)
{
    p.save();
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, flags, text);
    p.restore();
}

void tick(QPainter& p, QPointF centre, double deg, double r1, double r2, double width, const QColor& colour)
{
    p.save();
    // Flat caps end the line exactly at r1 and r2; other cap styles would lengthen the tick by
    // half its width.
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(polar(centre, r1, deg), polar(centre, r2, deg));
    p.restore();
}

void carbonWeave(QPainter& p, const QRectF& area, double cell)
{
    p.save();
    p.setClipRect(area, Qt::IntersectClip);
    p.fillRect(area, grey(0.06));
    // Rounding up plus one spare column covers a partly filled edge, for example ceil(100 / 8) + 1
    // = 14. The clip cuts off the surplus. The cell size must be above zero because it is the
    // divisor.
    const int cols = int(std::ceil(area.width() / cell)) + 1;
    const int rows = int(std::ceil(area.height() / cell)) + 1;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const QRectF c(area.left() + col * cell, area.top() + row * cell, cell, cell);
            // Threads run in pairs that shift one cell to the right per row: in row 1 columns 0
            // and 1 are across, in row 2 columns 1 and 2.
            const bool across = ((col + row) / 2 + col) % 2 == 0; // a 2x2 twill
            QLinearGradient g(across ? c.topLeft() : c.topLeft(), across ? c.bottomLeft() : c.topRight());
            g.setColorAt(0.0, grey(0.09));
            g.setColorAt(0.45, grey(across ? 0.24 : 0.19));
            g.setColorAt(1.0, grey(0.07));
            // The 0.3 inset lets the dark base show through as a seam between cells.
            p.fillRect(c.adjusted(0.3, 0.3, -0.3, -0.3), g);
        }
    }
    // A soft sheen across the whole weave.
    QLinearGradient sheen(area.topLeft(), area.bottomRight());
    sheen.setColorAt(0.0, grey(1, 0.06));
    sheen.setColorAt(0.5, grey(1, 0.0));
    sheen.setColorAt(1.0, grey(0, 0.25));
    p.fillRect(area, sheen);
    p.restore();
}

void metalRing(QPainter& p, QPointF centre, double outer, double inner)
{
    p.save();
    // A painter path fills by the odd-even rule by default, so the second ellipse cuts the hole
    // out of the first.
    QPainterPath ring;
    ring.addEllipse(centre, outer, outer);
    ring.addEllipse(centre, inner, inner);
    // Conical angles run anticlockwise from the right, so 135 puts the brightest stop at the top
    // left and the darkest, at 0.5, at the bottom right. The first and last stops match to avoid a
    // visible seam.
    QConicalGradient g(centre, 135);
    g.setColorAt(0.0, grey(0.92));
    g.setColorAt(0.25, grey(0.45));
    g.setColorAt(0.5, grey(0.22));
    g.setColorAt(0.75, grey(0.5));
    g.setColorAt(1.0, grey(0.92));
    p.fillPath(ring, g);
    p.setPen(QPen(grey(0, 0.6), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, outer - 0.5, outer - 0.5);
    p.drawEllipse(centre, inner, inner);
    p.restore();
}

void darkPanel(QPainter& p, const QRectF& box, double radius, double topGrey, double bottomGrey)
{
    p.save();
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, grey(topGrey));
    g.setColorAt(1, grey(bottomGrey));
    p.setBrush(g);
    p.setPen(QPen(grey(0.42, 0.8), 1.0));
    // The half unit inset keeps the one unit wide edge inside the box.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.setPen(QPen(grey(1, 0.08), 1.0));
    // The inner line follows 2 units further in with a smaller radius, held at zero for corners
    // tighter than 2.
    p.drawRoundedRect(box.adjusted(2, 2, -2, -2), qMax(0.0, radius - 2), qMax(0.0, radius - 2));
    p.restore();
}

void lamp(QPainter& p, QPointF c, double ringOuter, double ringInner, double glowRadius, const QColor& colour, bool lit)
{
    p.save();
    if (lit) {
        // The glow goes down first so that the ring and lens cover its middle. It holds alpha 160
        // out to 42% of its radius, then fades to nothing at the rim. An unlit lamp ignores
        // glowRadius.
        QRadialGradient glow(c, glowRadius);
        glow.setColorAt(0.42, QColor(colour.red(), colour.green(), colour.blue(), 160));
        glow.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, glowRadius, glowRadius);
    }
    metalRing(p, c, ringOuter, ringInner);
    // The lens gradient is centred up and to the left to suggest light from there. Its far edge
    // lies beyond the gradient's radius and simply keeps the last colour.
    QRadialGradient lens(c - QPointF(ringInner * 0.25, ringInner * 0.3), ringInner * 1.15);
    if (lit) {
        lens.setColorAt(0, grey(1));
        lens.setColorAt(0.38, colour.lighter(125));
        lens.setColorAt(1, colour.darker(125));
    } else {
        lens.setColorAt(0, colour.darker(270));
        lens.setColorAt(1, colour.darker(620));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(lens);
    p.drawEllipse(c, ringInner, ringInner);
    p.setBrush(grey(1, lit ? 0.52 : 0.16));
    p.drawEllipse(c - QPointF(ringInner * 0.3, ringInner * 0.35), ringInner * 0.27, ringInner * 0.18);
    p.restore();
}

void lcdWindow(QPainter& p, const QRectF& box, double radius)
{
    p.save();
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, rgb(0.02, 0.02, 0.03));
    g.setColorAt(1, rgb(0.09, 0.05, 0.05));
    p.setBrush(g);
    p.setPen(QPen(grey(0.55, 0.9), 1.5));
    p.drawRoundedRect(box, radius, radius);
    // Glass reflection over the upper half.
    QLinearGradient glass(box.topLeft(), QPointF(box.left(), box.center().y()));
    glass.setColorAt(0, grey(1, 0.10));
    glass.setColorAt(1, grey(1, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(glass);
    // The reflection's gradient reaches zero alpha at the box's middle, so the lower edge of this
    // half height shape does not show.
    p.drawRoundedRect(box.adjusted(2, 2, -2, -box.height() / 2), radius, radius);
    p.restore();
}

} // namespace velkor::artwork
