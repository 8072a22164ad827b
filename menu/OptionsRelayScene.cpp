#include "menu/OptionsRelayScene.h"

#include "app/FrameContext.h"
#include "base/Log.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "platform/SceneManager.h"

namespace velkor::menu {

OptionsRelayScene::~OptionsRelayScene()
{
    time_.cancel(openTimer_);
}

void OptionsRelayScene::create(const nlohmann::json&)
{
    logLine("[loadingOptionsPage]:create");
    auto* band = new platform::DisplayRect(&view(), 0, 0, 2 * s_.globals.STAGE_WIDTH, 64);
    band->setFillColor({0, 0, 0, 0.9});
    band->setStrokeColor(platform::Color::grey(0.8));
    band->setStrokeWidth(2);
    new platform::DisplayText(&view(), s_.display, QStringLiteral("Loading Options Page.."),
                              platform::Font::systemBold(), 24);
}

void OptionsRelayScene::show(platform::ScenePhase phase)
{
    if (phase == platform::ScenePhase::Will) {
        logLine("[loadingOptionsPage]:willShow");
        view().setVisible(false);
        if (parent() != nullptr)
            parent()->overlayBegan();
        return;
    }
    logLine("[loadingOptionsPage]:didShow");
    view().setPosition(s_.globals.centreX(), s_.globals.centreY());
    view().setVisible(true);
    time_.cancel(openTimer_);
    openTimer_ = time_.start(OPEN_AFTER_MS, [this] {
        openTimer_ = 0;
        platform::OverlayOptions options;
        options.modal = true;
        options.params = params();
        manager().showOverlay(std::string(OPTIONS), std::move(options));
    });
}

void OptionsRelayScene::hide(platform::ScenePhase phase)
{
    if (phase == platform::ScenePhase::Will) {
        logLine("[loadingOptionsPage]:willHide");
        return;
    }
    logLine("[loadingOptionsPage]:didHide");
    if (parent() != nullptr)
        parent()->overlayEnded(nullptr);
    removal_.arm(*this);
}

void OptionsRelayScene::destroy()
{
    logLine("[loadingOptionsPage]:destroy");
    time_.cancel(openTimer_);
    openTimer_ = 0;
    removal_.cancel();
}

} // namespace velkor::menu
