// Button and key assignment at the end of the whole road: the assembled app headless, F1 2018 picked on the menu,
// a synthetic race on loopback hands over to the vehicle page, whose cog opens the options; on tab 2 the next-page
// command is given a controller button pressed in the stream (or a key), OK, and from then on every new press turns
// the page once.

#include "F12018Race.h"

#include "app/ConfigManager.h"
#include "app/DataProcessor.h"
#include "app/Frame.h"
#include "dashboards/VehiclePage.h"
#include "menu/OptionsPage.h"
#include "menu/OptionsRelayScene.h"
#include "model/Constants.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayText.h"

namespace velkor {
namespace {

using test::F12018Race;
using test::TestApp;

constexpr std::uint32_t kButton4 = 8;

test::RaceTick tickAt(int i)
{
    return {1 + i / 10, double(i % 10) / 10, 40.0f, 1};
}

QPointF centreOf(const platform::DisplayObject* o)
{
    return o->localToContent(o->boundingRect().center());
}

/// The app on the vehicle page with F1 2018 streaming, then the options on tab 2 with the next-page field
/// capturing; null when a step fails.
class ButtonsRun
{
public:
    menu::OptionsPage* openCapture(TestApp& t)
    {
        t.skipFirstStartTips();
        t.start();
        const std::uint16_t port = test::freeUdpPort();
        if (t.skipLoginAndTapTile(INTERFACE_F12018, port) == nullptr)
            return nullptr;
        t.time.advance(2500);
        race = std::make_unique<F12018Race>(t, port, tickAt);
        race->tick(0);
        t.time.advance(200); // the hand-over's page turn
        auto* page = t.sceneAs<dashboards::VehiclePage>("vehiclePage");
        if (t.current() != "vehiclePage" || page == nullptr)
            return nullptr;
        t.tap(centreOf(page->car().config));
        t.time.advance(menu::OptionsRelayScene::OPEN_AFTER_MS);
        auto* options = t.sceneAs<menu::OptionsPage>("optionsPage");
        if (options == nullptr)
            return nullptr;
        t.tap(centreOf(options->nextArrow));
        t.tapButton(options->buttons().fields[0]);
        return options->buttons().capturing() ? options : nullptr;
    }

    /// One tick with `buttons` held, then the page turn's cross-fade.
    void press(TestApp& t, std::uint32_t buttons)
    {
        race->setButtons(buttons);
        race->tick(tick++);
        t.time.advance(200);
    }

    std::unique_ptr<F12018Race> race;
    int tick = 1;
};

TEST(ButtonsEndToEnd, AButtonCapturedFromTheStreamTurnsThePageOncePerPress)
{
    TestApp t;
    ButtonsRun run;
    menu::OptionsPage* options = run.openCapture(t);
    ASSERT_NE(options, nullptr);
    run.press(t, 0);        // the capture's masks
    run.press(t, kButton4); // pressed
    EXPECT_FALSE(options->buttons().capturing());
    EXPECT_EQ(options->buttons().fields[0]->text().toStdString(), "Button 4");
    EXPECT_EQ(t.app->config().getValue("NextPagePadType"), "Joypad");
    EXPECT_EQ(t.app->config().getValue("NextPagePadValue"), kButton4);
    EXPECT_EQ(t.scenes.overlayName(), "optionsPage") << "the assignment acts only after the overlay";
    run.press(t, 0);
    t.tap(centreOf(options->okButton));
    t.time.advance(menu::OptionsPage::HIDE_AFTER_MS);
    ASSERT_EQ(t.scenes.overlayName(), "");
    ASSERT_EQ(t.current(), "vehiclePage");
    EXPECT_TRUE(t.log.contains("Added BUTTON MAPPING, func: 200, padType: Joypad, value: 8"));

    run.press(t, kButton4);
    EXPECT_EQ(t.current(), "racePage");
    run.press(t, kButton4); // held
    run.press(t, kButton4 | 1);
    EXPECT_EQ(t.current(), "racePage") << "a held button turns no further page";
    run.press(t, 0);
    run.press(t, kButton4);
    EXPECT_EQ(t.current(), "liteHudPage");
    EXPECT_TRUE(t.fakes.alerts.alerts.empty());
}

TEST(ButtonsEndToEnd, AKeyCapturedInTheOverlayTurnsThePageOncePerPress)
{
    TestApp t;
    ButtonsRun run;
    menu::OptionsPage* options = run.openCapture(t);
    ASSERT_NE(options, nullptr);
    run.press(t, 0);
    t.input.key({platform::KeyPhase::Down, "n"});
    t.input.key({platform::KeyPhase::Up, "n"});
    EXPECT_FALSE(options->buttons().capturing());
    EXPECT_EQ(options->buttons().fields[0]->text().toStdString(), "n");
    t.tap(centreOf(options->okButton));
    t.time.advance(menu::OptionsPage::HIDE_AFTER_MS);
    ASSERT_EQ(t.current(), "vehiclePage");

    for (const char* expected : {"racePage", "liteHudPage"}) {
        t.input.key({platform::KeyPhase::Down, "n"});
        run.press(t, 0); // the stream goes on
        EXPECT_EQ(t.current(), expected);
        t.input.key({platform::KeyPhase::Up, "n"});
        run.press(t, 0);
        EXPECT_EQ(t.current(), expected) << "the key's release turns no page";
    }
    run.press(t, kButton4);
    EXPECT_EQ(t.current(), "liteHudPage") << "no button is assigned";
}

} // namespace
} // namespace velkor
