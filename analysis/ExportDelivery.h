#pragma once

#include "app/AppContext.h"
#include "app/PlatformInfo.h"
#include "charts/ExportTarget.h"

#include <functional>
#include <string>

namespace velkor {
struct AppServices;
}

namespace velkor::platform {
class AlertService;
class Directories;
class SystemOpener;
} // namespace velkor::platform

namespace velkor::analysis {

using charts::ExportKind;

/// What the delivery works with; every reference must outlive it.
struct ExportDeliveryParts
{
    PlatformInfo platform;
    platform::Directories& directories;
    platform::AlertService& alerts;
    platform::SystemOpener& opener;
    /// The frame's clipboard copy with its ASCII fallback and its own warning.
    std::function<void(const std::string&)> copyToClipboard;
    WallClock wallClockSeconds = systemWallClockSeconds;
};

/// Where every chart export goes. On the desktop a new file in the caches directory, named by the kind's prefix,
/// the local date and time ("%Y-%m-%d_%H-%M-%S") and the extension, replaced whole, then announced by the alert
/// "Export Complete" that offers to open it; elsewhere the clipboard.
class ExportDelivery : public charts::ExportTarget
{
public:
    explicit ExportDelivery(ExportDeliveryParts parts);

    /// Delivers `text`; `extension` is ".csv" or ".txt". Returns the file written, or "" (clipboard, failure).
    std::string deliver(const ExportKind& kind, const std::string& text, const std::string& extension) override;

    /// The wall clock's local date and time in a strftime pattern ("%c" for the exports' date); "" when the clock
    /// reads a time the system cannot convert.
    std::string localTime(const char* pattern) const override;

    /// True where exports go to the clipboard (every platform but the desktop).
    bool deliversToClipboard() const override { return !p_.platform.isDesktop(); }

private:
    ExportDeliveryParts p_;
};

/// The app's own services for a delivery: the platform, directories, alerts, opener, clipboard copy and clock.
ExportDeliveryParts exportDeliveryParts(AppServices& services);

} // namespace velkor::analysis
