/*
 * Turns a chart's text into a named file plus an alert, or a clipboard copy, depending on the
 * platform. The file's name takes its time from the injected clock, and both outcomes of the write
 * are logged. The alert appears only after a successful write.
 */
#include "analysis/ExportDelivery.h"

#include "app/AppServices.h"
#include "app/AtomicFile.h"
#include "app/FrameServices.h"
#include "base/Log.h"
#include "platform/AlertService.h"
#include "platform/Directories.h"
#include "platform/SystemOpener.h"

#include <ctime>

namespace velkor::analysis {

ExportDelivery::ExportDelivery(ExportDeliveryParts parts) : p_(std::move(parts))
{}

std::string ExportDelivery::localTime(const char* pattern) const
{
    // Without a clock the time is 0, which is still formatted as a date.
    const std::time_t now = static_cast<std::time_t>(p_.wallClockSeconds ? p_.wallClockSeconds() : 0);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return {};
    char buf[128];
    // A text that does not fit in 128 bytes makes strftime return 0, so the result is empty.
    const std::size_t n = std::strftime(buf, sizeof buf, pattern, &local);
    return std::string(buf, n);
}

std::string ExportDelivery::deliver(const ExportKind& kind, const std::string& text, const std::string& extension)
{
    if (!p_.platform.isDesktop()) {
        if (p_.copyToClipboard)
            p_.copyToClipboard(text);
        return {};
    }
    // Names resolve to one second: two exports of one kind and extension within it share a path.
    const std::string name = kind.prefix + localTime("%Y-%m-%d_%H-%M-%S") + extension;
    const std::string path = (p_.directories.caches() / name).string();
    AtomicFile file(QString::fromStdString(path));
    if (file.write(QByteArrayView(text.data(), static_cast<qsizetype>(text.size()))) !=
        AtomicFile::WriteResult::Written) {
        logLine(kind.failLog);
        return {};
    }
    logLine(kind.logLead + path);
    platform::SystemOpener& opener = p_.opener;
    p_.alerts.showAlert("Export Complete", kind.alertLead + path, {"Open Export File", "OK"},
                        [&opener, path](int button) {
                            if (button == 1)
                                opener.openFile(path);
                        });
    return path;
}

ExportDeliveryParts exportDeliveryParts(AppServices& services)
{
    FrameServices& functions = services.functions;
    return ExportDeliveryParts{services.app.platform,
                               services.services.directories,
                               services.services.alerts,
                               services.services.opener,
                               [&functions](const std::string& text) { functions.GLOBALFUNC_copyToClipboard(text); },
                               services.app.wallClockSeconds};
}

} // namespace velkor::analysis
