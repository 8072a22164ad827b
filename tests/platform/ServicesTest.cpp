/*
 * Exercises the desktop services against the running Qt application: alerts, opening links and
 * files, sounds, clipboard, folders, error handling and the main window. Each test builds its own
 * service, calls it and checks the return value, the callback or the captured log text. A log
 * capture has to exist before the call whose message it checks. Failure is reported by value, zero
 * for sounds and false for the opener and clipboard, so the tests check those results and not
 * exceptions. Alerts and the event loop need events pumped by hand, because a test body runs
 * outside any loop until it starts one.
 */
#include "platform/AppShell.h"
#include "platform/Application.h"
#include "platform/NativeServices.h"
#include "platform/QtAlertService.h"
#include "platform/QtClipboard.h"
#include "platform/QtSoundService.h"
#include "platform/QtSystemOpener.h"
#include "platform/StandardDirectories.h"

#include "support/LogCapture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace velkor::platform {
namespace {

// Searches the top-level widgets because showAlert hands back no box. Boxes that are already
// dismissed but not yet deleted are skipped by the visibility check, and null means no alert is
// showing.
QMessageBox* openBox()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    }
    return nullptr;
}

TEST(QtAlertService, ShowsPlainTextButtonsInOrderAndReportsTheOnePressed)
{
    QtAlertService alerts;
    int pressed = 0;
    alerts.showAlert("Warning", "<b>not bold</b>", {"Yes", "No", "Ask Me Later"}, [&](int i) { pressed = i; });
    QMessageBox* box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Warning");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), "<b>not bold</b>");
    const auto buttons = box->buttons();
    ASSERT_EQ(buttons.size(), 3);
    // Button positions are reported counting from one: clicking index 1, "No", must give 2.
    buttons[1]->click();
    EXPECT_EQ(pressed, 2);
    // No event loop is running here, so deferred deletions are delivered explicitly before the
    // next alert is shown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Closed without a button: the last one; no buttons: one "OK".
    alerts.showAlert("Error", "gone", {"OK", "Cancel"}, [&](int i) { pressed = i; });
    // reject() dismisses the box as closing it would, without any button being clicked; with two
    // buttons the last one is number 2.
    openBox()->reject();
    EXPECT_EQ(pressed, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    alerts.showAlert("Network Error", "A Network Server could not be started!", {});
    box = openBox();
    ASSERT_NE(box, nullptr);
    // Dark, like the app it shows over.
    EXPECT_LT(box->grab().toImage().pixelColor(4, 4).lightness(), 40);
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons()[0]->text(), "OK");
    box->buttons()[0]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(QtSystemOpener, RefusesAnythingButWebAndMailAddressesAndMissingFiles)
{
    velkor::test::LogCapture log;
    QtSystemOpener opener;
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "ftp://example.com/x", "not a url", ""})
        EXPECT_FALSE(opener.openUrl(url)) << url;
    EXPECT_TRUE(log.contains("only http, https and mailto addresses are opened"));
    EXPECT_FALSE(opener.openFile("/no/such/file.csv"));
    EXPECT_TRUE(log.contains("no such file"));
}

// 50 ms of silence, 22050 Hz, 16-bit mono.
void writeWav(const QString& path)
{
    // 1102 samples at 22050 per second last 49.98 ms and take 2204 bytes at two bytes each.
    const quint32 samples = 1102;
    QByteArray wav;
    // Both helpers append the number's bytes in the machine's own order, which gives the
    // little-endian fields of a WAV file on a little-endian machine.
    auto put32 = [&](quint32 v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](quint16 v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    wav.append("RIFF");
    // The RIFF size counts everything after this field: 36 bytes of remaining headers plus 2204 of
    // samples, 2240 in all.
    put32(36 + samples * 2);
    wav.append("WAVEfmt ");
    // Length of the format block: the six fields that follow take 2 + 2 + 4 + 4 + 2 + 2 bytes.
    put32(16);
    put16(1);
    put16(1);
    put32(22050);
    // Bytes per second, 44100, followed by the two bytes of one mono sample frame.
    put32(22050 * 2);
    put16(2);
    put16(16);
    wav.append("data");
    put32(samples * 2);
    wav.append(QByteArray(int(samples * 2), '\0'));
    QFile f(path);
    // A fatal assertion needs a function returning void, and it leaves only this helper, not the
    // test that called it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wav);
}

TEST(QtSoundService, LoadsOnceAndToleratesAMissingAudioDevice)
{
    velkor::test::LogCapture log;
    QTemporaryDir dir;
    const QString wav = dir.filePath("beep.wav");
    writeWav(wav);
    QtSoundService sounds;
    EXPECT_EQ(sounds.load("/no/such/beep.wav"), 0);
    EXPECT_TRUE(log.contains("cannot load sound '/no/such/beep.wav'"));
    const SoundId beep = sounds.load(wav.toStdString());
    EXPECT_GT(beep, 0);
    // An id that load() never returned starts nothing and yields channel 0.
    EXPECT_EQ(sounds.play(beep + 100), 0);
    const int channel = sounds.play(beep, [](bool) {});
    // What play() returns depends on the machine, so both cases are accepted: without an output
    // device each play gives 0, yet the log mentions the missing device just once.
    if (QMediaDevices::audioOutputs().isEmpty()) {
        EXPECT_EQ(channel, 0);
        EXPECT_EQ(sounds.play(beep), 0);
        EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                                [](const std::string& l) { return l.find("no audio output device") != l.npos; }),
                  1);
    } else {
        EXPECT_GT(channel, 0);
        sounds.stop(channel);
    }
}

