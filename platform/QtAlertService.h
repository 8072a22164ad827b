#pragma once

#include "platform/AlertService.h"

class QWidget;

namespace velkor::platform {

/// Alerts as QMessageBox dialogs with plain text, shown without blocking the event loop. Buttons keep
/// their order; closing the box without a button counts as the last button (the "cancel" of a list
/// like "Yes", "No", "Ask Me Later"). No buttons given means one "OK".
class QtAlertService : public AlertService
{
public:
    explicit QtAlertService(QWidget* parent = nullptr) : parent_(parent) {}

    void showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                   std::function<void(int buttonIndex)> done = {}) override;

private:
    QWidget* parent_;
};

} // namespace velkor::platform
