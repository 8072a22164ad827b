#pragma once

#include "menu/MainMenuRules.h"
#include "platform/Color.h"
#include "widgets/StageGeometry.h"
#include "widgets/UIControl_Button.h"
#include "widgets/WidgetContext.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace velkor::platform {
class DisplayContext;
class DisplayGroup;
class DisplayImage;
class DisplayRect;
class DisplayText;
} // namespace velkor::platform

namespace velkor::menu {

/// The menu's layers, bottom to top. A modal box covers only the layers below its own: the text prompt lies in
/// the base layer, so the tiles stay touchable while it is open.
struct MainMenuLayers
{
    platform::DisplayGroup* base = nullptr;
    platform::DisplayGroup* tiles = nullptr;
    platform::DisplayGroup* hint = nullptr;
    platform::DisplayGroup* popups = nullptr;
    platform::DisplayGroup* infoBackground = nullptr;
    platform::DisplayGroup* infoBox = nullptr;
    platform::DisplayGroup* tips = nullptr;
};

/// One game tile on screen.
struct TileView
{
    const GameTile* tile = nullptr;
    platform::DisplayGroup* group = nullptr;
    platform::DisplayRect* face = nullptr;
    platform::DisplayImage* logo = nullptr;
    platform::DisplayText* platformText = nullptr;
};

/// The display elements of the main menu's screen (the popup menus, prompt, tip box and getting-started box are
/// made by their owners in the layers given here).
struct MainMenuView
{
    MainMenuLayers layers;
    platform::DisplayText* version = nullptr;
    platform::DisplayText* uploadLabel = nullptr;
    platform::DisplayText* uploadValue = nullptr;
    platform::DisplayText* addressLine = nullptr;
    platform::DisplayText* deviceGroupLine = nullptr;
    platform::DisplayText* noticeLine = nullptr;
    platform::DisplayText* waitingLine = nullptr;
    widgets::UIControl_Button* setupButton = nullptr;
    widgets::UIControl_Button* compareButton = nullptr;
    platform::DisplayImage* arrow = nullptr;
    platform::DisplayText* hintText = nullptr;
    platform::DisplayImage* cog = nullptr;
    platform::DisplayImage* userIcon = nullptr;
    platform::DisplayText* userText = nullptr;
    platform::DisplayImage* help = nullptr;
    std::vector<TileView> tiles;

    /// The on-screen tile of an interface code; null when it has none.
    const TileView* tile(int interfaceCode) const;
};

/// Colours of the menu.
namespace colours {
inline constexpr platform::Color TILE{0.1, 0.1, 0.1, 1};
inline constexpr platform::Color TILE_SELECTED{0.65, 0.65, 0.1, 1};
inline constexpr platform::Color GOLD{0.92, 0.78, 0.12, 1};
inline constexpr platform::Color GREEN{0, 1, 0, 1};
inline constexpr platform::Color NOTICE_RED{1, 0.2, 0.2, 1};
inline constexpr platform::Color SYNC_DISABLED{1, 0.5, 0.5, 1};
inline constexpr platform::Color SYNC_ENABLED{0.5, 1, 0.5, 1};
} // namespace colours

/// The arrow's and the hint text's heights in the hint layer: 120 below the lower row, the text 20 above it.
inline constexpr double HINT_ARROW_Y = 230;
inline constexpr double HINT_TEXT_Y = 210;
/// How far beside the arrow the hint text's centre lies.
inline constexpr double HINT_TEXT_OFFSET = 210;

/// Centres the upload status's label and value as one line.
void centreUploadStatus(const MainMenuView& view);

/// Builds the screen into `root` (the scene's view, centred on the stage); the status lines, the setup button
/// and the hint start hidden. `onButtonClick` hears both buttons.
MainMenuView buildMainMenuView(platform::DisplayGroup& root, const widgets::WidgetContext& ctx,
                               const widgets::StageGeometry& stage, const nlohmann::json& storedDeviceGroup,
                               widgets::UIControl_Button::ClickCallback onButtonClick);

} // namespace velkor::menu
