/*
 * Shows a placeholder options overlay with a title, the page hint and an OK button, and closes it
 * again. The view stays hidden from willShow until didShow, and a parent, where there is one, is
 * told when the overlay begins and ends. hideTimer_ carries the closing state: confirm sets it,
 * and further presses do nothing until it is zero again.
 */
#include "menu/OptionsPageStandIn.h"

#include "app/DataProcessor.h"
#include "app/Frame.h"
#include "app/FrameContext.h"
#include "app/FrameServices.h"
#include "app/TapLabel.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "platform/SceneManager.h"

namespace velkor::menu {
OptionsPageStandIn::OptionsPageStandIn(AppServices& services, const screens::PageTraits& traits)
    : ScreenPage(screens::screenServices(services), traits), app_(services)
{}

void OptionsPageStandIn::buildPage()
{
    const FrameContext& g = globals();
    const platform::DisplayContext& display = services().display;
    auto* backdrop = new platform::DisplayRect(&view(), 0, 0, g.STAGE_WIDTH, g.STAGE_HEIGHT);
    backdrop->setFillColor({0, 0, 0, 0.8});
    auto* panel = new platform::DisplayRect(&view(), 0, 0, 800, 480);
    panel->setFillColor({0, 0, 0, 0.8});
    panel->setStrokeColor(platform::Color::grey(0.3));
    panel->setStrokeWidth(1);
    auto* title =
        new platform::DisplayText(&view(), display, QStringLiteral("Options"), platform::Font::systemBold(), 40);
    title->setPosition(0, -180);
    const nlohmann::json& p = params();
    // The key is checked first because a const lookup needs it to exist. dump() yields JSON text,
    // so a page of 3 reads 3 while a string keeps its quotation marks.
    const QString hint =
        p.is_object() && p.contains("page") ? QString::fromStdString(p["page"].dump()) : QStringLiteral("none");
    auto* note = new platform::DisplayText(
        &view(), display, QStringLiteral("The settings arrive with the options overlay (page hint: %1)").arg(hint),
        platform::Font::systemBold(), 20);
    note->setPosition(0, -40);
    ok_ = new TapLabel(&view(), display, QStringLiteral("OK"), platform::Font::systemBold(), 160, 72,
                       [this] { confirm(); });
    ok_->setPosition(300, 160);
}

void OptionsPageStandIn::willShow()
{
    view().setVisible(false);
    services().frame.resetKeyMap();
    if (parent() != nullptr)
        parent()->overlayBegan();
}

void OptionsPageStandIn::didShow()
{
    view().setVisible(true);
}

void OptionsPageStandIn::confirm()
{
    if (hideTimer_ != 0)
        return;
    app_.functions.GLOBALFUNC_updateDisabledPagesFromConfig();
    hideTimer_ = subscriptions().timer(screens::Until::Destroy, services().time, HIDE_AFTER_MS, [this] {
        // Cleared before the overlay is hidden, so OK works again if the same page is shown later.
        hideTimer_ = 0;
        manager().hideOverlay();
    });
}

void OptionsPageStandIn::didHide()
{
    app_.hub.refreshConfig();
    if (parent() != nullptr)
        parent()->overlayEnded(nullptr);
}

} // namespace velkor::menu