TEST(FakeSoundService, ChannelEndsOnceWithItsOutcome)
{
    FakeSoundService sounds;
    const SoundId beep = sounds.load("beep.wav");
    std::vector<bool> outcomes;
    const int a = sounds.play(beep, [&](bool done) { outcomes.push_back(done); });
    const int b = sounds.play(beep, [&](bool done) { outcomes.push_back(done); });
    // Finishing a channel twice must call its callback once, with true; stopping the other calls
    // its callback with false. Hence two outcomes from three calls.
    sounds.finish(a);
    sounds.finish(a);
    sounds.stop(b);
    EXPECT_NE(a, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
    sounds.audioDevice = false;
    EXPECT_EQ(sounds.play(beep), 0);
}

TEST(QtClipboard, RoundTripsUtf8Text)
{
    QtClipboard clipboard;
    // The degree sign is the two bytes C2 B0. The literal is split after it because a hex escape
    // takes in every hex digit that follows, and "C" is one.
    EXPECT_TRUE(clipboard.setText("Lap 3\t1:23.456 \xc2\xb0"
                                  "C\r\n"));
    EXPECT_EQ(clipboard.text(), "Lap 3\t1:23.456 \xc2\xb0"
                                "C\r\n");
}

TEST(QtClipboard, RefusesTextThatIsNotUtf8)
{
    QtClipboard clipboard;
    ASSERT_TRUE(clipboard.setText("before"));
    // B0 alone is a UTF-8 continuation byte with no lead byte, so the text is invalid and the
    // clipboard must keep what it held.
    EXPECT_FALSE(clipboard.setText("Spa \xB0"
                                   "C"));
    EXPECT_EQ(clipboard.text(), "before");
}

TEST(StandardDirectories, DocumentsAndCachesExist)
{
    QStandardPaths::setTestModeEnabled(true); // keeps the test out of the user's real folders
    StandardDirectories dirs;
    EXPECT_TRUE(std::filesystem::is_directory(dirs.documents()));
    EXPECT_TRUE(std::filesystem::is_directory(dirs.caches()));
    EXPECT_NE(dirs.documents(), dirs.caches());
    EXPECT_FALSE(dirs.resources().empty());

    QTemporaryDir root;
    FakeNativeServices fakes(root.path().toStdString());
    NativeServices services = fakes.services();
    EXPECT_TRUE(std::filesystem::is_directory(services.directories.documents()));
}

TEST(Application, AnErrorEscapingAHandlerIsReportedAndTheLoopGoesOn)
{
    // The cast is unchecked: the process must have been started with an Application as its
    // QCoreApplication instance.
    auto* app = static_cast<Application*>(QCoreApplication::instance());
    std::string reported;
    app->setUnhandledErrorHandler([&](const std::string& message, const std::string&) { reported = message; });
    int after = 0;
    QTimer::singleShot(0, [] { throw std::runtime_error("bad table index"); });
    QTimer::singleShot(0, [&] { ++after; });
    // The counter set by the second timer shows that events still run after the throw; the limit
    // of ten rounds makes a stalled loop fail instead of hang.
    for (int i = 0; i < 10 && after == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(reported, "bad table index");
    EXPECT_EQ(after, 1);

    velkor::test::LogCapture log;
    // Clearing the handler also drops its reference to the local string, and errors then go to the
    // log. An int carries no message, so the text is "unknown error".
    app->setUnhandledErrorHandler({});
    QTimer::singleShot(0, [] { throw 42; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.contains("[PLATFORM] unhandled error: unknown error"));
}

TEST(AppShell, ClosingTheWindowEndsTheLoopAndSaysSo)
{
    QStandardPaths::setTestModeEnabled(true);
    AppShell shell;
    std::vector<std::string> events;
    // Registered before the loop starts, so that the start event is not missed.
    shell.input().addSystemListener([&](const SystemEvent& e) { events.emplace_back(e.name()); });
    shell.window().show();
    // The close is queued and runs only once exec() is processing events; exec() then has to
    // return by itself for the test to end.
    QTimer::singleShot(0, &shell.window(), [&] { shell.window().close(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"applicationStart", "applicationExit"}));
}

} // namespace
} // namespace velkor::platform
