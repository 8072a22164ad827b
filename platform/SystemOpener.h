#pragma once

#include <string>
#include <vector>

namespace velkor::platform {

/// Opens web addresses and files with the system's own programs (browser, viewer).
class SystemOpener
{
public:
    virtual ~SystemOpener() = default;
    /// Opens an http, https or mailto address; false (and a log line) for anything else.
    virtual bool openUrl(const std::string& url) = 0;
    /// Opens an existing local file; false (and a log line) when there is none.
    virtual bool openFile(const std::string& path) = 0;
};

/// Records what would have been opened.
class FakeSystemOpener : public SystemOpener
{
public:
    bool openUrl(const std::string& url) override
    {
        urls.push_back(url);
        return result;
    }
    bool openFile(const std::string& path) override
    {
        files.push_back(path);
        return result;
    }

    std::vector<std::string> urls;
    std::vector<std::string> files;
    bool result = true;
};

} // namespace velkor::platform
