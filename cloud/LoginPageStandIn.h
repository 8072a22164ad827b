#pragma once

#include "app/AppServices.h"
#include "screens/ScreenPage.h"

namespace velkor {
class TapLabel;
}

namespace velkor::cloud {

/// Stands in for "loginPage" until the account screens land: it offers "Skip" (load the app's screens) and the
/// "Launch App Fullscreen" check box, goes on at once when an account is already signed in, consumes every touch
/// while shown and removes itself 100 ms after it is hidden.
class LoginPageStandIn : public screens::ScreenPage
{
public:
    static constexpr std::int64_t REMOVE_AFTER_MS = 100;

    LoginPageStandIn(AppServices& services, const screens::PageTraits& traits);

    /// The "Skip" button (tests touch it).
    TapLabel* skipButton() const { return skip_; }

protected:
    void buildPage() override;
    void willShow() override;
    bool onPageTouch(const TouchInput& event) override;
    void didHide() override;

private:
    void goOn();
    void refreshFullscreenBox();
    bool desktop() const;

    AppServices& s_;
    TapLabel* skip_ = nullptr;
    TapLabel* fullscreen_ = nullptr;
    screens::Subscriptions::Id removal_ = 0;
};

} // namespace velkor::cloud
