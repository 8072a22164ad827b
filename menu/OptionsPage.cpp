/*
 * Runs a modal overlay of six tab layers with shared arrows, leaving the tabs' contents to three
 * helper objects. buildPage makes the layers first and then the helpers that draw into them;
 * willShow loads the stored values, and didShow registers the touches. Those touches meet in
 * onTouch, which handles the arrows and OK itself and offers the rest to tabs_ and then buttons_.
 * OK stores the sliders and hides the overlay through a short timer; didHide and destroyPage then
 * pass the changes on to the app. The current tab is kept nowhere but in the layers' visibility.
 */
#include "menu/OptionsPage.h"

#include "app/ConfigManager.h"
#include "app/DataProcessor.h"
#include "app/Frame.h"
#include "app/FrameContext.h"
#include "app/FrameServices.h"
#include "app/ScreenLoader.h"
#include "base/Log.h"
#include "model/Constants.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/SceneManager.h"
#include "platform/TouchEvent.h"
#include "widgets/UIControl_Button.h"
#include "widgets/WidgetSupport.h"

namespace velkor::menu {

using platform::DisplayGroup;
using platform::TouchEvent;
using platform::TouchPhase;
using screens::Until;

namespace {

widgets::StageGeometry stageOf(const FrameContext& g)
{
    return {g.STAGE_LEFT, g.STAGE_TOP, g.STAGE_WIDTH, g.STAGE_HEIGHT};
}

widgets::WidgetFonts fontsOf(const FrameContext& g)
{
    return {FrameContext::orDefault(g.FONT_TEXT), FrameContext::orDefault(g.FONT_NUMERIC),
            FrameContext::orDefault(g.FONT_LAPTIMES), FrameContext::orDefault(g.FONT_GEAR)};
}

/// The page hint, or none when the overlay was opened without parameters.
std::optional<int> pageHint(const nlohmann::json& params)
{
    // The key is looked up before it is read, since reading a missing key of a const object is
    // undefined. A page given as text or as a fraction counts as no hint, which opens tab 1.
    if (params.is_object() && params.contains("page") && params["page"].is_number_integer())
        return params["page"].get<int>();
    return std::nullopt;
}

// An empty object counts as no parameters, which hides "Back To Menu" in willShow.
bool hasParams(const nlohmann::json& params)
{
    return params.is_object() && !params.empty();
}

} // namespace

OptionsHooks OptionsHooks::from(AppServices& services)
{
    // The hooks keep references to the services' members, not copies, so those must outlive the
    // hooks.
    OptionsHooks h;
    h.refreshConfig = [&hub = services.hub] { hub.refreshConfig(); };
    h.updateDisabledPages = [&f = services.functions] { f.GLOBALFUNC_updateDisabledPagesFromConfig(); };
    h.reloadScreens = [&screens = services.screens] { screens.ReLoadAppScreens(); };
    h.exitApp = [&app = services.app] {
        // Tested at the click rather than here, so a handler installed later still works and an
        // empty one makes the click do nothing.
        if (app.exitApp)
            app.exitApp();
    };
    return h;
}

OptionsPage::OptionsPage(AppServices& services, const screens::PageTraits& traits)
    : OptionsPage(services, traits, OptionsHooks::from(services))
{}

// The helpers keep a reference to ctx_, so it is declared before them in the class and destroyed
// after them. Its interface lambda asks the frame at each call instead of fixing the answer at
// construction.
OptionsPage::OptionsPage(AppServices& services, const screens::PageTraits& traits, OptionsHooks hooks)
    : ScreenPage(screens::screenServices(services), traits), app_(services), hooks_(std::move(hooks)),
      stage_(stageOf(services.globals)), ctx_{services.display, fontsOf(services.globals), services.globals.STAGE_WIDTH,
                                              [&frame = services.frame] { return frame.GetInterface(); },
                                              &services.app.config}
{}

OptionsPage::~OptionsPage() = default;

void OptionsPage::buildPage()
{
    const FrameContext& g = globals();
    // The eight layers: the frame, tabs 1 to 6, the capture popup. The tabs stay unscaled at the group's origin,
    // where the sliders and buttons expect them.
    frameLayer_ = new DisplayGroup(&view());
    // The loop variable is a reference so that the array itself is filled; slot i holds tab i + 1.
    for (DisplayGroup*& tab : tabLayers)
        tab = new DisplayGroup(&view());
    captureLayer = new DisplayGroup(&view());
    captureLayer->setVisible(false);

    auto* backdrop = new platform::DisplayRect(frameLayer_, 0, 0, g.STAGE_WIDTH, g.STAGE_HEIGHT);
    backdrop->setFillColor({0, 0, 0, 0.8});
    // Centred on the origin, the panel reaches from -400 to 400 and from -240 to 240; the title,
    // arrows and OK below are placed from these edges.
    panel = new platform::DisplayRect(frameLayer_, 0, 0, 800, 480);
    panel->setFillColor({0, 0, 0, 0.8});
    panel->setStrokeColor(platform::Color::grey(1, 0.2));
    panel->setStrokeWidth(1);
    title = platform::DisplaySprite::create(
        frameLayer_, ctx_.display.loadSheet(QStringLiteral("optionMenuHeaders.png")), 8, 512, 32);
    // x comes to -124, which puts the left edge of the 512 wide sprite at -380, 20 inside the
    // panel.
    if (title != nullptr)
        title->setPosition(-400 + 20 + 256, -240 + 24); // its text at the left, over the tabs' columns
    nextArrow = widgets::addImage(frameLayer_, ctx_, "arrow.png", 64, 64, 40, 240 - 40);
    prevArrow = widgets::addImage(frameLayer_, ctx_, "arrow.png", 64, 64, -40, 240 - 40);
    if (prevArrow != nullptr)
        prevArrow->setRotation(180);
    okButton = widgets::addImage(frameLayer_, ctx_, "tick.png", 96, 96, 400 - 56, 240 - 56);

    // These two buttons are placed from the stage's edges, not the panel's. With a half width of
    // 600, "Exit App" is centred at 490 and spans 390 to 590, and "Back To Menu" is centred at 249
    // and ends at 374, a gap of 16.
    const double bottom = stage_.halfHeight() - 40;
    const double right = stage_.halfWidth() - 110;
    // Elsewhere exitButton stays null, and "Back To Menu" keeps the same place.
    if (app_.app.platform.isDesktop()) {
        exitButton = widgets::UIControl_Button::create(frameLayer_, ctx_, stage_, right, bottom, 200, 64,
                                                       QStringLiteral("Exit App"),
                                                       [this](widgets::UIControl_Button&) { hooks_.exitApp(); });
    }
    backButton = widgets::UIControl_Button::create(frameLayer_, ctx_, stage_, right - 100 - 16 - 125, bottom, 250, 64,
                                                   QStringLiteral("Back To Menu"),
                                                   [this](widgets::UIControl_Button&) { backToMenu(); });

    // The layers must exist by now, as each helper is handed the ones it draws into: index 5 is
    // tab 6 and index 1 is tab 2.
    tabs_ = std::make_unique<OptionsTabs>(app_.app.config, app_.app.alerts, ctx_, stage_, tabLayers);
    lists_ = std::make_unique<OptionsLists>(app_.app.config, ctx_, stage_, tabLayers[5]);
    buttons_ = std::make_unique<OptionsButtons>(OptionsButtonsParts{
        app_.app.config, app_.hub, app_.frame, subscriptions(), ctx_, stage_, tabLayers[1], captureLayer});

    // An empty hint equals none of the page constants and so falls through to tab 1.
    const std::optional<int> hint = pageHint(params());
    if (hint == PAGE_MAP)
        showTab(4, kArrowOn, kArrowOn);
    else if (hint == PAGE_LITEHUD)
        showTab(3, kArrowOn, kArrowOn);
    else if (hint == PAGE_TIMING)
        showTab(5, kArrowOn, kArrowOn);
    else
        showTab(1, kArrowOff, kArrowOn);
}

// The alphas only change how the arrows look. A dimmed arrow still takes touches, and the default
// branches of nextTab and previousTab ignore them.
void OptionsPage::showTab(int tab, double prevAlpha, double nextAlpha)
{
    for (std::size_t i = 0; i < tabLayers.size(); ++i)
        tabLayers[i]->setVisible(static_cast<int>(i) + 1 == tab);
    if (prevArrow != nullptr)
        prevArrow->setAlpha(prevAlpha);
    if (nextArrow != nullptr)
        nextArrow->setAlpha(nextAlpha);
}

int OptionsPage::currentTab() const
{
    for (std::size_t i = 0; i < tabLayers.size(); ++i) {
        if (tabLayers[i]->isVisible())
            return static_cast<int>(i) + 1;
    }
    // No layer is visible; both tab switches ignore 0.
    return 0;
}

void OptionsPage::nextTab()
{
    switch (currentTab()) {
    case 1:
        showTab(2, kArrowOn, kArrowOn);
        break;
    case 2:
        showTab(3, kArrowOn, kArrowOn);
        break;
    // Tabs 3 and 4 share one place in the sequence. The arrows lead from 2 to 3 and on to 5, so
    // tab 4 is reached only through the page hint.
    case 3:
    case 4:
        showTab(5, kArrowOn, kArrowOn);
        break;
    case 5:
        showTab(6, kArrowOn, kArrowOff);
        break;
    default:
        break; // tab 6: nothing lies beyond
    }
}

void OptionsPage::previousTab()
{
    switch (currentTab()) {
    case 2:
        showTab(1, kArrowOff, kArrowOn);
        break;
    case 3:
        showTab(2, kArrowOn, kArrowOn);
        break;
    case 4:
    // Going back from 5 leads to 3 even when the overlay opened on tab 4.
    case 5:
        showTab(3, kArrowOn, kArrowOn);
        break;
    case 6:
        showTab(5, kArrowOn, kArrowOn);
        break;
    default:
        break; // tab 1: nothing lies before
    }
}

void OptionsPage::willShow()
{
    // Kept hidden while the stored values are loaded; didShow reveals it.
    view().setVisible(false);
    if (parent() != nullptr)
        parent()->overlayBegan();
    services().frame.resetKeyMap();
    if (backButton != nullptr)
        backButton->setVisible(hasParams(params()));
    // Cleared before the overlay is used, so that destroyPage reloads the screens only for a font
    // picked during this showing.
    lists_->setFontChanged(false);
    tabs_->readIn();
    buttons_->readIn();
}

void OptionsPage::didShow()
{
    view().setVisible(true);
    // "Exit App" and "Back To Menu" are absent because they bring their own click callbacks.
    // Images that could not be made are null here and are skipped in the loop below.
    std::vector<platform::DisplayObject*> targets = {panel, nextArrow, prevArrow, okButton};
    for (platform::DisplayObject* o : tabs_->touchElements())
        targets.push_back(o);
    for (platform::DisplayObject* o : buttons_->touchElements())
        targets.push_back(o);
    for (platform::DisplayObject* o : targets) {
        if (o != nullptr)
            subscriptions().touch(Until::Hide, o, [this](TouchEvent& e) { return onTouch(e); });
    }
}

bool OptionsPage::onTouch(TouchEvent& event)
{
    // Every phase is consumed; only the end of a touch acts, on the control it ended on.
    if (event.phase != TouchPhase::Ended)
        return true;
    // The page's own controls are tested first. A touch on the bare panel ends here, and buttons_
    // is asked only when tabs_ reports that the target is not its own.
    const platform::DisplayObject* target = event.target;
    if (target == okButton)
        confirm();
    else if (target == nextArrow)
        nextTab();
    else if (target == prevArrow)
        previousTab();
    else if (target != panel && !tabs_->touchEnded(target))
        buttons_->touchEnded(event);
    return true;
}

// A second OK within the delay stores the sliders again but starts no second timer, because
// hideTimer_ is still set.
void OptionsPage::confirm()
{
    tabs_->storeSliders();
    if (hooks_.updateDisabledPages)
        hooks_.updateDisabledPages();
    if (hideTimer_ != 0)
        return; // one close is under way
    hideTimer_ = subscriptions().timer(Until::Hide, services().time, HIDE_AFTER_MS, [this] {
        // Cleared before hiding, so the id of a timer that has already fired is not kept.
        hideTimer_ = 0;
        manager().hideOverlay();
    });
}

void OptionsPage::backToMenu()
{
    const std::string menu(scenes::MainMenuPage);
    // With the menu already the current scene there is nowhere to go, and the overlay stays open.
    if (app_.app.scenes.currentSceneName() == menu)
        return;
    logLine("Options [BACK TO MENU Button], returning to main menu page");
    app_.app.scenes.gotoScene(menu, 0);
}

void OptionsPage::didHide()
{
    // The overlay can also hide without its timer having fired; a leftover id would make a later
    // confirm return without closing.
    hideTimer_ = 0;
    // The hub re-reads first, so the parent resumes with the new settings already in force.
    if (hooks_.refreshConfig)
        hooks_.refreshConfig();
    if (parent() != nullptr)
        parent()->overlayEnded(nullptr);
}

void OptionsPage::destroyPage()
{
    // Hiding leaves a capture running; it ends here, and the hub handles its buttons again.
    if (buttons_)
        buttons_->stopButtonCapture();
    // Read before lists_ is reset, because fontChanged() returns false once the lists are gone.
    const bool reload = fontChanged();
    buttons_.reset();
    lists_.reset();
    tabs_.reset();
    // The reload comes last, when the three helpers have already been released.
    if (reload) {
        logLine("Forcing all pages to be removed and reloaded with new font");
        if (hooks_.reloadScreens)
            hooks_.reloadScreens();
    }
}

} // namespace velkor::menu
