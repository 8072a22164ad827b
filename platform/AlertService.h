#pragma once

#include <functional>
#include <string>
#include <vector>

namespace velkor::platform {

/// Native modal alerts. The completion gets the 1-based index of the button that was pressed.
class AlertService
{
public:
    virtual ~AlertService() = default;
    virtual void showAlert(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons, std::function<void(int buttonIndex)> done = {}) = 0;
};

/// Records alerts instead of showing them; tests press buttons with `press`.
class FakeAlertService : public AlertService
{
public:
    struct Alert
    {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
        std::function<void(int)> done;
    };

    void showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                   std::function<void(int)> done = {}) override
    {
        alerts.push_back({title, message, buttons, std::move(done)});
    }

    /// Presses button `index` (1-based) of alert `which` (default: the latest).
    void press(int index, int which = -1)
    {
        auto& a = alerts.at(which < 0 ? alerts.size() - 1 : static_cast<std::size_t>(which));
        if (a.done)
            a.done(index);
    }

    std::vector<Alert> alerts;
};

} // namespace velkor::platform
