/*
 * Drives the assembled app through its main menu, once as a test of behaviour and once to produce
 * images. The first test follows one path from the tips box through a tile tap and the delayed
 * connection to a real UDP datagram, and ends on the page that replaces the menu. The second
 * renders three successive menu states to PNG at two screen sizes. Delayed steps are run by
 * advancing t.time, so each advance has to come before the checks that depend on it.
 */
#include "MenuFixture.h"

#include "app/TapLabel.h"
#include "dashboards/VehiclePage.h"
#include "model/SettingsKeys.h"
#include "platform/DisplayImage.h"
#include "platform/Snapshot.h"
#include "support/F12016Datagram.h"
#include "support/Loopback.h"
#include "widgets/UIControl_Notification.h"

#include <QDir>
#include <QImage>

namespace velkor::menu {
namespace {

using testing::centreOf;

// The whole road of a first start on desktop Linux: the login page is skipped, the tips are confirmed, a tile
// chooses F1 2016, and the first F1 2016 datagram sent on loopback to the chosen port hands over to the first page.
TEST(MainMenuEndToEnd, AGameChosenThroughATileHandsOverOnItsFirstLoopbackDatagram)
{
    test::TestApp t;
    t.start();
    ASSERT_TRUE(t.skipLogin());
    ASSERT_EQ(t.current(), "mainmenuPage");
    auto* menu = t.sceneAs<MainMenuPage>("mainmenuPage");
    ASSERT_NE(menu, nullptr);

    // Four tips are queued on a first start. Each pass taps the OK image of the tip on show, and
    // the menu's tiles are tapped only once the box has gone.
    widgets::UIControl_Notification& tips = *menu->actions().tipBox();
    ASSERT_EQ(tips.queue().size(), 4u);
    while (tips.isShowing())
        t.tap(centreOf(tips.okImage()));

    // The override is stored before the tile is tapped, so the choice picks up a free port; the
    // notice line and connectedPort() below both have to show this number.
    const std::uint16_t port = test::freeUdpPort();
    t.app->config().setValue(keys::portOverride(INTERFACE_F12016), port);
    t.tap(centreOf(menu->screen().tile(INTERFACE_F12016)->face));
    t.time.advance(MainMenuPage::TEXTS_AFTER_MS);
    EXPECT_EQ(menu->screen().waitingLine->text(), "Waiting for F1 2016 session to Start...");
    EXPECT_EQ(menu->screen().noticeLine->text(), "Using Alternate Port " + QString::number(port));
    EXPECT_EQ(menu->screen().addressLine->text(), "Wifi appears to be offline!") << "loopback only";
    // Choosing a game works in two delayed stages: the texts come first, and the port is connected
    // only after this second wait, when the address line also changes from offline to the loopback
    // address.
    t.time.advance(MainMenuPage::APPLY_AFTER_MS);
    ASSERT_EQ(t.app->net().connectedPort(), port);
    EXPECT_EQ(menu->screen().addressLine->text(), "Device IP: 127.0.0.1");

    test::LoopbackPeer game;
    const std::vector<std::byte> datagram = test::buildF12016(test::F12016Fields{});
    ASSERT_TRUE(game.send(port, std::string(reinterpret_cast<const char*>(datagram.data()), datagram.size())));
    ASSERT_TRUE(game.settle().empty());
    // This short step is enough for the hand-over and the start count, while the page itself is
    // checked only after the further 200 ms.
    t.time.advance(25);
    EXPECT_TRUE(menu->handedOver());
    EXPECT_EQ(t.app->config().getValue(keys::AppStartCount), 1);
    t.time.advance(200);
    ASSERT_EQ(t.current(), "vehiclePage");
    ASSERT_NE(t.sceneAs<dashboards::VehiclePage>("vehiclePage"), nullptr);
    EXPECT_TRUE(t.sceneAs<dashboards::VehiclePage>("vehiclePage")->sceneVisible());
    EXPECT_EQ(t.app->core().telemetry().trackName, "Monza (Italy)");
    EXPECT_TRUE(t.fakes.alerts.alerts.empty());
}

// Review images of the menu as it first shows (with the hint), with a game chosen and with the getting-started box
// open, on the reference screen and on a 16:9 full-HD screen: <build>/review/menu/mainmenu_<state>_<w>x<h>.png.
TEST(MainMenuSnapshot, WritesTheMenuAt960x640And1920x1080)
{
    const QDir out(QStringLiteral(VELKOR_MENU_REVIEW_DIR));
    ASSERT_TRUE(QDir().mkpath(out.path()));
    for (const QSize size : {QSize(960, 640), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        test::TestApp t;
        t.stage.setScreenSize(size);
        // Derived from the stage, so it has to follow setScreenSize.
        t.display.setPixelsPerUnit(t.stage.devicePixelsPerContentUnit());
        nlohmann::json settings = testing::tipsConfirmed();
        settings["deviceGroup"] = 1;
        t.storeSettings(settings);
        t.start({"android", false});
        auto* menu = t.sceneAs<MainMenuPage>("mainmenuPage");
        ASSERT_NE(menu, nullptr);
        t.time.advance(300);
        const QString suffix = QStringLiteral("_%1x%2.png").arg(size.width()).arg(size.height());
        const auto write = [&](const char* state) {
            const QImage image = platform::renderToImage(menu->view(), size, t.stage.screenRect(), Qt::black);
            EXPECT_EQ(image.size(), size);
            const QString path = out.filePath(QStringLiteral("mainmenu_") + QLatin1String(state) + suffix);
            EXPECT_TRUE(platform::savePng(image, path.toStdString())) << path.toStdString();
            return image;
        };
        const QImage first = write("first");

        t.tap(centreOf(menu->screen().tile(INTERFACE_PCARS2)->face));
        // Both delays are passed in one go; no datagram is sent, so the menu stays up for the
        // picture.
        t.time.advance(MainMenuPage::TEXTS_AFTER_MS + MainMenuPage::APPLY_AFTER_MS);
        const QImage chosen = write("chosen");
        // Compares the pictures' pixels, so a tap that changed nothing visible fails here.
        EXPECT_NE(first, chosen);

        t.tap(centreOf(menu->screen().help));
        ASSERT_TRUE(menu->actions().infoBox().isOpen());
        write("help");
    }
}

} // namespace
} // namespace velkor::menu
