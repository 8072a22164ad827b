#pragma once

#include "app/AppServices.h"
#include "screens/ScreenPage.h"

namespace velkor {
class TapLabel;
}

namespace velkor::menu {

/// Stands in for "optionsPage" until the options overlay lands, with the frame's part of its contract: the key map
/// is emptied at show, OK refreshes the disabled pages and hides the overlay 100 ms later, and at hide the hub
/// re-reads its configuration before the parent hears overlayEnded.
class OptionsPageStandIn : public screens::ScreenPage
{
public:
    static constexpr std::int64_t HIDE_AFTER_MS = 100;

    OptionsPageStandIn(AppServices& services, const screens::PageTraits& traits);

    /// OK: stores nothing (there is nothing to set yet), refreshes the disabled pages and closes.
    void confirm();
    TapLabel* okButton() const { return ok_; }

protected:
    void buildPage() override;
    void willShow() override;
    void didShow() override;
    void didHide() override;

private:
    AppServices& app_;
    TapLabel* ok_ = nullptr;
    screens::Subscriptions::Id hideTimer_ = 0;
};

} // namespace velkor::menu
