#include "menu/OptionsPageStandIn.h"

#include "app/DataProcessor.h"
#include "app/Frame.h"
#include "app/FrameContext.h"
#include "app/FrameServices.h"
#include "app/TapLabel.h"
#include "base/Log.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "platform/SceneManager.h"

namespace velkor::menu {

OptionsPageStandIn::~OptionsPageStandIn()
{
    time_.cancel(hideTimer_);
}

void OptionsPageStandIn::create(const nlohmann::json& params)
{
    logLine("[OptionsPage]:create");
    auto* backdrop = new platform::DisplayRect(&view(), 0, 0, s_.globals.STAGE_WIDTH, s_.globals.STAGE_HEIGHT);
    backdrop->setFillColor({0, 0, 0, 0.8});
    auto* panel = new platform::DisplayRect(&view(), 0, 0, 800, 480);
    panel->setFillColor({0, 0, 0, 0.8});
    panel->setStrokeColor(platform::Color::grey(0.3));
    panel->setStrokeWidth(1);
    auto* title =
        new platform::DisplayText(&view(), s_.display, QStringLiteral("Options"), platform::Font::systemBold(), 40);
    title->setPosition(0, -180);
    const QString hint = params.is_object() && params.contains("page") ? QString::fromStdString(params["page"].dump())
                                                                       : QStringLiteral("none");
    auto* note = new platform::DisplayText(
        &view(), s_.display, QStringLiteral("The settings arrive with the options overlay (page hint: %1)").arg(hint),
        platform::Font::systemBold(), 20);
    note->setPosition(0, -40);
    ok_ = new TapLabel(&view(), s_.display, QStringLiteral("OK"), platform::Font::systemBold(), 160, 72,
                       [this] { confirm(); });
    ok_->setPosition(300, 160);
}

void OptionsPageStandIn::show(platform::ScenePhase phase)
{
    if (phase == platform::ScenePhase::Will) {
        logLine("[OptionsPage]:willShow");
        view().setVisible(false);
        s_.frame.resetKeyMap();
        if (parent() != nullptr)
            parent()->overlayBegan();
        return;
    }
    logLine("[OptionsPage]:didShow");
    view().setPosition(s_.globals.centreX(), s_.globals.centreY());
    view().setVisible(true);
}

void OptionsPageStandIn::confirm()
{
    if (hideTimer_ != 0)
        return;
    s_.functions.GLOBALFUNC_updateDisabledPagesFromConfig();
    hideTimer_ = time_.start(HIDE_AFTER_MS, [this] {
        hideTimer_ = 0;
        manager().hideOverlay();
    });
}

void OptionsPageStandIn::hide(platform::ScenePhase phase)
{
    if (phase == platform::ScenePhase::Will) {
        logLine("[OptionsPage]:willHide");
        return;
    }
    logLine("[OptionsPage]:didHide");
    s_.hub.refreshConfig();
    if (parent() != nullptr)
        parent()->overlayEnded(nullptr);
}

void OptionsPageStandIn::destroy()
{
    logLine("[OptionsPage]:destroy");
    time_.cancel(hideTimer_);
    hideTimer_ = 0;
}

} // namespace velkor::menu
