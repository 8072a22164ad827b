/*
 * Exercises the cog menu and the text prompt it opens, from the tap to the effect on the receiver.
 * A pick opens the prompt and its answer goes into the settings; a port then selects the game
 * again, while a sender filter acts at once. Tests choose a game first, because the cog's entries
 * follow the applied interface. Real datagrams from a loopback peer show whether the receiver took
 * the new value, and the test clock has to be advanced for selections and for polling.
 */
#include "MenuFixture.h"

#include "model/SettingsKeys.h"
#include "platform/DisplayImage.h"
#include "support/Loopback.h"
#include "widgets/UIControl_GetString.h"

#include <QLineEdit>

namespace velkor::menu {
namespace {

using testing::centreOf;
using testing::MenuTest;
using widgets::UIControl_GetString;

// Time from touching a tile to its game being applied: 500 ms until the texts and 2000 ms more,
// 2500 ms together.
constexpr std::int64_t kSelection = MainMenuPage::TEXTS_AFTER_MS + MainMenuPage::APPLY_AFTER_MS;

class MenuPromptTest : public MenuTest
{
protected:
    // Both accessors ask the current menu at each call, as the menu is built anew on every visit
    // and a kept reference would outlive it.
    UIControl_GetString& prompt() { return *menu()->actions().prompt(); }
    widgets::UIControl_PopupMenu& cogMenu() { return *menu()->actions().cogMenu(); }
    bool pickFromCog(const QString& label) { return pick(menu()->screen().cog, &cogMenu(), label); }
    /// Sends one datagram from a loopback peer to `port` and lets the receiver poll; true when the menu handed over.
    bool deliver(std::uint16_t port, const std::string& datagram)
    {
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(game.send(port, datagram));
        EXPECT_TRUE(game.settle().empty());
        t.time.advance(25);
        // The hand-over belongs to the menu's visit and not to this one datagram, so a test sends
        // the datagram that must be dropped before the one that must get through.
        return menu()->handedOver();
    }

    test::LoopbackPeer game;

