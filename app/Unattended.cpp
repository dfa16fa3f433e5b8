// Unattended playback: the show is loaded and played from scene 0 at its
// tempo, looping, on the same engine and beat as the window (the beat lands
// on the output tick), into the USB interface, the virtual interface and
// OLA as the settings file says. One status line is printed whenever the
// state changes; SIGTERM or SIGINT stop the tick, close the interface and
// end with status 0. The web remote, OSC and MIDI serve it as Orvy.ini
// enables them, on the same console and controls as the desk's, and
// the beat follows the music source Orvy.ini's [Sync] section names.
#include "app/Unattended.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <string_view>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <unistd.h>

#include "app/QuitOnSignal.h"
#include "controls/ControlRegistry.h"
#include "output/RealtimeBroker.h"
#include "output/DmxDriver.h"
#include "core/Console.h"
#include "core/ConsoleControls.h"
#include "output/OlaOutput.h"
#include "output/OutputEngine.h"
#include "output/Sequencer.h"
#include "output/UsbLink.h"
#include "show/SettingsFile.h"
#include "show/ShowFile.h"
#include "show/WorkingFolder.h"
#include "surfaces/QrImage.h"
#include "surfaces/SurfaceSet.h"

namespace {

const char* olaText(orv::OlaState s) {
    switch (s) {
        case orv::OlaState::Sending: return "передача";
        case orv::OlaState::NoConnection: return "нет связи";
        case orv::OlaState::Off: break;
    }
    return "выключен";
}

// The music clock's state without its BPM's every wobble: the line is
// printed when it changes, and a followed tempo moves by hundredths.
std::string syncLine(const SyncService& sync) {
    const orv::MusicSync::Status s = sync.status();
    std::string line = syncSourceTitle(s.source).toStdString();
    const QString settings = sync.settingsProblem();
    if (!settings.isEmpty()) line += " (" + settings.toStdString() + ")";
    if (!s.problem.empty()) return line + " (" + s.problem + ")";
    if (s.source == orv::SyncSource::Link) line += ", участников: " + std::to_string(s.peers);
    if (s.source != orv::SyncSource::Own && s.bpm > 0) line += ", " + std::to_string(static_cast<int>(s.bpm + 0.5)) + " BPM";
    if (s.refusedBpm > 0) line += ", темп " + std::to_string(static_cast<long long>(s.refusedBpm + 0.5)) + " BPM не принят";
    return line;
}

}  // namespace

