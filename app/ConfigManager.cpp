#include "app/ConfigManager.h"

#include "base/Log.h"

#include <QDir>

#include <charconv>
#include <cmath>
#include <utility>

namespace velkor {

using nlohmann::json;

namespace {

// The one place a table becomes file text. Texts that are not valid UTF-8 (names from a game) are written with
// replacement characters instead of failing the write.
QByteArray encode(const json& table)
{
    const std::string text = table.dump(2, ' ', false, json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Interface codes are written as canonical decimal member names, so each code has exactly one spelling.
bool isInterfaceKey(const std::string& key)
{
    int code = 0;
    const char* end = key.data() + key.size();
    const auto [ptr, ec] = std::from_chars(key.data(), end, code);
    return ec == std::errc() && ptr == end && std::to_string(code) == key;
}

// interface code -> track key -> car name -> record, each level a JSON object.
bool hasLaptimesForm(const json& table)
{
    if (!table.is_object())
        return false;
    for (const auto& [code, tracks] : table.items()) {
        if (!isInterfaceKey(code) || !tracks.is_object())
            return false;
        for (const auto& cars : tracks) {
            if (!cars.is_object())
                return false;
            for (const auto& record : cars) {
                if (!record.is_object())
                    return false;
            }
        }
    }
    return true;
}

double timeOf(const json& record, const char* member)
{
    const auto it = record.find(member);
    return it != record.end() && it->is_number() ? it->get<double>() : 0.0;
}

PersonalBest toPersonalBest(const json& record)
{
    return {timeOf(record, "laptime"), timeOf(record, "s1"), timeOf(record, "s2"), timeOf(record, "s3")};
}

bool isValidTime(double seconds)
{
    return std::isfinite(seconds) && seconds > 0;
}

// Reads one file into `table`. A file that does not decode to the wanted form leaves the table empty and is marked
// so that its bytes are kept as "<name>.bad" before it is first replaced.
template <typename HasForm> void loadTable(AtomicFile& file, const char* tableName, json& table, HasForm hasForm)
{
    const std::optional<QByteArray> content = file.read();
    if (!content) {
        logLine(std::string("No ") + tableName + " table found");
        return;
    }
    logLine(std::string("Existing ") + tableName + " table loaded");
    json decoded = json::parse(content->begin(), content->end(), nullptr, false);
    if (!decoded.is_discarded() && hasForm(decoded)) {
        table = std::move(decoded);
        return;
    }
    logLine(std::string("[CONFIG] ") + QDir::toNativeSeparators(file.path()).toStdString() + " is " +
            (decoded.is_discarded() ? "not valid JSON" : "not a " + std::string(tableName) + " table") +
            "; starting with an empty " + tableName + " table");
    file.markDamaged();
}

// Writes one table; false when the file kept its old content. A failure is logged once, when a run of failed writes
// begins (a full disk fails every save until space is freed); the next successful write ends the run.
bool saveTable(AtomicFile& file, const char* tableName, const json& table, bool& failing)
{
    const AtomicFile::WriteResult result = file.write(encode(table));
    if (result == AtomicFile::WriteResult::Written) {
        if (failing)
            logLine(std::string("[CONFIG] ") + tableName + " saved again");
        failing = false;
        return true;
    }
    if (!failing) {
        const char* what = result == AtomicFile::WriteResult::OpenFailed ? "Could not open " : "Could not write ";
        const char* tail = result == AtomicFile::WriteResult::OpenFailed ? " for update" : " update";
        logLine(what + std::string(tableName) + tail + ": " + QDir::toNativeSeparators(file.path()).toStdString() +
                ": " + file.errorString().toStdString() + "; the file keeps its earlier content");
    }
    failing = true;
    return false;
}

// Clears what an earlier run left behind and says once when nothing here can be saved.
void prepareFiles(AtomicFile& settings, AtomicFile& laptimes)
{
    settings.removeStaleTemporaries();
    laptimes.removeStaleTemporaries();
    const std::optional<QString> settingsProblem = settings.unwritableReason();
    const std::optional<QString> laptimesProblem = laptimes.unwritableReason();
    const auto say = [](const QString& problem, const char* what) {
        logLine("[CONFIG] " + QDir::toNativeSeparators(problem).toStdString() + ": " + what + " will not be saved");
    };
    if (settingsProblem && settingsProblem == laptimesProblem) {
        say(*settingsProblem, "settings and personal bests");
        return;
    }
    if (settingsProblem)
        say(*settingsProblem, "settings");
    if (laptimesProblem)
        say(*laptimesProblem, "personal bests");
}

} // namespace

ConfigManager::ConfigManager(const QString& documentsDir, std::function<int()> currentInterface,
                             AtomicFile::BeforeReplace beforeReplace)
    : currentInterface_(std::move(currentInterface)),
      settingsFile_(QDir(documentsDir).filePath(QString::fromLatin1(SettingsFileName)), beforeReplace),
      laptimesFile_(QDir(documentsDir).filePath(QString::fromLatin1(LaptimesFileName)), beforeReplace)
{
    prepareFiles(settingsFile_, laptimesFile_);
    loadSettings();
    loadLaptimes();
}

void ConfigManager::loadSettings()
{
    loadTable(settingsFile_, "Config", settings_, [](const json& table) { return table.is_object(); });
}

void ConfigManager::loadLaptimes()
{
    loadTable(laptimesFile_, "Laptimes", laptimes_, hasLaptimesForm);
}

bool ConfigManager::saveSettings()
{
    return saveTable(settingsFile_, "Config", settings_, settingsFailing_);
}

bool ConfigManager::saveLaptimes()
{
    return saveTable(laptimesFile_, "Laptimes", laptimes_, laptimesFailing_);
}

std::string ConfigManager::interfaceKey() const
{
    return std::to_string(currentInterface_ ? currentInterface_() : 0);
}

json ConfigManager::getToggle(std::string_view name, const json& fallback)
{
    const std::string key(name);
    if (const auto it = settings_.find(key); it != settings_.end() && !it->is_null())
        return *it;
    if (fallback.is_null())
        return false;
    const bool stored = fallback.is_boolean() && fallback.get<bool>();
    settings_[key] = stored;
    saveSettings();
    return stored;
}

json ConfigManager::getToggle(const keys::Toggle& key)
{
    return key.fallback ? getToggle(key.name, *key.fallback) : getToggle(key.name);
}

json ConfigManager::getValue(std::string_view name, const json& fallback) const
{
    if (const auto it = settings_.find(std::string(name)); it != settings_.end() && !it->is_null())
        return *it;
    return fallback;
}

bool ConfigManager::setValue(std::string_view name, json value)
{
    const keys::SettingSpec* spec = keys::findSetting(name);
    if (spec != nullptr && !value.is_null() && !keys::hasType(*spec, value)) {
        const auto text = [](const json& v) { return v.dump(-1, ' ', false, json::error_handler_t::replace); };
        // Stored all the same, as the settings store always has: readers test what they read.
        logLine("[CONFIG] " + std::string(name) + " takes " + std::string(keys::typeName(spec->type)) + ", not " +
                text(value));
    }
    if (value.is_null())
        settings_.erase(std::string(name));
    else
        settings_[std::string(name)] = std::move(value);
    return saveSettings();
}

bool ConfigManager::setPB(std::string_view track, std::string_view car, double laptime, double s1, double s2, double s3)
{
    if (track.empty() || car.empty() || !isValidTime(laptime) || !isValidTime(s1) || !isValidTime(s2) ||
        !isValidTime(s3))
        return false;
    json& record = laptimes_[interfaceKey()][std::string(track)][std::string(car)];
    if (record.is_null())
        record = json::object();
    const double stored = timeOf(record, "laptime");
    if (stored > 0 && stored < laptime)
        return false;
    record["laptime"] = laptime;
    record["s1"] = s1;
    record["s2"] = s2;
    record["s3"] = s3;
    // The lap stays in memory for this run either way; false tells the caller it did not reach the file.
    return saveLaptimes();
}

PersonalBest ConfigManager::getPB(std::string_view track, std::string_view car) const
{
    if (track.empty() || car.empty())
        return {};
    const auto tracks = laptimes_.find(interfaceKey());
    if (tracks == laptimes_.end())
        return {};
    const auto cars = tracks->find(std::string(track));
    if (cars == tracks->end())
        return {};
    const auto record = cars->find(std::string(car));
    return record == cars->end() ? PersonalBest{} : toPersonalBest(*record);
}

PersonalBests ConfigManager::getAllPBs()
{
    json& tracks = laptimes_[interfaceKey()];
    if (tracks.is_null())
        tracks = json::object();
    PersonalBests result;
    for (const auto& [track, cars] : tracks.items()) {
        auto& out = result[track];
        for (const auto& [car, record] : cars.items())
            out.emplace(car, toPersonalBest(record));
    }
    return result;
}

bool ConfigManager::resetAllPBs()
{
    laptimes_[interfaceKey()] = json::object();
    return saveLaptimes();
}

} // namespace velkor
