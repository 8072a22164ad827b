/*
 * Renders the options overlay into PNG files for people to look at. The checks cover the image
 * size, the saving and the state before a picture is taken, and nothing is compared with a stored
 * image. Each test sets up the screen, starts the rig with settings that bring out different
 * looks, steps through the tabs and writes a picture at each stop. The pictures depend on the
 * order of the taps, since each one shows whatever the page has reached by then.
 */
#include "OptionsFixture.h"

#include "model/Constants.h"
#include "platform/Snapshot.h"
#include "platform/Stage.h"

#include <QDir>
#include <QImage>

namespace velkor::menu {
namespace {

// Review images of the relay and of tabs 1, 3, 4, 5 and 6 on the reference screen:
// <build>/review/options/options_<what>_960x640.png.
TEST(OptionsSnapshot, WritesTheRelayAndTheTabsAt960x640)
{
    const QDir out(QStringLiteral(VELKOR_OPTIONS_REVIEW_DIR));
    // mkpath also creates missing parent folders and succeeds when the folder is already there, so
    // repeated runs overwrite the pictures.
    ASSERT_TRUE(QDir().mkpath(out.path()));
    const QSize size(960, 640);
    testing::OptionsRig r;
    r.t.stage.setScreenSize(size);
    r.t.display.setPixelsPerUnit(r.t.stage.devicePixelsPerContentUnit());
    r.start(
        {{"EnableShiftBeep", true}, {"HidePageGraph", true}, {"ShowClock", true}, {"FontNumeric", "fonts/dash2.ttf"}},
        {"linux", false});
    r.t.scenes.gotoScene(testing::OptionsRig::PARENT, {platform::SceneEffect::None, 0, {}});
    // The view is passed in because the relay and the options page are different objects. Dark
    // grey fills whatever the view leaves uncovered.
    const auto write = [&](platform::DisplayGroup& view, const char* what) {
        const QImage image = platform::renderToImage(view, size, r.t.stage.screenRect(), Qt::darkGray);
        EXPECT_EQ(image.size(), size);
        const QString path =
            out.filePath(QStringLiteral("options_") + QLatin1String(what) + QStringLiteral("_960x640.png"));
        EXPECT_TRUE(platform::savePng(image, path.toStdString())) << path.toStdString();
    };
    r.showRelay({{"page", PAGE_CAR}});
    // The relay has to be drawn before the clock moves on, since after OPEN_AFTER_MS the options
    // page takes over.
    write(r.t.scenes.overlay()->view(), "relay");
    r.t.time.advance(OptionsRelayScene::OPEN_AFTER_MS);
    OptionsPage* o = r.options();
    ASSERT_NE(o, nullptr);
    write(o->view(), "tab1");
    r.tap(o->nextArrow);
    r.tap(o->nextArrow);
    write(o->view(), "tab3");
    // The arrow goes from tab 3 straight to tab 5.
    r.tap(o->nextArrow);
    write(o->view(), "tab5");
    r.tap(o->nextArrow);
    write(o->view(), "tab6");
    r.ok();
    // Tab 4 is reached by opening the options from the map page, so the overlay is closed and
    // opened again, and the pointer is replaced with the new page.
    o = r.open({{"page", PAGE_MAP}});
    write(o->view(), "tab4");
    // Switches to manual tracking, which dims the map controls for the last picture.
    r.tap(o->tabs().trackingBox);
    write(o->view(), "tab4_manual");
}

// Tab 2 with assignments of every kind, and with the capture popup open, on the reference screen and on a full-HD
// one: <build>/review/options/options_tab2[_capture]_<w>x<h>.png.
TEST(OptionsSnapshot, WritesTab2AndTheCapturePopupAt960x640And1920x1080)
{
    const QDir out(QStringLiteral(VELKOR_OPTIONS_REVIEW_DIR));
    ASSERT_TRUE(QDir().mkpath(out.path()));
    for (const QSize size : {QSize(960, 640), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        // A new rig for each size, so the open popup of the first round is not carried into the
        // second.
        testing::OptionsRig r;
        r.t.stage.setScreenSize(size);
        r.t.display.setPixelsPerUnit(r.t.stage.devicePixelsPerContentUnit());
        // The assignments mix pads, direction pads and a key, and they mix numbers with the text
        // value that the key needs.
        r.start({{"NextPagePadType", "Joypad"},
                 {"NextPagePadValue", 1},
                 {"PrevPagePadType", "Joypad"},
                 {"PrevPagePadValue", 2},
                 {"VehiclePagePadType", "DPad"},
                 {"VehiclePagePadValue", 1},
                 {"RacePagePadType", "Keyboard"},
                 {"RacePagePadValue", "pageDown"},
                 {"TimingPagePadType", "Joypad2"},
                 {"TimingPagePadValue", 8},
                 {"GraphPagePadType", "Joypad"},
                 {"GraphPagePadValue", 6},
                 {"NextLayoutPadType", "DPad"},
                 {"NextLayoutPadValue", 128},
                 {"DisableButtonsInMenu", true},
                 {"deviceGroup", 2}},
                {"linux", false});
        OptionsPage* o = r.open({{"page", PAGE_CAR}});
        ASSERT_NE(o, nullptr);
        r.tap(o->nextArrow);
        ASSERT_EQ(o->currentTab(), 2);
        const auto write = [&](const char* what) {
            const QImage image = platform::renderToImage(o->view(), size, r.t.stage.screenRect(), Qt::darkGray);
            EXPECT_EQ(image.size(), size);
            // The size is part of the name, as in options_tab2_960x640.png, so the two rounds
            // don't overwrite each other.
            const QString path = out.filePath(
                QStringLiteral("options_%1_%2x%3.png").arg(QLatin1String(what)).arg(size.width()).arg(size.height()));
            EXPECT_TRUE(platform::savePng(image, path.toStdString())) << path.toStdString();
        };
        write("tab2");
        r.t.tapButton(o->buttons().fields[5]);
        // Makes sure the tap opened the popup; otherwise the second picture would just repeat the
        // first.
        ASSERT_TRUE(o->buttons().capturing());
        write("tab2_capture");
    }
}

} // namespace
} // namespace velkor::menu
