#pragma once

// The options overlay inside the assembled app (real frame, hub and settings store, fake clock, alerts and quit),
// opened by the relay over a fake parent scene that records its overlay calls.

#include "main/AppHarness.h"

#include "app/ConfigManager.h"
#include "app/DataProcessor.h"
#include "app/Frame.h"
#include "app/FrameServices.h"
#include "menu/OptionsPage.h"
#include "menu/OptionsRelayScene.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayObject.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "widgets/UIControl_Button.h"
#include "widgets/UIControl_Slider.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::menu::testing {

/// A screen that records the overlay calls it hears into `calls`.
class FakeParent : public platform::Scene
{
public:
    explicit FakeParent(std::vector<std::string>& calls) : calls_(calls) {}
    void overlayBegan() override { calls_.push_back("began"); }
    void overlayEnded(const nlohmann::json&) override { calls_.push_back("ended"); }

private:
    std::vector<std::string>& calls_;
};

inline QPointF centreOf(const platform::DisplayObject* object)
{
    return object->localToContent(object->boundingRect().center());
}

class OptionsRig
{
public:
    static constexpr const char* PARENT = "fakeParent";
    static constexpr const char* OTHER = "fakeOther";

    /// Starts the app with `settings` stored and the fake parent on screen. Without `withRefresh` the overlay is
    /// made without the hub's refresh.
    void start(nlohmann::json settings = nlohmann::json::object(), PlatformInfo platform = {"android", false},
               bool withRefresh = true)
    {
        t.storeSettings(settings);
        t.start(std::move(platform));
        for (const char* name : {PARENT, OTHER}) {
            t.app->registerScene(name, [this](AppServices&) { return std::make_unique<FakeParent>(calls); });
        }
        t.app->registerScene(std::string(OptionsPage::NAME), [this, withRefresh](AppServices& s) {
            OptionsHooks hooks = OptionsHooks::from(s);
            if (withRefresh) {
                hooks.refreshConfig = [this, &s] {
                    calls.push_back("refreshConfig");
                    if (onRefresh)
                        onRefresh();
                    s.hub.refreshConfig();
                };
            } else {
                hooks.refreshConfig = nullptr;
            }
            screens::PageTraits traits;
            traits.sceneName = std::string(OptionsPage::NAME);
            traits.logTag = "[OptionsPage]";
            traits.hub = screens::HubRegistration::None;
            traits.updateAtShow = false;
            return std::make_unique<OptionsPage>(s, traits, std::move(hooks));
        });
        t.scenes.gotoScene(PARENT, {platform::SceneEffect::None, 0, {}});
        ASSERT_EQ(t.current(), PARENT);
    }

    /// Shows the relay as a screen does, with `params`, and lets it open the overlay.
    OptionsPage* open(const nlohmann::json& params = nlohmann::json())
    {
        showRelay(params);
        t.time.advance(OptionsRelayScene::OPEN_AFTER_MS);
        return options();
    }
    void showRelay(const nlohmann::json& params = nlohmann::json())
    {
        platform::OverlayOptions o;
        o.modal = true;
        o.params = params;
        t.scenes.showOverlay(std::string(OptionsRelayScene::NAME), std::move(o));
    }
    OptionsPage* options() const { return t.sceneAs<OptionsPage>(std::string(OptionsPage::NAME)); }
    ConfigManager& config() { return t.app->config(); }
    void tap(const platform::DisplayObject* object) { t.tap(centreOf(object)); }
    /// OK, then the 100 ms until it closes.
    void ok()
    {
        tap(options()->okButton);
        t.time.advance(OptionsPage::HIDE_AFTER_MS);
    }

    test::TestApp t;
    std::vector<std::string> calls;
    /// Runs in the overlay's hide, right before the hub re-reads the settings.
    std::function<void()> onRefresh;
};

class OptionsTest : public ::testing::Test, public OptionsRig
{
};

} // namespace velkor::menu::testing
