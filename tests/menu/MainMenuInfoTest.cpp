/*
 * Drives the whole main menu through the shared menu fixture and checks what it tells and asks the
 * user: tips, the rating prompt, the help box, web links and the account entries. A test puts its
 * settings together before the start, since the first show already acts on them, then taps widgets
 * and reads the outcome from the recorded alerts, opened addresses, log and stored settings. Tests
 * that need several starts with different settings build their own rig per case. Settings taken
 * from tipsConfirmed() keep the tip box from covering the menu, so taps reach the widgets under
 * test.
 */
#include "MenuFixture.h"

#include "model/SettingsKeys.h"
#include "platform/DisplayImage.h"
#include "widgets/UIControl_Notification.h"

namespace velkor::menu {
namespace {

using testing::MenuTest;

// Reduces the queue to its ids in queue order, so one vector comparison checks which tips are
// waiting and in what sequence.
std::vector<std::string> queuedIds(const widgets::UIControl_Notification& tips)
{
    std::vector<std::string> ids;
    for (const widgets::Tip& tip : tips.queue())
        ids.push_back(tip.id);
    return ids;
}

TEST_F(MenuTest, TheTipsQueueOnTheFirstStartAndEachIsShownUntilConfirmed)
{
    struct Case
    {
        const char* platform;
        nlohmann::json settings;
        std::vector<std::string> tips;
    };
    const std::vector<std::string> everywhere = {"notify_SwipeLiteHud", "notify_SwipeRacePage", "notify_ShiftBeep"};
    // Works on a copy of the shared list and appends the extra ids at its end. The position
    // matters, because the comparison with the queue is ordered.
    auto plus = [&](std::vector<std::string> more) {
        std::vector<std::string> all = everywhere;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // Windows gets just the shared tips, and the other platforms add notify_WinAvailable. The lag
    // tip joins on Android with a start count of 1, unless legacyNetworkMode is already on. A tip
    // whose own id is stored as true is left out, as notify_ShiftBeep is in the last case.
    const Case cases[] = {
        {"linux", nlohmann::json::object(), plus({"notify_WinAvailable"})},
        {"win32", nlohmann::json::object(), everywhere},
        {"android", {{"AppStartCount", 1}}, plus({"notify_WinAvailable", "notify_GettingLagPCARS2"})},
        {"android", {{"AppStartCount", 1}, {"legacyNetworkMode", true}}, plus({"notify_WinAvailable"})},
        {"android",
         {{"notify_ShiftBeep", true}},
         {"notify_SwipeLiteHud", "notify_SwipeRacePage", "notify_WinAvailable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + c.settings.dump());
        // A new rig per case keeps the confirmations stored by one case from emptying the queue of
        // the next.
        testing::MenuRig run;
        run.start({c.platform, false}, c.settings);
        widgets::UIControl_Notification& tips = *run.menu()->actions().tipBox();
        EXPECT_EQ(queuedIds(tips), c.tips);
        EXPECT_TRUE(tips.isShowing());
        // The tip box covers the menu: a tile cannot be touched until every tip is confirmed.
        run.tapTile(INTERFACE_AC);
        // 600 ms is longer than the 500 ms a touched tile needs to bring up its texts, so a touch
        // that got through would have made the waiting line visible.
        run.t.time.advance(600);
        EXPECT_FALSE(run.menu()->screen().waitingLine->isVisible());
        // One tap on the same OK image confirms one tip, so a queue of five needs five taps before
        // the box goes away.
        for (std::size_t i = 0; i < c.tips.size(); ++i)
            run.tap(tips.okImage());
        EXPECT_FALSE(tips.isShowing());
        // Confirming writes true under the tip's id, the same key that keeps a tip out of the
        // queue at a later start.
        for (const std::string& id : c.tips)
            EXPECT_EQ(run.config().getValue(id), true) << id;
        // Reading an absent key writes its default, so the value is there although the case did
        // not set it. The case that presets the key would find its own value instead, and is left
        // out.
        if (std::string(c.platform) != "win32" && !c.settings.contains("legacyNetworkMode")) {
            EXPECT_EQ(run.config().getValue("legacyNetworkMode"), false) << "stored by its first read";
        }
    }
}

TEST_F(MenuTest, TheRatePromptAppearsOffWindowsAfterFiveStartsUntilAnswered)
{
    struct Case
    {
        const char* platform;
        int button; ///< 0: no prompt expected
        const char* productPage;
        std::vector<std::string> opened;
        bool rated;
    };
    // Button 1 opens the product page and marks the app as rated, button 2 marks it without
    // opening anything, and button 3 leaves it unrated.
    const Case cases[] = {
        {"linux", 1, "https://www.example.com/velkor", {"https://www.example.com/velkor"}, true},
        {"linux", 1, "", {}, true}, // no product page: a log line and nothing opened
        {"linux", 2, "https://www.example.com/velkor", {}, true},
        {"linux", 3, "https://www.example.com/velkor", {}, false},
        {"win32", 0, "https://www.example.com/velkor", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " button " + std::to_string(c.button) + " " + c.productPage);
        testing::MenuRig run;
        nlohmann::json settings = testing::tipsConfirmed();
        // Six stored starts lie past the five that have to go by before the prompt is due.
        settings["AppStartCount"] = 6;
        settings["ProductWebPage"] = c.productPage;
        run.start({c.platform, false}, settings);
        // The reference stays on the live list, and answered alerts remain in it. The size at the
        // end therefore counts the prompts raised in both visits.
        auto& alerts = run.t.fakes.alerts.alerts;
        if (c.button == 0) {
            EXPECT_TRUE(alerts.empty());
            // Without a prompt there is no first alert to index or press, so the case ends here.
            continue;
        }
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, "Rate this App");
        EXPECT_EQ(alerts[0].message, "Please support the ongoing development of this app by leaving an app rating."
                                     "\r\n\r\nWould you like to rate this app?");
        EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"Yes", "No", "Ask Me Later"}));
        // Buttons are counted from 1 in the order of the list above: pressing 1 answers "Yes",
        // which is buttons[0].
        run.t.fakes.alerts.press(c.button);
        EXPECT_EQ(run.t.fakes.opener.urls, c.opened);
        EXPECT_EQ(isOn(run.config().getToggle(keys::AppRated)), c.rated);
        // Answering "No" opens nothing either, so the button number is needed to single out the
        // case with an empty product page.
        if (c.opened.empty() && c.button == 1) {
            EXPECT_TRUE(run.t.log.contains("nothing to open for the rating"));
        }

        // The next visit asks again only while the app is not rated.
        run.t.scenes.gotoScene("vehiclePage");
        // Leaves time for the first menu to be hidden and removed, so that going back is a new
        // visit and not the old page again.
        run.t.time.advance(300);
        run.t.scenes.gotoScene("mainmenuPage");
        EXPECT_EQ(alerts.size(), c.rated ? 1u : 2u);
    }
}

TEST_F(MenuTest, OnIosBeforeTheFirstHandOverEveryShowTurnsTheLegacyNetCodeOn)
{
    nlohmann::json settings = testing::tipsConfirmed();
    // Starting from an explicit false shows that the true below was written by the show, over a
    // value that was already stored.
    settings["legacyNetworkMode"] = false;
    start({"ios", false}, settings);
    EXPECT_EQ(config().getValue("legacyNetworkMode"), true);
    EXPECT_TRUE(t.fakes.alerts.alerts.empty());
}

TEST_F(MenuTest, GettingStartedBoxStepsThroughItsPagesAndOpensTheirLinks)
{
    nlohmann::json settings = testing::tipsConfirmed();
    // This base ends in a slash while the paths begin with one. The addresses expected below hold
    // a single slash at the joint.
    settings["MakerWebSite"] = "https://www.example.com/";
    settings["SupportEmail"] = "help@example.com";
    start({"android", false}, settings);
    GettingStartedBox& box = menu()->actions().infoBox();
    EXPECT_FALSE(box.isOpen());
    tap(menu()->screen().help);
    ASSERT_TRUE(box.isOpen());
    EXPECT_EQ(box.infoPageNum(), 1);
    EXPECT_TRUE(box.pageText().startsWith("Velkor requires that you perform specific setup steps"));
    tap(box.linkIcon());
    EXPECT_EQ(t.fakes.opener.urls, std::vector<std::string>{"https://www.example.com/velkor-support"});

    tap(box.okImage());
    // The page changes between two fades: after the first kFadeMs the number and text are those of
    // page 2, and the second kFadeMs below lets the new page fade in before its link is tapped.
    t.time.advance(GettingStartedBox::kFadeMs);
    EXPECT_EQ(box.infoPageNum(), 2);
    EXPECT_TRUE(box.pageText().endsWith("by emailing help@example.com directly."));
    t.time.advance(GettingStartedBox::kFadeMs);
    tap(box.linkIcon());
    // The address opened from page 1 is still in the list, so just the last entry belongs to this
    // page.
    EXPECT_EQ(t.fakes.opener.urls.back(), "https://www.example.com/contact-us");
    tap(box.okImage());
    // Page 2 is the last one, so its OK leads to a closed box after a single fade.
    t.time.advance(GettingStartedBox::kFadeMs);
    EXPECT_FALSE(box.isOpen());

    // Opened again it starts at page 1; a second OK during the fade-out skips the page in between.
    tap(menu()->screen().help);
    EXPECT_EQ(box.infoPageNum(), 1);
    tap(box.okImage());
    // 100 ms falls inside the fade that the first OK started, so the second OK arrives before page
    // 2 has come up.
    t.time.advance(100);
    tap(box.okImage());
    t.time.advance(GettingStartedBox::kFadeMs);
    EXPECT_FALSE(box.isOpen());
    // Without settings there is no support address to name, so page 2 ends in other words than the
    // e-mail sentence checked above. Comparing the last 20 characters is enough to tell the two
    // endings apart.
    EXPECT_EQ(GettingStartedBox::pageTextFor(2, {}).right(20), QStringLiteral("clicking the magnify icon.").right(20));
}

TEST_F(MenuTest, TheHelpBoxLinkWithoutAnAddressSaysWhichSettingIsMissing)
{
    start({"android", false});
    tap(menu()->screen().help);
    GettingStartedBox& box = menu()->actions().infoBox();
    ASSERT_TRUE(box.isOpen());
    tap(box.linkIcon());
    EXPECT_TRUE(t.fakes.opener.urls.empty());
    ASSERT_EQ(t.fakes.alerts.alerts.size(), 1u);
    // The expected text comes from the same function the menu's message is compared with, so this
    // checks which setting is named. The wording itself is spelled out in the next test.
    EXPECT_EQ(t.fakes.alerts.alerts[0].message, linkNotSetMessage("MakerWebSite"));
}

TEST_F(MenuTest, ButtonsOpenTheSetupAndComparisonPagesFromTheMakersSite)
{
    start();
    tap(menu()->screen().compareButton->background());
    EXPECT_TRUE(t.fakes.opener.urls.empty()) << "no address is set";
    EXPECT_TRUE(t.log.contains("no web site address is set, not opening /supported-telemetry-features"));
    ASSERT_EQ(t.fakes.alerts.alerts.size(), 1u) << "a tap that does nothing says why";
    EXPECT_EQ(t.fakes.alerts.alerts[0].title, "Link Not Set Up");
    EXPECT_EQ(t.fakes.alerts.alerts[0].message,
              "This link is not set up in this build: the setting \"MakerWebSite\" holds no web address.");
    EXPECT_EQ(t.fakes.alerts.alerts[0].buttons, std::vector<std::string>{"OK"});
    t.fakes.alerts.press(1);

    // The address is set while the menu is already on show and the next tap uses it, so the
    // setting has to be read at the tap and not kept from the start.
    config().setValue(keys::MakerWebSite, "https://www.example.com");
    tap(menu()->screen().compareButton->background());
    // The setup button follows the selected game: its path is the setupPath of the F1 2017 tile.
    selectGame(INTERFACE_F12017);
    tap(menu()->screen().setupButton->background());
    EXPECT_EQ(t.fakes.opener.urls, (std::vector<std::string>{"https://www.example.com/supported-telemetry-features",
                                                             "https://www.example.com/velkor-f1201x"}));
}

TEST_F(MenuTest, SignedOutTheUploadStatusAsksForALoginAndTheUserMenuOffersIt)
{
    start();
    const MainMenuView& v = menu()->screen();
    EXPECT_EQ(v.userText->text(), "Not Logged In");
    // The upload status comes up with the texts of a selection, so a game has to be chosen before
    // it can be read and tapped.
    selectGame(INTERFACE_R3E);
    EXPECT_EQ(v.uploadValue->text(), "DISABLED");
    EXPECT_EQ(v.uploadValue->color(), colours::SYNC_DISABLED);
    tap(v.uploadValue);
    ASSERT_EQ(t.fakes.alerts.alerts.size(), 1u);
    EXPECT_EQ(t.fakes.alerts.alerts[0].title, "Login Required");
    EXPECT_EQ(t.fakes.alerts.alerts[0].message, "You must be logged into VO Duvav to enable uploading race results.");

    EXPECT_EQ(labels(menu()->actions().userMenu()), std::vector<QString>{"Login"});
    ASSERT_TRUE(pick(v.userText, menu()->actions().userMenu(), QStringLiteral("Login")));
    EXPECT_EQ(t.current(), "loginPage");
}

TEST_F(MenuTest, SignedInTheMenuOffersTheAccountAndFollowsTheUploadSetting)
{
    // Set before start(), so that the first show already finds an account.
    signedIn = "driver@example.com";
    nlohmann::json settings = testing::tipsConfirmed();
    settings["CloudWebSite"] = "https://cloud.example.com";
    start({"android", false}, settings);
    const MainMenuView& v = menu()->screen();
    EXPECT_EQ(v.userText->text(), "driver@example.com");
    t.time.advance(MainMenuPage::DEVICE_OVERLAY_AFTER_MS);
    EXPECT_EQ(t.scenes.overlayName(), "confirmDevicePopup");
    EXPECT_EQ(config().getValue("DeviceConfirmed"), false) << "stored by its first read";
    t.scenes.hideOverlay();

    selectGame(INTERFACE_AC);
    EXPECT_EQ(v.uploadValue->text(), "ENABLED");
    EXPECT_EQ(v.uploadValue->color(), colours::SYNC_ENABLED);
    // The key is a negative one: true switches uploading off. Storing it does not refresh the menu
    // by itself; the end of an overlay makes the menu read it again.
    config().setToggle(keys::DisableVLCloudSync, true);
    menu()->overlayEnded(nullptr); // as the device overlay does after it has hidden
    // Comparing with a filled optional also fails when the cloud was not told anything, which a
    // plain false could hide.
    EXPECT_EQ(cloud->monitoring, std::optional<bool>(false));
    EXPECT_EQ(v.uploadValue->text(), "DISABLED");

    widgets::UIControl_PopupMenu* user = menu()->actions().userMenu();
    EXPECT_EQ(labels(user), (std::vector<QString>{"Racing History", "Account Settings", "Logout"}));
    // The icon opens the same user menu as the name beside it, which the signed-out test taps.
    ASSERT_TRUE(pick(v.userIcon, user, QStringLiteral("Racing History")));
    EXPECT_EQ(t.fakes.opener.urls, std::vector<std::string>{"https://cloud.example.com/SessionHistory"});
    ASSERT_TRUE(pick(v.userIcon, user, QStringLiteral("Logout")));
    EXPECT_EQ(cloud->logouts, 1);
    EXPECT_EQ(t.current(), "loginPage");
}

TEST_F(MenuTest, AConfirmedDeviceIsNotAskedForAgain)
{
    signedIn = "driver@example.com";
    nlohmann::json settings = testing::tipsConfirmed();
    settings["DeviceConfirmed"] = true;
    start({"android", false}, settings);
    t.time.advance(1000);
    // The overlay is looked for by name in the log of the whole second, not just on screen at its
    // end.
    EXPECT_FALSE(t.log.contains("confirmDevicePopup"));
}

} // namespace
} // namespace velkor::menu
