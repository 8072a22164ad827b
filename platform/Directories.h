#pragma once

#include <filesystem>
#include <system_error>

namespace velkor::platform {

/// Where the app keeps its files: documents (settings, personal bests, queued sessions), caches (exports,
/// screenshots) and the read-only resources (images, sounds, fonts, maps).
class Directories
{
public:
    virtual ~Directories() = default;
    virtual std::filesystem::path documents() const = 0;
    virtual std::filesystem::path caches() const = 0;
    virtual std::filesystem::path resources() const = 0;
};

/// Fixed directories under one root (tests use a temporary one); documents and caches are created.
class FakeDirectories : public Directories
{
public:
    explicit FakeDirectories(const std::filesystem::path& root)
        : documents_(root / "documents"), caches_(root / "caches"), resources_(root / "resources")
    {
        std::error_code ec;
        std::filesystem::create_directories(documents_, ec);
        std::filesystem::create_directories(caches_, ec);
    }

    std::filesystem::path documents() const override { return documents_; }
    std::filesystem::path caches() const override { return caches_; }
    std::filesystem::path resources() const override { return resources_; }

private:
    std::filesystem::path documents_;
    std::filesystem::path caches_;
    std::filesystem::path resources_;
};

} // namespace velkor::platform
