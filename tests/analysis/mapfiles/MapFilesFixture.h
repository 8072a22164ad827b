#pragma once

// Synthetic vector map files in a temporary resource directory, removed with the fixture.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace velkor::mapfiles::testing {

class TempResources
{
public:
    TempResources()
    {
        std::random_device seed;
        root_ = std::filesystem::temp_directory_path() / ("velkor_maps_" + std::to_string(seed()));
        std::filesystem::create_directories(root_);
    }
    ~TempResources()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    const std::filesystem::path& root() const { return root_; }

    /// Writes `content` to `relative` below the root.
    void write(const std::string& relative, const std::string& content) const
    {
        const auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

private:
    std::filesystem::path root_;
};

/// A map file text with the outline `x` / `z` (JSON arrays) and optional extra members (",\"options\":...").
inline std::string mapText(const std::string& xs, const std::string& zs, const std::string& extra = "")
{
    return "{\"map\":{\"x\":" + xs + ",\"z\":" + zs + "}" + extra + "}";
}

/// A JSON array of `n` numbers running from `first` in steps of `step`.
inline std::string ramp(int n, double first, double step)
{
    std::string out = "[";
    for (int i = 0; i < n; ++i)
        out += (i ? "," : "") + std::to_string(first + step * i);
    return out + "]";
}

} // namespace velkor::mapfiles::testing
