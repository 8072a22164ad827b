// Backgrounds, carbon strips, boards, LCD boxes, flags, game badges and shift lights.
#include "tools/artwork/ArtKit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>

namespace velkor::artwork {

namespace {

// Darkens the area towards its corners and must be painted last, over the finished background. The
// middle stays clear up to half the gradient's radius. For 960 x 640 the radius is 672, so
// darkening starts 336 from the centre; a corner at 577 gets about 0.7 of the given strength.
void vignette(QPainter& p, const QRectF& area, double strength)
{
    QRadialGradient v(area.center(), std::max(area.width(), area.height()) * 0.7);
    v.setColorAt(0.5, grey(0, 0));
    v.setColorAt(1, grey(0, strength));
    p.fillRect(area, v);
}

/// A vertical carbon strip whose right-hand edge (towards the middle of the page) carries a lit bevel.
void carbonStrip(QPainter& p, double w, double h)
{
    const QRectF area(0, 0, w, h);
    carbonWeave(p, area, 10);
    // The shade falls from dark at the outer edge to clear at 85 percent of the width, then
    // darkens a little again so that the bevel stands out.
    QLinearGradient shade(0, 0, w, 0);
    shade.setColorAt(0, grey(0, 0.45));
    shade.setColorAt(0.85, grey(0, 0.0));
    shade.setColorAt(1, grey(0, 0.2));
    p.fillRect(area, shade);
    // For a width of 230 the amber line covers 227 to 229 and the dark line the last unit, which
    // closes off the edge.
    p.fillRect(QRectF(w - 3, 0, 2, h), rgb(1, 0.62, 0.1, 0.7));
    p.fillRect(QRectF(w - 1, 0, 1, h), grey(0, 0.8));
}

void carbonBar(QPainter& p)
{
    carbonWeave(p, QRectF(0, 0, 12, 256), 6);
    // A light left edge and a dark right edge make the narrow bar look raised.
    p.fillRect(QRectF(0, 0, 1, 256), grey(1, 0.25));
    p.fillRect(QRectF(11, 0, 1, 256), grey(0, 0.6));
}

void carbonWide(QPainter& p)
{
    const QRectF area(0, 0, 1024, 256);
    carbonWeave(p, area, 12);
    // The sideways version of carbonStrip: shade runs downwards and the amber line lies along the
    // bottom, with one unit of carbon left below it.
    QLinearGradient shade(0, 0, 0, 256);
    shade.setColorAt(0, grey(0, 0.0));
    shade.setColorAt(1, grey(0, 0.5));
    p.fillRect(area, shade);
    p.fillRect(QRectF(0, 253, 1024, 2), rgb(1, 0.62, 0.1, 0.7));
}

void treadBackground(QPainter& p)
{
    const QRectF area(0, 0, 1600, 1090);
    QLinearGradient bg(area.topLeft(), area.bottomLeft());
    bg.setColorAt(0, grey(0.1));
    bg.setColorAt(1, grey(0.03));
    p.fillRect(area, bg);
    // A tyre tread rolled across the screen: two staggered rows of swept blocks.
    p.save();
    // Moving the origin to the middle of the area first makes the rotation turn about the centre.
    // Rows and columns therefore count from negative to positive.
    p.translate(800, 545);
    p.rotate(-18);
    p.setPen(Qt::NoPen);
    for (int row = -9; row <= 9; ++row) {
        for (int col = -14; col <= 14; ++col) {
            // Odd rows shift by half the 120 pitch. In C++ the remainder of a negative odd row is
            // -1, which still counts as true, so the stagger holds on both sides of row 0.
            const double x = col * 120 + (row % 2 ? 60 : 0);
            const double y = row * 70;
            QPainterPath block;
            // A block is 90 wide and 45 high on a pitch of 120 by 70, so neighbours don't touch
            // and the faint white never adds up.
            block.moveTo(x, y);
            block.lineTo(x + 70, y + 10);
            block.lineTo(x + 90, y + 45);
            block.lineTo(x + 20, y + 35);
            block.closeSubpath();
            p.setBrush(grey(1, 0.035));
            p.drawPath(block);
        }
    }
    // The rotation has to be undone before the vignette, which is laid out in the image's own
    // coordinates.
    p.restore();
    vignette(p, area, 0.85);
}

void titleImage(QPainter& p)
{
    const QRectF area(0, 0, 500, 300);
    // The name sits in the upper part: the main menu puts its status lines over the image's lower part.
    // Speed streaks behind the name.
    for (int i = 0; i < 9; ++i) {
        const double y = 22 + i * 12;
        QLinearGradient streak(0, y, 500, y);
        streak.setColorAt(0, rgb(1, 0.55, 0.1, 0.0));
        // The peak strength cycles through 0.08, 0.10 and 0.12, so the streaks don't look uniform.
        streak.setColorAt(0.5, rgb(1, 0.55, 0.1, 0.08 + 0.02 * (i % 3)));
        streak.setColorAt(1, rgb(1, 0.55, 0.1, 0.0));
        // The start moves in by 9 while the width shrinks by 18, which keeps the streaks centred
        // on x 250. The last one runs from 92 to 408.
        p.fillRect(QRectF(20 + i * 9, y, 460 - i * 18, 3), streak);
    }
    QFont f = face(Face::Hud, 118);
    f.setItalic(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    // Text is turned into a path so that it can take a gradient fill, an outline and a shadow.
    QPainterPath name;
    name.addText(0, 0, f, "VELKOR");
    const QRectF b = name.boundingRect();
    // Centring by the measured bounds puts the name at (250, 74) whatever the font's metrics are,
    // so it also holds for a substitute font.
    name.translate(250 - b.center().x(), 74 - b.center().y());
    p.save();
    // The shadow is the same path moved by (4, 5), painted first so that the metal letters cover
    // most of it.
    p.translate(4, 5);
    p.fillPath(name, grey(0, 0.6));
    p.restore();
    // Runs 60 units either side of the name's centre at y 74. The two close stops at 0.48 and 0.52
    // lie at about y 72 and 76 and give the sharp horizon of polished metal.
    QLinearGradient metal(0, 14, 0, 134);
    metal.setColorAt(0, grey(1));
    metal.setColorAt(0.48, grey(0.82));
    metal.setColorAt(0.52, grey(0.55));
    metal.setColorAt(1, grey(0.9));
    p.setPen(QPen(grey(0.1), 2));
    p.setBrush(metal);
    p.drawPath(name);
    p.fillRect(QRectF(60, 136, 380, 4), rgb(1, 0.62, 0.1));
    QFont tag = face(Face::Label, 22);
    tag.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    centredText(p, QPointF(250, 156), "TELEMETRY DASHBOARD", tag, grey(0.85));
    Q_UNUSED(area);
}

void makerLogo(QPainter& p)
{
    QFont f = face(Face::Hud, 22);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 5);
    QLinearGradient amber(0, 4, 0, 28);
    amber.setColorAt(0, rgb(1, 0.8, 0.3));
    amber.setColorAt(1, rgb(0.9, 0.45, 0.05));
    QPainterPath text;
    text.addText(0, 0, f, "AMBERGALE");
    const QRectF b = text.boundingRect();
    // Placed by its bounds as in titleImage, here around (128, 16). The amber gradient is fixed to
    // y 4 to 28, so it has to follow if the text moves.
    text.translate(128 - b.center().x(), 16 - b.center().y());
    p.fillPath(text, amber);
}

/// A board with two header windows (lap left, position right) and ruled rows below.
void board(QPainter& p, const QString& left, const QString& right)
{
    // The page writes its two figures centred at y 28 and the lap time scroller's rows take everything from y 40
    // down, so the captions stand above the windows.
    darkPanel(p, QRectF(1, 1, 206, 206), 12, 0.14, 0.05);
    // This window spans y 14 to 42, so its centre is the y 28 at which the page writes. The
    // captions use the two windows' centres, x 53 and 155.
    lcdWindow(p, QRectF(10, 14, 86, 28), 5);
    lcdWindow(p, QRectF(112, 14, 86, 28), 5);
    const QFont f = face(Face::Label, 8);
    centredText(p, QPointF(53, 8), left, f, grey(0.6));
    centredText(p, QPointF(155, 8), right, f, grey(0.6));
    p.setPen(QPen(grey(1, 0.07), 1));
    // Gives rules at y 80, 108, 136, 164 and 192; the limit keeps them off the panel's lower
    // border.
    for (double y = 80; y < 204; y += 28) {
        p.drawLine(QPointF(10, y), QPointF(198, y));
    }
}

/// The vehicle page's lap board: the page writes the laps centred at (114, 76) and the position at (114, 152) of
/// the image, so each has a window there, and its caption stands in letters down the free strip on the left.
/// The image's last 4 units lie past the stage's edge.
void lapBoard(QPainter& p)
{
    darkPanel(p, QRectF(1, 1, 206, 206), 12, 0.14, 0.05);
    // The centre is at x 26 + 88 = 114 and y 32 + 44 = 76, where the page writes the laps. Size
    // and position have to change together to keep it there.
    const QRectF lapsWindow(26, 32, 176, 88);
    const QRectF positionWindow(26, 124, 176, 68);
    lcdWindow(p, lapsWindow, 8);
    lcdWindow(p, positionWindow, 8);
    const QFont f = face(Face::Label, 12);
    // Writes a caption one letter at a time, top to bottom, with its middle at centreY. Taking
    // that from the window keeps the caption beside it when the window moves.
    const auto downward = [&](const QString& caption, double centreY) {
        const double pitch = 14;
        // There is one pitch fewer than letters. For LAP at 76 the top is 76 - 14 * 2 / 2 = 62, so
        // the letters stand at 62, 76 and 90.
        const double top = centreY - pitch * (double(caption.size()) - 1) / 2;
        for (qsizetype i = 0; i < caption.size(); ++i)
            centredText(p, QPointF(14, top + pitch * double(i)), caption.mid(i, 1), f, grey(0.62));
    };
    downward("LAP", lapsWindow.center().y());
    downward("POS", positionWindow.center().y());
    // Two bolts in the free band at the top.
    for (double x : {40.0, 188.0}) {
        p.setPen(QPen(grey(0.05), 1));
        p.setBrush(grey(0.3));
        p.drawEllipse(QPointF(x, 16), 4, 4);
    }
}

void digitalBox(QPainter& p, double w, double h)
{
    // The panel is inset by 1 and the window by 9, which leaves a bezel of 8 units at both sizes:
    // a box 128 wide gets a window of 110.
    darkPanel(p, QRectF(1, 1, w - 2, h - 2), 14, 0.35, 0.15);
    lcdWindow(p, QRectF(9, 9, w - 18, h - 18), 10);
}

void noMap(QPainter& p)
{
    darkPanel(p, QRectF(1, 1, 478, 318), 16, 0.12, 0.06);
    QPainterPath track;
    track.moveTo(140, 220);
    track.cubicTo(80, 220, 80, 120, 150, 110);
    track.lineTo(250, 95);
    track.cubicTo(300, 88, 320, 150, 360, 120);
    track.cubicTo(410, 85, 430, 200, 380, 220);
    track.closeSubpath();
    // Qt measures dashes in pen widths, so the wide pen also makes the dashes long. They mark the
    // outline as a placeholder instead of a real track.
    p.setPen(QPen(grey(0.4), 10, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(track);
    centredText(p, QPointF(240, 270), "NO TRACK MAP", face(Face::Hud, 30), grey(0.8));
    centredText(p, QPointF(240, 298), "No map file for this track", face(Face::Label, 14), grey(0.5));
}

void graphLine(QPainter& p)
{
    QLinearGradient g(0, 0, 1920, 0);
    // The line fades in and out over a tenth of its length, 192 units at either end, so it has no
    // hard ends.
    g.setColorAt(0, grey(1, 0.0));
    g.setColorAt(0.1, grey(1, 0.35));
    g.setColorAt(0.9, grey(1, 0.35));
    g.setColorAt(1, grey(1, 0.0));
    p.fillRect(QRectF(0, 3.5, 1920, 1), g);
}

void shiftLight(QPainter& p, int frame)
{
    // 1-3 green, yellow, red unlit; 4-6 the same lit.
    static const QColor kColours[3] = {rgb(0.1, 1, 0.25), rgb(1, 0.85, 0.05), rgb(1, 0.12, 0.08)};
    // Unlit and lit frames share the colours: 2 and 5 both give index 1, yellow, and just 5 is
    // above 3 and so lit.
    lamp(p, QPointF(32, 32), 21, 17, 32, kColours[(frame - 1) % 3], frame > 3);
}

/// A flag of one colour (or pattern) waving from a pole at the left.
void flagFrame(QPainter& p, int frame)
{
    // Frame n shows flag colour n: green, blue, white, yellow, double yellow, black, chequered, red.
    auto cloth = [&](QRectF box, const QColor& colour, bool chequered) {
        // The upper edge rises in its left part and dips in its right. The lower edge is traced
        // backwards with the same offsets, so both edges run parallel and the cloth keeps its
        // height.
        QPainterPath wave;
        wave.moveTo(box.topLeft());
        wave.cubicTo(box.left() + box.width() * 0.35, box.top() - 8, box.left() + box.width() * 0.65, box.top() + 8,
                     box.right(), box.top());
        wave.lineTo(box.bottomRight());
        wave.cubicTo(box.left() + box.width() * 0.65, box.bottom() + 8, box.left() + box.width() * 0.35,
                     box.bottom() - 8, box.left(), box.bottom());
        wave.closeSubpath();
        p.save();
        // Squares, colour and folds are plain rectangles; the clip gives them the waving outline.
        p.setClipPath(wave);
        if (chequered) {
            // The cells are square and six rows start 8 above the box, so they have to reach past
            // its lower edge. For the 96 x 66 cloth a cell is 16 and the rows cover y 14 to 110,
            // while the box ends at 88.
            const double cell = box.width() / 6;
            for (int y = 0; y < 6; ++y) {
                for (int x = 0; x < 6; ++x) {
                    p.fillRect(QRectF(box.left() + x * cell, box.top() - 8 + y * cell, cell, cell),
                               (x + y) % 2 ? grey(0.05) : grey(0.97));
                }
            }
        } else {
            // The extra 10 above and below fills the crests of the wave, which rise past the box.
            p.fillRect(box.adjusted(0, -10, 0, 10), colour);
        }
        QLinearGradient folds(box.topLeft(), box.topRight());
        for (int i = 0; i <= 4; ++i) {
            // Five stops alternate between faint white and faint black, starting and ending with
            // white, which reads as two folds.
            folds.setColorAt(i / 4.0, grey(i % 2 ? 0 : 1, 0.14));
        }
        p.fillRect(box.adjusted(0, -10, 0, 10), folds);
        // The clip must be gone before the outline is drawn, or the outer half of the stroke would
        // be cut away.
        p.restore();
        p.setPen(QPen(grey(0, 0.7), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
    };
    static const std::array<QColor, 8> kColours = {
        rgb(0.1, 0.75, 0.2), rgb(0.1, 0.35, 0.95), grey(0.97), rgb(1, 0.85, 0.05),
        rgb(1, 0.85, 0.05),  grey(0.06),           grey(1),    rgb(0.9, 0.08, 0.06)};
    // Frame must lie within 1 to 8. The chequered entry just fills its place, as cloth ignores the
    // colour for that frame.
    const QColor colour = kColours[std::size_t(frame - 1)];
    p.setPen(QPen(grey(0.75), 4, Qt::SolidLine, Qt::RoundCap));
    // Double yellow has two smaller flags. The one further right is painted first, so the left one
    // overlaps it and appears in front.
    if (frame == 5) {
        p.drawLine(QPointF(14, 14), QPointF(14, 118));
        p.drawLine(QPointF(30, 22), QPointF(30, 122));
        cloth(QRectF(30, 26, 84, 56), colour, false);
        cloth(QRectF(14, 16, 84, 56), colour, false);
    } else {
        p.drawLine(QPointF(18, 12), QPointF(18, 120));
        cloth(QRectF(18, 22, 96, 66), colour, frame == 7);
        if (frame == 6) {
            p.setPen(QPen(grey(0.9), 2));
            // The light border sits 6 units inside the cloth and keeps the black flag
            // recognisable. It relies on cloth having left the brush off; a set brush would fill
            // the rectangle.
            p.drawRect(QRectF(24, 28, 84, 54));
        }
    }
}

void gameBadge(QPainter& p, int frame)
{
    // Frames by the tiles of the main menu: 1 rFactor 2, 2 RaceRoom, 3 Assetto Corsa, 4 F1 2016,
    // 5 Project CARS 2, 6 iRacing, 7 Automobilista, 8 F1 2017, 9 F1 2018, 10 Forza Motorsport 7,
    // 11 ACC, 12 Project CARS; 13-16 spare.
    struct Badge
    {
        // An empty string marks a spare tile. The pointer is read without a null test, so a new
        // entry needs at least an empty string.
        const char* top;
        const char* bottom;
        QColor colour;
    };
    // The order is the frame order, so a new game takes over a spare row rather than being
    // inserted, which would renumber the tiles after it.
    static const std::array<Badge, 16> kBadges = {{
        {"rF2", "rFactor 2", rgb(0.1, 0.45, 0.8)},
        {"R3E", "RaceRoom", rgb(0.85, 0.55, 0.05)},
        {"AC", "Assetto Corsa", rgb(0.75, 0.1, 0.1)},
        {"F1", "2016", rgb(0.8, 0.05, 0.1)},
        {"PC2", "Project CARS 2", rgb(0.15, 0.15, 0.18)},
        {"iR", "iRacing", rgb(0.05, 0.25, 0.6)},
        {"AMS", "Automobilista", rgb(0.1, 0.55, 0.3)},
        {"F1", "2017", rgb(0.7, 0.05, 0.3)},
        {"F1", "2018", rgb(0.45, 0.1, 0.6)},
        {"FM7", "Forza 7", rgb(0.1, 0.5, 0.55)},
        {"ACC", "Competizione", rgb(0.55, 0.05, 0.05)},
        {"PC", "Project CARS", rgb(0.25, 0.25, 0.3)},
        {"", "", grey(0.2)},
        {"", "", grey(0.2)},
        {"", "", grey(0.2)},
        {"", "", grey(0.2)},
    }};
    const Badge& badge = kBadges[std::size_t(frame - 1)];
    const QRectF box(8, 8, 112, 112);
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, badge.colour.lighter(140));
    g.setColorAt(1, badge.colour.darker(160));
    p.setPen(QPen(grey(1, 0.35), 2));
    p.setBrush(g);
    p.drawRoundedRect(box, 18, 18);
    // Spares stop here with the plain grey tile already drawn, so their place in the sheet isn't
    // blank.
    if (*badge.top == '\0') {
        return;
    }
    QFont big = face(Face::Hud, 50);
    big.setItalic(true);
    centredText(p, QPointF(64, 56), badge.top, big, grey(1));
    centredText(p, QPointF(64, 98), badge.bottom, face(Face::Condensed, 15), grey(1, 0.85));
}

/// A tip picture: a small page with arrows to each side and a finger swiping across it.
void swipeHint(QPainter& p, double w, double h, const QString& page)
{
    // The page is 180 wide and centred. At a width of 400 it spans x 110 to 290, leaving room for
    // an arrow on both sides.
    const QRectF screen(w / 2 - 90, 6, 180, h - 12);
    darkPanel(p, screen, 8, 0.2, 0.08);
    // The title sits 8 units above the middle to make room for the fingertip circle near the lower
    // edge.
    centredText(p, screen.center() - QPointF(0, 8), page, face(Face::Hud, 18), grey(0.8));
    p.setPen(QPen(rgb(1, 0.7, 0.15), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The sign mirrors one set of offsets. At a width of 400 the right arrow runs from 290, the
    // page's edge, to 360, and the left one from 110 to 40; the head strokes go back 14 units from
    // the tip.
    for (int side : {-1, 1}) {
        const double x = w / 2 + side * 130;
        const double y = h / 2;
        p.drawLine(QPointF(x - side * 40, y), QPointF(x + side * 30, y));
        p.drawLine(QPointF(x + side * 30, y), QPointF(x + side * 16, y - 12));
        p.drawLine(QPointF(x + side * 30, y), QPointF(x + side * 16, y + 12));
    }
    p.setPen(QPen(grey(1, 0.8), 2));
    p.setBrush(grey(1, 0.25));
    // Measured from the page's bottom edge, so the circle stays inside it at both heights in use:
    // at 86 the page ends at y 80 and the circle covers 47 to 73.
    p.drawEllipse(QPointF(w / 2 + 30, screen.bottom() - 20), 13, 13);
}

} // namespace

// Uses the same scheme as iconArt: single pictures fill the first painter slot, sheets the second.
// The small lambdas bind sizes and texts, so that one function can serve several images.
std::vector<ArtPiece> panelArt()
{
    return {
        {"carbonfibre.png",
         [](QPainter& p) {
             carbonWeave(p, QRectF(0, 0, 960, 640), 12);
             // Comes after the weave because it is a translucent layer; the other way round the
             // weave would cover it.
             vignette(p, QRectF(0, 0, 960, 640), 0.6);
         },
         {}},
        {"dash_carbon.png", [](QPainter& p) { carbonStrip(p, 230, 500); }, {}},
        {"dash_carbon_long.png", [](QPainter& p) { carbonStrip(p, 300, 800); }, {}},
        {"dash_carbon_wide.png", carbonWide, {}},
        {"dash_carbonbar.png", carbonBar, {}},
        {"treadbg.png", treadBackground, {}},
        {"mainmenu.png", titleImage, {}},
        {"ambergale.png", makerLogo, {}},
        {"raceboard.png", [](QPainter& p) { board(p, "LAP", "POS"); }, {}},
        {"lapboard.png", lapBoard, {}},
        {"digitalbox.png", [](QPainter& p) { digitalBox(p, 128, 128); }, {}},
        {"digitalboxwide.png", [](QPainter& p) { digitalBox(p, 256, 128); }, {}},
        {"whitebox.png", [](QPainter& p) { p.fillRect(QRectF(0, 0, 64, 16), Qt::white); }, {}},
        {"no_map.png", noMap, {}},
        {"graphLine.png", graphLine, {}},
        {"shiftlights.png", {}, shiftLight},
        {"flags.png", {}, flagFrame},
        {"logos.png", {}, gameBadge},
        {"duk_litehud.png", [](QPainter& p) { swipeHint(p, 400, 86, "LITE HUD"); }, {}},
        {"duk_racepage.png", [](QPainter& p) { swipeHint(p, 400, 100, "RACE"); }, {}},
    };
}

} // namespace velkor::artwork
