#pragma once

#include <string>

namespace velkor::platform {

/// The system's text clipboard (UTF-8).
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual void setText(const std::string& text) = 0;
    virtual std::string text() const = 0;
};

class FakeClipboard : public Clipboard
{
public:
    void setText(const std::string& text) override { text_ = text; }
    std::string text() const override { return text_; }

private:
    std::string text_;
};

} // namespace velkor::platform
