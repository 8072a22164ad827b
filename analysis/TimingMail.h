#pragma once

#include <QImage>

#include <string>
#include <string_view>

namespace velkor {
class ConfigManager;
}

namespace velkor::analysis {

/// The links under a screenshot e-mail; an empty address leaves its link out.
struct MailLinks
{
    std::string productLink;
    std::string productText; ///< the product link's text; its address when empty
    std::string homeLink;    ///< the maker's home page, shown as "Ambergale"
    std::string supportAddress;
};

/// The links from the settings "MailProductLink", "MailProductLinkText", "MakerWebSite" and "SupportEmail".
MailLinks mailLinks(const ConfigManager& config);

/// `text` with "&", "<", ">", '"' and "'" as HTML entities.
std::string htmlEscape(std::string_view text);

/// "<html><body>", the escaped summary with its line ends (CR LF, or a lone LF) as "<br>", "<br><br>", the links
/// joined by "<br>", "</body></html>".
std::string emailBody(std::string_view summary, const MailLinks& links);

/// Writes `image` as a JPEG at its full size, replacing `path` atomically; false when it cannot.
bool saveJpeg(const QImage& image, const std::string& path);

} // namespace velkor::analysis
