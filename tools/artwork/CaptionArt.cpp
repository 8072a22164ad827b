// Caption sheets of the options overlay, the session badges and the race page's fuel captions.
#include "tools/artwork/ArtKit.h"

#include <QLinearGradient>

#include <array>

namespace velkor::artwork {

namespace {

const QColor kAmber = rgb(1, 0.7, 0.15);

// Draws a section heading with an underline that fades out to the right. An empty text returns
// before the rule is drawn, leaving the frame blank instead of showing a bare line.
void heading(QPainter& p, const char* text)
{
    if (*text == '\0') {
        return;
    }
    QFont f = face(Face::Hud, 20);
    // Letter spacing is set on the local copy of the font, so other users of the face are
    // unaffected.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    boxText(p, QRectF(8, 0, 500, 28), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(text), f, kAmber);
    // The gradient's ends match the rule's rectangle, x 8 to 508, so the line fades to nothing
    // exactly where it stops. The colour repeats kAmber's components with alpha added; a change to
    // one needs the other.
    QLinearGradient rule(8, 0, 508, 0);
    rule.setColorAt(0, rgb(1, 0.7, 0.15, 0.8));
    rule.setColorAt(1, rgb(1, 0.7, 0.15, 0.0));
    p.fillRect(QRectF(8, 28, 500, 1.5), rule);
}

// Shares the left margin of 8 with heading(), so captions and headings align when their frames do.
void itemCaption(QPainter& p, const char* text)
{
    boxText(p, QRectF(8, 0, 500, 32), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(text), face(Face::Label, 18),
            grey(0.88));
}

/// A choice pill: dim while not chosen, lit green while chosen.
void choice(QPainter& p, double w, double h, const QString& text, bool chosen)
{
    // The inset of 1.5 leaves room for the outer half of the 1.5 wide outline, which would
    // otherwise be cut at the frame's edge.
    const QRectF box(1.5, 1.5, w - 3, h - 3);
    p.setPen(QPen(chosen ? rgb(0.35, 0.95, 0.45) : grey(0.4), 1.5));
    p.setBrush(chosen ? rgb(0.08, 0.35, 0.12) : grey(0.08));
    // Radius and text size follow the height: 32 gives a radius of 14 and an 18 pixel font, 16
    // gives 6 and 9. Pen and brush stay changed afterwards, so callers that draw on set their own.
    p.drawRoundedRect(box, h / 2 - 2, h / 2 - 2);
    boxText(p, box, Qt::AlignCenter, text, face(Face::Label, h * 0.55), chosen ? grey(1) : grey(0.55));
}

// Draws frames 1 to 32 of the toggle sheet. The two special ranges return early; what remains is
// handled as pairs, with the odd frame not chosen and the even one chosen.
void menuToggle(QPainter& p, int frame)
{
    // Pairs of not chosen / chosen, except the device-group strip (5-8) and the two box headings (21, 22).
    if (frame >= 5 && frame <= 8) {
        for (int group = 1; group <= 4; ++group) {
            // The strip shows four pills side by side with one lit: frame 7 lights group 3, which
            // stands at x 64. Four pills of 32 fill the 128 wide frame.
            const bool lit = group == frame - 4;
            // Saving around the shift keeps the offsets from adding up from pill to pill.
            p.save();
            p.translate((group - 1) * 32, 0);
            choice(p, 32, 32, QString::number(group), lit);
            p.restore();
        }
        return;
    }
    if (frame == 21 || frame == 22) {
        boxText(p, QRectF(0, 0, 128, 32), Qt::AlignCenter, frame == 21 ? "MINIMUM" : "MAXIMUM", face(Face::Hud, 17),
                grey(0.95));
        return;
    }
    // Two frames share one entry, so position fixes the frame numbers. Indexes 2, 3 and 10 belong
    // to frames 5-8 and 21-22, which have returned by now, but their slots must stay or later
    // captions would move to other frames.
    static const std::array<const char*, 16> kPairs = {"km/h",    "mph",      "",           "", "bar", "psi",
                                                       "\u00b0C", "\u00b0F",  "Auto Track", "", "",    "50%",
                                                       "100%",    "12 Hours", "24 Hours",   ""};
    // Integer division joins a pair: frames 25 and 26 both give index 12, "100%", and the even
    // frame 26 is the lit one.
    const char* text = kPairs[std::size_t((frame - 1) / 2)];
    if (*text != '\0') {
        choice(p, 128, 32, QString::fromUtf8(text), frame % 2 == 0);
    }
}

// Frames 1 to 12 are six page names in pairs of not chosen and chosen; 13 to 16 are plain row
// labels without a pill. Neither table is bounds checked, so frame must stay within 1 to 16.
void pageToggle(QPainter& p, int frame)
{
    static const std::array<const char*, 6> kPages = {"Vehicle", "Race", "Lite HUD", "Timing", "Graph", "Track Map"};
    static const std::array<const char*, 4> kRows = {"Next Layout", "Prev Layout", "Next Page", "Prev Page"};
    if (frame <= 12) {
        choice(p, 128, 32, kPages[std::size_t((frame - 1) / 2)], frame % 2 == 0);
    } else {
        boxText(p, QRectF(4, 0, 124, 32), Qt::AlignLeft | Qt::AlignVCenter, kRows[std::size_t(frame - 13)],
                face(Face::Label, 16), grey(0.88));
    }
}

// Frames 1 to 8 hold four comparison names in the same odd and even pairs, on pills half as high
// as the other toggles.
void timingGap(QPainter& p, int frame)
{
    static const std::array<const char*, 4> kNames = {"Previous Lap", "Session Best", "Personal Best",
                                                      "Theoretical Best"};
    choice(p, 160, 16, kNames[std::size_t((frame - 1) / 2)], frame % 2 == 0);
}

// Draws one badge per frame, 1 to 4, picking the name and the colour of the side bar by the same
// index, so both tables must keep the same order.
void sessionBadge(QPainter& p, int frame)
{
    // 1 practice or test, 2 qualifying, 3 race or formation lap, 4 time trial.
    static const std::array<const char*, 4> kNames = {"PRACTICE", "QUALIFYING", "RACE", "TIME TRIAL"};
    static const std::array<QColor, 4> kColours = {rgb(0.2, 0.7, 1), rgb(1, 0.75, 0.1), rgb(0.95, 0.2, 0.15),
                                                   rgb(0.6, 0.4, 1)};
    const QRectF box(6, 8, 244, 48);
    p.setPen(QPen(grey(1, 0.25), 1.5));
    p.setBrush(grey(0.05, 0.85));
    p.drawRoundedRect(box, 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(kColours[std::size_t(frame - 1)]);
    p.drawRoundedRect(QRectF(box.left() + 8, box.top() + 10, 8, box.height() - 20), 3, 3);
    QFont f = face(Face::Hud, 30);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    // The text area starts 16 to the right of the box, at x 22, exactly where the colour bar ends.
    // The name is therefore centred in the free space and not in the whole badge.
    boxText(p, box.adjusted(16, 0, 0, 0), Qt::AlignCenter, kNames[std::size_t(frame - 1)], f, grey(0.95));
}

/// The captions of the race page's fuel column. The figures stand on the slots: relative to the image
/// centre, the single figures at x 0 and the pairs (average left, last right) at x -58 and +58; rows at
/// y -198 (fuel, size 40), -128 and -48 and 32 (the pairs, size 24), 112 (target, 24), 202 (remaining, 40).
void fuelCaptions(QPainter& p, bool timed)
{
    // The timed variant changes just the last three captions. Rows and slots are the same in both
    // images, so figures placed for one fit the other.
    const std::array<const char*, 6> captions = {"FUEL",
                                                 "USED PER LAP",
                                                 "USED PER MINUTE",
                                                 timed ? "RANGE (MIN)" : "RANGE (LAPS)",
                                                 timed ? "TARGET PER MIN" : "TARGET PER LAP",
                                                 timed ? "TIME LEFT" : "LAPS LEFT"};
    // Caption centres. With the slots 12 below and their two heights, the slot centres come to 60,
    // 130, 210, 290, 370 and 460, the same steps (70, 80, 80, 80, 90) as the figure rows listed
    // above. Moving a row here means moving its figures too.
    const std::array<double, 6> rows = {20, 100, 180, 260, 340, 420};
    QFont f = face(Face::Label, 14);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const double y = rows[i];
        boxText(p, QRectF(8, y - 10, 240, 20), Qt::AlignCenter, captions[i], f, kAmber);
        const bool pair = i >= 1 && i <= 3;
        const bool large = i == 0 || i == 5;
        // The first and last rows hold the size 40 figures and need the taller slot.
        const double slotH = large ? 56 : 36;
        const double top = y + 12;
        p.setPen(QPen(grey(1, 0.12), 1));
        p.setBrush(grey(0, 0.45));
        if (pair) {
            // The two slots are centred at x 70 and 186, 58 to either side of x 128, which is also
            // the centre of the single slot below.
            p.drawRoundedRect(QRectF(20, top, 100, slotH), 6, 6);
            p.drawRoundedRect(QRectF(136, top, 100, slotH), 6, 6);
            const QFont small = face(Face::Label, 10);
            // The small labels sit between the slot and the next caption: in the first pair row
            // the slot ends at 148, the label is centred at 156 and the next caption's box starts
            // at 170.
            centredText(p, QPointF(70, top + slotH + 8), "AVG", small, grey(0.55));
            centredText(p, QPointF(186, top + slotH + 8), "LAST", small, grey(0.55));
        } else {
            p.drawRoundedRect(QRectF(28, top, 200, slotH), 6, 6);
        }
    }
}

} // namespace

// Lists the caption images with the function that draws them. A sheet leaves the plain drawing
// empty and sets the frame function; the two fuel images do the reverse. The tables are static
// because the stored lambdas read them after this function has returned.
std::vector<ArtPiece> captionArt()
{
    // Entry order is frame order, counted from 1: frame 1 is "UNITS" and frame 16 "TYRE WEAR".
    // Inserting or sorting entries would renumber the frames.
    static const std::array<const char*, 16> kHeaders = {"UNITS",
                                                         "TIMING",
                                                         "DEVICE GROUP",
                                                         "PAGES SHOWN",
                                                         "BUTTON MAPPING",
                                                         "COMPATIBILITY",
                                                         "GENERAL",
                                                         "OPTIONS",
                                                         "DISABLE BUTTONS IN GAME MENUS",
                                                         "TRACK MAP",
                                                         "READ PERSONAL BESTS FROM GAME",
                                                         "ADVANCED TIMING",
                                                         "FUEL WARNING",
                                                         "FUEL CRITICAL",
                                                         "FORCE ASCII NAMES",
                                                         "TYRE WEAR"};
    // The second sheet counts from frame 1 again, so "CLOCK" is its first frame.
    static const std::array<const char*, 16> kHeaders2 = {"CLOCK",
                                                          "TEXT FONT",
                                                          "NUMERIC FONT",
                                                          "LAP TIME FONT",
                                                          "GEAR FONT",
                                                          "TACHO COLOUR",
                                                          "",
                                                          "",
                                                          "",
                                                          "",
                                                          "",
                                                          "",
                                                          "",
                                                          "",
                                                          "",
                                                          ""};
    // The last slot is not read, as frame 8 takes its own branch in the lambda below; frames 1 to
    // 7 use their entry.
    static const std::array<const char*, 8> kItems = {"Shift light background brightness",
                                                      "Hide shift indicator",
                                                      "Zoom",
                                                      "Speed",
                                                      "Car marker size",
                                                      "Hide tyre indicator",
                                                      "Shift beep",
                                                      ""};
    return {
        {"optionMenuHeaders.png", {}, [](QPainter& p, int f) { heading(p, kHeaders[std::size_t(f - 1)]); }},
        {"optionMenuHeaders2.png", {}, [](QPainter& p, int f) { heading(p, kHeaders2[std::size_t(f - 1)]); }},
        {"optionMenuItems.png",
         {},
         [](QPainter& p, int f) {
             // Two captions share this frame, 256 apart at x 8 and 264, each in a 240 wide area so
             // that the first cannot run into the second's space while it fits its box.
             if (f == 8) { // one caption for both sound boxes
                 boxText(p, QRectF(8, 0, 240, 32), Qt::AlignLeft | Qt::AlignVCenter, "Sound A", face(Face::Label, 18),
                         grey(0.88));
                 boxText(p, QRectF(264, 0, 240, 32), Qt::AlignLeft | Qt::AlignVCenter, "Sound B", face(Face::Label, 18),
                         grey(0.88));
             } else {
                 itemCaption(p, kItems[std::size_t(f - 1)]);
             }
         }},
        {"menu_toggle_text.png", {}, menuToggle},
        {"page_toggle_text.png", {}, pageToggle},
        {"timingGapOptions.png", {}, timingGap},
        {"sessionText.png", {}, sessionBadge},
        {"fuel_stats_text.png", [](QPainter& p) { fuelCaptions(p, false); }, {}},
        {"fuel_stats_time_text.png", [](QPainter& p) { fuelCaptions(p, true); }, {}},
    };
}

} // namespace velkor::artwork