    /// A tap far from the cog menu, on its catcher.
    void dismiss() { t.tap({700, 200}); }
    /// Types `text` into the open prompt and confirms it with the tick.
    void answer(const QString& text)
    {
        // A failing ASSERT leaves this helper but not the test that called it, which carries on
        // with its next line.
        ASSERT_TRUE(prompt().isOpen());
        // setText replaces what the prompt was opened with, so a preset 0 or address need not be
        // deleted first.
        prompt().field()->setText(text);
        tap(prompt().okImage());
        ASSERT_FALSE(prompt().isOpen());
    }
};

TEST_F(MenuPromptTest, ThePortPromptIsOfferedOnceAnF1GameOrForzaIsApplied)
{
    start();
    selectGame(INTERFACE_AC);
    tap(menu()->screen().cog);
    EXPECT_EQ(labels(&cogMenu()), (std::vector<QString>{"Options", "Compare Features"}));
    dismiss(); // a touch beside the menu closes it
    EXPECT_FALSE(cogMenu().isOpen());

    tapTile(INTERFACE_F12018);
    // One millisecond before the new game is applied the tile is already chosen, yet the cog still
    // offers the two entries of the game before it.
    t.time.advance(kSelection - 1);
    tap(menu()->screen().cog);
    EXPECT_EQ(cogMenu().count(), 2) << "the menu follows the interface applied last";
    dismiss();
    t.time.advance(1);
    tap(menu()->screen().cog);
    EXPECT_EQ(labels(&cogMenu()), (std::vector<QString>{"Options", "Compare Features", "Change Port (Advanced)"}));
    dismiss();

    // The third entry depends on the game: Project CARS 2 gets the sender filter in the place
    // where the F1 game had the port.
    selectGame(INTERFACE_PCARS2);
    tap(menu()->screen().cog);
    EXPECT_EQ(labels(&cogMenu()), (std::vector<QString>{"Options", "Compare Features", "Set IP Address Filter"}));
}

TEST_F(MenuPromptTest, ThePortPromptStoresAPortFrom2000To65000Or0AndSelectsTheGameAgain)
{
    start();
    selectGame(INTERFACE_F12016);
    struct Case
    {
        const char* answer;
        int stored;
    };
    // 2000 and 65000 are the outermost ports accepted, and 1999 and 65001 their nearest refused
    // neighbours. Whatever is refused is stored as 0, the same as a blank answer, so it means the
    // default port.
    const Case cases[] = {{"", 0},        {"0", 0},       {"1999", 0},     {"65001", 0},
                          {"letters", 0}, {"2000", 2000}, {"65000", 65000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(pickFromCog("Change Port (Advanced)"));
        EXPECT_EQ(prompt().header()->text(), "Enter a new port number between 2000 and 65000");
        EXPECT_EQ(prompt().description()->text(), "Leave blank to use the default port.");
        EXPECT_EQ(prompt().field()->text(), "0") << "the prompt opens with 0, not with the stored port";
        // Selecting the same game again may log either line, depending on whether the interface
        // changed. The sum of both counts rises in either case.
        const long selections = t.log.count("CHANGING GAME INTERFACE") + t.log.count("No interface change detected");
        answer(QString::fromLatin1(c.answer));
        // The key is kept per game; the 1 at its end belongs to F1 2016.
        EXPECT_EQ(config().getValue("PortOverride_Interface1"), c.stored);
        t.time.advance(kSelection);
        EXPECT_GT(t.log.count("CHANGING GAME INTERFACE") + t.log.count("No interface change detected"), selections)
            << "the game is selected again";
        EXPECT_EQ(notice(), c.stored > 0 ? "Using Alternate Port " + std::to_string(c.stored) : "");
    }

    // A free port: the receiver moves to it once the game is selected again.
    const int port = test::freeUdpPort();
    // The system picks the free port, so its range has to be checked: outside it the answer would
    // be stored as 0 and the receiver would stay on its default port.
    ASSERT_GE(port, 2000);
    ASSERT_LE(port, 65000);
    ASSERT_TRUE(pickFromCog("Change Port (Advanced)"));
    answer(QString::number(port));
    t.time.advance(kSelection);
    EXPECT_EQ(t.app->net().connectedPort(), port);

    ASSERT_TRUE(pickFromCog("Change Port (Advanced)"));
    // 3000 would be accepted if confirmed, so an unchanged setting can only come from the cancel
    // and not from the range rule.
    prompt().field()->setText(QStringLiteral("3000"));
    tap(prompt().cancelImage());
    EXPECT_EQ(config().getValue("PortOverride_Interface1"), port) << "cancel changes nothing";
}

TEST_F(MenuPromptTest, TilesStayTouchableOverAnOpenPromptWhileTheIconsBelowItDoNot)
{
    start();
    selectGame(INTERFACE_F12016);
    ASSERT_TRUE(pickFromCog("Change Port (Advanced)"));
    tap(menu()->screen().cog);
    EXPECT_FALSE(cogMenu().isOpen());
    tap(menu()->screen().help);
    EXPECT_FALSE(menu()->actions().infoBox().isOpen());
    // The tile still takes the touch and its game is applied after the usual delay, while the
    // prompt stays open over it.
    tapTile(INTERFACE_FM7);
    t.time.advance(kSelection);
    EXPECT_EQ(frame().GetInterface(), INTERFACE_FM7);
    EXPECT_TRUE(prompt().isOpen());
}

TEST_F(MenuPromptTest, TheSenderFilterPromptStoresTheTextAndFiltersAtOnce)
{
    nlohmann::json settings = testing::tipsConfirmed();
    const std::uint16_t port = test::freeUdpPort();
    // Moves Project CARS 2 to a port that is free on this machine, so the datagrams below reach
    // this receiver.
    settings["PortOverride_Interface8"] = port;
    settings["IPFilter"] = "127.9.8.7";
    start({"android", false}, settings);
    selectGame(INTERFACE_PCARS2);
    EXPECT_EQ(notice(), "Using IP Filter: 127.9.8.7");

    ASSERT_TRUE(pickFromCog("Set IP Address Filter"));
    EXPECT_EQ(prompt().header()->text(), "Enter the IP address to accept telemetry from");
    EXPECT_EQ(prompt().description()->text(), "Leave blank to accept all telemetry.");
    EXPECT_EQ(prompt().field()->text(), "127.9.8.7");
    answer(QStringLiteral("127.0.0.2"));
    EXPECT_EQ(config().getValue("IPFilter"), "127.0.0.2");
    EXPECT_TRUE(t.log.contains("IP Address Filter is 127.0.0.2"));
    EXPECT_EQ(notice(), "Using IP Filter: 127.0.0.2");
    // Counted after the answer. A whole selection time then passes without another run, unlike
    // after a port answer, which selects the game again.
    const long interfaceRuns = t.log.count("UpdateInterface");
    t.time.advance(kSelection);
    EXPECT_EQ(t.log.count("UpdateInterface"), interfaceRuns) << "the game is not selected again";

    // Our loopback sender is not 127.0.0.2: its telemetry is dropped until the filter is cleared.
    const std::string datagram(1367, '\0');
    // The same datagram gets through at the end of the test, so it is dropped here for its sender
    // and not for its content.
    EXPECT_FALSE(deliver(port, datagram));

    ASSERT_TRUE(pickFromCog("Set IP Address Filter"));
    answer(QString());
    EXPECT_EQ(config().getValue("IPFilter"), "");
    EXPECT_EQ(notice(), "");
    EXPECT_TRUE(deliver(port, datagram));
}

TEST_F(MenuPromptTest, ChoosingAnotherGameClearsTheReceiversFilterButKeepsTheSetting)
{
    nlohmann::json settings = testing::tipsConfirmed();
    const std::uint16_t port = test::freeUdpPort();
    // Both games listen on one port, so the filter is what makes the difference between the two
    // deliveries.
    settings["PortOverride_Interface1"] = port;
    settings["PortOverride_Interface8"] = port;
    settings["IPFilter"] = "127.0.0.2";
    start({"android", false}, settings);
    selectGame(INTERFACE_PCARS2);
    EXPECT_FALSE(deliver(port, std::string(1367, '\0'))) << "Project CARS 2 takes the filter";
    selectGame(INTERFACE_F12016);
    EXPECT_EQ(notice(), "Using Alternate Port " + std::to_string(port));
    EXPECT_TRUE(deliver(port, std::string(1289, '\0'))) << "every sender is accepted for F1 2016";
    EXPECT_EQ(config().getValue("IPFilter"), "127.0.0.2");
}

TEST_F(MenuPromptTest, OptionsOpenWithoutAPageHintAndTheirCloseRefreshesTheUploadStatus)
{
    start();
    ASSERT_TRUE(pickFromCog("Options"));
    // The cog first opens a relay overlay, which gives way to the options within 100 ms. Null
    // parameters mean that no particular page is asked for.
    EXPECT_EQ(t.scenes.overlayName(), "loadingOptionsPage");
    EXPECT_TRUE(t.scenes.overlay()->params().is_null());
    t.time.advance(100);
    ASSERT_EQ(t.scenes.overlayName(), "optionsPage");
    // Hiding the relay already counts as the end of an overlay, so the upload setting has been
    // reported once before the options are closed. That first report has to be true for the change
    // to false below to prove the second one.
    EXPECT_EQ(cloud->monitoring, std::optional<bool>(true)) << "the relay's hide ends one overlay";
    config().setToggle(keys::DisableVLCloudSync, true);
    t.scenes.hideOverlay();
    EXPECT_EQ(cloud->monitoring, std::optional<bool>(false));
    EXPECT_EQ(menu()->screen().uploadValue->text(), "DISABLED");
}

} // namespace
} // namespace velkor::menu
