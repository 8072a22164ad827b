/*
 * Drives a two-page advice box as a small state machine around a page counter and one fade at a
 * time. Opening shows page one at once; each OK raises the counter and fades the box out, and the
 * end of that fade either shows the page the counter now names or closes the box. Fades and touch
 * listeners run through subscriptions owned by the menu, and their callbacks use this object, so
 * they must be dropped before it goes. An id of 0 means that no fade or listener is held.
 */
#include "menu/GettingStartedBox.h"

#include "menu/MainMenuRules.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "widgets/WidgetContext.h"
#include "widgets/WidgetSupport.h"

namespace velkor::menu {

using platform::Color;
using platform::DisplayImage;
using platform::DisplayRect;
using platform::Easing;
using platform::TouchEvent;
using platform::TouchPhase;

namespace {

constexpr Color kHeaderYellow{0.98, 0.94, 0.2, 1};

} // namespace

GettingStartedBox::GettingStartedBox(platform::DisplayGroup* backgroundLayer, platform::DisplayGroup* boxLayer,
                                     const widgets::WidgetContext& ctx, const widgets::StageGeometry& stage,
                                     platform::Transitions& transitions, screens::Subscriptions& subscriptions,
                                     const QString& supportEmail, OpenLink openLink)
    : backgroundLayer_(backgroundLayer), boxLayer_(boxLayer), transitions_(transitions), subs_(subscriptions),
      supportEmail_(supportEmail), openLink_(std::move(openLink))
{
    background_ = new DisplayRect(backgroundLayer_, 0, 0, stage.width, stage.height);
    background_->setFillColor({0, 0, 0, 0.7});
    auto* band = new DisplayRect(boxLayer_, 0, 0, 2 * stage.width, 256);
    band->setFillColor({0, 0, 0, 0.8});
    band->setStrokeColor({1, 1, 1, 0.2});
    band->setStrokeWidth(1);
    widgets::addText(boxLayer_, ctx, QStringLiteral("Getting Started"), platform::Font::systemBold(), 24, 0, -75,
                     kHeaderYellow);
    text_ = widgets::addText(boxLayer_, ctx, QString(), platform::Font::systemBold(), 16, 0, -10, Color::grey(1));
    text_->setBoxWidth(520);
    // Either image may come back null, which is why later uses of the two pointers are checked.
    ok_ = widgets::addImage(boxLayer_, ctx, "tick.png", 96, 96, 200, 60);
    linkIcon_ = widgets::addImage(boxLayer_, ctx, "info.png", 48, 48, -200, 60);
    // Both layers start hidden, and open() must make both visible again, since the dark background
    // is not part of the box layer.
    backgroundLayer_->setVisible(false);
    boxLayer_->setVisible(false);
}

// The owner drops the fades and listeners with the menu.
GettingStartedBox::~GettingStartedBox() = default;

// Page 1 has its own text and every other number gets the contact text, so a third page would need
// a new branch here as well as a higher kPageCount.
QString GettingStartedBox::pageTextFor(int page, const QString& supportEmail)
{
    if (page == 1) {
        return QStringLiteral(
            "Velkor requires that you perform specific setup steps for each game that you want to link to. Please "
            "follow the detailed instructions on the Velkor support page. Click the magnify icon to goto the setup "
            "instructions page now.");
    }
    const QString start = QStringLiteral("If you are having trouble getting Velkor to work with your chosen racing "
                                         "game, you can contact us for assistance by clicking the magnify icon");
    // Without an address the sentence would name none; it ends after the icon instead.
    if (supportEmail.isEmpty())
        return start + QLatin1Char('.');
    return start + QStringLiteral(" or by emailing ") + supportEmail + QStringLiteral(" directly.");
}

void GettingStartedBox::open()
{
    // Reset to 0 because nextInfoPage() counts up first, which makes page 1 the first one shown.
    infoPageNum_ = 0;
    nextInfoPage(true);
}

void GettingStartedBox::nextInfoPage(bool bInitial)
{
    // Counts at the touch, not at the end of the fade. From page 1 one OK gives 2, which is shown;
    // the next gives 3, which is above kPageCount and closes the box.
    ++infoPageNum_;
    if (bInitial) {
        stopFade();
        backgroundLayer_->setVisible(true);
        backgroundLayer_->setAlpha(1);
        boxLayer_->setVisible(true);
        // A box closed by OK was faded to alpha 0, so without this reset it would reopen
        // invisible.
        boxLayer_->setAlpha(1);
        showPage();
        return;
    }
    // A second OK during the fade-out drops the page in between: the cancelled fade never completes.
    stopFade();
    platform::TransitionSpec out;
    out.alpha = 0;
    out.timeMs = kFadeMs;
    out.easing = Easing::InQuad;
    out.onComplete = [this] {
        // Cleared first, because close() and showPage() both call stopFade() and should not
        // release a fade that has already finished.
        fade_ = 0;
        // Reads the counter when the fade ends. Two quick taps on page 1 leave it at 3, so the box
        // closes without showing page 2.
        if (infoPageNum_ > kPageCount)
            close();
        else
            showPage();
    };
    fade_ = subs_.transition(screens::Until::Hide, transitions_, boxLayer_, std::move(out));
}

void GettingStartedBox::showPage()
{
    text_->setText(pageTextFor(infoPageNum_, supportEmail_));
    // Set together with the text, so the link icon opens the page that belongs to the advice on
    // show. During a fade-out the link is still that of the old page.
    link_ = infoPageNum_ == 1 ? std::optional<std::string_view>(SUPPORT_PAGE)
                              : std::optional<std::string_view>(CONTACT_PAGE);
    if (linkIcon_ != nullptr)
        linkIcon_->setVisible(link_.has_value());
    // Drops a fade still running before fade_ is overwritten, otherwise its id would be lost and
    // it could not be stopped.
    stopFade();
    platform::TransitionSpec in;
    in.alpha = 1;
    in.timeMs = kFadeMs;
    in.easing = Easing::OutQuad;
    in.onComplete = [this] { fade_ = 0; };
    fade_ = subs_.transition(screens::Until::Hide, transitions_, boxLayer_, std::move(in));
}

void GettingStartedBox::gotoInfoLink()
{
    // The link is empty until a page has been shown for the first time, and the callback may be
    // unset; in both cases the touch does nothing.
    if (link_ && openLink_)
        openLink_(*link_);
}

void GettingStartedBox::close()
{
    // Stopping first keeps a pending fade-out from completing later and showing a page in the
    // hidden box.
    stopFade();
    backgroundLayer_->setVisible(false);
    boxLayer_->setVisible(false);
}

void GettingStartedBox::stopFade()
{
    subs_.release(fade_);
    fade_ = 0;
}

bool GettingStartedBox::isOpen() const
{
    // Stays true during the closing fade, since the layer is hidden only when that fade has
    // completed.
    return boxLayer_->isVisible();
}

QString GettingStartedBox::pageText() const
{
    return text_->text();
}

void GettingStartedBox::attachTouches()
{
    // Makes a repeated call harmless: the old listeners go before new ones replace their ids.
    detachTouches();
    if (ok_ != nullptr) {
        okListener_ = subs_.touch(screens::Until::Hide, ok_, [this](TouchEvent& e) {
            // Acts on the first phase only, so one tap moves one page; the other phases are still
            // consumed.
            if (e.phase == TouchPhase::Began)
                nextInfoPage(false);
            return true;
        });
    }
    if (linkIcon_ != nullptr) {
        linkListener_ = subs_.touch(screens::Until::Hide, linkIcon_, [this](TouchEvent& e) {
            if (e.phase == TouchPhase::Began)
                gotoInfoLink();
            return true;
        });
    }
    // Consumes touches that reach the background, so they do not act on the menu beneath.
    backgroundListener_ = subs_.touch(screens::Until::Hide, background_, [](TouchEvent&) { return true; });
}

void GettingStartedBox::detachTouches()
{
    for (const screens::Subscriptions::Id id : {okListener_, linkListener_, backgroundListener_})
        subs_.release(id);
    okListener_ = linkListener_ = backgroundListener_ = 0;
}

} // namespace velkor::menu
