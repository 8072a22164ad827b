#pragma once

#include "charts/rules/PersonalBestStore.h"

namespace velkor {
class ConfigManager;
}

namespace velkor::analysis {

using charts::PersonalBestStore;
using charts::StoredLap;
using charts::StoredLapTable;

/// The settings store's personal bests as the charts read and write them (the pages hand it to their charts).
class ConfigPersonalBests : public PersonalBestStore
{
public:
    explicit ConfigPersonalBests(ConfigManager& config) : config_(config) {}

    StoredLap getPB(std::string_view track, std::string_view car) override;
    bool setPB(std::string_view track, std::string_view car, double laptime, double s1, double s2, double s3) override;
    StoredLapTable getAllPBs() override;

private:
    ConfigManager& config_;
};

} // namespace velkor::analysis
