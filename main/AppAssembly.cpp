#include "main/AppAssembly.h"

#include "analysis/LegacyGraphPage.h"
#include "analysis/MapBrowserPage.h"
#include "app/CompanionDecoderSet.h"
#include "app/SceneNames.h"
#include "app/ScreenLoader.h"
#include "base/Log.h"
#include "cloud/KeychainSecretStore.h"
#include "cloud/VLCloudManager.h"
#include "main/PageTable.h"

#include "platform/DeviceIdentity.h"
#include "platform/QtHttpClient.h"
#include "platform/StandardDirectories.h"

#include <QtGlobal>

#include <fstream>
#include <sstream>

namespace velkor {

PlatformInfo currentPlatform()
{
    PlatformInfo info;
#if defined(Q_OS_WIN)
    info.name = "win32";
#elif defined(Q_OS_ANDROID)
    info.name = "android";
#elif defined(Q_OS_IOS)
    info.name = "ios";
#elif defined(Q_OS_MACOS)
    info.name = "macos";
#else
    info.name = "linux";
#endif
    info.simulator = false;
    return info;
}

AppParts appParts()
{
    AppParts parts;
    // The web client goes out over Qt's network access, with the default time-out; the credentials live in the
    // system keychain.
    parts.cloud = [](const CloudDeps& deps) {
        return std::make_unique<cloud::VLCloudManager>(
            deps, std::make_unique<platform::QtHttpClient>(), platform::machineId(),
            std::make_shared<cloud::KeychainSecretStore>(QString::fromUtf8(cloud::VLCloudManager::KEYCHAIN_SERVICE)));
    };
    // The companion's JSON decoders read the games' lookup files from the resource directory.
    parts.companion = [](TelemetryHub& hub) {
        const std::filesystem::path resources = platform::StandardDirectories().resources();
        return std::make_unique<CompanionDecoderSet>(
            hub, [resources](std::string_view name) -> std::optional<std::string> {
                std::ifstream in(resources / std::string(name), std::ios::binary);
                if (!in)
                    return std::nullopt;
                std::ostringstream text;
                text << in.rdbuf();
                return text.str();
            });
    };
    return parts;
}

void registerScenes(VelkorApp& app)
{
    for (const PageRow& row : pageTable()) {
        app.registerScene(std::string(row.scene), [&row](AppServices& s) { return row.make(s, row.traits); });
    }
    // The developer's map browser: in no page list and never pre-loaded; shown only when loaded by its name.
    app.registerScene(std::string(scenes::TestPage), [](AppServices& s) -> std::unique_ptr<platform::Scene> {
        analysis::MapPage::Cursor cursor{&s.cursor, [&g = s.globals] { return g.bCursorHidden; }};
        return std::make_unique<analysis::MapBrowserPage>(screens::screenServices(s),
                                                          analysis::MapBrowserPage::pageTraits(), std::move(cursor));
    });
    // In no page list: shown only when loaded by its name.
    app.registerScene(std::string(scenes::GraphPageOrig), [](AppServices& s) {
        return std::make_unique<analysis::LegacyGraphPage>(screens::screenServices(s),
                                                           analysis::LegacyGraphPage::pageTraits());
    });
    // The frame cycles through its pages by name: each one needs a row.
    for (std::string_view page : DASHBOARD_SCENES) {
        if (pageRow(page) == nullptr)
            logLine("[MAIN] no screen is registered for the page " + std::string(page));
    }
}

} // namespace velkor
