#pragma once

#include "platform/ListenerList.h"
#include "platform/Transitions.h"
#include "screens/Subscriptions.h"
#include "widgets/StageGeometry.h"

#include <QString>

#include <functional>
#include <optional>
#include <string_view>

namespace velkor::platform {
class DisplayGroup;
class DisplayImage;
class DisplayRect;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {
struct WidgetContext;
}

namespace velkor::menu {

/// The getting-started box behind the main menu's help icon: two pages of advice, each with a web page that its
/// link icon opens, stepped through with the OK image. Its background covers everything below it.
class GettingStartedBox
{
public:
    static constexpr int kPageCount = 2;
    static constexpr std::int64_t kFadeMs = 250;

    /// Opens a page's web page by its path on the maker's web site.
    using OpenLink = std::function<void(std::string_view path)>;

    /// Builds the box, closed, into the two layers. `supportEmail` is named on the second page ("" leaves the
    /// e-mail sentence out). Its fades and touch listeners are made through `subscriptions`, the menu's owner.
    GettingStartedBox(platform::DisplayGroup* backgroundLayer, platform::DisplayGroup* boxLayer,
                      const widgets::WidgetContext& ctx, const widgets::StageGeometry& stage,
                      platform::Transitions& transitions, screens::Subscriptions& subscriptions,
                      const QString& supportEmail, OpenLink openLink);
    ~GettingStartedBox();
    GettingStartedBox(const GettingStartedBox&) = delete;
    GettingStartedBox& operator=(const GettingStartedBox&) = delete;

    /// The help icon: the box opens at once on its first page.
    void open();
    /// Moves the page counter on; with `bInitial` the page shows at once, otherwise the box fades over to it (or,
    /// after the last page, fades out and closes).
    void nextInfoPage(bool bInitial);
    /// Opens the current page's web page; nothing when it has none.
    void gotoInfoLink();
    /// Hides the box and its background at once, stopping its fade.
    void close();
    /// Stops the running fade without its completion.
    void stopFade();

    /// The touch listeners of the OK image, the link icon and the background (attached while the menu is shown).
    void attachTouches();
    void detachTouches();

    bool isOpen() const;
    int infoPageNum() const { return infoPageNum_; }
    /// The page text as shown.
    QString pageText() const;
    /// The web page linked from the current page, if any.
    std::optional<std::string_view> link() const { return link_; }
    /// The page texts; the second one with the support e-mail address.
    static QString pageTextFor(int page, const QString& supportEmail);

    platform::DisplayImage* okImage() const { return ok_; }
    platform::DisplayImage* linkIcon() const { return linkIcon_; }
    platform::DisplayRect* background() const { return background_; }

private:
    void showPage();

    platform::DisplayGroup* backgroundLayer_;
    platform::DisplayGroup* boxLayer_;
    platform::Transitions& transitions_;
    screens::Subscriptions& subs_;
    QString supportEmail_;
    OpenLink openLink_;
    platform::DisplayRect* background_ = nullptr;
    platform::DisplayText* text_ = nullptr;
    platform::DisplayImage* ok_ = nullptr;
    platform::DisplayImage* linkIcon_ = nullptr;
    int infoPageNum_ = 0;
    std::optional<std::string_view> link_;
    screens::Subscriptions::Id fade_ = 0;
    screens::Subscriptions::Id okListener_ = 0;
    screens::Subscriptions::Id linkListener_ = 0;
    screens::Subscriptions::Id backgroundListener_ = 0;
};

} // namespace velkor::menu
