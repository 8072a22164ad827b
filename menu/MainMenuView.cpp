/*
 * Builds the main menu's screen in one pass and returns pointers to the elements that are changed
 * later, while the elements themselves are attached to their parent groups. The layers come first,
 * then the base layer's texts, buttons and corner icons, then the tiles and the hint above them.
 * Coordinates are relative to the centre of the root group, with y growing downwards. Image
 * pointers can be null when an image could not be made, so users of the returned view have to
 * check them.
 */
#include "menu/MainMenuView.h"

#include "model/Constants.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "platform/FontCatalog.h"
#include "widgets/WidgetSupport.h"

namespace velkor::menu {

using platform::Color;
using platform::DisplayGroup;
using platform::DisplayImage;
using platform::DisplayRect;
using platform::DisplayText;
using platform::Font;
using widgets::addImage;
using widgets::addText;
using widgets::toQString;

namespace {

constexpr double kTileWidth = 110;
constexpr double kTileHeight = 150;
constexpr double kTileFootHeight = 22;
constexpr double kLogoScale = 0.75;
constexpr double kLogoFrameSize = 128;

// The status lines under the title, top to bottom, and the setup button under them: all of it has to fit between
// the title's tag line and the tiles' top edge once the tile layer has moved down for a selection.
constexpr double kUploadY = -108;
constexpr double kAddressY = -87;
constexpr double kDeviceGroupY = -68;
constexpr double kNoticeY = -49;
constexpr double kWaitingY = -28;
// The centre of a button 44 high, which therefore spans -10 to 34.
constexpr double kSetupButtonY = 12;

DisplayGroup* addLayer(DisplayGroup& root)
{
    return new DisplayGroup(&root);
}

// Lines start hidden, so whoever fills one in also has to make it visible.
DisplayText* addStatusLine(DisplayGroup* parent, const widgets::WidgetContext& ctx, const QString& text, double size,
                           double y, const Color& colour)
{
    DisplayText* line = addText(parent, ctx, text, Font::systemBold(), size, 0, y, colour);
    line->setVisible(false);
    return line;
}

// The result keeps the address of spec, so the spec must outlive the view. All parts are placed
// relative to the tile's own group, so moving the group moves the whole tile.
TileView addTile(DisplayGroup* layer, const widgets::WidgetContext& ctx, const GameTile& spec, QPointF centre)
{
    TileView view;
    view.tile = &spec;
    view.group = new DisplayGroup(layer);
    view.group->setPosition(centre.x(), centre.y());
    view.face = new DisplayRect(view.group, 0, 0, kTileWidth, kTileHeight);
    view.face->setFillColor(colours::TILE);
    // The foot's centre is (150 - 22) / 2 = 64 below the tile's centre, which puts its lower edge
    // at 75, level with the face's.
    auto* foot = new DisplayRect(view.group, 0, (kTileHeight - kTileFootHeight) / 2, kTileWidth, kTileFootHeight);
    foot->setFillColor({0, 0, 0, 0.5});
    // 128 * 0.75 gives a logo 96 units square, which leaves 7 units on either side of a tile 110
    // wide.
    const double logoSize = kLogoFrameSize * kLogoScale;
    view.logo = DisplayImage::fromSheet(view.group, ctx.display.loadSheet(QStringLiteral("logos.png")), spec.logoFrame,
                                        logoSize, logoSize);
    if (view.logo != nullptr)
        view.logo->setPosition(0, -4);
    // A copy, since only this text is to be translucent and the shared colour must stay as it is.
    Color gold = colours::GOLD;
    gold.a = 0.8;
    view.platformText = addText(view.group, ctx, toQString(spec.platformText),
                                Font::file(toQString(platform::kMonospaceFontPath)), 12, 0, -kTileHeight / 2 + 9, gold);
    return view;
}

} // namespace

// The pointer leads into the tiles vector, so it goes stale if that vector is changed afterwards.
const TileView* MainMenuView::tile(int interfaceCode) const
{
    for (const TileView& view : tiles) {
        if (view.tile->interfaceCode == interfaceCode)
            return &view;
    }
    return nullptr;
}

// Has to run again after each change of the value's text. With a label 200 wide and a value 100
// wide, the label starts at -150 and the value at 50, so the pair ends at 150.
void centreUploadStatus(const MainMenuView& view)
{
    const double labelWidth = view.uploadLabel->naturalWidth();
    const double left = -(labelWidth + view.uploadValue->naturalWidth()) / 2;
    view.uploadLabel->setPosition(left, kUploadY);
    view.uploadValue->setPosition(left + labelWidth, kUploadY);
}

MainMenuView buildMainMenuView(DisplayGroup& root, const widgets::WidgetContext& ctx,
                               const widgets::StageGeometry& stage, const nlohmann::json& storedDeviceGroup,
                               widgets::UIControl_Button::ClickCallback onButtonClick)
{
    MainMenuView v;
    MainMenuLayers& l = v.layers;
    // The creation order is the stacking order, so a new layer must be inserted at its place here.
    l.base = addLayer(root);
    l.tiles = addLayer(root);
    l.hint = addLayer(root);
    l.popups = addLayer(root);
    l.infoBackground = addLayer(root);
    l.infoBox = addLayer(root);
    l.tips = addLayer(root);
    // The half sizes are the stage's edges. Corner icons and the bottom row are measured from
    // them, so they follow the stage size, while the middle of the screen uses fixed offsets.
    const double hw = stage.halfWidth();
    const double hh = stage.halfHeight();

    addImage(l.base, ctx, "treadbg.png", 1600, 1090, 0, 0);
    addImage(l.base, ctx, "mainmenu.png", 500, 300, 0, -140);
    v.version = addText(l.base, ctx, toQString(VERSION_STRING), Font::systemBold(), 20, 0, 0, colours::GOLD);
    // Beside the top of the name's last letter, clear of the account text in the corner above.
    v.version->setAnchor(0, 1);
    // With anchor (0, 1) this point is the text's lower left corner, so a longer version string
    // grows to the right.
    v.version->setPosition(236, -232);

    // The upload status: the value follows its label; the pair is centred whenever the value changes.
    v.uploadLabel =
        addStatusLine(l.base, ctx, QStringLiteral("Upload Race Results: "), 20, kUploadY, Color::grey(0.85));
    // Left anchors make x the left edge of both texts, which the arithmetic in centreUploadStatus
    // relies on.
    v.uploadLabel->setAnchor(0, 0.5);
    v.uploadValue = addStatusLine(l.base, ctx, QString(), 20, kUploadY, colours::SYNC_DISABLED);
    v.uploadValue->setAnchor(0, 0.5);
    v.addressLine = addStatusLine(l.base, ctx, QString(), 18, kAddressY, Color::grey(0.85));
    v.deviceGroupLine = addStatusLine(l.base, ctx, QString::fromStdString(deviceGroupText(storedDeviceGroup)), 18,
                                      kDeviceGroupY, colours::GOLD);
    v.noticeLine = addStatusLine(l.base, ctx, QString(), 18, kNoticeY, colours::NOTICE_RED);
    v.waitingLine = addStatusLine(l.base, ctx, toQString(WAITING_FOR_TRANSMITTER), 20, kWaitingY, colours::GREEN);

    const widgets::ButtonIcon info{QStringLiteral("info.png"), 32, 32, {}, 0, 0};
    // Both buttons report to the same callback, and the tag string given here tells them apart.
    v.setupButton = widgets::UIControl_Button::create(l.base, ctx, stage, 0, kSetupButtonY, 350, 44,
                                                      QStringLiteral("View Setup Instructions"), onButtonClick,
                                                      "ViewSetupInstructions", info);
    v.setupButton->setVisible(false);
    const double makerLogoY = hh - 20;
    addImage(l.base, ctx, "ambergale.png", 256, 32, 0, makerLogoY);
    // The button's lower edge is 20 above the logo's centre and the logo reaches 16 up, which
    // leaves a gap of 4.
    v.compareButton = widgets::UIControl_Button::create(l.base, ctx, stage, 0, makerLogoY - 40, 360, 40,
                                                        QStringLiteral("Compare Telemetry Features"), onButtonClick,
                                                        "CompareInterfaces", info);
    v.compareButton->setVisible(false);

    v.cog = addImage(l.base, ctx, "cog.png", 64, 64, -hw + 40, hh - 40);
    v.userIcon = addImage(l.base, ctx, "user.png", 64, 64, hw - 40, -hh + 40);
    v.userText = new DisplayText(l.base, ctx.display, QString(), ctx.fonts.text, 24);
    v.userText->setBoxWidth(512);
    v.userText->setAlign(DisplayText::Align::Right);
    v.userText->setAnchor(1, 0.5);
    v.userText->setColor(Color::grey(0.85));
    // Anchored on its right edge, the name ends 12 units before the icon, whose left edge is at hw
    // - 72, and grows towards the middle.
    v.userText->setPosition(hw - 84, -hh + 40);
    v.help = addImage(l.base, ctx, "help.png", 64, 64, hw - 40, hh - 40);
    if (v.help != nullptr)
        v.help->setAlpha(0.8);

    // The position comes from the index, so the order of GAME_TILES decides where each game
    // appears.
    for (std::size_t i = 0; i < GAME_TILES.size(); ++i)
        v.tiles.push_back(addTile(l.tiles, ctx, GAME_TILES[i], tileCentre(i)));

    v.arrow = addImage(l.hint, ctx, "arrow90.png", 32, 32, 0, HINT_ARROW_Y);
    if (v.arrow != nullptr)
        v.arrow->setTint(colours::GREEN);
    v.hintText = addText(l.hint, ctx, QStringLiteral("Click on a logo to activate the interface."), Font::systemBold(),
                         20, 0, HINT_TEXT_Y, colours::GREEN);
    // Centred 210 units beside the arrow, the text must stay narrower than twice that less the arrow's width.
    const double hintLimit = 2 * (HINT_TEXT_OFFSET - 24);
    // The limit is 2 * (210 - 24) = 372. A text 465 wide is squeezed to 0.8 horizontally and keeps
    // its height; a shorter one is left alone.
    if (v.hintText->naturalWidth() > hintLimit)
        v.hintText->setXScale(hintLimit / v.hintText->naturalWidth());
    // The layer is hidden as a whole, so showing it brings back arrow and text together.
    l.hint->setVisible(false);
    return v;
}

} // namespace velkor::menu
