#pragma once

#include "platform/Input.h"
#include "platform/NativeServices.h"
#include "platform/QtAlertService.h"
#include "platform/QtClipboard.h"
#include "platform/QtSoundService.h"
#include "platform/QtSystemOpener.h"
#include "platform/QtTimeSource.h"
#include "platform/SceneManager.h"
#include "platform/Stage.h"
#include "platform/StageWindow.h"
#include "platform/StandardDirectories.h"
#include "platform/Transitions.h"

namespace velkor::platform {

/// The platform layer of the running app, made once in main after the Application and handed down by
/// reference: the one time source, the stage and its window, input, transitions, scenes and the real
/// native services. It reports the application's suspend, resume, start and exit to Input.
class AppShell
{
public:
    explicit AppShell(Orientation orientation = Orientation::Landscape);
    ~AppShell();
    AppShell(const AppShell&) = delete;
    AppShell& operator=(const AppShell&) = delete;

    TimeSource& time() { return time_; }
    Stage& stage() { return stage_; }
    Input& input() { return input_; }
    Transitions& transitions() { return transitions_; }
    SceneManager& scenes() { return scenes_; }
    StageWindow& window() { return window_; }
    NativeServices services() { return {alerts_, opener_, sounds_, directories_, clipboard_}; }

    /// Ends the event loop; the exit event reaches the system listeners first.
    void requestExit();

private:
    QtTimeSource time_;
    Stage stage_;
    Input input_;
    Transitions transitions_;
    SceneManager scenes_;
    StageWindow window_;
    QtAlertService alerts_;
    QtSystemOpener opener_;
    QtSoundService sounds_;
    StandardDirectories directories_;
    QtClipboard clipboard_;
    QMetaObject::Connection stateConnection_;
    QMetaObject::Connection quitConnection_;
    bool exitSent_ = false;
};

} // namespace velkor::platform
