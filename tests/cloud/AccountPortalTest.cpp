#include "model/SettingsKeys.h"

#include <gtest/gtest.h>

namespace velkor::keys {
namespace {

// The account portal's pages take passwords: one rule, https only, for the login page and the menu's links.
TEST(AccountPortal, PagesOpenOnlyUnderAnHttpsBaseWithAHost)
{
    const std::vector<std::pair<nlohmann::json, std::string>> cases = {
        {"https://portal.example.com", "https://portal.example.com/Account/Register"},
        {"https://portal.example.com//", "https://portal.example.com/Account/Register"},
        {"HTTPS://Portal.example.com", "HTTPS://Portal.example.com/Account/Register"},
        {"http://portal.example.com", ""},
        {"https://", ""},
        {"https:///path", ""},
        {"portal.example.com", ""},
        {"", ""},
        {nullptr, ""},
        {5, ""},
    };
    for (const auto& [base, address] : cases) {
        SCOPED_TRACE(base.dump());
        EXPECT_EQ(accountPortalAddress(base, "/Account/Register"), address);
    }
}

} // namespace
} // namespace velkor::keys
