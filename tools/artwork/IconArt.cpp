// Icons, small sheets and touch targets.
#include "tools/artwork/ArtKit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace velkor::artwork {

namespace {

// The default ink of iconPen and the fill of several symbols, so a change here shifts the look of
// many icons at once.
const QColor kIcon = grey(0.9);

/// A round glossy badge of the given colour filling a square of `size`.
void badge(QPainter& p, double size, const QColor& colour)
{
    const QPointF c(size / 2, size / 2);
    // The margin of 1.5 keeps the outline inside the square: at size 64 the radius is 30.5, and
    // half of the 1.2 pen takes it to 31.1.
    const double r = size / 2 - 1.5;
    // The light comes from the upper left. The shift has length 0.5 r, so the far side of the disc
    // is 1.5 r from the gradient's centre, still within its 1.6 r reach.
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.4), r * 1.6);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour.darker(150));
    p.setPen(QPen(grey(0, 0.5), 1.2));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(grey(1, 0.18));
    // The gloss covers from 0.83 r to 0.07 r above the centre, which is the upper half. It leaves
    // the painter with no pen and a faint white brush, so callers set their own before drawing on
    // the badge.
    p.drawEllipse(c - QPointF(0, r * 0.45), r * 0.7, r * 0.38);
}

// Round caps add half the width beyond both ends of a line, which the symbols' coordinates have to
// allow for.
QPen iconPen(double width, const QColor& colour = kIcon)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void crossIcon(QPainter& p)
{
    badge(p, 64, rgb(0.8, 0.12, 0.1));
    p.setPen(iconPen(7, grey(1)));
    // Both strokes run 11 units either way from the badge's centre at (32, 32).
    p.drawLine(QPointF(21, 21), QPointF(43, 43));
    p.drawLine(QPointF(43, 21), QPointF(21, 43));
}

void tickIcon(QPainter& p)
{
    badge(p, 96, rgb(0.1, 0.65, 0.2));
    p.setPen(iconPen(11, grey(1)));
    // Needed because badge leaves a brush set, and drawPath would fill the open tick as if it were
    // closed.
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(27, 50);
    tick.lineTo(42, 65);
    tick.lineTo(70, 33);
    p.drawPath(tick);
}

