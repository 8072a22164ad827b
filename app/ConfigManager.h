#pragma once

#include "app/AtomicFile.h"
#include "model/SettingsKeys.h"
#include "model/SettingsView.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace velkor {

/// One personal-best lap in seconds; all 0 when nothing is stored.
struct PersonalBest
{
    double laptime = 0;
    double s1 = 0;
    double s2 = 0;
    double s3 = 0;

    bool operator==(const PersonalBest&) const = default;
};

/// Personal bests of one interface: track key -> car name -> lap.
using PersonalBests = std::map<std::string, std::map<std::string, PersonalBest>>;

/// The user's settings and personal-best laps, kept in "velkor.json" and "laptimes.json" in the documents
/// directory. Both files are read once, when the store is made, and rewritten whole after every change; a file that
/// cannot be written keeps its earlier content, the failure is logged once and reported to the caller, and the
/// change lives on in memory. Personal bests always belong to the interface selected at the moment of the call.
/// Writes are checked against the settings table's types.
class ConfigManager : public SettingsView
{
public:
    static constexpr const char* SettingsFileName = "velkor.json";
    static constexpr const char* LaptimesFileName = "laptimes.json";

    /// Loads both files from `documentsDir`. `currentInterface` answers the selected interface code.
    /// `beforeReplace` is handed to both files (tests interrupt or count writes with it).
    ConfigManager(const QString& documentsDir, std::function<int()> currentInterface,
                  AtomicFile::BeforeReplace beforeReplace = {});

    /// The stored value, whatever its type. When nothing is stored: with a non-null fallback, stores true if the
    /// fallback is the boolean true and false for any other, saves and returns that; without one returns false.
    nlohmann::json getToggle(std::string_view name, const nlohmann::json& fallback = nullptr);
    nlohmann::json getToggle(const keys::Toggle& key);
    /// `isOn(getToggle(key))`: the usual way to test a toggle.
    bool isOn(const keys::Toggle& key) { return velkor::isOn(getToggle(key)); }

    /// The stored value, or `fallback` when nothing is stored. Never stores or writes.
    nlohmann::json getValue(std::string_view name, const nlohmann::json& fallback = nullptr) const override;
    nlohmann::json getValue(const keys::Value& key) const { return getValue(key.name, key.fallback); }

    /// Store `value` and save the settings file. A null value removes the setting. False when the file could not be
    /// written (the value is still used from memory).
    bool setToggle(std::string_view name, nlohmann::json value) { return setValue(name, std::move(value)); }
    bool setToggle(const keys::Toggle& key, nlohmann::json value) { return setValue(key.name, std::move(value)); }
    /// A value of another type than the settings table gives its name is stored all the same, with a log line.
    bool setValue(std::string_view name, nlohmann::json value);
    bool setValue(const keys::Value& key, nlohmann::json value) { return setValue(key.name, std::move(value)); }

    /// Stores a lap for the selected interface unless a faster one is stored (an equal one is replaced).
    /// Refuses, storing nothing, an empty track or car and any time that is not a finite number above 0. Also false
    /// when the lap could not be written to the file (it is kept in memory for this run).
    bool setPB(std::string_view track, std::string_view car, double laptime, double s1, double s2, double s3);
    /// The selected interface's lap for track and car; all 0 when an argument is empty or nothing is stored.
    PersonalBest getPB(std::string_view track, std::string_view car) const;
    /// The selected interface's bests. An interface with none gets an empty entry (saved with the next write).
    PersonalBests getAllPBs();
    /// Empties the selected interface's bests, keeps every other interface's, and saves; false when the save failed.
    bool resetAllPBs();

private:
    void loadSettings();
    void loadLaptimes();
    bool saveSettings();
    bool saveLaptimes();
    std::string interfaceKey() const;

    std::function<int()> currentInterface_;
    AtomicFile settingsFile_;
    AtomicFile laptimesFile_;
    // Set while the file's writes fail, so a run of failures is logged once.
    bool settingsFailing_ = false;
    bool laptimesFailing_ = false;
    nlohmann::json settings_ = nlohmann::json::object();
    // Interface code in decimal -> track key -> car name -> {laptime, s1, s2, s3}.
    nlohmann::json laptimes_ = nlohmann::json::object();
};

} // namespace velkor
