#pragma once

#include <filesystem>
#include <system_error>
#include <utility>

namespace velkor::platform {

/// Where the app keeps its files: documents (settings, personal bests, queued sessions, mailed screenshots), caches
/// (exports), the user's pictures (saved screenshots) and the read-only resources (images, sounds, fonts, maps).
class Directories
{
public:
    virtual ~Directories() = default;
    virtual std::filesystem::path documents() const = 0;
    virtual std::filesystem::path caches() const = 0;
    virtual std::filesystem::path resources() const = 0;
    virtual std::filesystem::path pictures() const = 0;
};

/// Given directories; documents and caches are created when missing, the pictures folder when something is saved
/// there. Without a pictures folder, "Pictures" in the documents.
class FixedDirectories : public Directories
{
public:
    FixedDirectories(std::filesystem::path documents, std::filesystem::path caches, std::filesystem::path resources,
                     std::filesystem::path pictures = {})
        : documents_(std::move(documents)), caches_(std::move(caches)), resources_(std::move(resources)),
          pictures_(pictures.empty() ? documents_ / "Pictures" : std::move(pictures))
    {
        std::error_code ec;
        std::filesystem::create_directories(documents_, ec);
        std::filesystem::create_directories(caches_, ec);
    }

    std::filesystem::path documents() const override { return documents_; }
    std::filesystem::path caches() const override { return caches_; }
    std::filesystem::path resources() const override { return resources_; }
    std::filesystem::path pictures() const override { return pictures_; }

private:
    std::filesystem::path documents_;
    std::filesystem::path caches_;
    std::filesystem::path resources_;
    std::filesystem::path pictures_;
};

/// "documents", "caches", "resources" and "pictures" under one root (tests use a temporary one).
class FakeDirectories : public FixedDirectories
{
public:
    explicit FakeDirectories(const std::filesystem::path& root)
        : FixedDirectories(root / "documents", root / "caches", root / "resources", root / "pictures")
    {}
};

} // namespace velkor::platform
