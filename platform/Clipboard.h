#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velkor::platform {

/// The system's text clipboard (UTF-8).
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    /// Puts `text` on the clipboard as a text item; false when the clipboard did not take it.
    virtual bool setText(const std::string& text) = 0;
    virtual std::string text() const = 0;
};

/// Keeps the text in memory; `refuse` makes it turn texts down on cue.
class FakeClipboard : public Clipboard
{
public:
    bool setText(const std::string& text) override
    {
        attempts.push_back(text);
        if (refuse && refuse(text))
            return false;
        text_ = text;
        return true;
    }
    std::string text() const override { return text_; }

    /// True for a text the clipboard turns down.
    std::function<bool(const std::string&)> refuse;
    /// Every text offered, taken or not.
    std::vector<std::string> attempts;

private:
    std::string text_;
};

} // namespace velkor::platform
