/*
 * Puts up a small page with a skip button and, on desktops, a full-screen toggle in place of a
 * sign-in form. buildPage() makes the labels once; willShow() leaves at once through goOn() if an
 * account is already signed in, otherwise the page waits for the skip. After hiding, didHide()
 * schedules the page's own removal.
 */
#include "cloud/LoginPageStandIn.h"

#include "app/CloudManager.h"
#include "app/ConfigManager.h"
#include "app/DeviceWindow.h"
#include "app/Frame.h"
#include "app/FrameContext.h"
#include "app/ScreenLoader.h"
#include "app/TapLabel.h"
#include "base/Log.h"
#include "model/Constants.h"
#include "model/SettingsKeys.h"
#include "platform/DisplayText.h"
#include "platform/SceneManager.h"

namespace velkor::cloud {
LoginPageStandIn::LoginPageStandIn(AppServices& services, const screens::PageTraits& traits)
    : ScreenPage(screens::screenServices(services), traits), s_(services)
{}

// False for a desktop running as the simulator, which then keeps its window mode and leaves as a
// phone does.
bool LoginPageStandIn::desktop() const
{
    return s_.app.platform.isDesktop() && !s_.app.platform.simulator;
}

void LoginPageStandIn::buildPage()
{
    // The font globals are unset before the first screen load: the default font.
    const platform::Font font = FrameContext::orDefault(s_.globals.FONT_TEXT);
    auto* title = new platform::DisplayText(&view(), s_.display, QStringLiteral("VELKOR"), font, 64);
    title->setPosition(0, -160);
    title->setColor({0.98, 0.94, 0.2, 1});
    auto* version = new platform::DisplayText(
        &view(), s_.display, QString::fromUtf8(VERSION_STRING.data(), static_cast<qsizetype>(VERSION_STRING.size())),
        font, 24);
    version->setPosition(0, -100);
    auto* note = new platform::DisplayText(&view(), s_.display,
                                           QStringLiteral("Cloud accounts are not available in this build"), font, 22);
    note->setPosition(0, -40);
    skip_ = new TapLabel(&view(), s_.display, QStringLiteral("Skip"), font, 240, 64, [this] {
        logLine("[LOGINPAGE]: skip");
        s_.screens.LoadAppScreens();
    });
    skip_->setPosition(0, 60);
    // Tests isDesktop() alone, so the simulator gets the box too. It starts without a caption,
    // which refreshFullscreenBox() fills in once the pointer is set.
    if (s_.app.platform.isDesktop()) {
        fullscreen_ = new TapLabel(&view(), s_.display, QString(), font, 420, 56, [this] {
            // Ticked means full screen, so the stored toggle is its opposite.
            s_.app.config.setToggle(keys::WindowedMode, !s_.app.config.isOn(keys::WindowedMode));
            refreshFullscreenBox();
        });
        fullscreen_->setPosition(0, 160);
        refreshFullscreenBox();
    }
}

// With windowed mode on the caption starts with "[ ]", with it off "[x]". Where no box was built
// this does nothing.
void LoginPageStandIn::refreshFullscreenBox()
{
    if (fullscreen_ != nullptr) {
        const bool ticked = !s_.app.config.isOn(keys::WindowedMode);
        fullscreen_->setCaption(ticked ? QStringLiteral("[x] Launch App Fullscreen")
                                       : QStringLiteral("[ ] Launch App Fullscreen"));
    }
}

void LoginPageStandIn::willShow()
{
    if (desktop())
        s_.window.setFullScreen(false);
    if (s_.cloud.loggedIn())
        goOn();
}

bool LoginPageStandIn::onPageTouch(const TouchInput&)
{
    return true;
}

// The skip button does not come this way: it calls LoadAppScreens() on desktops too.
void LoginPageStandIn::goOn()
{
    if (desktop()) {
        s_.screens.ReLoadAppScreens(true);
    } else {
        s_.screens.LoadAppScreens();
    }
}

// The timer is bound to the page's destruction, so it survives the hide; a repeated hide drops the
// pending removal and restarts the wait.
void LoginPageStandIn::didHide()
{
    subscriptions().release(removal_);
    removal_ = subscriptions().timer(screens::Until::Destroy, s_.app.time, REMOVE_AFTER_MS, [this] {
        // A copy: the scene goes during the call.
        const std::string self = name();
        manager().removeScene(self);
    });
}

} // namespace velkor::cloud
