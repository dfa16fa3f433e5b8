// The show on timecode ([Timecode] in Orvy.ini, off by default): MIDI Time
// Code from the console's MIDI input is decoded on RtMidi's thread and its
// newest position handed to this thread, where the chase (core/
// TimecodeChase) follows the show's cues. Every surface is shown
// "timecode/time" ("01:00:12:07") and "timecode/state" ("MTC: 01:00:12:07,
// 25 к/с", "нет сигнала"). LTC is not decoded by this build: the tab says so.
// With MtcOut=1, while the console plays its own show (no code chasing it),
// MIDI Time Code quarter frames go out on the MIDI output from a thread of
// their own, on absolute deadlines, the code counting from Play.
//
// Thread: the thread that made it (the window's or the player's).
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "core/TimecodeChase.h"
#include "show/SettingsFile.h"
#include "surfaces/MtcDecoder.h"
#include "surfaces/Surface.h"

namespace orv {
class Console;
class ControlRegistry;
}
class MidiService;

class TimecodeService : public Surface {
    Q_OBJECT
public:
    TimecodeService(orv::ControlRegistry& registry, std::filesystem::path settingsFile, MidiService* midi, QObject* parent = nullptr);
    ~TimecodeService() override;

    QString title() const override { return QStringLiteral("Таймкод"); }
    QGroupBox* makeOptions() override;
    QString stateText() const override { return state_; }

    // The console whose show chases (set once, before the code comes).
    void attach(orv::Console& console);
    const orv::TimecodeSettings& settings() const { return settings_; }
    void configure(const orv::TimecodeSettings& settings);
    orv::Console* console() const { return console_; }
    // The code's time now, if a code runs.
    std::optional<orv::Timecode> timeNow() const;
    // A cue at the code's time now with the current scene; false without a code.
    bool addCue();
    void removeCue(std::size_t index);
    // The cue list was replaced (a show opened).
    void cuesReplaced();

    // The newest position (the MIDI thread hands it over; tests too).
    void take(const orv::TimecodePosition& position);

private:
    void drain();
    void sendMtc(orv::TimecodeRate rate);
    void followPlaying();
    void show();
    void runCue(const orv::Cue& cue);

    orv::ControlRegistry& registry_;
    std::filesystem::path settingsFile_;
    MidiService* midi_;
    orv::TimecodeSettings settings_;
    orv::TimecodeRate rate_ = orv::TimecodeRate::Fps25;
    orv::Console* console_ = nullptr;
    std::unique_ptr<orv::TimecodeChase> chase_;
    orv::MtcDecoder decoder_;  // the MIDI thread's
    std::mutex lock_;
    std::optional<orv::TimecodePosition> handed_;  // under lock_
    std::atomic<bool> posted_{false};
    std::atomic<bool> mtcOn_{false};  // read on the MIDI thread
    QTimer poll_;
    QString state_;
    // MTC out: the sender's thread runs while `sending_`; the code counts from `playFrom_`.
    std::thread mtcOut_;
    std::atomic<bool> sending_{false};
    std::atomic<std::int64_t> playFromNs_{0};
    std::uint64_t listener_ = 0;
};
