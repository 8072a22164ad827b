// Renders the instruments headless, one PNG per control and state:
//   velkor_instrumentgallery <out dir>
// The tachometer at several rpm, scales and faces; the speedometer in both units; the aids strip in the look of
// every game; the G meter over a lap; the lap list during a race.
#include "app/ConfigManager.h"
#include "model/Constants.h"
#include "model/Telemetry.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayRect.h"
#include "platform/FakeTimeSource.h"
#include "platform/Transitions.h"
#include "widgets/UIControl_DRSKers.h"
#include "widgets/UIControl_GMeter.h"
#include "widgets/UIControl_LapTimeScroller.h"
#include "widgets/UIControl_Speedo.h"
#include "widgets/UIControl_Tacho.h"
#include "widgets/WidgetContext.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace velkor;
using namespace velkor::platform;
using namespace velkor::widgets;

namespace {

// What the five drawing functions share. The references point to objects in main, which must
// outlive it. A function that changes interfaceCode or a setting puts it back, so the next one
// starts from the same settings.
struct Gallery
{
    QDir out;
    const DisplayContext& display;
    ConfigManager& config;
    FakeTimeSource& clock;
    Transitions& transitions;
    int interfaceCode = INTERFACE_NONE;
    // Goes to false when a picture cannot be saved and never back; main turns it into the exit
    // code.
    bool ok = true;

    // Each control gets a context of its own. getInterface holds this and reads interfaceCode at
    // the time of the call, so the Gallery must not move or end while a control uses it.
    WidgetContext context()
    {
        WidgetContext ctx{display};
        ctx.getInterface = [this] { return interfaceCode; };
        ctx.settings = &config;
        ctx.time = &clock;
        ctx.transitions = &transitions;
        return ctx;
    }

