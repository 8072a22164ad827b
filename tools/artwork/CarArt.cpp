// Car parts: tyres, wheels, brakes, suspension, the drivetrain drawing and the pedal panel.
// Parts that the app tints are drawn in light greys, so a tint multiplies into a clean colour.
#include "tools/artwork/ArtKit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace velkor::artwork {

namespace {

/// A tyre seen from above in a box; the tread blocks lean one way and the inner shoulder is darker, so a
/// mirrored copy reads as the other side of the car.
void tyreTop(QPainter& p, const QRectF& box, double body, bool wetPattern)
{
    // The corner radius follows the width: the 60-unit box from tyreSheet gives 13.2. The outline
    // and the clip below share it, so change it in one place.
    const double radius = box.width() * 0.22;
    QLinearGradient g(box.topLeft(), box.topRight());
    // The left edge is darkest and serves as the inner shoulder: with body 0.92 it is about 0.66,
    // against 0.78 at the right edge and 0.92 across the tread.
    g.setColorAt(0, grey(body * 0.72));
    g.setColorAt(0.18, grey(body));
    g.setColorAt(0.82, grey(body));
    g.setColorAt(1, grey(body * 0.85));
    p.setPen(QPen(grey(body * 0.45), 1.2));
    p.setBrush(g);
    p.drawRoundedRect(box, radius, radius);
    // The save pairs with the restore at the end, which removes the clip; without it the clip
    // would also cut whatever is drawn next.
    p.save();
    QPainterPath clip;
    // The clip lies 2 units inside the box, so the round caps of the strokes and the full-height
    // wet grooves cannot paint over the outline or the rounded corners.
    clip.addRoundedRect(box.adjusted(2, 2, -2, -2), radius, radius);
    p.setClipPath(clip);
    p.setPen(QPen(grey(body * 0.55), box.width() * 0.05, Qt::SolidLine, Qt::RoundCap));
    if (wetPattern) {
        for (double fx : {0.3, 0.5, 0.7}) {
            p.drawLine(QPointF(box.left() + box.width() * fx, box.top()),
                       QPointF(box.left() + box.width() * fx, box.bottom()));
        }
    }
    // Nine rows fit, the first half a pitch below the top. For the 116-unit tyre the pitch is
    // about 12.9, so rows start at about 12.4 and end at 115.6; the next would be 128.4, past the
    // bottom at 122.
    const double pitch = box.height() / 9;
    for (double y = box.top() + pitch / 2; y < box.bottom(); y += pitch) {
        p.drawLine(QPointF(box.left() + box.width() * 0.12, y),
                   QPointF(box.left() + box.width() * 0.42, y + pitch * 0.35));
        // The dry tyre has tread strokes on its left half only. The wet one adds strokes on the
        // right that rise where the left ones fall, so each row forms a shallow V.
        if (wetPattern) {
            p.drawLine(QPointF(box.left() + box.width() * 0.58, y + pitch * 0.35),
                       QPointF(box.left() + box.width() * 0.88, y));
        }
    }
    p.restore();
}

void tyreSheet(QPainter& p, int frame)
{
    // The box is centred on (64, 64). Frame 1 gets the wet pattern, any other frame the dry one.
    tyreTop(p, QRectF(34, 6, 60, 116), 0.92, frame == 1);
}

void tyreMask(QPainter& p)
{
    p.fillRect(QRectF(0, 0, 128, 128), Qt::black);
    // The white area is the box of tyreSheet grown by 4 units on each side (34 to 30, 6 to 2), so
    // it covers the tyre's outline too. If that box moves, this one has to move with it.
    p.fillRect(QRectF(30, 2, 68, 124), Qt::white);
}

/// A wheel from above: tyre with a rim edge on the outer side (the right-hand side of the image).
void wheelTop(QPainter& p, double w, double h, const QColor& rubber, const QColor& edge)
{
    // The inset of 1 leaves room for the outer half of the 1.5-unit outline, 0.75, which would
    // otherwise be cut at the image border.
    const QRectF box(1, 1, w - 2, h - 2);
    QLinearGradient g(box.topLeft(), box.topRight());
    g.setColorAt(0, rubber.darker(140));
    g.setColorAt(0.5, rubber);
    g.setColorAt(1, rubber.darker(120));
    p.setPen(QPen(edge, 1.5));
    p.setBrush(g);
    p.drawRoundedRect(box, w * 0.22, w * 0.22);
    p.setPen(QPen(rubber.darker(170), 2.5, Qt::SolidLine, Qt::RoundCap));
    // The tread strokes stop at 0.55 of the width to stay clear of the rim strip, which starts at
    // 0.78. Both heights in use, 124 and 130, give nine strokes.
    for (double y = 10; y < h - 6; y += h / 10) {
        p.drawLine(QPointF(w * 0.2, y), QPointF(w * 0.55, y + 4));
    }
    p.fillRect(QRectF(w * 0.78, h * 0.12, w * 0.12, h * 0.76), edge);
}

void brakeDisc(QPainter& p, double size, bool withCaliper)
{
    const QPointF c(size / 2, size / 2);
    // The radius leaves room for the caliper, which reaches 1.05 r. At size 64, r is 29.4 and the
    // caliper ends at about 62.9, or 63.4 with half its outline, just inside the image.
    const double r = size * 0.46;
    QRadialGradient g(c, r);
    g.setColorAt(0.35, grey(0.7));
    g.setColorAt(0.8, grey(0.95));
    g.setColorAt(1, grey(0.75));
    p.setPen(QPen(grey(0.45), size / 64));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.setBrush(grey(0.4));
    p.setPen(Qt::NoPen);
    // Holes lie 20 degrees apart and alternate between two rings, nine on each. The count must
    // stay even, or two neighbours on the same ring would meet where the circle closes.
    for (int i = 0; i < 18; ++i) {
        const double ring = i % 2 == 0 ? 0.62 : 0.78;
        p.drawEllipse(polar(c, r * ring, i * 20.0), size * 0.022, size * 0.022);
    }
    p.setBrush(grey(0.55));
    p.setPen(QPen(grey(0.35), size / 80));
    p.drawEllipse(c, r * 0.38, r * 0.38);
    p.setBrush(grey(0.25));
    for (int i = 0; i < 5; ++i) {
        // Subtracting 90 degrees puts the first of the five bolts at the top, as angles count
        // clockwise from the x axis.
        p.drawEllipse(polar(c, r * 0.24, i * 72.0 - 90), size * 0.025, size * 0.025);
    }
    if (withCaliper) {
        QPainterPath caliper;
        caliper.addRoundedRect(QRectF(c.x() + r * 0.55, c.y() - r * 0.55, r * 0.5, r * 1.1), r * 0.18, r * 0.18);
        p.setPen(QPen(grey(0.3), size / 64));
        p.setBrush(grey(0.82));
        p.drawPath(caliper);
    }
}

void shockAbsorber(QPainter& p)
{
    // Drawn along the diagonal: damper body, piston and a coil spring around them.
    p.translate(32, 32);
    // From here the part is laid out upright along the y axis, and the turn leans its top to the
    // left: the upper eye at (0, -26) lands near (17, 11) in the image.
    p.rotate(-35);
    p.setPen(QPen(grey(0.35), 1));
    QLinearGradient body(-5, 0, 5, 0);
    body.setColorAt(0, grey(0.55));
    body.setColorAt(0.5, grey(0.95));
    body.setColorAt(1, grey(0.5));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(-5, -4, 10, 26), 2, 2);
    p.setBrush(grey(0.85));
    // The rod runs from -22 to -2 and so overlaps the top of the body, at -4, by 2 units; no gap
    // can open between them.
    p.drawRect(QRectF(-2, -22, 4, 20));
    for (double y : {-26.0, 26.0}) {
        p.setBrush(grey(0.75));
        p.drawEllipse(QPointF(0, y), 4.5, 4.5);
        p.setBrush(grey(0.3));
        p.drawEllipse(QPointF(0, y), 1.8, 1.8);
    }
    p.setPen(QPen(rgb(1.0, 0.78, 0.1), 2.2, Qt::SolidLine, Qt::RoundCap));
    // Only the front half of each coil turn is drawn, as a line falling 2.7 units from left to
    // right. The seven start at y -18 to 15, so the spring covers the rod and most of the body. It
    // is drawn last to lie in front of both.
    for (int i = 0; i < 7; ++i) {
        const double y = -18 + i * 5.5;
        p.drawLine(QPointF(-9, y), QPointF(9, y + 2.7));
    }
}

