/*
 * Builds the HTML text of a screenshot mail and writes the picture that goes with it. mailLinks
 * reads four settings into a MailLinks, and emailBody sets these under the summary, passing the
 * summary, the addresses and the link texts through htmlEscape on the way. saveJpeg stands apart
 * from that path and shares no state with it; its caller joins body and picture into one message.
 */
#include "analysis/TimingMail.h"

#include "app/AtomicFile.h"
#include "app/ConfigManager.h"
#include "base/Log.h"

#include <QBuffer>

#include <vector>

namespace velkor::analysis {
namespace {

// A value of another JSON type, null included, becomes an empty string, which emailBody takes as a
// link to leave out or, for the product text, as the cue to show the address.
std::string textSetting(const ConfigManager& config, const keys::Value& key)
{
    const nlohmann::json v = config.getValue(key);
    return v.is_string() ? v.get<std::string>() : std::string();
}

} // namespace

MailLinks mailLinks(const ConfigManager& config)
{
    return MailLinks{textSetting(config, keys::MailProductLink), textSetting(config, keys::MailProductLinkText),
                     textSetting(config, keys::MakerWebSite), textSetting(config, keys::SupportEmail)};
}

std::string htmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string emailBody(std::string_view summary, const MailLinks& links)
{
    std::string body = "<html><body>";
    // Escaping comes before the line ends are replaced, since the other order would turn the
    // inserted br tags into visible text. htmlEscape passes CR and LF through unchanged, so the
    // loop still finds them.
    const std::string escaped = htmlEscape(summary);
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '\r' && i + 1 < escaped.size() && escaped[i + 1] == '\n') {
            body += "<br>";
            ++i;
        } else if (escaped[i] == '\n') {
            body += "<br>";
        } else {
            body += escaped[i];
        }
    }
    body += "<br><br>";
    std::vector<std::string> parts;
    if (!links.productLink.empty()) {
        const std::string& text = links.productText.empty() ? links.productLink : links.productText;
        parts.push_back("<a href=\"" + htmlEscape(links.productLink) + "\">" + htmlEscape(text) + "</a>");
    }
    if (!links.homeLink.empty())
        parts.push_back("<a href=\"" + htmlEscape(links.homeLink) + "\">Ambergale</a>");
    if (!links.supportAddress.empty()) {
        const std::string address = htmlEscape(links.supportAddress);
        parts.push_back("<a href=\"mailto:" + address + "\">" + address + "</a>");
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            body += "<br>";
        body += parts[i];
    }
    body += "</body></html>";
    return body;
}

bool saveJpeg(const QImage& image, const std::string& path)
{
    if (image.isNull())
        return false;
    // The JPEG is encoded in memory first, so an encoder failure returns before the file at path
    // is touched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", 95))
        return false;
    AtomicFile file(QString::fromStdString(path));
    return file.write(QByteArrayView(bytes)) == AtomicFile::WriteResult::Written;
}

} // namespace velkor::analysis
