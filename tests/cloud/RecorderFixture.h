#pragma once

// The cloud manager recording from the real hub: scripted model states, the rig's stepped clocks, the device
// identifier made from a fixed machine id, both cloud files in the rig's temporary documents folder.

#include "AccountFixture.h"

#include "cloud/SessionFiles.h"
#include "model/Constants.h"
#include "model/Telemetry.h"

#include <QDir>

namespace velkor::cloud::testing {

class RecorderFixture : public AccountFixture
{
protected:
    static constexpr std::int64_t START = 1767000000;

    void SetUp() override
    {
        AccountFixture::SetUp();
        wallClock = START;
    }

    /// A new manager with its own queue, monitoring the hub.
    VLCloudManager& recording()
    {
        manager.reset();
        manager = std::make_unique<VLCloudManager>(CloudDeps{*app, *hub, globals, natives.services()},
                                                   std::make_unique<platform::QtHttpClient>(&network, 2000),
                                                   QByteArray("test-machine"), secrets, BOUND_MS);
        manager->startTelemetryMonitor();
        return *manager;
    }

    /// Selects a game: the hub fires "InterfaceChange" and the recorder starts a session.
    void select(int interface) { frame->SetInterface(interface); }

    Telemetry& t() { return core->telemetry(); }
    PlayerRecord& car(int slot = 1) { return *t().player.get(slot); }

    /// A racing player on lap `lap`, moving and with warm tyres: what a capture needs.
    void driving(int lap)
    {
        t().raceState = RACESTATE_RACING;
        t().sessionState = SESSION_PRACTICE;
        t().carID = 1;
        t().lap = lap;
        car().lap = lap;
        t().speed = 150;
        t().vlSpeedKPH = 150;
        t().vlFLTempC = 85;
        t().pitMode = 0;
        t().pitLimiter = false;
    }
    /// The lap timing record of `lap` of the player's car.
    void timed(int lap, double lapTime, double s1, double s2, double s3, bool invalid = false)
    {
        LapTiming* timing = getPlayerTiming(&car(), lap);
        timing->curLapTime = lapTime;
        timing->curS1 = s1;
        timing->curS2 = s2;
        timing->curS3 = s3;
        timing->invalid = invalid;
    }
    void update() { core->triggerModelEvent("DataUpdate"); }
    /// The player's lap changes to `lap` at the next update.
    void nextLap(int lap)
    {
        t().lap = lap;
        car().lap = lap;
        update();
    }

    nlohmann::json& session() { return *manager->recorder().session(); }
    nlohmann::json& laps() { return session()["lapData"]; }

    QString documentsFile(const char* name) const { return QDir(dir->path()).filePath(name); }
    nlohmann::json fileJson(const char* name) const
    {
        QFile file(documentsFile(name));
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        return nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
    }
};

} // namespace velkor::cloud::testing