    /// Builds a control on a dark backdrop of `area` (content units around the origin) and saves the render.
    void shoot(const QString& name, const QRectF& area, const std::function<void(DisplayGroup*)>& build)
    {
        QGraphicsScene scene;
        auto* root = new DisplayGroup;
        scene.addItem(root);
        // Added before build() runs, since Qt paints siblings of equal z value in the order they
        // were added; added later, it would cover the control.
        auto* backdrop = new DisplayRect(root, area.center().x(), area.center().y(), area.width(), area.height());
        backdrop->setFillColor(Color::grey(0.05));
        build(root);
        QImage image(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        scene.render(&painter, QRectF(QPointF(0, 0), area.size()), area);
        painter.end();
        const QString path = out.filePath(name + ".png");
        if (!image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ok = false;
        }
    }
};

// Draws the table first, then two coloured faces. The yellow and red flags come from the table and
// are not worked out from rpm, so a row whose rpm changes needs its flags looked at too.
void tachometers(Gallery& g)
{
    struct Shot
    {
        const char* name;
        double maxRpm;
        double rpm;
        int gear;
        int speed;
        bool yellow;
        bool red;
        const char* layout;
    } shots[] = {
        {"tacho_8000_idle_1000rpm", 8000, 1000, 0, 0, false, false, "GearAndSpeedo"},
        {"tacho_8000_4000rpm", 8000, 4000, 3, 112, false, false, "GearAndSpeedo"},
        {"tacho_8000_7300rpm_yellow", 8000, 7300, 4, 168, true, false, "GearAndSpeedo"},
        {"tacho_8000_7700rpm_red", 8000, 7700, 5, 201, true, true, "GearAndSpeedo"},
        {"tacho_12500_12000rpm_doubled", 12500, 12000, 7, 287, true, true, "GearAndSpeedo"},
        {"tacho_7500_reverse_gearonly", 7500, 2500, -1, 8, false, false, "GearOnly"},
    };
    for (const Shot& s : shots) {
        g.shoot(s.name, QRectF(-270, -270, 540, 540), [&](DisplayGroup* root) {
            UIControl_Tacho* tacho = UIControl_Tacho::create(root, g.context(), 0, 0);
            Telemetry t;
            t.maxRPM = s.maxRpm;
            t.rpm = s.rpm;
            t.gear = s.gear;
            t.speed = s.speed;
            tacho->setLayout(s.layout);
            tacho->update(t, s.yellow, s.red);
        });
    }
    // The black face prints its numerals light.
    g.config.setValue(keys::AnalogGaugeColor, nlohmann::json::array({0.1, 0.1, 0.1, 1}));
    g.shoot("tacho_blackface_5200rpm", QRectF(-270, -270, 540, 540), [&](DisplayGroup* root) {
        UIControl_Tacho* tacho = UIControl_Tacho::create(root, g.context(), 0, 0);
        tacho->updateOptions();
        Telemetry t;
        // maxRPM is left alone here and in the blue shot, so both use the default of Telemetry.
        t.rpm = 5200;
        t.gear = 4;
        t.speed = 143;
        tacho->update(t, false, false);
    });
    g.config.setValue(keys::AnalogGaugeColor, nlohmann::json::array({0.2, 0.45, 0.9, 1}));
    g.shoot("tacho_blueface_6000rpm", QRectF(-270, -270, 540, 540), [&](DisplayGroup* root) {
        UIControl_Tacho* tacho = UIControl_Tacho::create(root, g.context(), 0, 0);
        Telemetry t;
        t.rpm = 6000;
        t.gear = 5;
        t.speed = 177;
        tacho->update(t, false, false);
    });
    // The store outlives this function, so the blue would otherwise stay set for the pictures that
    // follow.
    g.config.setValue(keys::AnalogGaugeColor, nullptr);
}

void speedometers(Gallery& g)
{
    struct Shot
    {
        const char* name;
        bool mph;
        double sweep;
        int speed;
    } shots[] = {
        {"speedo_kmh_228_100", false, 228, 100},
        {"speedo_kmh_270_350_beyond", false, 270, 350},
        {"speedo_mph_228_150", true, 228, 150},
    };
    for (const Shot& s : shots) {
        g.config.setToggle(keys::UseMph, s.mph);
        g.shoot(s.name, QRectF(-270, -270, 540, 540), [&](DisplayGroup* root) {
            UIControl_Speedo* speedo = UIControl_Speedo::create(root, g.context(), 0, 0, s.sweep);
            Telemetry t;
            t.speed = s.speed;
            speedo->update(t);
        });
    }
    // The last row leaves mph on, so the toggle is cleared for the functions after this one.
    g.config.setToggle(keys::UseMph, nullptr);
}

// Each row fills a fresh Telemetry with just the fields it needs and is drawn in two sizes, so
// twelve rows make 24 files.
void aidsStrips(Gallery& g)
{
    struct Shot
    {
        const char* name;
        int code;
        std::function<void(Telemetry&)> state;
    } shots[] = {
        {"strip_f12016_drs_allowed", INTERFACE_F12016,
         [](Telemetry& t) {
             t.drsEquipped = true;
             t.drsAllowed = true;
         }},
        {"strip_f12017_drs_open", INTERFACE_F12017,
         [](Telemetry& t) {
             t.drsEquipped = true;
             t.drsAllowed = true;
             t.drsEngaged = true;
         }},
        {"strip_f12018_ers_64", INTERFACE_F12018,
         [](Telemetry& t) {
             t.boostEquipped = true;
             t.boostAmount = 64;
             t.drsEquipped = true;
         }},
        {"strip_f12018_ers_18_limiter", INTERFACE_F12018,
         [](Telemetry& t) {
             t.boostEquipped = true;
             t.boostAmount = 18;
             t.pitLimiter = true;
         }},
        {"strip_r3e_cooldown", INTERFACE_R3E,
         [](Telemetry& t) {
             t.boostEquipped = true;
             t.boostAmount = 3;
             t.boostWaitTime = 12.7;
             t.drsEquipped = true;
         }},
        {"strip_r3e_ptp_active", INTERFACE_R3E,
         [](Telemetry& t) {
             t.boostEquipped = true;
             t.boostActive = true;
             t.boostAmount = 2;
         }},
        {"strip_ac_kers", INTERFACE_AC,
         [](Telemetry& t) {
             t.boostEquipped = true;
             t.boostAmount = 900;
             t.drsEquipped = true;
         }},
        {"strip_acc_amount", INTERFACE_ACC,
         [](Telemetry& t) {
             t.boostEquipped = true;
             t.boostAmount = 12.5;
         }},
        {"strip_rf2_in_pits", INTERFACE_RF2, [](Telemetry& t) { t.pitMode = 1; }},
        {"strip_pcars2_no_kers", INTERFACE_PCARS2, [](Telemetry&) {}},
        {"strip_fm7_nothing", INTERFACE_FM7, [](Telemetry&) {}},
        {"strip_none_kers_active", INTERFACE_NONE,
         [](Telemetry& t) {
             t.boostEquipped = true;
             t.boostActive = true;
             t.boostAmount = 40;
         }},
    };
    for (const Shot& s : shots) {
        for (double w : {180.0, 76.0}) {
            // Width 180 goes with height 40 and the suffix _hud, 76 with 32 and _race; the 100
            // only tells the two apart.
            const double h = w > 100 ? 40 : 32;
            const QString name = QString::fromLatin1(s.name) + (w > 100 ? "_hud" : "_race");
            // Leaves room on both sides of the strip: for w 180, x runs from -318 to 228, for w 76
            // from -162 to 124. The height is twice that of the strip.
            g.shoot(name, QRectF(-1.5 * w - 48, -h, 2.5 * w + 96, 2 * h), [&](DisplayGroup* root) {
                UIControl_DRSKers* strip = UIControl_DRSKers::create(root, g.context(), 0, -h / 2, w, h);
                // The game is given straight to the strip; interfaceCode stays at INTERFACE_NONE
                // for these pictures.
                strip->setView(s.code);
                Telemetry t;
                s.state(t);
                strip->update(t);
            });
        }
    }
}

void gMeters(Gallery& g)
{
    g.shoot("gmeter_lap_with_peaks", QRectF(-160, -141, 320, 282), [&](DisplayGroup* root) {
        UIControl_GMeter* meter = UIControl_GMeter::create(root, g.context(), 0, 0, 300, 262);
        Telemetry t;
        t.lap = 3;
        // One lap of a circuit: hard braking, a left and a right hander, traction out of the corners.
        for (int i = 0; i <= 240; ++i) {
            // 241 samples from 0 to a full turn, both ends included, so the last repeats the first
            // and the trace closes.
            const double a = i / 240.0 * 2 * M_PI;
            t.gForceLat = 2.6 * std::sin(2 * a) + 0.3 * std::sin(7 * a);
            // The cube narrows the braking into short peaks of -2.2, at i 0, 80, 160 and 240, and
            // max cuts off the opposite half of the wave. At i 20 cos(3a) is 0 and sin(3a) is 1,
            // which leaves 0.7 of traction while the lateral value is about 2.1.
            t.gForceLong = -2.2 * std::pow(std::max(0.0, std::cos(3 * a)), 3) + 0.7 * std::max(0.0, std::sin(3 * a));
            meter->update(t);
        }
    });
    // The meter gets the game through its context, so the code is set before shoot() and put back
    // after it.
    g.interfaceCode = INTERFACE_F12018;
    g.shoot("gmeter_f1_scale_8g", QRectF(-160, -141, 320, 282), [&](DisplayGroup* root) {
        UIControl_GMeter* meter = UIControl_GMeter::create(root, g.context(), 0, 0, 300, 262);
        Telemetry t;
        t.lap = 1;
        // Only the first element names std::pair: the type of the list is deduced from it, and the
        // bare braces are converted to it.
        for (const auto& [lat, lon] : {std::pair{0.0, 0.0}, {-1.2, -4.6}, {-3.9, -0.8}, {0.2, 1.1}, {4.4, 0.3}}) {
            t.gForceLat = lat;
            t.gForceLong = lon;
            meter->update(t);
        }
    });
    g.interfaceCode = INTERFACE_NONE;
}

void lapLists(Gallery& g)
{
    g.shoot("laplist_race_lap6", QRectF(-40, -40, 400, 220), [&](DisplayGroup* root) {
        UIControl_LapTimeScroller* list = UIControl_LapTimeScroller::create(root, g.context(), 120, 0, 300, 140);
        Telemetry t;
        t.raceState = RACESTATE_RACING;
        // Indexed by lap - 1, so each entry is the time of the lap before: lap 1 has 0, lap 2 gets
        // 95.871 and lap 6 gets 83.3.
        const double laps[] = {0, 95.871, 83.456, 82.912, 84.005, 83.3};
        // Two updates a lap: one just after its start, when the lap number and lastLap change
        // together, and one later on. Six laps leave five finished times and a running one of
        // 31.742.
        for (int lap = 1; lap <= 6; ++lap) {
            t.lap = lap;
            t.lastLap = laps[lap - 1];
            t.curTime = 0.2;
            // Raised during lap 4 and down again in lap 5, when that lap's time of 84.005 arrives
            // as lastLap.
            t.invalid = lap == 4;
            list->update(t);
            t.curTime = lap == 6 ? 31.742 : 60;
            list->update(t);
        }
        g.clock.advance(200); // let the oldest row finish fading
    });
    g.shoot("laplist_invalid_current", QRectF(-40, -40, 400, 140), [&](DisplayGroup* root) {
        UIControl_LapTimeScroller* list = UIControl_LapTimeScroller::create(root, g.context(), 120, 0, 300, 84);
        Telemetry t;
        t.raceState = RACESTATE_RACING;
        t.lap = 1;
        t.curTime = 10;
        list->update(t);
        // The lap changes and turns invalid in the same update, while curTime still holds the 10
        // of lap 1; the next update moves it to 45.5.
        t.lap = 2;
        t.lastLap = 88.25;
        t.invalid = true;
        list->update(t);
        t.curTime = 45.5;
        list->update(t);
    });
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which chooses the platform as it is built; a value the user
    // has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velkor_instrumentgallery <out dir>\n");
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(".");
    QTemporaryDir documents;
    // Created after its directory and so gone before that is removed. The callback is fixed to
    // INTERFACE_NONE and does not follow gallery.interfaceCode.
    ConfigManager config(documents.path(), [] { return INTERFACE_NONE; });
    FakeTimeSource clock;
    Transitions transitions(clock);
    const DisplayContext display(AssetDirectory::standard(), 1.0);
    // Filled by position, so the order must match the fields of Gallery; interfaceCode and ok keep
    // their defaults.
    Gallery gallery{out, display, config, clock, transitions};
    tachometers(gallery);
    speedometers(gallery);
    aidsStrips(gallery);
    gMeters(gallery);
    lapLists(gallery);
    std::printf("wrote %s\n", qPrintable(out.absolutePath()));
    return gallery.ok ? 0 : 1;
}