int playUnattended(int argc, char** argv, const std::string& file) {
    QCoreApplication app(argc, argv);

    // The same console as the window's, without the window.
    orv::Console console(orv::makeDmxDriver(), orv::ChangeOrigin::Player);  // the player's own running is the player's
    orv::ShowImage* const image = &console.core.image();
    {
        auto bytes = std::make_unique<orv::ImageBytes>();
        const orv::FileResult r = orv::readShowFile(file, *bytes);
        if (!r.ok()) {
            // The reader's detail names the file already; say it once.
            std::string detail = r.error;
            if (detail.starts_with(file + ": ")) detail.erase(0, file.size() + 2);
            const std::string why = r.status == orv::FileStatus::Missing   ? "нет такого файла"
                                    : r.status == orv::FileStatus::WrongSize ? "не файл шоу (нужно 81920 байт): " + detail
                                    : r.status == orv::FileStatus::NotAFile  ? "не файл шоу: " + detail
                                                                             : "ошибка чтения: " + detail;
            std::fprintf(stderr, "Orvantis --play: %s: %s\n", file.c_str(), why.c_str());
            return 1;
        }
        image->replaceFrom(*bytes);
    }
    const int temp = std::clamp<int>(image->get(orv::param::Temp), orv::TempMin, orv::TempMax);
    image->set(orv::param::Temp, static_cast<std::uint8_t>(temp));
    image->set(orv::param::CurrentScene, 0);

    const orv::Settings settings = orv::ReadIniFile(orv::workingFolder() / "Orvy.ini");
    orv::UsbLink& usb = console.usb;
    orv::OutputEngine& engine = console.engine;
    orv::OlaOutput& ola = console.ola;
    ola.setUniverse(settings.olaUniverse);
    ola.setEnabled(settings.olaEnabled);
    engine.addFrameListener(&ola);
    // The surfaces drive the same controls as the desk's, on this console.
    orv::ControlRegistry& registry = console.controls;
    orv::registerConsoleControls(console);
    console.state.crossfade.set(static_cast<int>(orv::CrossfadeMode::Faders));  // the show's own fade rates
    console.state.playing.set(true);
    orv::computeSteps(*image, engine.steps(), orv::beatInterval(temp));
    usb.InitUsbDevise();
    const TickPriority priority = startTickWithPriority(engine);
    engine.beatClock().restart(orv::beatInterval(temp), std::chrono::steady_clock::now());

    SurfaceSet surfaces(registry, engine, *image, [&image] { return orv::remoteStatus(*image); }, orv::workingFolder());
    surfaces.timecode.attach(console);  // the show on its cues while a timecode runs
    const RemoteService& remote = surfaces.remote;
    // A beat moves the scene: the status readings are looked at then,
    // woken by the output's display clock (drained here: nobody else reads it).
    std::uint64_t beatsShown = 0;
    QSocketNotifier beats(engine.displayNotifier().fd(), QSocketNotifier::Read);
    QObject::connect(&beats, &QSocketNotifier::activated, [&] {
        engine.displayNotifier().drain();
        console.quantizer.takeLanded();  // presses that waited for this point of the grid
        const std::uint64_t landed = engine.lastBeat().beats;
        if (std::exchange(beatsShown, landed) == landed) return;
        surfaces.status.mayHaveChanged();
        console.followShow();  // the scene and the strips follow the beat, and every surface hears it
    });
    if (remote.listening()) {
        std::printf("Orvantis --play: пульт: %s\n", remote.stateText().toStdString().c_str());
        // The key opens the remote: it goes to a terminal, never into a
        // journal or a file (there, the key is in Orvy.ini, readable by its owner).
        if (::isatty(STDOUT_FILENO)) {
            std::printf("Orvantis --play: адрес пульта: %s\n%s", remote.address().toStdString().c_str(),
                        qrText(remote.address()).toStdString().c_str());
        } else {
            std::printf("Orvantis --play: адрес пульта и ключ: в Orvy.ini (раздел [Remote]) или на терминале\n");
        }
        std::fflush(stdout);
    }

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (usb.pollWait(orv::UsbLink::Clock::now()).count() <= 0) usb.TimerPollingTimer();
    });
    poll.start(static_cast<int>(orv::PollInterval.count()));
    usb.TimerPollingTimer();

    // One line whenever what an operator would want to know changes.
    std::string shown;
    std::uint64_t lastTicks = 0;
    QTimer status;
    QObject::connect(&status, &QTimer::timeout, [&] {
        const std::uint64_t ticks = engine.tickCount();
        const bool flowing = usb.deviceOpened() && ticks != lastTicks;
        lastTicks = ticks;
        const std::string line = "Orvantis --play " + file + ": интерфейс: " +
                                 (usb.deviceOpened() ? usb.descriptionText() + " " + usb.serialText()
                                                      : std::string(orv::interfaceAccessText(usb.access()))) +
                                 (flowing ? ", кадры идут" : "") + "; OLA: " + olaText(ola.state()) +
                                 (ola.enabled() ? " (вселенная " + std::to_string(ola.universe()) + ")" : "") +
                                 "; вывод DMX: " + tickPriorityText(priority) +
                                 "; пульт: " + remote.stateText().toStdString() +
                                 "; OSC: " + surfaces.osc.stateText().toStdString() +
                                 "; MIDI: " + surfaces.midi.stateText().toStdString() +
                                 "; синхронизация: " + syncLine(surfaces.sync) +
                                 "; вход DMX: " + surfaces.dmxIn.stateText().toStdString() +
                                 "; таймкод: " + surfaces.timecode.stateText().toStdString();
        if (line == shown) return;
        shown = line;
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    status.start(250);

    onTerminationSignals(&app, [&] {
        engine.stopTick();
        usb.CloseUsbDevise();
        QCoreApplication::exit(0);
    });
    return QCoreApplication::exec();
}
