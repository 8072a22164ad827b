#pragma once

#include "platform/Clipboard.h"

namespace velkor::platform {

/// The clipboard of QGuiApplication.
class QtClipboard : public Clipboard
{
public:
    bool setText(const std::string& text) override;
    std::string text() const override;
};

} // namespace velkor::platform