void steeringWheel(QPainter& p)
{
    p.translate(64, 64);
    QPainterPath rim;
    rim.addRoundedRect(QRectF(-58, -40, 116, 80), 30, 30);
    QPainterPath hole;
    // The hole is not centred in the rim: it leaves a bar 14 units thick at the top and 20 at the
    // bottom.
    hole.addRoundedRect(QRectF(-38, -26, 76, 46), 14, 14);
    QLinearGradient g(0, -40, 0, 40);
    g.setColorAt(0, grey(0.38));
    g.setColorAt(1, grey(0.14));
    p.setPen(QPen(grey(0.55), 1.5));
    p.setBrush(g);
    // Subtracting the hole, rather than painting over it, keeps the opening transparent.
    p.drawPath(rim.subtracted(hole));
    // Grips and hub.
    p.setBrush(grey(0.08));
    // The grips stand 2 units outside the rim, at -60 against -58, and are painted over it.
    p.drawRoundedRect(QRectF(-60, -24, 18, 48), 8, 8);
    p.drawRoundedRect(QRectF(42, -24, 18, 48), 8, 8);
    p.setBrush(grey(0.25));
    // The hub ends at y 22, just past the lower edge of the hole at 20, so it joins the bottom bar
    // while its other sides stand free.
    p.drawRoundedRect(QRectF(-24, -8, 48, 30), 8, 8);
    lcdWindow(p, QRectF(-14, -4, 28, 12), 3);
    // The straight-ahead mark shows the turn.
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(1, 0.8, 0.1));
    // The mark is 14 units tall, exactly the thickness of the top bar, and centred on the turning
    // axis at x 0.
    p.drawRect(QRectF(-4, -40, 8, 14));
}

