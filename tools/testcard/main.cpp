// Renders two review images headless:
//   velkor_testcard <out dir>
// "testcard.png" shows every kind of display object (shapes, gradients, lines, texts, images with tint,
// rotation, mirroring and masks, sprites, containers, a snapshot layer, the brightness filter) and the
// dials assembled from the artwork with their needles at known readings; "contactsheet.png" shows every
// image of the asset manifest with its name and size.
#include "platform/AssetManifest.h"
#include "platform/BrightnessFilter.h"
#include "platform/DisplayCircle.h"
#include "platform/DisplayContainer.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayLine.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySnapshot.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "platform/FontCatalog.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsScene>
#include <QPainter>
#include <QtMath>

#include <cmath>
#include <cstdio>

using namespace velkor::platform;

namespace {

// The length goes along with the pointer because a string_view need not end in a NUL; read as a C
// string it could run past its end.
QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Adds a bold system text as a child of `parent`, so x and y count from the parent's origin. The
// defaults suit the captions under the rows of objectKinds, which all hang directly on the root.
DisplayText* label(DisplayGroup* parent, const DisplayContext& display, const QString& text, double x, double y,
                   double size = 14, const Color& colour = Color::grey(0.8))
{
    auto* t = new DisplayText(parent, display, text, Font::systemBold(), size);
    t->setPosition(x, y);
    t->setColor(colour);
    return t;
}

// Turns an angle and two radii into a line that points away from the parent's origin. As y grows
// downwards in a Qt scene, 0 degrees points right, 90 points down and larger angles run clockwise:
// deg 90 with radii 188 and 205 gives a line from (0, 188) to (0, 205). The line is returned so
// that callers can add a stroke image.
DisplayLine* radial(DisplayGroup* parent, double deg, double r1, double r2, double width, const Color& colour)
{
    const double a = qDegreesToRadians(deg);
    auto* line = new DisplayLine(parent, r1 * std::cos(a), r1 * std::sin(a), r2 * std::cos(a), r2 * std::sin(a));
    line->setStrokeWidth(width);
    line->setStrokeColor(colour);
    return line;
}

/// The tachometer assembled from its artwork, with the scale of an 8000 rpm car and the needle at 4000 rpm.
void tachometer(DisplayGroup* parent, const DisplayContext& display, double x, double y, double scale)
{
    // One group holds the whole instrument with its origin at the dial's centre. Position and
    // scale are set here once, and the offsets below stay in the units of the 512 artwork whatever
    // `scale` is. Qt stacks siblings of equal z in insertion order, so the parts are created from
    // back to front.
    auto* tacho = new DisplayGroup(parent);
    tacho->setPosition(x, y);
    tacho->setScales(scale, scale);
    DisplayImage::create(tacho, display, "tacho.png", 512, 512);
    DisplayImage::create(tacho, display, "tachoface.png", 512, 512);
    // The position is set only if create returned an image; without the artwork the dial is still
    // built, minus this box.
    if (auto* box = DisplayImage::create(tacho, display, "digitalgearbox.png", 128, 128))
        box->setPosition(0, -85);
    const Font digits = Font::file(qs(kDigitFontPath));
    auto* gear = new DisplayText(tacho, display, "4", digits, 80);
    gear->setPosition(0, -84);
    gear->setColor({0.96, 0.18, 0.16, 1});
    auto* speed = new DisplayText(tacho, display, "187", digits, 80);
    speed->setPosition(80, 120);
    speed->setXScale(0.8);
    speed->setColor({0.96, 0.18, 0.16, 1});
    // Ticks, numerals and warning marks go into the layer's own group, not into `tacho`.
    auto* layer = new DisplaySnapshot(tacho, display, 512, 512);
    DisplayGroup& g = layer->group();
    // The stretch from 0 to 1000 rpm gets 4 intervals and each later 1000 gets 8, hence 8 x 8 - 4.
    // Tick i >= 4 therefore stands for (i + 4) / 8 thousand: tick 4 is 1000, tick 12 is 2000 and
    // tick 60 is 8000.
    const int n = 60; // 8000 rpm: 8 x 8 - 4 intervals over 263 degrees
    // Cut down to two decimals: 263 / 60 = 4.3833 becomes 4.38, which puts tick 60 at 262.8
    // degrees after the first. Ticks, warning marks and needle share this value; with a different
    // one the needle would miss its tick.
    const double step = std::floor(263.0 / n * 100) / 100;
    const Font numerals = Font::file(qs(kDialNumeralFontPath));
    for (int i = 0; i <= n; ++i) {
        // The scale starts at 90 degrees, straight down, and runs clockwise; the last tick ends up
        // at 352.8 degrees, just short of pointing right.
        const double deg = 90 + i * step;
        if (auto* tick = radial(&g, deg, 188, 205, i % 4 == 0 ? 4 : 3, {1, 1, 1, 0.8}); tick != nullptr)
            tick->setStrokeImage(display, i % 4 == 0 ? "line4.png" : "line2.png");
        // Picks the full thousands: 0, 4, 12, 20 and so on up to 60. Tick 0 needs its own test
        // because (0 - 4) % 8 is -4, not 0.
        const bool labelled = i == 0 || (i - 4) % 8 == 0;
        if (labelled) {
            radial(&g, deg, 219, 241, 6, {0.1, 0.1, 0.1, 1})->setStrokeImage(display, "line4.png");
            const double r = i == 0 ? 165 : 158;
            // The integer division gives the figure: tick 0 yields 4 / 8 = 0, tick 4 yields 1 and
            // tick 60 yields 8. The 0 is drawn smaller and a little further out than the others.
            auto* numeral = new DisplayText(&g, display, QString::number((i + 4) / 8), numerals, i == 0 ? 32 : 50);
            numeral->setPosition(r * std::cos(qDegreesToRadians(deg)), r * std::sin(qDegreesToRadians(deg)));
            numeral->setColor({0.1, 0.1, 0.1, 1});
        } else if (i % 4 == 0) {
            // What remains of the multiples of 4 are the half thousands, such as tick 8 for 1500
            // rpm; they get a dot instead of a numeral.
            auto* dot = new DisplayCircle(&g, 223 * std::cos(qDegreesToRadians(deg)),
                                          223 * std::sin(qDegreesToRadians(deg)), 3);
            dot->setFillColor({0.1, 0.1, 0.1, 1});
        }
        // Computed in floating point, unlike the numeral, so that ticks between the thousands keep
        // their value: tick 53 is 7125 rpm.
        const double rpm = (i + 4) / 8.0 * 1000;
        // Adds a mark half a step after ticks 53 to 59, in the gaps between the white ticks. Ticks
        // 53 to 55 (7125 to 7375 rpm) give orange and 56 to 59 (7500 to 7875) give red. The upper
        // bound leaves out tick 60, whose mark would lie beyond the end of the scale.
        if (rpm >= 7100 && rpm < 8000)
            radial(&g, 90 + (i + 0.5) * step, 188, 205, 3, rpm >= 7500 ? Color{1, 0.1, 0.1, 1} : Color{1, 0.4, 0.1, 1});
    }
    // Comes after the loop, when the group holds the complete scale; anything added to the group
    // belongs above this call.
    layer->invalidate();
    auto* caption = new DisplayText(tacho, display, "rpm x 1000", Font::file(qs(kCaptionFontPath)), 14);
    caption->setPosition(-70, 62);
    caption->setColor({0.3, 0.3, 0.3, 1});
    // The needle turns from the 0 tick, so its angle lacks the 90 degrees that the ticks add. The
    // first 1000 rpm take 4 steps and the other 3000 take 24: 17.52 + 105.12 = 122.64, the same as
    // 28 * step for the tick labelled 4.
    if (auto* needle = DisplayImage::create(tacho, display, "tachoneedle.png", 512, 512))
        needle->setRotation((4000 - 1000) * 8 * step / 1000 + 4 * step); // 122.64 degrees
    const ImageSheetPtr leds = display.loadSheet("leds.png");
    if (auto* yellow = DisplaySprite::create(tacho, leds, 3))
        yellow->setPosition(65, 20);
    if (auto* red = DisplaySprite::create(tacho, leds, 8))
        red->setPosition(110, 20);
}

/// A plain dial with its needle at the given pressure (0.45 degrees per kPa) and a figure.
void plainDial(DisplayGroup* parent, const DisplayContext& display, const QString& file, double x, double y, double kpa,
               const QString& figure, double levelRotation = -1)
{
    // As in tachometer, the group's origin is the dial's centre, so needles and figures need no
    // knowledge of where the dial stands.
    auto* dial = new DisplayGroup(parent);
    dial->setPosition(x, y);
    DisplayImage::create(dial, display, file, 208, 208);
    if (auto* needle = DisplayImage::create(dial, display, "needle.png", 208, 208))
        needle->setRotation(kpa * 0.45);
    // A negative levelRotation means no second needle; 0 is a valid angle and does draw one. The
    // same argument decides about the unit below, so a dial with a level needle shows its figure
    // without the degree sign.
    if (levelRotation >= 0) {
        if (auto* level = DisplayImage::create(dial, display, "needle.png", 208, 208))
            level->setRotation(levelRotation);
    }
    auto* value = new DisplayText(dial, display, figure, Font::systemBold(), 20);
    value->setPosition(40, 32);
    value->setColor({0.98, 0.94, 0.2, 1});
    if (levelRotation < 0) {
        auto* unit = new DisplayText(dial, display, QString::fromUtf8("\u00b0C"), Font::systemBold(), 14);
        unit->setPosition(64, 16);
        unit->setColor(Color::grey(0.54));
    }
}

// Builds a dial from separately tinted layers: the gauge, its face and the markings. Only the
// needle follows `kpa`; the figure is fixed at 104.
void backlitDial(DisplayGroup* parent, const DisplayContext& display, double x, double y, const Color& face, double kpa)
{
    auto* dial = new DisplayGroup(parent);
    dial->setPosition(x, y);
    // Exact comparison with 0.1 in all three channels, not a test for darkness: a face of 0.12
    // grey would get the other tint for its markings. The caller has to pass exactly 0.1 for the
    // black variant.
    const bool black = face.r == 0.1 && face.g == 0.1 && face.b == 0.1;
    DisplayImage::create(dial, display, "oil_gauge2.png", 256, 256);
    if (auto* f = DisplayImage::create(dial, display, "oil_gaugeface.png", 256, 256))
        f->setTint(face);
    if (auto* m = DisplayImage::create(dial, display, "oil_gaugemarkings.png", 256, 256))
        m->setTint(black ? Color{0.7, 0.7, 0.72, 1} : Color{1, 1, 1, 0});
    if (auto* needle = DisplayImage::create(dial, display, "tachoneedle.png", 512, 512)) {
        // The tachometer needle is reused here: 512 units scaled by 0.4 are 204.8, which fits the
        // 256 dial.
        needle->setScales(0.4, 0.4);
        needle->setRotation(kpa * 0.45);
    }
    auto* value = new DisplayText(dial, display, "104", Font::file(qs(kDigitFontPath)), 24);
    value->setPosition(40, 32);
    value->setColor({0.96, 0.18, 0.16, 1});
    auto* unit = new DisplayText(dial, display, QString::fromUtf8("\u00b0C"), Font::systemBold(), 14);
    unit->setPosition(64, 16);
    unit->setColor(Color::grey(0.54));
}

/// Shapes, lines, texts, images, masks, sprites, a container and the filter, one row each.
void objectKinds(DisplayGroup* root, const DisplayContext& display)
{
    // Row 1: shapes and gradients.
    const Gradient::Direction directions[] = {Gradient::Direction::Down, Gradient::Direction::Right,
                                              Gradient::Direction::DownRight, Gradient::Direction::DownLeft};
    // Four squares 90 units apart, one for each gradient direction; the last one also carries a
    // tint over its gradient.
    for (int i = 0; i < 4; ++i) {
        auto* r = new DisplayRect(root, -560 + i * 90, -330, 70, 70);
        r->setFillGradient({{0.88, 0.92, 0.97, 1}, {0.39, 0.42, 0.45, 1}, directions[i]});
        if (i == 3)
            r->setFillTint({0, 1, 1, 1});
        r->setStrokeWidth(1);
        r->setStrokeColor(Color::grey(0.6));
    }
    auto* circle = new DisplayCircle(root, -200, -330, 34);
    circle->setFillColor({0.1, 0.1, 0.1, 1});
    circle->setStrokeColor({0.3, 0.9, 0.4, 1});
    circle->setStrokeWidth(3);
    label(root, display, "gradients, tint, stroke", -420, -282);

    // Row 2: a polyline grown point by point and a stroke-image line.
    auto* trace = new DisplayLine(root, -600, -220, -596, -220);
    // The line starts with two points and grows by 99 more, 4 units apart, from x = -592 to -200.
    // The sine runs up to 100 / 8 = 12.5 radians, just short of two full waves; subtracting it
    // makes positive values go up on the screen.
    for (int i = 2; i <= 100; ++i)
        trace->append(-600 + i * 4, -220 - 30 * std::sin(i / 8.0));
    trace->setStrokeColor({1, 1, 0, 0.9});
    trace->setStrokeWidth(2);
    auto* thick = new DisplayLine(root, -600, -170, -200, -170);
    thick->setStrokeWidth(8);
    thick->setStrokeColor({0.6, 0.6, 1, 1});
    thick->setStrokeImage(display, "line8.png");
    label(root, display, "polyline, stroke image", -420, -150);

    // Row 3: texts.
    const Font fonts[] = {Font::system(),
                          Font::systemBold(),
                          Font::family("DejaVu Serif"),
                          Font::file(qs(kDigitFontPath)),
                          Font::file(qs(kCaptionFontPath)),
                          Font::file(qs(kHudCaptionFontPath))};
    const char* names[] = {"System", "System Bold", "Family", "12:34", "Comfortaa", "HUD LAP"};
    // `fonts` and `names` are parallel arrays, so an entry added to one needs its partner in the
    // other and a new loop limit. The texts fill three columns and two rows: i = 4 lands in column
    // 1, row 1, at (-420, -85).
    for (int i = 0; i < 6; ++i) {
        auto* t = new DisplayText(root, display, names[i], fonts[i], 19.5);
        t->setPosition(-560 + (i % 3) * 140, -115 + (i / 3) * 30);
        t->setColor({0.98, 0.94, 0.2, 1});
    }
    // An outline to judge the two boxed texts by. Centred on x = -400 with a width of 300, it ends
    // at -250, where the right-aligned text is placed with a horizontal anchor of 1.
    auto* box = new DisplayRect(root, -400, -30, 300, 60);
    box->setFillColor({0, 0, 0, 0});
    box->setStrokeWidth(1);
    auto* right = new DisplayText(root, display, "right edge", Font::systemBold(), 16);
    right->setBoxWidth(300);
    right->setAlign(DisplayText::Align::Right);
    right->setAnchor(1, 0.5);
    right->setPosition(-250, -48);
    auto* wrapped = new DisplayText(root, display, "wrapped text in a box of 300 units, centred under its header line",
                                    Font::system(), 14);
    wrapped->setBoxWidth(300);
    wrapped->setPosition(-400, -18);
    auto* squeezed = new DisplayText(root, display, "Squeezed to 120 units", Font::systemBold(), 18);
    // The factor comes from the measured width, so text, font and size must be final before this
    // line; a natural width of 200, say, gives 0.6. An empty text would have no width to divide
    // by.
    squeezed->setXScale(120 / squeezed->naturalWidth());
    squeezed->setPosition(-160, -30);

    // Row 4: images.
    const double rowY = 60;
    const double xs[] = {-570, -490, -410, -330, -250};
    // Five copies of one image, each with a single property changed, so that a rendering error
    // points to that property.
    for (int i = 0; i < 5; ++i) {
        DisplayImage* img = DisplayImage::create(root, display, "brakedisc.png", 64, 64);
        img->setPosition(xs[i], rowY);
        if (i == 1)
            img->setTint({1, 0.65, 0.65, 1});
        if (i == 2)
            img->setRotation(45);
        if (i == 3)
            img->setXScale(-1);
        if (i == 4)
            img->setSize(32, 64);
        img->setAlpha(i == 0 ? 0.5 : 1);
    }
    label(root, display, "alpha, tint, rotation, mirror, stretch", -410, rowY + 44);

    // Row 5: tyre sheet with the wear mask at 0, 30, 60 and 90 % (mirrored on the right).
    const ImageSheetPtr tyres = display.loadSheet("tyre.png");
    // Each wheel is two sprites of the same frame at the same place: a half-transparent one and,
    // created after it and so above it, an opaque one cut by the mask. Where the mask hides the
    // upper sprite, the fainter one shows through.
    for (int i = 0; i < 4; ++i) {
        const double x = -570 + i * 90;
        DisplaySprite* wheel = DisplaySprite::create(root, tyres, 2);
        DisplaySprite* overlay = DisplaySprite::create(root, tyres, 2);
        // Both sprites need the tyre sheet; without them the row is given up, while its label and
        // the next row are still drawn.
        if (!wheel || !overlay)
            break;
        wheel->setPosition(x, 190);
        overlay->setPosition(x, 190);
        wheel->setTint({0, 1, 0, 0.5});
        overlay->setTint({0, 1, 0, 1});
        overlay->setMask(display, "tyremask.png");
        // 1.28 units for each percent of wear, so 100 % would move the mask by 128. The four
        // wheels get offsets of 0, 38.4, 76.8 and 115.2.
        overlay->setMaskOffset(0, i * 30 * 1.28);
        if (i >= 2) {
            wheel->setXScale(-1);
            overlay->setXScale(-1);
        }
    }
    label(root, display, "sprite frames and moving masks", -440, 265);

    // Row 6: a container cutting a flag sheet, LED sprites, brightness filter.
    auto* clip = new DisplayContainer(root, 200, 60);
    clip->setPosition(-500, 320);
    const ImageSheetPtr flags = display.loadSheet("flags.png");
    // The flags are spread from x = -120 to 230 and are 64 high, more than the 200 x 60 container
    // can hold, so its clipping has something to cut on the sides and in height.
    for (int f = 1; f <= 8; ++f) {
        if (auto* s = DisplaySprite::create(clip, flags, f, 64, 64))
            s->setPosition(-120 + (f - 1) * 50, 0);
    }
    auto* lit = new DisplayGroup(root);
    lit->setPosition(-280, 320);
    const ImageSheetPtr lights = display.loadSheet("shiftlights.png");
    for (int f = 1; f <= 6; ++f) {
        if (auto* s = DisplaySprite::create(lit, lights, f, 40, 40))
            s->setPosition(-50 + ((f - 1) % 3) * 40, (f - 1) / 3 * 40 - 20);
    }
    // Applied to the group, so one call covers all the lights in it.
    BrightnessFilter::apply(*lit, 0.3);
    label(root, display, "container clip, brightness filter", -420, 372);
}

// Returns whether the image was saved; artwork that could not be loaded does not change the
// result.
bool writeTestCard(const DisplayContext& display, const QString& path)
{
    QGraphicsScene scene;
    // The root has no parent; addItem hands it to the scene, which deletes it together with its
    // children. Nothing here may be deleted by hand.
    auto* root = new DisplayGroup;
    scene.addItem(root);
    auto* bg = new DisplayRect(root, 0, 0, 1280, 800);
    bg->setFillGradient({Color::grey(0.16), Color::grey(0.05), Gradient::Direction::Down});
    objectKinds(root, display);
    tachometer(root, display, 130, -140, 0.9);
    plainDial(root, display, "oil_gauge.png", 520, -260, 300, "104.5");
    plainDial(root, display, "water_gauge.png", 520, -40, 150, "92");
    // The level needle stands at 270 degrees for an empty tank and moves back 90 degrees for a
    // full one of 60 litres: 38.4 litres give 270 - 57.6 = 212.4.
    plainDial(root, display, "fuel_gauge.png", 90, 280, 250, "38.4", 270 - 38.4 * 90 / 60);
    backlitDial(root, display, 330, 260, {1, 1, 1, 1}, 400);
    backlitDial(root, display, 540, 260, {0.1, 0.1, 0.1, 1}, 120);
    label(root, display, "tacho 4000 of 8000 rpm; oil 300 kPa, water 150 kPa, fuel 250 kPa and 38.4 of 60 L", 300, 385,
          13);
    // The layout stays 1280 x 800 units and only the pixel count grows: a scale of 2 gives a 2560
    // x 1600 image.
    const double scale = display.pixelsPerUnit();
    QImage image(int(1280 * scale), int(800 * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // The scene's origin is the middle of the card, so the source rectangle starts at (-640,
    // -400); it is stretched over the whole image.
    scene.render(&painter, QRectF(0, 0, image.width(), image.height()), QRectF(-640, -400, 1280, 800));
    painter.end();
    return image.save(path);
}

// Lays the assets out in manifest order, ten to a row, with sizes taken from the manifest and not
// from the decoded image.
bool writeContactSheet(const DisplayContext& display, const QString& path)
{
    constexpr int kCell = 180;
    constexpr int kColumns = 10;
    // Rounds up so that a partly filled last row gets its space: 43 assets give (43 + 9) / 10 = 5
    // rows.
    const int rows = int((kImageAssets.size() + kColumns - 1) / kColumns);
    QImage sheet(kColumns * kCell, rows * kCell, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&sheet);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // The chequered ground makes transparent parts of the artwork visible. It must also cover
    // every pixel, since a new QImage starts with undefined content; 180 is a multiple of 12, so
    // the squares fit exactly.
    for (int y = 0; y < sheet.height(); y += 12)
        for (int x = 0; x < sheet.width(); x += 12)
            p.fillRect(x, y, 12, 12, ((x + y) / 12) % 2 ? QColor(58, 58, 62) : QColor(72, 72, 76));
    QFont font = display.font(Font::systemBold(), 11);
    p.setFont(font);
    for (std::size_t i = 0; i < kImageAssets.size(); ++i) {
        const ImageAsset& asset = kImageAssets[i];
        const QRect cell(int(i % kColumns) * kCell, int(i / kColumns) * kCell, kCell, kCell);
        const LoadedImage image = display.loadImage(qs(asset.file));
        // Leaves 168 x 140 for the picture and a strip at the bottom for the two lines of text.
        const QRectF area = QRectF(cell).adjusted(6, 6, -6, -34);
        if (!image.isNull()) {
            QSizeF size(asset.width, asset.height);
            // Shrinks to fit but never enlarges, because the target is capped at the image's own
            // size: 512 x 512 becomes 140 x 140, while 64 x 64 stays as it is.
            size.scale(area.size().boundedTo(size), Qt::KeepAspectRatio);
            p.drawImage(QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size), image.image);
        }
        // An asset that failed to load keeps its cell and gets its name in red, so a gap in the
        // artwork stands out.
        p.setPen(image.isNull() ? QColor(255, 80, 60) : QColor(235, 235, 235));
        const QString text = qs(asset.file) + QStringLiteral("\n%1 x %2").arg(asset.width).arg(asset.height) +
                             (asset.isSheet() ? QStringLiteral(", %1 frames").arg(asset.frameCount) : QString());
        p.drawText(QRectF(cell.left() + 2, cell.bottom() - 32, kCell - 4, 32), Qt::AlignCenter, text);
        p.setPen(QColor(0, 0, 0, 90));
        p.drawRect(cell);
    }
    p.end();
    return sheet.save(path);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to happen before QApplication is constructed, which picks its platform plugin then. A
    // value already set by the user wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Checked after QApplication has removed the arguments it handles itself from argc.
    if (argc != 2) {
        std::fprintf(stderr, "usage: velkor_testcard <out dir>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // The result is not looked at: if the directory cannot be made, saving the images fails and
    // the exit code becomes 1.
    out.mkpath(".");
    const DisplayContext display(AssetDirectory::standard(), 1.0);
    bool ok = writeContactSheet(display, out.filePath("contactsheet.png"));
    // The call stands left of `&& ok` so that it runs even after an earlier failure; turned round,
    // one bad image would suppress the next ones.
    ok = writeTestCard(display, out.filePath("testcard.png")) && ok;
    const DisplayContext retina(AssetDirectory::standard(), 2.0);
    ok = writeTestCard(retina, out.filePath("testcard@2x.png")) && ok;
    std::printf("wrote %s\n", qPrintable(out.absolutePath()));
    return ok ? 0 : 1;
}
