// Dials, needles, LEDs and the stroke images of the dial scales.
//
// Needles point straight down at rotation 0 and turn clockwise; a pressure needle turns 0.45 degrees per
// kPa, so the printed pressure scales start at the bottom (90 degrees clockwise from the x axis) and every
// 100 kPa lies 45 degrees further on. The fuel dial's level needle rests at 270 degrees for an empty tank
// and turns back to 180 degrees for a full one: its scale is the upper right quarter.
#include "tools/artwork/ArtKit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace velkor::artwork {

namespace {

constexpr double kDegreesPerKpa = 0.45;

/// Screen angle of a needle turned `rotation` degrees from its rest position (straight down).
double needleAngle(double rotation)
{
    return 90.0 + rotation;
}

enum class Fluid
{
    Oil,
    Water,
    Fuel
};

QColor accent(Fluid fluid)
{
    switch (fluid) {
    case Fluid::Oil:
        return rgb(1.0, 0.62, 0.1);
    case Fluid::Water:
        return rgb(0.25, 0.7, 1.0);
    case Fluid::Fuel:
        break;
    }
    return rgb(0.3, 0.9, 0.4);
}

/// Small line-art symbol of the fluid, centred on `at`, `size` units tall.
void fluidSymbol(QPainter& p, Fluid fluid, QPointF at, double size, const QColor& colour)
{
    p.save();
    p.translate(at);
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (fluid == Fluid::Oil) {
        // Oil can with a drop.
        QPainterPath can;
        can.moveTo(-11, -2);
        can.lineTo(-4, -2);
        can.lineTo(-1, -6);
        can.lineTo(4, -6);
        can.lineTo(12, -9);
        can.lineTo(5, 6);
        can.lineTo(-11, 6);
        can.closeSubpath();
        p.drawPath(can);
        p.drawLine(QPointF(-11, -2), QPointF(-14, -6));
        p.setBrush(colour);
        p.drawEllipse(QPointF(13, 3), 1.5, 2.2);
    } else if (fluid == Fluid::Water) {
        // Thermometer over waves.
        p.drawLine(QPointF(0, -11), QPointF(0, 2));
        p.drawLine(QPointF(0, -8), QPointF(4, -8));
        p.drawLine(QPointF(0, -4), QPointF(4, -4));
        p.setBrush(colour);
        p.drawEllipse(QPointF(0, 4), 3, 3);
        p.setBrush(Qt::NoBrush);
        for (double y : {8.0, 11.5}) {
            QPainterPath wave;
            wave.moveTo(-11, y);
            wave.cubicTo(-8, y - 3, -5, y + 3, -2, y);
            wave.cubicTo(1, y - 3, 4, y + 3, 7, y);
            wave.cubicTo(9, y - 2, 10, y + 1, 11, y);
            p.drawPath(wave);
        }
    } else {
        // Fuel pump.
        p.drawRoundedRect(QRectF(-9, -10, 11, 20), 1.5, 1.5);
        p.drawLine(QPointF(-6, -6), QPointF(-1, -6));
        p.drawLine(QPointF(2, -4), QPointF(7, -1));
        p.drawLine(QPointF(7, -1), QPointF(7, 7));
        p.drawLine(QPointF(7, 7), QPointF(4, 7));
        p.drawLine(QPointF(-11, 10), QPointF(4, 10));
    }
    p.restore();
}

/// The printed pressure scale of a dial of outer scale radius r: minor ticks every 20 kPa, labelled ticks
/// every 100 kPa (labels in hundreds), from 0 to maxKpa.
void pressureScale(QPainter& p, QPointF c, double r, int maxKpa, const QColor& ink, double numeralSize)
{
    for (int kpa = 0; kpa <= maxKpa; kpa += 20) {
        const double deg = needleAngle(kpa * kDegreesPerKpa);
        if (kpa % 100 == 0) {
            tick(p, c, deg, r * 0.8, r, r * 0.03, ink);
            centredText(p, polar(c, r * 0.64, deg), QString::number(kpa / 100), face(Face::Numeral, numeralSize), ink);
        } else {
            tick(p, c, deg, r * 0.9, r, r * 0.014, ink);
        }
    }
}

/// A coloured arc band between two needle rotations.
void zoneArc(QPainter& p, QPointF c, double r, double width, double fromRotation, double toRotation,
             const QColor& colour)
{
    p.save();
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // drawArc counts anticlockwise from 3 o'clock in 1/16 degree; our angles run clockwise.
    const double start = -needleAngle(fromRotation);
    const double span = -(toRotation - fromRotation);
    p.drawArc(box, int(start * 16), int(span * 16));
    p.restore();
}

void blackDialFace(QPainter& p, QPointF c, double r)
{
    QRadialGradient g(c - QPointF(0, r * 0.3), r * 1.3);
    g.setColorAt(0, grey(0.16));
    g.setColorAt(1, grey(0.02));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

// The plain dials fill less than their 208 x 208 images. The vehicle page puts the fuel dial 94 units from the
// stage's right edge, between the lap board and the brake discs, so its bezel ends at radius 86; the oil and
// water dials have more room (radius 96). The needle, shared by the three, reaches radius 79.
struct PlainSize
{
    double bezel;
    double face;
    double scale;
    QRectF recess; ///< around the figure the dial writes at (+40, +32), below the unit caption at (+64, +16)
};
constexpr PlainSize kEngineDial{96, 88, 80, QRectF(14, 24, 52, 20)};
constexpr PlainSize kFuelDial{86, 80, 73, QRectF(18, 23, 44, 19)};
constexpr double kPlainNeedle = 79;

/// The plain 208 x 208 dials: a metal bezel, a black face and a white printed scale.
void plainGauge(QPainter& p, Fluid fluid)
{
    const QPointF c(104, 104);
    const PlainSize& size = fluid == Fluid::Fuel ? kFuelDial : kEngineDial;
    metalRing(p, c, size.bezel, size.face);
    blackDialFace(p, c, size.face);
    const QColor ink = grey(0.92);
    const double r = size.scale;
    if (fluid == Fluid::Fuel) {
        // Fuel pressure on the left half, level on the upper right quarter; the caption and the pump sit in the
        // lower right quarter, which neither needle crosses.
        pressureScale(p, c, r, 300, ink, 13);
        for (int kpa = 320; kpa <= 340; kpa += 20) {
            tick(p, c, needleAngle(kpa * kDegreesPerKpa), r * 0.9, r, r * 0.014, ink);
        }
        const QColor level = accent(fluid);
        zoneArc(p, c, r * 0.86, 3, 180, 270, grey(1, 0.18));
        zoneArc(p, c, r * 0.86, 3, 256, 270, rgb(1, 0.15, 0.1));
        for (int step = 0; step <= 8; ++step) {
            const double rot = 270.0 - step * 90.0 / 8; // 270 empty ... 180 full
            const bool major = step % 4 == 0;
            tick(p, c, needleAngle(rot), r * (major ? 0.76 : 0.82), r * 0.94, major ? 2.2 : 1.1, level);
        }
        const QFont f = face(Face::Numeral, 11);
        centredText(p, polar(c, r * 0.6, needleAngle(270)), "E", f, rgb(1, 0.35, 0.3));
        centredText(p, polar(c, r * 0.6, needleAngle(225)), QString::fromUtf8("\u00bd"), f, level);
        centredText(p, polar(c, r * 0.6, needleAngle(180)), "F", f, level);
        fluidSymbol(p, fluid, c + QPointF(9, 33), 11, grey(0.7));
        centredText(p, c + QPointF(40, 15), QString::fromUtf8("kPa \u00d7100"), face(Face::Label, 7), grey(0.6));
    } else {
        pressureScale(p, c, r, 600, ink, 14);
        if (fluid == Fluid::Oil) {
            zoneArc(p, c, r + 3, 3, 0, 100 * kDegreesPerKpa, rgb(1, 0.15, 0.1));
        } else {
            zoneArc(p, c, r + 3, 3, 500 * kDegreesPerKpa, 600 * kDegreesPerKpa, rgb(1, 0.15, 0.1));
        }
        zoneArc(p, c, r + 3, 3, fluid == Fluid::Oil ? 100 * kDegreesPerKpa : 0,
                fluid == Fluid::Oil ? 600 * kDegreesPerKpa : 500 * kDegreesPerKpa, accent(fluid));
        fluidSymbol(p, fluid, c + QPointF(0, -29), 20, accent(fluid));
        centredText(p, c + QPointF(-24, 22), QString::fromUtf8("kPa \u00d7100"), face(Face::Label, 8), grey(0.6));
    }
    p.setPen(QPen(grey(0.35, 0.8), 1));
    p.setBrush(grey(0, 0.55));
    p.drawRoundedRect(size.recess.translated(c), 5, 5);
}

/// The tinted parts of a backlit dial: a light face with a dark print, or (markingsOnly) the print alone
/// in white for the black face.
void backlitPrint(QPainter& p, Fluid fluid, bool markingsOnly)
{
    const QPointF c(128, 128);
    if (!markingsOnly) {
        QRadialGradient g(c - QPointF(0, 30), 150);
        g.setColorAt(0, grey(1.0));
        g.setColorAt(0.75, grey(0.93));
        g.setColorAt(1, grey(0.8));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, 116, 116);
    }
    const QColor ink = markingsOnly ? grey(1.0) : grey(0.1);
    pressureScale(p, c, 108, 600, ink, 18);
    zoneArc(p, c, 111, 4, 0, 100 * kDegreesPerKpa, markingsOnly ? grey(1.0) : rgb(0.85, 0.1, 0.08));
    fluidSymbol(p, fluid, c + QPointF(0, -40), 26, ink);
    centredText(p, c + QPointF(-30, 30), QString::fromUtf8("kPa \u00d7100"), face(Face::Label, 11), ink);
    if (!markingsOnly) {
        // The unit caption at (+64, +16) lies inside the window, clear of its edges.
        lcdWindow(p, QRectF(c.x() + 4, c.y() + 8, 86, 44), 6); // stays dark whatever the tint
    }
}

void backlitBase(QPainter& p)
{
    const QPointF c(128, 128);
    p.setPen(Qt::NoPen);
    p.setBrush(grey(0.05));
    p.drawEllipse(c, 120, 120);
    metalRing(p, c, 128, 117);
}

/// A needle pointing straight down from the centre of a square image of the given size. From `pointerFrom` outwards
/// it is orange; inside that radius (0: nowhere) its shaft is grey, so where it crosses a red LCD digit it cannot
/// be read as one more segment, and it still shows on a light and on a black face.
void needle(QPainter& p, double size, double tipRadius, double tailRadius, double hubRadius, double pointerFrom = 0)
{
    const QPointF c(size / 2, size / 2);
    const double base = size * 0.014;
    QPainterPath shape;
    shape.moveTo(c + QPointF(-base, -tailRadius));
    shape.lineTo(c + QPointF(base, -tailRadius));
    shape.lineTo(c + QPointF(base * 1.4, 0));
    shape.lineTo(c + QPointF(base * 0.35, tipRadius));
    shape.lineTo(c + QPointF(-base * 0.35, tipRadius));
    shape.lineTo(c + QPointF(-base * 1.4, 0));
    shape.closeSubpath();
    p.save();
    p.translate(size * 0.006, size * 0.01); // drop shadow
    p.fillPath(shape, grey(0, 0.35));
    p.restore();
    QLinearGradient g(c + QPointF(-base * 1.4, 0), c + QPointF(base * 1.4, 0));
    g.setColorAt(0, rgb(1.0, 0.42, 0.12));
    g.setColorAt(0.5, rgb(1.0, 0.55, 0.2));
    g.setColorAt(0.51, rgb(0.82, 0.16, 0.05));
    g.setColorAt(1, rgb(0.7, 0.1, 0.03));
    if (pointerFrom > 0) {
        QLinearGradient dark(c + QPointF(-base * 1.4, 0), c + QPointF(base * 1.4, 0));
        dark.setColorAt(0, grey(0.62));
        dark.setColorAt(0.5, grey(0.5));
        dark.setColorAt(0.51, grey(0.32));
        dark.setColorAt(1, grey(0.24));
        p.fillPath(shape, dark);
        QPainterPath outer;
        outer.addRect(QRectF(c.x() - base * 2, c.y() + pointerFrom, base * 4, tipRadius - pointerFrom + 1));
        p.fillPath(shape.intersected(outer), g);
    } else {
        p.fillPath(shape, g);
    }
    QRadialGradient hub(c - QPointF(hubRadius * 0.3, hubRadius * 0.3), hubRadius * 1.3);
    hub.setColorAt(0, grey(0.6));
    hub.setColorAt(0.6, grey(0.2));
    hub.setColorAt(1, grey(0.05));
    p.setPen(QPen(grey(0.7), size * 0.003));
    p.setBrush(hub);
    p.drawEllipse(c, hubRadius, hubRadius);
    p.setPen(Qt::NoPen);
    p.setBrush(grey(0.02));
    p.drawEllipse(c, hubRadius * 0.3, hubRadius * 0.3);
}

// The scale track: a dark ring that carries the light minor ticks (radius 188 to 205) and the shift zone; the
// dark major ticks and dots (from radius 219) stand on the light face just outside it, so the two read as one scale.
constexpr double kTrackInner = 184;
constexpr double kTrackOuter = 215;

void tachoBody(QPainter& p)
{
    const QPointF c(256, 256);
    p.setPen(Qt::NoPen);
    p.setBrush(grey(0, 0.5));
    p.drawEllipse(c + QPointF(0, 3), 255, 255);
    p.setBrush(grey(0.07));
    p.drawEllipse(c, 245, 245);
    metalRing(p, c, 255, 243);
    QRadialGradient band(c, kTrackOuter);
    band.setColorAt(kTrackInner / kTrackOuter, grey(0.02));
    band.setColorAt(200.0 / kTrackOuter, grey(0.1));
    band.setColorAt(1.0, grey(0.03));
    p.setBrush(band);
    p.drawEllipse(c, kTrackOuter, kTrackOuter);
}

void tachoFace(QPainter& p)
{
    const QPointF c(256, 256);
    // The light face outside the track, in the shade of the inner face's edge (no lit bevel: it is face, not rim).
    QPainterPath ring;
    ring.addEllipse(c, 242, 242);
    ring.addEllipse(c, kTrackOuter, kTrackOuter);
    QRadialGradient outer(c, 242);
    outer.setColorAt(kTrackOuter / 242, grey(0.84));
    outer.setColorAt(0.97, grey(0.9));
    outer.setColorAt(1.0, grey(0.8));
    p.fillPath(ring, outer);
    QRadialGradient inner(c - QPointF(0, 60), 260);
    inner.setColorAt(0, grey(1.0));
    inner.setColorAt(0.7, grey(0.94));
    inner.setColorAt(1, grey(0.8));
    p.setPen(QPen(grey(0.55), 1.5));
    p.setBrush(inner);
    p.drawEllipse(c, kTrackInner, kTrackInner);
    // Window of the speed read-out (centred at +80, +120); it stays dark under any tint.
    lcdWindow(p, QRectF(c.x() + 12, c.y() + 84, 136, 72), 8);
}

/// The gear window: narrow and short enough that the scale numerals around the top of the dial (radius 158)
/// stay clear of it; the gear digit is written at its centre, one unit below the image's centre.
void gearBox(QPainter& p)
{
    darkPanel(p, QRectF(25, 21, 78, 88), 12, 0.5, 0.25);
    lcdWindow(p, QRectF(31, 27, 66, 76), 8);
}

void led(QPainter& p, int frame)
{
    // Columns: green, blue, yellow, red; the first row lit, the second dark.
    static const QColor kColours[4] = {rgb(0.1, 1, 0.25), rgb(0.2, 0.6, 1), rgb(1, 0.85, 0.05), rgb(1, 0.12, 0.08)};
    lamp(p, QPointF(40, 40), 24, 19, 40, kColours[(frame - 1) % 4], frame <= 4);
}

/// A stroke image: a white strip whose edges fade, so textured strokes stay smooth.
void strokeStrip(QPainter& p, double width, double height)
{
    QLinearGradient g(0, 0, 0, height);
    const double edge = height <= 2 ? 1.0 : 0.55;
    g.setColorAt(0, grey(1, edge));
    g.setColorAt(0.3, grey(1, 1));
    g.setColorAt(0.7, grey(1, 1));
    g.setColorAt(1, grey(1, edge));
    p.fillRect(QRectF(0, 0, width, height), g);
}

} // namespace

