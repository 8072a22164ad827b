#pragma once

#include "app/PlatformInfo.h"
#include "app/VelkorApp.h"

namespace velkor {

/// The platform this build runs on: "linux" on desktop Linux, "win32", "android", "ios" ...; never the simulator.
PlatformInfo currentPlatform();

/// The parts of the subsystems above the app: the cloud manager and the companion decoders.
AppParts appParts();

/// Registers every screen of the page table by its scene name.
void registerScenes(VelkorApp& app);

} // namespace velkor
