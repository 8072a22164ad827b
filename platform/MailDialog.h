#pragma once

#include <string>
#include <vector>

namespace velkor::platform {

/// One e-mail for the user to finish and send: recipients, subject, an HTML body and file attachments.
struct MailMessage
{
    std::vector<std::string> to;
    std::string subject;
    std::string body;
    bool isHtml = true;
    struct Attachment
    {
        std::string path;
        std::string mimeType;
    };
    std::vector<Attachment> attachments;
};

/// The system's compose-mail dialog (phones). The desktop has none: the pages offer no e-mail there.
class MailDialog
{
public:
    virtual ~MailDialog() = default;
    /// Opens the dialog with `message`; false when the device has no mail support or no mail account.
    virtual bool show(const MailMessage& message) = 0;
};

/// A device without mail: the dialog can never be shown.
class NoMailDialog : public MailDialog
{
public:
    bool show(const MailMessage&) override { return false; }
};

/// Records every message and answers `available`.
class FakeMailDialog : public MailDialog
{
public:
    bool show(const MailMessage& message) override
    {
        messages.push_back(message);
        return available;
    }

    std::vector<MailMessage> messages;
    bool available = true;
};

} // namespace velkor::platform
