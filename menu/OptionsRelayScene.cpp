/*
 * Bridges a screen and the options page: it shows a loading band, opens the options overlay with
 * the params it was given, and removes its own scene after it is hidden. One timer starts at
 * didShow and lasts at most until the hide; the other starts at didHide and is bound to
 * destruction, so it can still fire on a hidden scene.
 */
#include "menu/OptionsRelayScene.h"

#include "app/FrameContext.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "platform/SceneManager.h"

namespace velkor::menu {
OptionsRelayScene::OptionsRelayScene(AppServices& services, const screens::PageTraits& traits)
    : ScreenPage(screens::screenServices(services), traits)
{}

void OptionsRelayScene::buildPage()
{
    // Twice the stage width, so the ends of the band and their stroke fall outside the stage.
    auto* band = new platform::DisplayRect(&view(), 0, 0, 2 * globals().STAGE_WIDTH, 64);
    band->setFillColor({0, 0, 0, 0.9});
    band->setStrokeColor(platform::Color::grey(0.8));
    band->setStrokeWidth(2);
    new platform::DisplayText(&view(), services().display, QStringLiteral("Loading Options Page.."),
                              platform::Font::systemBold(), 24);
}

void OptionsRelayScene::willShow()
{
    view().setVisible(false);
    if (parent() != nullptr)
        parent()->overlayBegan();
}

void OptionsRelayScene::didShow()
{
    view().setVisible(true);
    // Released at hide: a page change within the 100 ms leaves no options overlay over the next screen.
    subscriptions().release(openTimer_);
    openTimer_ = subscriptions().timer(screens::Until::Hide, services().time, OPEN_AFTER_MS, [this] {
        openTimer_ = 0;
        platform::OverlayOptions options;
        options.modal = true;
        options.params = params();
        manager().showOverlay(std::string(OPTIONS), std::move(options));
    });
}

void OptionsRelayScene::didHide()
{
    openTimer_ = 0;
    if (parent() != nullptr)
        parent()->overlayEnded(nullptr);
    // Drops a removal still pending from an earlier hide, so one at most is waiting.
    subscriptions().release(removal_);
    removal_ = subscriptions().timer(screens::Until::Destroy, services().time, REMOVE_AFTER_MS, [this] {
        // A copy: the scene goes during the call.
        const std::string self = name();
        manager().removeScene(self);
    });
}

} // namespace velkor::menu
