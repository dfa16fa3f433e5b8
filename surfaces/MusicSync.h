// The console's music clock: where the sequencer's beat comes from. One
// source at a time: the console's own tempo (the beat stays with the
// tempo control, as it always was), an Ableton Link session, a MIDI clock,
// taps, or the beat of the sound on an audio input. The chosen source's
// grids go to the output's beat clock through `follow`; a stopped source
// calls `hold`; the own tempo calls `own` to take the beat back.
// A MIDI clock can also go out at the console's tempo.
//
// Thread: setSource, tap and consoleTempo from the owner's (window or
// player) thread; midiByte from the MIDI input's thread; the Link and audio
// sources run threads of their own; status() from any thread. The hooks
// are called on any of those threads and must not wait long.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "output/BeatClock.h"
#include "show/SettingsFile.h"
#include "surfaces/MidiClockFollower.h"
#include "surfaces/TapTempo.h"

namespace orv {

class AudioBeat;
class JackAudioInput;
class LinkSession;

enum class SyncSource : std::uint8_t { Own, Link, MidiClock, Tap, Audio };

// The beats a source may give: no faster than one scene a tick (a beat of
// one output period, 1200 BPM), no slower than one a minute. A grid outside
// is refused: the scenes stand until the source comes back into range, and
// its state says so.
inline constexpr double FastestBpm = 60000.0 / 50;
inline constexpr double SlowestBpm = 1;
// "own", "link", "midiclock", "tap", "audio"; nullopt for anything else.
std::string_view syncSourceName(SyncSource source);
std::optional<SyncSource> syncSourceFromName(std::string_view name);

// Whether a source's new estimate differs from the grid already given by
// more than the output can show: the tempo, or the phase by more than a
// fifth of a millisecond (the same grid restated from another beat is none).
bool gridMoved(const MusicGrid& before, const MusicGrid& after);

// Whether a beat lamp is lit at t: for the first tenth of each beat of the grid.
bool beatLit(const MusicGrid& grid, std::chrono::steady_clock::time_point t);

class MusicSync {
public:
    using Clock = std::chrono::steady_clock;
    struct Hooks {
        std::function<void(const MusicGrid&, Clock::time_point now)> follow;
        std::function<void()> hold;
        std::function<void()> own;
        std::function<void(std::uint8_t)> sendMidi;  // a real-time byte of the clock out
    };
    struct Status {
        SyncSource source = SyncSource::Own;
        double bpm = 0;           // of the source; 0 before it gave one
        std::size_t peers = 0;    // Link
        double confidence = 0;    // audio, 0..1 and above
        bool running = true;      // a MIDI clock's Start/Stop
        MusicGrid grid;           // the last grid given (period 0: none yet): where the beats fall
        double refusedBpm = 0;    // the source's last tempo, when it was out of range and refused
        std::string problem;      // why the source is not there ("нет сервера JACK")
    };

    explicit MusicSync(Hooks hooks);
    ~MusicSync();
    MusicSync(const MusicSync&) = delete;
    MusicSync& operator=(const MusicSync&) = delete;

    // A new source restarts it; the same source with another beats-per-step
    // keeps running (a Link session is not left) and its grid steps anew.
    void setSource(SyncSource source, int beatsPerStep);
    SyncSource source() const { return source_.load(std::memory_order_relaxed); }
    int beatsPerStep() const { return beatsPerStep_.load(std::memory_order_relaxed); }
    Status status() const;

    // The operator's tap (any source: with "tap" chosen, it sets the beat).
    void tap(Clock::time_point t);
    // A real-time MIDI byte (clock, Start, Continue, Stop) and when it came.
    void midiByte(std::uint8_t status, Clock::time_point t);
    // The console's own tempo moved (beats a minute): Link's session takes it
    // (the console leads), and the clock out runs at it under the own tempo.
    void consoleTempo(double bpm);
    // MIDI clock out at the console's tempo: Start when the show plays, Stop when it stops.
    void setClockOut(bool on);
    void showPlaying(bool playing);

private:
    void publish(const MusicGrid& grid, Clock::time_point now);
    void stopSourceThreads();
    void runLink();
    void runClockOut();
    void setProblem(std::string text);
    std::optional<MusicGrid> lastGrid() const;

    Hooks hooks_;
    std::atomic<SyncSource> source_{SyncSource::Own};
    std::atomic<int> beatsPerStep_{1};
    std::atomic<std::size_t> peers_{0};
    std::atomic<double> confidence_{0};
    std::atomic<bool> midiRunning_{true};
    std::atomic<double> consoleBpm_{120};
    // The last grid given (the status's BPM and lamp, the clock out's rate, a
    // new beats-per-step) and the source's problem; any thread.
    mutable std::mutex stateLock_;
    std::optional<MusicGrid> lastGrid_;
    double refusedBpm_ = 0;
    std::string problem_;

    TapTempo tapTempo_;
    std::mutex midiLock_;  // the MIDI input's thread and the owner's (a new source) share the follower
    MidiClockFollower midiClock_;

    std::unique_ptr<LinkSession> link_;
    std::unique_ptr<AudioBeat> audioBeat_;
    std::unique_ptr<JackAudioInput> audio_;
    std::thread linkThread_;
    std::atomic<bool> stopLink_{false};

    std::atomic<bool> clockOut_{false};
    std::atomic<bool> playing_{false};
    std::thread clockOutThread_;
    std::mutex clockOutLock_;
    std::condition_variable clockOutWake_;
    bool stopClockOut_ = false;
};

}  // namespace orv