void drivetrain(QPainter& p)
{
    // The car from above, front at the top; wheel centres at x 32 and 328, axles at y 88 and 582.
    const QColor line = grey(0.62);
    QPainterPath body;
    // The outline is symmetrical about x 180, so a point at x has its partner at 360 - x, as with
    // 216 and 144. Edit both sides together.
    body.moveTo(180, 8);
    body.cubicTo(205, 8, 214, 60, 216, 140);
    body.lineTo(250, 300);
    body.cubicTo(262, 420, 262, 520, 250, 610);
    body.lineTo(110, 610);
    body.cubicTo(98, 520, 98, 420, 110, 300);
    body.lineTo(144, 140);
    body.cubicTo(146, 60, 155, 8, 180, 8);
    QLinearGradient g(110, 0, 250, 0);
    g.setColorAt(0, grey(0.13));
    g.setColorAt(0.5, grey(0.24));
    g.setColorAt(1, grey(0.13));
    p.setPen(QPen(line, 2));
    p.setBrush(g);
    p.drawPath(body);
    // Front wing and rear wing.
    p.setBrush(grey(0.2));
    p.drawRoundedRect(QRectF(70, 10, 220, 18), 6, 6);
    p.drawRoundedRect(QRectF(96, 612, 168, 28), 6, 6);
    // Suspension arms to the four wheel centres.
    p.setPen(QPen(grey(0.5), 4, Qt::SolidLine, Qt::RoundCap));
    for (double y : {88.0, 582.0}) {
        // The body is narrower at the front axle, so the arms start nearer the centre line there.
        // Both values lie inside the body's outline, which leaves no gap at the joint.
        const double inner = y < 300 ? 150 : 112;
        p.drawLine(QPointF(inner, y - 14), QPointF(60, y));
        p.drawLine(QPointF(inner, y + 14), QPointF(60, y));
        p.drawLine(QPointF(360 - inner, y - 14), QPointF(300, y));
        p.drawLine(QPointF(360 - inner, y + 14), QPointF(300, y));
    }
    // Drive shafts, gearbox and engine.
    p.setPen(QPen(rgb(0.85, 0.55, 0.15), 6, Qt::SolidLine, Qt::RoundCap));
    // The inner ends at 160 and 200 vanish under the gearbox (150 to 210) and the outer ends under
    // the rear tyres, so the shafts have to be drawn before both.
    p.drawLine(QPointF(160, 582), QPointF(60, 582));
    p.drawLine(QPointF(200, 582), QPointF(300, 582));
    p.setPen(QPen(line, 2));
    p.setBrush(grey(0.32));
    p.drawRoundedRect(QRectF(150, 540, 60, 80), 8, 8);
    QLinearGradient engine(130, 380, 230, 380);
    engine.setColorAt(0, grey(0.25));
    engine.setColorAt(0.5, grey(0.45));
    engine.setColorAt(1, grey(0.25));
    p.setBrush(engine);
    p.drawRoundedRect(QRectF(130, 380, 100, 150), 12, 12);
    p.setPen(QPen(grey(0.18), 3));
    // Six ribs, at y 400 to 510, inside the engine block that ends at 530.
    for (double y = 400; y < 520; y += 22) {
        p.drawLine(QPointF(142, y), QPointF(218, y));
    }
    // The rear tyres (the front ones are images of their own, turned with the steering); the left one mirrored
    // so the rim edge is on the outer side.
    for (const double x : {32.0, 328.0}) {
        p.save();
        p.translate(x, 582);
        if (x < 180)
            p.scale(-1, 1);
        // This moves the centre of the 70 x 130 wheel to the origin. It must come after the
        // mirroring, so that the flip happens about the wheel's own centre: the rim strip then
        // lies at x 4 to 12.4 on the left and 347.6 to 356 on the right.
        p.translate(-35, -65);
        wheelTop(p, 70, 130, grey(0.17), grey(0.55));
        p.restore();
    }
    // Cockpit and driver's helmet.
    p.setPen(QPen(line, 2));
    p.setBrush(grey(0.05));
    p.drawRoundedRect(QRectF(150, 250, 60, 110), 26, 26);
    // The highlight sits 4 units left and 5 above the helmet's centre, which makes the ellipse
    // look round.
    QRadialGradient helmet(QPointF(176, 300), 26);
    helmet.setColorAt(0, rgb(1, 0.85, 0.3));
    helmet.setColorAt(1, rgb(0.75, 0.45, 0.05));
    p.setBrush(helmet);
    p.drawEllipse(QPointF(180, 305), 19, 22);
    // Side pods.
    p.setBrush(grey(0.17));
    p.drawRoundedRect(QRectF(96, 330, 30, 150), 10, 10);
    p.drawRoundedRect(QRectF(234, 330, 30, 150), 10, 10);
}

