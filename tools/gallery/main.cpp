// Renders the instruments headless in named states, one PNG each:
//   velkor_gallery <out dir> [pixels per unit, default 1; 2 uses the "@2x" artwork]
// e.g. "corner_fl_hot_pressure.png", "tyres_wear50.png", "dial_fuel.png", "pedals.png". A reviewer looks at them
// side by side with the rules the tests check.
#include "app/ConfigManager.h"
#include "model/Telemetry.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "widgets/UIControl_BacklitGauge.h"
#include "widgets/UIControl_Bar.h"
#include "widgets/UIControl_BrakeBiasBar.h"
#include "widgets/UIControl_Brakes.h"
#include "widgets/UIControl_FuelBar.h"
#include "widgets/UIControl_Gauge.h"
#include "widgets/UIControl_Steering.h"
#include "widgets/UIControl_Suspension.h"
#include "widgets/UIControl_TBC.h"
#include "widgets/UIControl_TireAndBrake.h"
#include "widgets/UIControl_Tires.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsScene>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace velkor;
using namespace velkor::platform;
using namespace velkor::widgets;

namespace {

/// One picture: a name, the area around the origin it shows and what it puts there.
struct Shot
{
    // Becomes the file name with .png added, so two shots of one name would overwrite each other.
    const char* name;
    // In content units, with the origin in the middle: {220, 170} shows x from -110 to 110 and y
    // from -85 to 85.
    QSizeF size;
    // Gets an empty group and a fresh Telemetry for each picture, so only the fields it sets
    // differ from the defaults.
    std::function<void(DisplayGroup*, const WidgetContext&, Telemetry&)> build;
};

void cornerValues(Telemetry& t, double temp, double kpa, double wear)
{
    t.flTemp = t.frTemp = t.rlTemp = t.rrTemp = temp;
    t.flKPA = t.frKPA = t.rlKPA = t.rrKPA = kpa;
    t.flWear = t.frWear = t.rlWear = t.rrWear = wear;
}

// Brake temperature and both damages are set on the front wheels alone, which suits the FL and FR
// shots of the table; a rear corner would show those fields at their defaults.
void corner(DisplayGroup* root, const WidgetContext& ctx, Telemetry& t, Corner c, double temp, double kpa,
            double brakeTemp)
{
    cornerValues(t, temp, kpa, 30);
    t.flBrakeTemp = t.frBrakeTemp = brakeTemp;
    t.dmgBrakeFL = t.dmgBrakeFR = 40;
    t.dmgSuspensionFL = t.dmgSuspensionFR = 80;
    if (auto* panel = UIControl_TireAndBrake::create(root, ctx, c))
        panel->update(t);
}

// Each wheel gets its own temperature and wear, so one picture holds four states, from FL at 60
// and 0 to RR at 125 and 75. The options go in before the one update that draws the values.
void tyres(DisplayGroup* root, const WidgetContext& ctx, Telemetry& t, bool halfWear, bool useBar)
{
    t.flTemp = 60;
    t.frTemp = 90;
    t.rlTemp = 110;
    t.rrTemp = 125;
    t.flKPA = t.frKPA = t.rlKPA = t.rrKPA = 185;
    t.flWear = 0;
    t.frWear = 25;
    t.rlWear = 50;
    t.rrWear = 75;
    if (auto* diagram = UIControl_Tires::create(root, ctx, false, 90, 110)) {
        diagram->setOptions(false, useBar, halfWear);
        diagram->update(t);
    }
}

// The shots differ in level over use: 11.9 at 2 a lap lasts 5.95 laps and 3.9 lasts 1.95. With
// perLap 0 there is no use to divide by, so fuel_litres has the level alone.
void fuel(DisplayGroup* root, const WidgetContext& ctx, Telemetry& t, double level, double perLap)
{
    t.fuelLevel = level;
    t.fuelPerLap = perLap;
    if (auto* panel = UIControl_FuelBar::create(root, ctx, 0, 0, 180, 126))
        panel->update(t);
}

void steering(DisplayGroup* root, const WidgetContext& ctx, Telemetry& t, double s)
{
    t.steering = s;
    if (auto* panel = UIControl_Steering::create(root, ctx, 0, 0, 180, 126))
        panel->update(t);
}

// The store behind the widgets' read-only settings view: the backlit shots set the dial colour in it.
ConfigManager* shotSettings = nullptr;

// The colour must be in the store before the dial is created, since the dial gets no colour
// argument. It stays there after the picture, so each backlit shot passes its own.
void backlit(DisplayGroup* root, const WidgetContext& ctx, Telemetry& t, const nlohmann::json& colour)
{
    shotSettings->setValue(keys::AnalogGaugeColor, colour);
    t.oilKPA = 420;
    t.oilTemp = 104;
    if (auto* dial = UIControl_BacklitGauge::create("oil", root, ctx, 0, 0))
        dial->update(t);
}

// Rendered from top to bottom with one shared settings store. The backlit shots write to it, so
// pedals and bias_56 run with the colour of backlit_red still stored, while the dials above run
// before a colour is set.
const Shot kShots[] = {
    {"bars",
     {220, 170},
     [](DisplayGroup* root, const WidgetContext& ctx, Telemetry&) {
         const double used[] = {0, 30, 40, 80, 100};
         for (int i = 0; i < 5; ++i) {
             if (auto* bar = UIControl_Bar::create(root, ctx, -80 + i * 40, -10, 24, 102))
                 bar->update(used[i]);
         }
     }},
    {"corner_fl_normal_pressure",
     {380, 300},
     [](DisplayGroup* r, const WidgetContext& c, Telemetry& t) { corner(r, c, t, Corner::FL, 95, 185, 450); }},
    {"corner_fl_hot_nopressure",
     {380, 300},
     [](DisplayGroup* r, const WidgetContext& c, Telemetry& t) { corner(r, c, t, Corner::FL, 118, 0, 650); }},
    {"corner_fr_cold_pressure",
     {380, 300},
     [](DisplayGroup* r, const WidgetContext& c, Telemetry& t) { corner(r, c, t, Corner::FR, 55, 170, 250); }},
    {"corner_fr_cold_nopressure",
     {380, 300},
     [](DisplayGroup* r, const WidgetContext& c, Telemetry& t) { corner(r, c, t, Corner::FR, 55, 0, 250); }},
    {"tyres_wear_0_25_50_75_psi",
     {400, 480},
     [](DisplayGroup* r, const WidgetContext& c, Telemetry& t) { tyres(r, c, t, false, false); }},
    {"tyres_halfwear_bar",
     {400, 480},
     [](DisplayGroup* r, const WidgetContext& c, Telemetry& t) { tyres(r, c, t, true, true); }},
    {"tyres_wear50_untexted",
     {300, 300},
     [](DisplayGroup* root, const WidgetContext& ctx, Telemetry& t) {
         cornerValues(t, 90, 0, 50);
         if (auto* diagram = UIControl_Tires::create(root, ctx, true))
             diagram->update(t);
     }},
    {"brakes",
     {300, 300},
     [](DisplayGroup* root, const WidgetContext& ctx, Telemetry& t) {
         t.flBrakeTemp = 250;
         t.frBrakeTemp = 450;
         t.rlBrakeTemp = 600;
         t.rrBrakeTemp = 700;
         t.dmgBrakeFL = 0;
         t.dmgBrakeFR = 36;
         t.dmgBrakeRL = 76;
         t.dmgBrakeRR = 100;
         if (auto* panel = UIControl_Brakes::create(root, ctx))
             panel->update(t);
     }},
    {"suspension",
     {300, 300},
     [](DisplayGroup* root, const WidgetContext& ctx, Telemetry& t) {
         t.dmgSuspensionFL = 0;
         t.dmgSuspensionFR = 20;
         t.dmgSuspensionRL = 50;
         t.dmgSuspensionRR = 90;
         if (auto* panel = UIControl_Suspension::create(root, ctx))
             panel->update(t);
     }},
    {"fuel_litres", {200, 140}, [](DisplayGroup* r, const WidgetContext& c, Telemetry& t) { fuel(r, c, t, 45, 0); }},
    {"fuel_low", {200, 140}, [](DisplayGroup* r, const WidgetContext& c, Telemetry& t) { fuel(r, c, t, 11.9, 2); }},
    {"fuel_critical", {200, 140}, [](DisplayGroup* r, const WidgetContext& c, Telemetry& t) { fuel(r, c, t, 3.9, 2); }},
    {"steering_left",
     {200, 140},
     [](DisplayGroup* r, const WidgetContext& c, Telemetry& t) { steering(r, c, t, -45); }},
    {"steering_right_full",
     {200, 140},
     [](DisplayGroup* r, const WidgetContext& c, Telemetry& t) { steering(r, c, t, 150); }},
    {"dial_oil",
     {220, 220},
     [](DisplayGroup* root, const WidgetContext& ctx, Telemetry& t) {
         t.oilKPA = 400;
         t.oilTemp = 104.5;
         if (auto* dial = UIControl_Gauge::create("oil", root, ctx, 0, 0))
             dial->update(t);
     }},
    {"dial_water",
     {220, 220},
     [](DisplayGroup* root, const WidgetContext& ctx, Telemetry& t) {
         t.waterKPA = 150;
         t.waterTemp = 88;
         if (auto* dial = UIControl_Gauge::create("water", root, ctx, 0, 0))
             dial->update(t);
     }},
    {"dial_fuel",
     {220, 220},
     [](DisplayGroup* root, const WidgetContext& ctx, Telemetry& t) {
         t.fuelKPA = 300;
         t.fuelCap = 60;
         t.fuelLevel = 45;
         if (auto* dial = UIControl_Gauge::create("fuel", root, ctx, 0, 0))
             dial->update(t);
     }},
    {"backlit_white",
     {270, 270},
     [](DisplayGroup* r, const WidgetContext& c, Telemetry& t) { backlit(r, c, t, nullptr); }},
    {"backlit_black",
     {270, 270},
     [](DisplayGroup* r, const WidgetContext& c, Telemetry& t) {
         // nlohmann reads these braces as an array of four numbers; it would make an object only
         // if each element were a pair starting with a string.
         backlit(r, c, t, {0.1, 0.1, 0.1, 1});
     }},
    {"backlit_red",
     {270, 270},
     [](DisplayGroup* r, const WidgetContext& c, Telemetry& t) {
         backlit(r, c, t, {0.9, 0.2, 0.2, 1});
     }},
    {"pedals",
     {180, 150},
     [](DisplayGroup* root, const WidgetContext& ctx, Telemetry& t) {
         t.clutch = 0;
         t.brake = 35;
         t.throttle = 100;
         if (auto* tbc = UIControl_TBC::create(root, ctx, 0, -10))
             tbc->update(t);
     }},
    {"bias_56",
     {180, 60},
     [](DisplayGroup* root, const WidgetContext& ctx, Telemetry&) {
         if (auto* bias = UIControl_BrakeBiasBar::create(root, ctx, 0, -14, 128, 8))
             bias->update(0.56);
     }},
};

// Builds one shot in a scene of its own and paints that into an image, so nothing drawn for one
// picture reaches the next. Returns false only when the file cannot be written.
bool render(const Shot& shot, const WidgetContext& ctx, double scale, const QDir& out)
{
    QGraphicsScene scene;
    auto* root = new DisplayGroup;
    // The scene owns root from here on and deletes it, with its children, when render returns.
    scene.addItem(root);
    Telemetry telemetry;
    shot.build(root, ctx, telemetry);
    const QRectF area(-shot.size.width() / 2, -shot.size.height() / 2, shot.size.width(), shot.size.height());
    QImage image((area.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(24, 24, 28));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rounding can bend the proportions a little: {220, 170} at 1.25 is 275 by 212.5, rounded to
    // 213. Scaling each axis by itself fills the image to its edges, where Qt's default of keeping
    // the ratio could leave a strip of background.
    scene.render(&painter, QRectF(QPointF(0, 0), image.size()), area, Qt::IgnoreAspectRatio);
    painter.end();
    const QString file = out.filePath(QString::fromLatin1(shot.name) + ".png");
    if (!image.save(file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform when QApplication is built, so this has to come first. A value already
    // in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication has taken Qt's own options out of argv by now, so the count covers only what is
    // left for this tool.
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: velkor_gallery <out dir> [pixels per unit]\n");
        return 2;
    }
    // Text that is no number converts to 0 and so ends up as 1, as does 0.5; 2 stays 2.
    const double scale = argc == 3 ? std::max(1.0, QString::fromLocal8Bit(argv[2]).toDouble()) : 1.0;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(".");

    // The backlit dials read their colour from a settings store; this one lives in a scratch directory.
    QTemporaryDir settingsDir;
    // Declared after the directory and so destroyed before it, while its path still exists.
    ConfigManager config(settingsDir.path(), [] { return 0; });
    // backlit() dereferences this pointer, so it is set before the first render.
    shotSettings = &config;
    const DisplayContext display(AssetDirectory::standard(), scale);
    const WidgetContext ctx{display, WidgetFonts{}, 960, [] { return 0; }, &config};

    bool ok = true;
    // render() stands left of &&, so a picture that fails does not keep the rest from being drawn;
    // ok stays false from then on.
    for (const Shot& shot : kShots)
        ok = render(shot, ctx, scale, out) && ok;
    std::printf("wrote %zu pictures to %s\n", std::size(kShots), qPrintable(out.absolutePath()));
    return ok ? 0 : 1;
}
