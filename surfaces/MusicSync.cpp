/*
 * Runs the chosen beat source and passes its grids to the hooks. Link's thread, the audio
 * callback, taps and MIDI bytes all end in publish, which stamps the beats per step, refuses
 * tempos out of range, keeps the last grid under stateLock_ and calls follow. setSource stops the
 * old source's threads before it clears the shared state and starts the next. The clock out is a
 * separate thread that outlives changes of source and picks its tempo anew for each pulse from the
 * last grid or the console's tempo.
 */
#include "surfaces/MusicSync.h"

#include <cmath>

#include "surfaces/AudioBeat.h"
#include "surfaces/JackAudioInput.h"
#include "surfaces/LinkSession.h"

namespace orv {

// Carries the old grid forward to the new anchor's beat and compares times there. At 500 ms a
// beat, an anchor four beats later is expected 2 s on: 150 µs off counts as the same grid, 250 µs
// as moved. A period of 0 before means nothing was given yet, so the first grid counts as moved.
bool gridMoved(const MusicGrid& before, const MusicGrid& after) {
    if (before.period.count() == 0) return true;
    if (std::llabs(before.period.count() - after.period.count()) > 1000) return true;
    const auto predicted = before.anchor + before.period * (after.anchorBeat - before.anchorBeat);
    return std::llabs((after.anchor - predicted).count()) > 200'000;
}

// Indexes by the enum's value, so SyncSourceNames must keep the order of SyncSource.
std::string_view syncSourceName(SyncSource source) { return SyncSourceNames[static_cast<std::size_t>(source)]; }

std::optional<SyncSource> syncSourceFromName(std::string_view name) {
    for (std::size_t i = 0; i < SyncSourceNames.size(); ++i)
        if (name == SyncSourceNames[i]) return static_cast<SyncSource>(i);
    return std::nullopt;
}

// At 120 BPM the period is 500 ms, so the lamp is lit for the first 50 ms of a beat.
bool beatLit(const MusicGrid& grid, std::chrono::steady_clock::time_point t) {
    if (grid.period.count() <= 0) return false;
    const auto beatStart = grid.anchor + grid.period * (beatAt(grid, t) - grid.anchorBeat);
    return t - beatStart < grid.period / 10;
}

MusicSync::MusicSync(Hooks hooks) : hooks_(std::move(hooks)) {}

// Both kinds of thread use the hooks and the members, and a std::thread destroyed while joinable
// ends the program, so they are stopped here before any member goes.
MusicSync::~MusicSync() {
    setClockOut(false);
    stopSourceThreads();
}

void MusicSync::setProblem(std::string text) {
    std::lock_guard lock(stateLock_);
    problem_ = std::move(text);
}

std::optional<MusicGrid> MusicSync::lastGrid() const {
    std::lock_guard lock(stateLock_);
    return lastGrid_;
}

// The order matters: runLink reads link_ until it is joined, and the audio callback uses both
// audio_ and audioBeat_, so the input is closed before either is released. With nothing running
// this does nothing.
void MusicSync::stopSourceThreads() {
    stopLink_.store(true);
    if (linkThread_.joinable()) linkThread_.join();
    link_.reset();
    if (audio_) audio_->close();
    audio_.reset();
    audioBeat_.reset();
}

void MusicSync::setSource(SyncSource source, int beatsPerStep) {
    // Only 2 and 4 are taken as they are; any other value, such as 3, becomes 1.
    const int perStep = beatsPerStep == 2 || beatsPerStep == 4 ? beatsPerStep : 1;
    // A source already running (an audio input that failed to open is not)
    // keeps running: its last grid steps anew.
    if (source == this->source() && source != SyncSource::Own && (source != SyncSource::Audio || audio_)) {
        beatsPerStep_.store(perStep);
        if (const auto grid = lastGrid()) publish(*grid, Clock::now());
        return;
    }
    // Stopped before the state below is cleared, else the old source's thread could still publish
    // a grid into the new source's state.
    stopSourceThreads();
    beatsPerStep_.store(perStep);
    source_.store(source);
    peers_.store(0);
    confidence_.store(0);
    midiRunning_.store(true);
    tapTempo_ = TapTempo{};
    {
        std::lock_guard lock(midiLock_);
        midiClock_ = MidiClockFollower{};
    }
    {
        std::lock_guard lock(stateLock_);
        lastGrid_.reset();
        refusedBpm_ = 0;
        problem_.clear();
    }
    switch (source) {
        case SyncSource::Own:
            if (hooks_.own) hooks_.own();
            return;
        case SyncSource::Link:
            link_ = std::make_unique<LinkSession>(consoleBpm_.load());
            // stopSourceThreads left this flag set; it must be cleared before the thread starts,
            // or runLink would return at once.
            stopLink_.store(false);
            linkThread_ = std::thread([this] { runLink(); });
            return;
        case SyncSource::Audio: {
            // The beat waits for the sound: nothing steps before the first beat heard.
            if (hooks_.hold) hooks_.hold();
            audio_ = std::make_unique<JackAudioInput>();
            const std::string failed = audio_->open(AudioBeat::Hop, [this](const float* samples, Clock::time_point first) {
                // Made on the worker, at the server's rate, and only used there.
                if (!audioBeat_) audioBeat_ = std::make_unique<AudioBeat>(audio_->sampleRate());
                if (const auto grid = audioBeat_->feed(samples, first)) publish(*grid, Clock::now());
                confidence_.store(audioBeat_->confidence(), std::memory_order_relaxed);
            });
            if (!failed.empty()) {
                // An empty audio_ marks the failure, so choosing the audio source again tries to
                // open it instead of taking the early return above.
                audio_.reset();
                setProblem(failed);
            }
            return;
        }
        case SyncSource::MidiClock:
        case SyncSource::Tap:
            if (hooks_.hold) hooks_.hold();
            return;
    }
}

void MusicSync::publish(const MusicGrid& given, Clock::time_point now) {
    MusicGrid grid = given;
    grid.beatsPerStep = beatsPerStep_.load(std::memory_order_relaxed);
    if (grid.period.count() <= 0) return;
    const double bpm = 60e9 / static_cast<double>(grid.period.count());
    // A period of 40 ms is 1500 BPM and is refused. Dropping lastGrid_ makes status give a bpm of
    // 0 and sends the clock out back to the console's tempo.
    if (!(bpm >= SlowestBpm && bpm <= FastestBpm)) {
        bool first = false;
        {
            std::lock_guard lock(stateLock_);
            // refusedBpm_ stays nonzero through a run of refused grids, so hold is called once for
            // the run; a good grid sets it back to 0.
            first = refusedBpm_ == 0;
            lastGrid_.reset();
            refusedBpm_ = bpm;
        }
        if (first && hooks_.hold) hooks_.hold();
        return;
    }
    {
        std::lock_guard lock(stateLock_);
        lastGrid_ = grid;
        refusedBpm_ = 0;
    }
    // Called after stateLock_ is released, so a hook may call status without locking the mutex
    // twice.
    if (hooks_.follow) hooks_.follow(grid, now);
}

MusicSync::Status MusicSync::status() const {
    constexpr auto relaxed = std::memory_order_relaxed;
    Status s;
    s.source = source_.load(relaxed);
    s.peers = peers_.load(relaxed);
    s.confidence = confidence_.load(relaxed);
    s.running = midiRunning_.load(relaxed);
    // The grid, its bpm, the refused tempo and the problem are read together under the lock and
    // agree with each other; the atomics above are read one by one and may be slightly older.
    std::lock_guard lock(stateLock_);
    if (lastGrid_) {
        s.grid = *lastGrid_;
        s.bpm = 60e9 / static_cast<double>(lastGrid_->period.count());
    }
    s.refusedBpm = refusedBpm_;
    s.problem = problem_;
    return s;
}

void MusicSync::tap(Clock::time_point t) {
    if (source() != SyncSource::Tap) return;
    if (const auto grid = tapTempo_.tap(t)) publish(*grid, t);
}

void MusicSync::midiByte(std::uint8_t status, Clock::time_point t) {
    if (source() != SyncSource::MidiClock) return;
    MidiClockFollower::Heard heard;
    MusicGrid grid;
    {
        std::lock_guard lock(midiLock_);
        heard = midiClock_.hear(status, t);
        grid = midiClock_.grid();
    }
    // Acts outside midiLock_, so a slow hook does not keep setSource waiting for the follower. A
    // stop keeps lastGrid_, so the status still shows the tempo while the beat is held.
    switch (heard) {
        case MidiClockFollower::Heard::Grid:
            midiRunning_.store(true, std::memory_order_relaxed);
            publish(grid, t);
            break;
        case MidiClockFollower::Heard::Stopped:
            midiRunning_.store(false, std::memory_order_relaxed);
            if (hooks_.hold) hooks_.hold();
            break;
        case MidiClockFollower::Heard::Nothing:
            break;
    }
}

void MusicSync::consoleTempo(double bpm) {
    // Written this way round so that a NaN is refused along with zero and negative values;
    // runClockOut divides by this tempo.
    if (!(bpm > 0)) return;
    consoleBpm_.store(bpm);
    if (source() == SyncSource::Link && link_) link_->setTempo(bpm);
}

// Link's own threads keep the session; this one reads its timeline a
// hundred times a second and gives a new grid when the beat moved.
void MusicSync::runLink() {
    MusicGrid given;
    while (!stopLink_.load(std::memory_order_relaxed)) {
        const MusicGrid grid = link_->grid();
        peers_.store(link_->peers(), std::memory_order_relaxed);
        // given is the last grid published, not the last one read, so a slow drift adds up until
        // it passes gridMoved's limits.
        if (gridMoved(given, grid)) {
            given = grid;
            publish(grid, Clock::now());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void MusicSync::setClockOut(bool on) {
    if (on == clockOut_.load()) return;
    clockOut_.store(on);
    if (on) {
        {
            std::lock_guard lock(clockOutLock_);
            stopClockOut_ = false;
        }
        clockOutThread_ = std::thread([this] { runClockOut(); });
    } else {
        {
            std::lock_guard lock(clockOutLock_);
            // Set under the lock the clock thread waits with; otherwise the change could fall
            // between its test of the flag and its sleep, and the wake would be lost.
            stopClockOut_ = true;
        }
        clockOutWake_.notify_all();
        if (clockOutThread_.joinable()) clockOutThread_.join();
    }
}

void MusicSync::showPlaying(bool playing) {
    // The state is recorded even while the clock out is off, and only a change goes further, so
    // repeated calls send no second Start or Stop.
    if (playing_.exchange(playing) == playing) return;
    // A clock that follows a MIDI clock sends none of its own: it would loop.
    if (clockOut_.load() && source() != SyncSource::MidiClock && hooks_.sendMidi)
        hooks_.sendMidi(playing ? MidiStart : MidiStop);
}

// 24 pulses a beat on absolute deadlines, at the console's tempo or the
// followed source's.
void MusicSync::runClockOut() {
    auto next = Clock::now();
    for (;;) {
        {
            std::unique_lock lock(clockOutLock_);
            if (stopClockOut_) return;
        }
        const SyncSource source = this->source();
        const auto grid = lastGrid();
        const double bpm = source == SyncSource::Own || !grid ? consoleBpm_.load() : 60e9 / static_cast<double>(grid->period.count());
        // While a MIDI clock is followed the loop keeps its pace but sends nothing, so pulses
        // resume when another source is chosen.
        if (source != SyncSource::MidiClock && hooks_.sendMidi) hooks_.sendMidi(MidiClockPulse);
        // At 120 BPM this is 60e9 / (120 * 24), about 20.83 ms.
        const auto pulse = std::chrono::nanoseconds(std::llround(60e9 / (bpm * MidiPulsesPerBeat)));
        next += pulse;
        // Pulses a short stall held up go at once, so that the gear that
        // counts them stays on the beat; after a stall of a whole beat the
        // count goes on from now rather than in a burst of a beat.
        const auto now = Clock::now();
        // At 120 BPM, after a stall of 100 ms the deadlines already past return from the wait at
        // once and the missed pulses go out; more than 500 ms behind, they are dropped.
        if (next + pulse * MidiPulsesPerBeat < now) next = now;
        // Short sleeps, so that stopping never waits a whole pulse.
        std::unique_lock lock(clockOutLock_);
        // Returns true only when a stop was asked for; a deadline reached gives false and the loop
        // sends the next pulse.
        if (clockOutWake_.wait_until(lock, next, [this] { return stopClockOut_; })) return;
    }
}

}  // namespace orv