void orb(QPainter& p)
{
    // The page draws two copies over each other and the gear digit (146 units, white) over them: a dark glass
    // centre under the digit and a light rim outside it.
    QRadialGradient g(QPointF(96, 96), 96);
    // Opacity adds up over the two copies: 0.42 twice covers 1 - 0.58 x 0.58, about 0.66 of what
    // lies behind.
    g.setColorAt(0.0, grey(0, 0.42));
    // The stops are fractions of 96: the dark glass ends at radius 71, the light begins at about
    // 77 and is strongest at about 86.
    g.setColorAt(0.74, grey(0.03, 0.4));
    g.setColorAt(0.8, grey(1, 0.18));
    g.setColorAt(0.9, grey(1, 0.55));
    g.setColorAt(0.95, grey(1, 0.25));
    // The rim fades to nothing at the circle's own radius, so no hard edge shows.
    g.setColorAt(1.0, grey(1, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(96, 96), 96, 96);
}

void pedalPanel(QPainter& p)
{
    // Three bar slots 50 units apart, their floor 50 below the centre (the bottom edge of the image).
    darkPanel(p, QRectF(0, 0, 151, 102), 6, 0.12, 0.05);
    const double cx = 75.5;
    const QString labels[3] = {"C", "B", "T"};
    for (int i = 0; i < 3; ++i) {
        // With i - 1 running from -1 to 1 the slots centre on 25.5, 75.5 and 125.5; each is 34
        // wide, leaving gaps of 16.
        const QRectF slot(cx + (i - 1) * 50 - 17, 3, 34, 98);
        p.setPen(QPen(grey(0.3), 1));
        p.setBrush(grey(0, 0.6));
        p.drawRoundedRect(slot, 3, 3);
        centredText(p, QPointF(slot.center().x(), 12), labels[i], face(Face::Label, 10), grey(0.45));
    }
    p.setPen(QPen(grey(1, 0.1), 1, Qt::DashLine));
    for (int pct : {25, 50, 75}) {
        // One unit stands for one per cent, counted up from the slot floor at 101, so the lines
        // fall at y 76, 51 and 26. They are drawn after the slots in order to cross them.
        const double y = 101 - pct;
        p.drawLine(QPointF(4, y), QPointF(147, y));
    }
}

void steeringRuler(QPainter& p)
{
    p.fillRect(QRectF(0, 0, 350, 8), grey(0.1, 0.85));
    for (int i = 0; i <= 20; ++i) {
        // The 21 marks lie 17.4 apart from x 1 to 349. The unit left at each end keeps the outer
        // marks whole, and mark 10 falls on 175, the middle of the strip.
        const double x = 1 + i * 348.0 / 20;
        const bool major = i % 5 == 0;
        // Long marks fill the height; short ones start 3 lower and are 5 tall, so both end on the
        // bottom edge. The middle mark has the same yellow as the arrow of steeringArrow.
        p.fillRect(QRectF(x - 0.75, major ? 0 : 3, 1.5, major ? 8 : 5), i == 10 ? rgb(1, 0.8, 0.1) : grey(0.7));
    }
}

void steeringArrow(QPainter& p)
{
    QPainterPath arrow;
    arrow.moveTo(1, 2);
    arrow.lineTo(15, 2);
    // The tip points down at x 8, halfway between the upper corners, so the arrow's middle marks
    // the position.
    arrow.lineTo(8, 15);
    arrow.closeSubpath();
    p.setPen(QPen(grey(0.1), 1));
    p.setBrush(rgb(1, 0.8, 0.1));
    p.drawPath(arrow);
}

void rotorCaliper(QPainter& p)
{
    // The still part of the busy indicator: caliper and hub over the turning disc.
    const QPointF c(64, 64);
    QRadialGradient hub(c - QPointF(6, 6), 26);
    hub.setColorAt(0, grey(0.75));
    hub.setColorAt(1, grey(0.3));
    p.setPen(QPen(grey(0.2), 1.5));
    p.setBrush(hub);
    p.drawEllipse(c, 20, 20);
    p.setBrush(grey(0.1));
    p.drawEllipse(c, 6, 6);
    QLinearGradient cal(QPointF(92, 30), QPointF(120, 98));
    cal.setColorAt(0, rgb(0.95, 0.2, 0.15));
    cal.setColorAt(1, rgb(0.6, 0.05, 0.05));
    p.setBrush(cal);
    p.drawRoundedRect(QRectF(92, 30, 26, 68), 10, 10);
    centredText(p, QPointF(105, 64), "V", face(Face::Label, 14), grey(1, 0.85));
}

void aeroIcon(QPainter& p)
{
    // Rear wing with its end plates and a flow line.
    p.setPen(QPen(grey(0.85), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(8, 14), QPointF(8, 44));
    p.drawLine(QPointF(52, 14), QPointF(52, 44));
    QPainterPath wing;
    wing.moveTo(8, 24);
    // The profile is symmetrical about x 30. It is 6 units thick at the end plates and 7.5 in the
    // middle, where the edges lie at y 18 and 25.5.
    wing.cubicTo(22, 16, 38, 16, 52, 24);
    wing.lineTo(52, 30);
    wing.cubicTo(38, 24, 22, 24, 8, 30);
    wing.closeSubpath();
    p.setBrush(grey(0.85));
    p.drawPath(wing);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(30, 30), QPointF(30, 52));
    p.setPen(QPen(grey(0.6), 1.5, Qt::DashLine));
    p.drawLine(QPointF(4, 8), QPointF(56, 8));
}

void transmissionIcon(QPainter& p)
{
    const QPointF c(36, 36);
    QPainterPath gear;
    for (int i = 0; i < 10; ++i) {
        const double a = i * 36.0;
        QPolygonF tooth;
        // Each tooth narrows from 18 degrees at its foot to 12 at its tip. The foot is at radius
        // 24, inside the disc of 25, so tooth and disc overlap and merge.
        tooth << polar(c, 24, a - 9) << polar(c, 31, a - 6) << polar(c, 31, a + 6) << polar(c, 24, a + 9);
        gear.addPolygon(tooth);
    }
    gear.addEllipse(c, 25, 25);
    // Teeth and disc overlap, and the default odd-even rule would leave those overlaps empty. The
    // rule must be set before simplified() merges the shapes into one outline.
    gear.setFillRule(Qt::WindingFill);
    QPainterPath hole;
    hole.addEllipse(c, 17, 17);
    p.setPen(Qt::NoPen);
    p.setBrush(grey(0.85));
    p.drawPath(gear.simplified().subtracted(hole));
    // The shift gate inside.
    p.setPen(QPen(grey(0.85), 2.2, Qt::SolidLine, Qt::RoundCap));
    // The ends of the gate lie about 13 units from the centre, line width included, well within
    // the hole of radius 17.
    p.drawLine(QPointF(27, 28), QPointF(27, 44));
    p.drawLine(QPointF(36, 28), QPointF(36, 44));
    p.drawLine(QPointF(45, 28), QPointF(45, 44));
    p.drawLine(QPointF(27, 36), QPointF(45, 36));
}

void engineIcon(QPainter& p)
{
    QPainterPath block;
    block.moveTo(12, 22);
    block.lineTo(22, 22);
    block.lineTo(22, 16);
    block.lineTo(40, 16);
    block.lineTo(40, 22);
    block.lineTo(48, 22);
    block.lineTo(48, 28);
    block.lineTo(56, 28);
    block.lineTo(56, 24);
    block.lineTo(60, 24);
    block.lineTo(60, 46);
    block.lineTo(56, 46);
    block.lineTo(56, 40);
    block.lineTo(48, 40);
    block.lineTo(42, 48);
    block.lineTo(16, 48);
    block.lineTo(12, 40);
    block.lineTo(6, 40);
    block.lineTo(6, 30);
    block.lineTo(12, 30);
    // Closing draws the last edge, from (12, 30) up to (12, 22), and gives that corner a proper
    // join.
    block.closeSubpath();
    p.setPen(QPen(grey(0.85), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(block);
    p.drawLine(QPointF(26, 10), QPointF(36, 10));
    p.drawLine(QPointF(31, 10), QPointF(31, 16));
}

void fuelIcon(QPainter& p)
{
    p.setPen(QPen(grey(0.95), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(12, 10, 26, 44), 3, 3);
    p.setBrush(grey(0.95));
    p.drawRect(QRectF(17, 16, 16, 12));
    p.setBrush(Qt::NoBrush);
    // The hose is three separate lines that share end points; the round caps hide the joints.
    p.drawLine(QPointF(38, 22), QPointF(48, 28));
    p.drawLine(QPointF(48, 28), QPointF(48, 46));
    p.drawLine(QPointF(48, 46), QPointF(44, 50));
    p.drawLine(QPointF(8, 56), QPointF(42, 56));
}

void kersIcon(QPainter& p)
{
    QPainterPath bolt;
    // The lower half is nearly the upper half turned by 180 degrees, so moving one point calls for
    // moving its opposite, such as (7, 18) and (25, 12).
    bolt.moveTo(19, 2);
    bolt.lineTo(7, 18);
    bolt.lineTo(15, 18);
    bolt.lineTo(12, 30);
    bolt.lineTo(25, 12);
    bolt.lineTo(17, 12);
    bolt.closeSubpath();
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, rgb(1, 1, 0.6));
    g.setColorAt(1, rgb(1, 0.75, 0.05));
    p.setPen(QPen(rgb(0.5, 0.35, 0), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(bolt);
}

} // namespace

std::vector<ArtPiece> carArt()
{
    // Each entry fills one of two drawing slots: the first takes the painter alone, the second
    // also a frame number, which only tyre.png uses. The red wheel shares the 60 x 124 shape of
    // the front wheel, and the white one the 70 x 130 shape of the rear tyres in drivetrain, so
    // keep those sizes equal.
    return {
        {"tyre.png", {}, tyreSheet},
        {"tyremask.png", tyreMask, {}},
        {"front_wheel.png", [](QPainter& p) { wheelTop(p, 60, 124, grey(0.17), grey(0.55)); }, {}},
        {"wheel_red.png", [](QPainter& p) { wheelTop(p, 60, 124, rgb(0.85, 0.08, 0.05), rgb(1, 0.5, 0.4)); }, {}},
        {"rear_wheel_white.png", [](QPainter& p) { wheelTop(p, 70, 130, grey(0.95), grey(1)); }, {}},
        {"brakedisc.png", [](QPainter& p) { brakeDisc(p, 64, true); }, {}},
        {"brakediscbusy.png", [](QPainter& p) { brakeDisc(p, 128, false); }, {}},
        {"brakerotorbusy.png", rotorCaliper, {}},
        {"shockabsorber.png", shockAbsorber, {}},
        {"steeringwheel.png", steeringWheel, {}},
        {"drivetrain.png", drivetrain, {}},
        {"orb.png", orb, {}},
        {"tbc.png", pedalPanel, {}},
        {"whiteline.png", [](QPainter& p) { p.fillRect(QRectF(0, 0, 32, 1), Qt::white); }, {}},
        {"steering_ruler.png", steeringRuler, {}},
        {"steering_arrow.png", steeringArrow, {}},
        {"aero_icon.png", aeroIcon, {}},
        {"transmission_icon.png", transmissionIcon, {}},
        {"engine_icon.png", engineIcon, {}},
        {"fuel.png", fuelIcon, {}},
        {"kers.png", kersIcon, {}},
    };
}

} // namespace velkor::artwork
