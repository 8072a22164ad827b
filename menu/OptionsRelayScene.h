#pragma once

#include "app/AppServices.h"
#include "app/SceneNames.h"
#include "screens/ScreenPage.h"

#include <string_view>

namespace velkor::menu {

/// "loadingOptionsPage": the light scene a screen shows (as a modal overlay, with its page hint) to open the
/// options. It tells its parent overlayBegan, shows "Loading Options Page..", and 100 ms after it has appeared
/// opens "optionsPage" with the same options in its own place; once hidden it tells its parent overlayEnded.
class OptionsRelayScene : public screens::ScreenPage
{
public:
    static constexpr std::string_view NAME = scenes::LoadingOptionsPage;
    static constexpr std::string_view OPTIONS = scenes::OptionsPage;
    static constexpr std::int64_t OPEN_AFTER_MS = 100;
    static constexpr std::int64_t REMOVE_AFTER_MS = 10;

    OptionsRelayScene(AppServices& services, const screens::PageTraits& traits);

protected:
    void buildPage() override;
    void willShow() override;
    void didShow() override;
    void didHide() override;

private:
    screens::Subscriptions::Id openTimer_ = 0;
    screens::Subscriptions::Id removal_ = 0;
};

} // namespace velkor::menu