void alertIcon(QPainter& p)
{
    QPainterPath tri;
    tri.moveTo(32, 5);
    tri.lineTo(61, 57);
    tri.lineTo(3, 57);
    tri.closeSubpath();
    // The gradient's ends match the triangle's tip and base, so the full colour range shows; move
    // them together.
    QLinearGradient g(0, 5, 0, 57);
    g.setColorAt(0, rgb(1, 0.85, 0.2));
    g.setColorAt(1, rgb(0.95, 0.55, 0.05));
    p.setPen(QPen(rgb(0.45, 0.25, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(tri);
    p.setPen(iconPen(6, grey(0.1)));
    // With its round caps the bar reaches from y 19 to 42, and the dot below starts at 44.4, so a
    // small gap remains between them.
    p.drawLine(QPointF(32, 22), QPointF(32, 39));
    p.setPen(Qt::NoPen);
    p.setBrush(grey(0.1));
    p.drawEllipse(QPointF(32, 48), 3.6, 3.6);
}

/// A right-pointing chevron arrow in a square of `size`.
void arrowShape(QPainter& p, double size, const QColor& colour)
{
    // The points are fractions of the size and mirror each other about 0.5, so the arrow stays
    // centred at both sizes used. At 64 the tip is at (55, 32).
    QPainterPath a;
    a.moveTo(size * 0.2, size * 0.38);
    a.lineTo(size * 0.52, size * 0.38);
    a.lineTo(size * 0.52, size * 0.18);
    a.lineTo(size * 0.86, size * 0.5);
    a.lineTo(size * 0.52, size * 0.82);
    a.lineTo(size * 0.52, size * 0.62);
    a.lineTo(size * 0.2, size * 0.62);
    a.closeSubpath();
    // The outline scales too: 1.6 wide at size 64 and 0.8 at size 32.
    p.setPen(QPen(grey(0, 0.5), size / 40));
    p.setBrush(colour);
    p.drawPath(a);
}

void arrowDown(QPainter& p)
{
    QPainterPath a;
    a.moveTo(8, 12);
    a.lineTo(24, 12);
    a.lineTo(16, 22);
    a.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(grey(0.85));
    p.drawPath(a);
}

void infoIcon(QPainter& p)
{
    badge(p, 32, rgb(0.15, 0.45, 0.85));
    p.setPen(iconPen(3.2, grey(1)));
    // The upper cap ends at y 12.9 and the dot at 11.6, so the two parts of the letter stay apart.
    p.drawLine(QPointF(16, 14.5), QPointF(16, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(grey(1));
    p.drawEllipse(QPointF(16, 9.5), 2.1, 2.1);
}

void cogIcon(QPainter& p)
{
    const QPointF c(32, 32);
    QPainterPath gear;
    // Eight teeth sit 45 degrees apart, each tapering from 28 degrees wide at the root to 18 at
    // the tip. The roots lie at radius 19, inside the disc of radius 21, so no gap opens between
    // tooth and disc.
    for (int i = 0; i < 8; ++i) {
        const double a = i * 45.0;
        QPolygonF tooth;
        tooth << polar(c, 19, a - 14) << polar(c, 27, a - 9) << polar(c, 27, a + 9) << polar(c, 19, a + 14);
        gear.addPolygon(tooth);
    }
    gear.addEllipse(c, 21, 21);
    // The default odd-even rule would leave holes where the teeth overlap the disc.
    gear.setFillRule(Qt::WindingFill);
    QPainterPath hole;
    hole.addEllipse(c, 8.5, 8.5);
    QLinearGradient g(0, 6, 0, 58);
    g.setColorAt(0, grey(0.95));
    g.setColorAt(1, grey(0.6));
    p.setPen(QPen(grey(0.2, 0.8), 1.2));
    p.setBrush(g);
    // Merging the shapes first keeps the pen from tracing the hidden edges inside the wheel. The
    // hole is cut last, so it gets an outline of its own.
    p.drawPath(gear.simplified().subtracted(hole));
}

void userIcon(QPainter& p)
{
    badge(p, 64, grey(0.3));
    p.setPen(Qt::NoPen);
    p.setBrush(grey(0.92));
    p.drawEllipse(QPointF(32, 24), 10, 10);
    QPainterPath body;
    body.moveTo(14, 52);
    // The curve doesn't reach its control points: at its middle y is 0.25 * 52 + 0.75 * 36 = 40,
    // which leaves 6 units below the head's lower edge at 34.
    body.cubicTo(16, 36, 48, 36, 50, 52);
    body.closeSubpath();
    p.drawPath(body);
}

void helpIcon(QPainter& p)
{
    badge(p, 64, rgb(0.15, 0.45, 0.85));
    // The centre is one unit below the badge's own, to suit the shape of the glyph.
    centredText(p, QPointF(32, 33), "?", face(Face::Label, 40), grey(1));
}

void soundIcon(QPainter& p)
{
    QPainterPath speaker;
    speaker.moveTo(8, 24);
    speaker.lineTo(20, 24);
    speaker.lineTo(34, 12);
    speaker.lineTo(34, 52);
    speaker.lineTo(20, 40);
    speaker.lineTo(8, 40);
    speaker.closeSubpath();
    p.setPen(iconPen(2));
    p.setBrush(kIcon);
    p.drawPath(speaker);
    p.setBrush(Qt::NoBrush);
    p.setPen(iconPen(3.5));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at -60 and running 120 gives a wave that opens evenly to the right of the speaker.
    p.drawArc(QRectF(28, 20, 16, 24), -60 * 16, 120 * 16);
    p.drawArc(QRectF(26, 12, 28, 40), -60 * 16, 120 * 16);
}

void rotateIcon(QPainter& p)
{
    p.setPen(iconPen(5));
    p.setBrush(Qt::NoBrush);
    // The ring starts at 30 degrees and runs 280 anticlockwise to 310, leaving a gap of 80 degrees
    // on the right.
    p.drawArc(QRectF(12, 12, 40, 40), 30 * 16, 280 * 16);
    QPainterPath head;
    // Repeats the ring's centre and radius of 20, so the arrowhead has to be moved along with the
    // ring.
    const QPointF tip = polar(QPointF(32, 32), 20, -30);
    head.moveTo(tip + QPointF(-9, -4));
    head.lineTo(tip + QPointF(5, -9));
    head.lineTo(tip + QPointF(4, 6));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kIcon);
    p.drawPath(head);
}

void padlockIcon(QPainter& p)
{
    p.setPen(iconPen(2.4, rgb(1, 0.85, 0.2)));
    p.setBrush(Qt::NoBrush);
    // The upper half of an ellipse whose ends come down at y 9.5, where the two short legs take
    // over.
    p.drawArc(QRectF(6.5, 2.5, 11, 14), 0, 180 * 16);
    p.drawLine(QPointF(6.5, 9.5), QPointF(6.5, 11));
    p.drawLine(QPointF(17.5, 9.5), QPointF(17.5, 11));
    p.setPen(QPen(rgb(0.5, 0.35, 0), 1));
    p.setBrush(rgb(1, 0.8, 0.15));
    // Drawn after the shackle so that the body, starting at y 10.5, covers the ends of the legs at
    // 11.
    p.drawRoundedRect(QRectF(3.5, 10.5, 17, 12), 2, 2);
    p.setBrush(rgb(0.4, 0.25, 0));
    p.drawEllipse(QPointF(12, 16), 1.8, 1.8);
}

void carMarker(QPainter& p)
{
    // A white dot with a dark rim; the map tints it per car.
    p.setPen(QPen(grey(0.1), 2));
    p.setBrush(grey(1));
    // Half of the pen lies outside the circle, so the rim reaches 11 units from the centre and
    // ends at 23.
    p.drawEllipse(QPointF(12, 12), 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(grey(0.75));
    p.drawEllipse(QPointF(12, 12), 4, 4);
}

void carPin(QPainter& p)
{
    // Anchored at its bottom left corner: a stem up from the corner and a flag holding the name.
    p.setPen(QPen(grey(1), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 62), QPointF(3, 8));
    QPainterPath flag;
    flag.moveTo(3, 6);
    flag.lineTo(120, 6);
    flag.quadTo(126, 6, 126, 12);
    flag.lineTo(126, 34);
    // Just the two right-hand corners are rounded; the left edge stays straight because it lies
    // along the stem.
    flag.quadTo(126, 40, 120, 40);
    flag.lineTo(3, 40);
    flag.closeSubpath();
    p.setPen(QPen(grey(1), 1.5));
    // The partly transparent fill lets the background show through behind the name.
    p.setBrush(grey(1, 0.55));
    p.drawPath(flag);
    p.setPen(Qt::NoPen);
    p.setBrush(grey(1));
    p.drawEllipse(QPointF(3, 61), 3, 3);
}

void skipIcon(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kIcon);
    // The triangles are 18 wide and set 18 apart, so the second begins at 30, where the first one
    // ends, and its tip meets the bar at 48.
    for (double x : {12.0, 30.0}) {
        QPainterPath t;
        t.moveTo(x, 16);
        t.lineTo(x + 18, 32);
        t.lineTo(x, 48);
        t.closeSubpath();
        p.drawPath(t);
    }
    p.drawRect(QRectF(48, 16, 5, 32));
}

void createUserIcon(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kIcon);
    // The same figure as in userIcon, but without the badge and centred on x 26 instead of 32,
    // which frees the right side for the plus sign at (50, 30).
    p.drawEllipse(QPointF(26, 22), 10, 10);
    QPainterPath body;
    body.moveTo(8, 52);
    body.cubicTo(10, 36, 42, 36, 44, 52);
    body.closeSubpath();
    p.drawPath(body);
    p.setPen(iconPen(5, rgb(0.3, 0.9, 0.4)));
    p.drawLine(QPointF(50, 20), QPointF(50, 40));
    p.drawLine(QPointF(40, 30), QPointF(60, 30));
}

void loginIcon(QPainter& p)
{
    p.setPen(iconPen(4));
    p.setBrush(Qt::NoBrush);
    // The frame is left open at x 30, where the arrow goes in. The brush is off because filling
    // would close that side.
    QPainterPath door;
    door.moveTo(30, 12);
    door.lineTo(52, 12);
    door.lineTo(52, 52);
    door.lineTo(30, 52);
    p.drawPath(door);
    p.setPen(iconPen(5, rgb(0.3, 0.9, 0.4)));
    // The shaft and both head strokes share the end point (38, 32), so their round caps join into
    // one tip.
    p.drawLine(QPointF(10, 32), QPointF(38, 32));
    p.drawLine(QPointF(28, 22), QPointF(38, 32));
    p.drawLine(QPointF(28, 42), QPointF(38, 32));
}

void checkbox(QPainter& p, int frame)
{
    // Frame 1 is empty, 2 is ticked and 3 is ticked but dimmed. Opacity is set on each call, so a
    // dimmed frame can't affect the next one.
    p.setOpacity(frame == 3 ? 0.4 : 1.0);
    p.setPen(QPen(grey(0.75), 2));
    p.setBrush(grey(0.08));
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 4, 4);
    if (frame >= 2) {
        p.setPen(iconPen(4, rgb(0.3, 0.95, 0.4)));
        QPainterPath t;
        t.moveTo(9, 16);
        t.lineTo(14, 22);
        t.lineTo(24, 9);
        p.setBrush(Qt::NoBrush);
        p.drawPath(t);
    }
}

void statusIcon(QPainter& p, int frame)
{
    // 1 pit mark, 2 retired, 3 finished, 4 the white disc under the tyre letter.
    const QPointF c(16, 16);
    switch (frame) {
    case 1:
        p.setPen(QPen(grey(1), 2));
        p.setBrush(grey(1, 0.2));
        p.drawRoundedRect(QRectF(2, 6, 28, 20), 4, 4);
        centredText(p, c + QPointF(0, 0.5), "PIT", face(Face::Condensed, 12), grey(1));
        break;
    case 2:
        p.setPen(iconPen(4, rgb(1, 0.2, 0.15)));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
        break;
    case 3:
        for (int i = 0; i < 16; ++i) {
            // The column is i % 4 and the row i / 4. Adding the row to i shifts the pattern by one
            // per row: cell 0 is white, and cell 4 right below it gives 4 + 1 = 5, odd, so dark.
            // Without that the squares would form stripes.
            p.fillRect(QRectF(4 + (i % 4) * 6, 4 + (i / 4) * 6, 6, 6), (i + i / 4) % 2 ? grey(0.1) : grey(1));
        }
        break;
    // Frame 4 lands here, as does a number without a case of its own.
    default:
        p.setPen(QPen(grey(0.6), 1.5));
        p.setBrush(grey(1));
        p.drawEllipse(c, 13, 13);
        break;
    }
}

void posUpDown(QPainter& p, int frame)
{
    QPainterPath t;
    // Frame 1 points up and is green; other frames point down and are red. The colour choice below
    // repeats this test, so change both together.
    if (frame == 1) {
        t.moveTo(10, 3);
        t.lineTo(18, 16);
        t.lineTo(2, 16);
    } else {
        t.moveTo(2, 4);
        t.lineTo(18, 4);
        t.lineTo(10, 17);
    }
    t.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(frame == 1 ? rgb(0.2, 0.95, 0.3) : rgb(1, 0.2, 0.15));
    p.drawPath(t);
}

/// A 64 x 64 round toggle button; `selected` lights its ring.
void toggleButton(QPainter& p, bool selected)
{
    const QPointF c(32, 32);
    // Ring and fill both follow the state, and the ring's outer edge stays at radius 29.5 either
    // way.
    p.setPen(QPen(selected ? rgb(0.3, 0.9, 0.4) : grey(0.4), 3));
    p.setBrush(selected ? rgb(0.05, 0.25, 0.08) : grey(0.1));
    p.drawEllipse(c, 28, 28);
}

void toggleIcon(QPainter& p, int frame)
{
    // Frames come in pairs, off then on: 1 and 2 show the stopwatch, 3 and 4 the chart. Frame 4 is
    // even, so it is the selected chart.
    const bool selected = frame % 2 == 0;
    toggleButton(p, selected);
    const QColor ink = selected ? grey(1) : grey(0.6);
    p.setPen(iconPen(3, ink));
    if (frame <= 2) {
        // Live timing: a stopwatch.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(32, 35), 15, 15);
        p.drawLine(QPointF(32, 35), QPointF(32, 25));
        p.drawLine(QPointF(32, 35), QPointF(39, 39));
        p.drawLine(QPointF(28, 16), QPointF(36, 16));
    } else {
        // Lap chart: rows of bars.
        for (int i = 0; i < 4; ++i) {
            const double y = 20 + i * 8;
            // Even rows are 28 long and odd rows 20, at y 20, 28, 36 and 44, so the bars look like
            // differing values.
            p.drawLine(QPointF(18, y), QPointF(18 + (i % 2 ? 20 : 28), y));
        }
    }
}

void trackerIcon(QPainter& p, int frame)
{
    // 1 static view, 2 follow, 3 follow and rotate, 4 spare (dim).
    toggleButton(p, frame == 2 || frame == 3);
    p.setPen(iconPen(3));
    p.setBrush(Qt::NoBrush);
    const QPointF c(32, 32);
    if (frame == 1 || frame == 4) {
        // Opacity changes after the button has been drawn, so in frame 4 just the symbol is dimmed
        // and the button keeps full strength.
        p.setOpacity(frame == 4 ? 0.4 : 1.0);
        p.drawRoundedRect(QRectF(16, 20, 32, 24), 8, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(kIcon);
        p.drawEllipse(QPointF(22, 22), 3.5, 3.5);
        return;
    }
    p.drawEllipse(c, 12, 12);
    p.drawLine(QPointF(32, 12), QPointF(32, 18));
    p.drawLine(QPointF(32, 46), QPointF(32, 52));
    p.drawLine(QPointF(12, 32), QPointF(18, 32));
    p.drawLine(QPointF(46, 32), QPointF(52, 32));
    p.setPen(Qt::NoPen);
    p.setBrush(kIcon);
    p.drawEllipse(c, 4, 4);
    // Follow and rotate is the follow symbol plus a red pointer, drawn last so that it covers most
    // of the top tick.
    if (frame == 3) {
        QPainterPath north;
        north.moveTo(32, 8);
        north.lineTo(37, 17);
        north.lineTo(27, 17);
        north.closeSubpath();
        p.setBrush(rgb(1, 0.3, 0.2));
        p.drawPath(north);
    }
}

void dashSymbol(QPainter& p, int frame)
{
    // 1 headlights, 2 handbrake, 3 battery, 4 engine warning; the page tints them.
    p.setPen(iconPen(2.2));
    p.setBrush(Qt::NoBrush);
    switch (frame) {
    case 1: {
        QPainterPath lamp;
        lamp.moveTo(16, 8);
        // The lens bulges to x 25 at its middle, not to the control points at 28.
        lamp.cubicTo(28, 8, 28, 24, 16, 24);
        lamp.closeSubpath();
        p.drawPath(lamp);
        for (int i = 0; i < 4; ++i) {
            // The four beams are 4 units apart and drop by 1 over their length, tilted like dipped
            // light.
            p.drawLine(QPointF(4, 10 + i * 4), QPointF(11, 11 + i * 4));
        }
        break;
    }
    case 2:
        p.drawEllipse(QPointF(16, 16), 9, 9);
        // Two arcs of radius 13 bracket the circle of radius 9: this one from 120 to 240 degrees
        // on the left, the next from -60 to 60 on the right.
        p.drawArc(QRectF(3, 3, 26, 26), 120 * 16, 120 * 16);
        p.drawArc(QRectF(3, 3, 26, 26), -60 * 16, 120 * 16);
        centredText(p, QPointF(16, 16.5), "P", face(Face::Label, 11), kIcon);
        break;
    case 3:
        p.drawRect(QRectF(5, 10, 22, 15));
        p.drawLine(QPointF(9, 7), QPointF(12, 7));
        p.drawLine(QPointF(20, 7), QPointF(23, 7));
        p.drawLine(QPointF(9, 17), QPointF(13, 17));
        // This line and the next one cross at (21, 17) to form the plus sign; the single dash on
        // the left is the minus.
        p.drawLine(QPointF(19, 17), QPointF(23, 17));
        p.drawLine(QPointF(21, 15), QPointF(21, 19));
        break;
    default:
        p.drawRect(QRectF(8, 11, 16, 12));
        p.drawLine(QPointF(4, 15), QPointF(8, 15));
        p.drawLine(QPointF(24, 15), QPointF(28, 15));
        p.drawLine(QPointF(12, 8), QPointF(20, 8));
        break;
    }
}

void assistLamp(QPainter& p, int frame)
{
    // Pairs of off and on frames: ABS 1-2, TCS 3-4, ESC 5-6; 7-8 blank lamps.
    static const char* const kNames[4] = {"ABS", "TCS", "ESC", ""};
    const bool on = frame % 2 == 0;
    // The last colour also covers frames 7 and 8, so the blank lamps light up green.
    const QColor lit = frame <= 2 ? rgb(1, 0.75, 0.1) : frame <= 4 ? rgb(0.2, 0.85, 1) : rgb(0.3, 1, 0.45);
    const QRectF box(3, 3, 58, 26);
    p.setPen(QPen(on ? lit : grey(0.5), 2));
    // Built from integer channels, where alpha 60 of 255 gives a glow of about a quarter strength
    // behind the text.
    p.setBrush(on ? QColor(lit.red(), lit.green(), lit.blue(), 60) : grey(0.08));
    p.drawRoundedRect(box, 6, 6);
    // Both frames of a pair share a name: 5 and 6 give index 2, ESC. The table has four names, so
    // frame must stay within 1 to 8.
    centredText(p, box.center(), kNames[(frame - 1) / 2], face(Face::Hud, 17), on ? lit : grey(0.55));
}

} // namespace

// An entry holds a file name and one of two painters: the first slot is for a single picture, the
// second for a sheet and receives a frame number counted from 1. The unused slot stays empty.
std::vector<ArtPiece> iconArt()
{
    return {
        {"cross.png", crossIcon, {}},
        {"tick.png", tickIcon, {}},
        {"alert.png", alertIcon, {}},
        {"arrow.png", [](QPainter& p) { arrowShape(p, 64, grey(0.92)); }, {}},
        {"arrow90.png",
         [](QPainter& p) {
             // The last transform is applied first, so a point (x, y) turns and then shifts to (y,
             // 32 - x). The arrow's tip at (27.5, 16) ends up at (16, 4.5); without the shift it
             // would land above the image.
             p.translate(0, 32);
             p.rotate(-90); // points up at the tile above the hint
             arrowShape(p, 32, grey(1));
         },
         {}},
        {"arrow_down_32.png", arrowDown, {}},
        {"info.png", infoIcon, {}},
        {"cog.png", cogIcon, {}},
        {"user.png", userIcon, {}},
        {"help.png", helpIcon, {}},
        {"sound.png", soundIcon, {}},
        {"rotate.png", rotateIcon, {}},
        {"padlock.png", padlockIcon, {}},
        {"car_marker.png", carMarker, {}},
        {"car_pin.png", carPin, {}},
        {"skip.png", skipIcon, {}},
        {"createuser.png", createUserIcon, {}},
        {"login.png", loginIcon, {}},
        {"checkboxes.png", {}, checkbox},
        {"statusIcons.png", {}, statusIcon},
        {"posupdown.png", {}, posUpDown},
        {"toggle_icons.png", {}, toggleIcon},
        {"tracker.png", {}, trackerIcon},
        {"dash_symbols.png", {}, dashSymbol},
        {"abs.png", {}, assistLamp},
    };
}

} // namespace velkor::artwork
