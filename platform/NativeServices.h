#pragma once

#include "platform/AlertService.h"
#include "platform/Clipboard.h"
#include "platform/Directories.h"
#include "platform/SoundService.h"
#include "platform/SystemOpener.h"

namespace velkor::platform {

/// The native services the app uses, handed down as one bundle of references.
struct NativeServices
{
    AlertService& alerts;
    SystemOpener& opener;
    SoundService& sounds;
    Directories& directories;
    Clipboard& clipboard;
};

/// Every service as its fake, for tests; directories under `root`.
struct FakeNativeServices
{
    explicit FakeNativeServices(const std::filesystem::path& root) : directories(root) {}

    NativeServices services() { return {alerts, opener, sounds, directories, clipboard}; }

    FakeAlertService alerts;
    FakeSystemOpener opener;
    FakeSoundService sounds;
    FakeDirectories directories;
    FakeClipboard clipboard;
};

} // namespace velkor::platform