std::vector<ArtPiece> instrumentArt()
{
    return {
        {"tacho.png", tachoBody, {}},
        {"tachoface.png", tachoFace, {}},
        {"tachoneedle.png", [](QPainter& p) { needle(p, 512, 232, 48, 26, 150); }, {}},
        {"digitalgearbox.png", gearBox, {}},
        {"leds.png", {}, led},
        {"line2.png", [](QPainter& p) { strokeStrip(p, 8, 2); }, {}},
        {"line4.png", [](QPainter& p) { strokeStrip(p, 8, 4); }, {}},
        {"line8.png", [](QPainter& p) { strokeStrip(p, 8, 8); }, {}},
        {"oil_gauge.png", [](QPainter& p) { plainGauge(p, Fluid::Oil); }, {}},
        {"water_gauge.png", [](QPainter& p) { plainGauge(p, Fluid::Water); }, {}},
        {"fuel_gauge.png", [](QPainter& p) { plainGauge(p, Fluid::Fuel); }, {}},
        {"needle.png", [](QPainter& p) { needle(p, 208, kPlainNeedle, 16, 9); }, {}},
        {"oil_gauge2.png", backlitBase, {}},
        {"water_gauge2.png", backlitBase, {}},
        {"oil_gaugeface.png", [](QPainter& p) { backlitPrint(p, Fluid::Oil, false); }, {}},
        {"water_gaugeface.png", [](QPainter& p) { backlitPrint(p, Fluid::Water, false); }, {}},
        {"oil_gaugemarkings.png", [](QPainter& p) { backlitPrint(p, Fluid::Oil, true); }, {}},
        {"water_gaugemarkings.png", [](QPainter& p) { backlitPrint(p, Fluid::Water, true); }, {}},
    };
}

} // namespace velkor::artwork
