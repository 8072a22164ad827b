#pragma once

#include "app/AppServices.h"
#include "app/SceneNames.h"
#include "menu/OptionsButtons.h"
#include "menu/OptionsLists.h"
#include "menu/OptionsTabs.h"
#include "screens/ScreenPage.h"
#include "widgets/StageGeometry.h"
#include "widgets/WidgetContext.h"

#include <array>
#include <functional>
#include <memory>
#include <string_view>

namespace velkor::platform {
class DisplayImage;
class DisplayRect;
class DisplaySprite;
struct TouchEvent;
} // namespace velkor::platform

namespace velkor::widgets {
class UIControl_Button;
}

namespace velkor::menu {

/// What the overlay asks of the app; made from the services, replaced by tests.
struct OptionsHooks
{
    /// The hub's re-read of the settings at hide; empty: there is none, and the parent hears overlayEnded at once.
    std::function<void()> refreshConfig;
    std::function<void()> updateDisabledPages;
    std::function<void()> reloadScreens;
    std::function<void()> exitApp;

    static OptionsHooks from(AppServices& services);
};

/// "optionsPage", the modal overlay in which every setting is changed; only the relay opens it. It is built anew at
/// every opening: a frame (backdrop, panel, title, arrows, OK, "Exit App" on the desktop, "Back To Menu" when
/// opened from a page), six tab layers of which one shows, and the capture-popup layer of tab 2 (OptionsButtons). The
/// key map is empty while it shows; toggles are stored as they change and the sliders on OK; when it hides, the hub
/// re-reads the settings before the parent hears overlayEnded, and a font change reloads every screen when it is
/// destroyed.
class OptionsPage : public screens::ScreenPage
{
public:
    static constexpr std::string_view NAME = scenes::OptionsPage;
    static constexpr std::int64_t HIDE_AFTER_MS = 100;
    static constexpr double kArrowOn = 0.7;
    static constexpr double kArrowOff = 0.3;

    OptionsPage(AppServices& services, const screens::PageTraits& traits);
    OptionsPage(AppServices& services, const screens::PageTraits& traits, OptionsHooks hooks);
    ~OptionsPage() override;

    // Both do nothing: the overlay has no overlay of its own.
    void overlayBegan() override {}
    void overlayEnded(const nlohmann::json&) override {}

    /// The tab shown, 1 to 6.
    int currentTab() const;
    void nextTab();
    void previousTab();
    /// OK: stores the sliders, refreshes the disabled pages and closes 100 ms later.
    void confirm();
    void backToMenu();

    OptionsTabs& tabs() { return *tabs_; }
    OptionsLists& lists() { return *lists_; }
    OptionsButtons& buttons() { return *buttons_; }
    bool fontChanged() const { return lists_ != nullptr && lists_->fontChanged(); }

    platform::DisplayRect* panel = nullptr;
    platform::DisplaySprite* title = nullptr;
    platform::DisplayImage* nextArrow = nullptr;
    platform::DisplayImage* prevArrow = nullptr;
    platform::DisplayImage* okButton = nullptr;
    widgets::UIControl_Button* exitButton = nullptr;
    widgets::UIControl_Button* backButton = nullptr;
    /// Tabs 1 to 6, then the capture popup.
    std::array<platform::DisplayGroup*, 6> tabLayers{};
    platform::DisplayGroup* captureLayer = nullptr;

protected:
    void buildPage() override;
    void willShow() override;
    void didShow() override;
    void didHide() override;
    void destroyPage() override;

private:
    bool onTouch(platform::TouchEvent& event);
    void showTab(int tab, double prevAlpha, double nextAlpha);

    AppServices& app_;
    OptionsHooks hooks_;
    widgets::StageGeometry stage_;
    widgets::WidgetContext ctx_;
    platform::DisplayGroup* frameLayer_ = nullptr;
    std::unique_ptr<OptionsTabs> tabs_;
    std::unique_ptr<OptionsLists> lists_;
    std::unique_ptr<OptionsButtons> buttons_;
    screens::Subscriptions::Id hideTimer_ = 0;
};

} // namespace velkor::menu
