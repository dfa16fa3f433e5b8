/*
 * Keeps the show in step with incoming MIDI Time Code, or sends such code while the console plays
 * by itself. Decoded positions come in through take() on the MIDI thread, and one queued drain()
 * carries the newest to the chase, which calls back into the console and runCue(). A 10 ms timer
 * also polls the chase, starts or stops the sender thread and refreshes the two text readings. The
 * chase exists only after attach(), so until then incoming positions are discarded and there is no
 * time to show.
 */
#include "surfaces/TimecodeService.h"

#include <QMetaObject>
#include <QPointer>

#include "controls/ControlRegistry.h"
#include "core/Console.h"
#include "surfaces/MidiService.h"

namespace {
constexpr const char* TimeReading = "timecode/time";
constexpr const char* StateReading = "timecode/state";
}  // namespace

TimecodeService::TimecodeService(orv::ControlRegistry& registry, std::filesystem::path settingsFile, MidiService* midi, QObject* parent)
    : Surface(parent), registry_(registry), settingsFile_(std::move(settingsFile)), midi_(midi) {
    settings_ = orv::ReadTimecodeSettings(settingsFile_);
    rate_ = orv::timecodeRateOf(settings_.rate).value_or(orv::TimecodeRate::Fps25);
    // The MIDI thread tests this atomic copy for every message, so it never has to read the
    // settings_ string while configure() is replacing it.
    mtcOn_.store(settings_.source == "mtc");
    registry_.addTextReading(TimeReading);
    registry_.addTextReading(StateReading);
    if (midi_) {
        QPointer<TimecodeService> self(this);
        midi_->setTimecodeListener([this, self](std::span<const std::uint8_t> message, std::chrono::steady_clock::time_point at) {
            if (!mtcOn_.load(std::memory_order_relaxed)) return;
            if (const auto p = decoder_.take(message, at)) take(*p);
        });
    }
    // The chase takes up what the tick laid, and notices silence, this often.
    poll_.setInterval(10);
    // The chase is polled first, so that followPlaying() and show() both judge by its state as of
    // this tick.
    connect(&poll_, &QTimer::timeout, this, [this] {
        if (chase_) chase_->poll(std::chrono::steady_clock::now());
        followPlaying();
        show();
    });
    // Off, it costs nothing: no timer runs.
    if (settings_.source != "off" || settings_.mtcOut) poll_.start();
    show();
}

TimecodeService::~TimecodeService() {
    sending_.store(false);
    // The sender uses midi_ and sending_ through this object, and destroying a thread that is
    // still joinable would terminate the program.
    if (mtcOut_.joinable()) mtcOut_.join();
    if (midi_) midi_->setTimecodeListener(nullptr);
    registry_.forget(listener_);
}

// MTC out follows the console's Play and Stop.
void TimecodeService::followPlaying() {
    // Code goes out only while none is being chased, so a console driven by incoming code does not
    // send its own.
    const bool want = settings_.mtcOut && midi_ && console_ && console_->playing() && !(chase_ && chase_->chasing());
    if (want == sending_.load()) return;
    if (!want) {
        sending_.store(false);
        // The sender sees the cleared flag only when it wakes, so this can block the calling
        // thread for about a quarter frame.
        if (mtcOut_.joinable()) mtcOut_.join();
        return;
    }
    if (mtcOut_.joinable()) mtcOut_.join();
    playFromNs_.store(std::chrono::steady_clock::now().time_since_epoch().count());
    // Set before the thread starts, because the loop in sendMtc() tests the flag first and would
    // end at once.
    sending_.store(true);
    mtcOut_ = std::thread([this, rate = rate_] { sendMtc(rate); });
}

// Quarter frames on absolute deadlines: quarter k of the code at from + k · ¼ frame.
void TimecodeService::sendMtc(orv::TimecodeRate rate) {
    const auto quarter = orv::frameLength(rate) / 4;
    const auto from = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(playFromNs_.load()));
    for (std::int64_t k = 0; sending_.load(std::memory_order_relaxed); ++k) {
        // Each deadline is counted from the start, so a late wake does not delay the ones after
        // it. At 25 frames a second a quarter is 10 ms, and k = 8 is due at 80 ms.
        std::this_thread::sleep_until(from + quarter * k);
        // Eight quarter frames span two frames: k = 17 gives (17 / 8) * 2 = frame 4, sent as piece
        // 17 % 8 = 1.
        const orv::Timecode t = orv::fromFrameNumber((k / 8) * 2, rate);  // each eight carry the frame they start on
        midi_->sendShort(0xF1, orv::mtcQuarterFrame(t, rate, static_cast<int>(k % 8)));
    }
}

void TimecodeService::attach(orv::Console& console) {
    console_ = &console;
    // The callbacks hold the console by reference, so it must outlive the chase.
    chase_ = std::make_unique<orv::TimecodeChase>(orv::TimecodeChase::Parts{
        console.engine, console.core.cues(), [&console](int scene) { console.setScene(scene); },
        [&console](int scene) { console.sceneReached(static_cast<std::uint8_t>(scene)); },
        [this](const orv::Cue& cue) { runCue(cue); }, [&console] { console.stop(); }});
    // Gives the new chase the rate, offset and freewheel read in the constructor, when there was
    // no chase to take them.
    configure(settings_);
    listener_ = registry_.listen([this](const orv::ControlInfo& c, int) {
        if (c.name == "play" || c.name == "stop" || c.name == "playing") followPlaying();
    });
}

void TimecodeService::configure(const orv::TimecodeSettings& settings) {
    // attach() passes settings_ itself, which the address reveals; only settings from elsewhere
    // are written to the file.
    const bool stored = &settings != &settings_;
    settings_ = settings;
    settings_.problems.clear();
    rate_ = orv::timecodeRateOf(settings_.rate).value_or(orv::TimecodeRate::Fps25);
    mtcOn_.store(settings_.source == "mtc");
    // With the source off the timer is still needed for MTC out, since its tick calls
    // followPlaying().
    if (settings_.source == "off" && !settings_.mtcOut) poll_.stop();
    else if (!poll_.isActive()) poll_.start();
    // Parsed after rate_ is set, as the frame count depends on it: 01:00:00:00 at 25 frames a
    // second is frame 90000, or 3600 s. An offset that does not parse counts as zero.
    const auto offset = orv::parseTimecode(settings_.offset, rate_);
    if (chase_)
        chase_->configure(rate_, offset ? orv::timeOf(orv::frameNumber(*offset, rate_), rate_) : std::chrono::nanoseconds{},
                          settings_.freewheel);
    if (stored) orv::WriteTimecodeSettings(settingsFile_, settings_);
    followPlaying();
    show();
    emit changed();
}

void TimecodeService::take(const orv::TimecodePosition& position) {
    {
        std::lock_guard lock(lock_);
        handed_ = position;
    }
    // At most one drain() is queued at a time. If three positions arrive before it runs, the first
    // two are overwritten and the third is followed.
    if (posted_.exchange(true)) return;
    QPointer<TimecodeService> self(this);
    QMetaObject::invokeMethod(this, [self] { if (self) self->drain(); }, Qt::QueuedConnection);
}

void TimecodeService::drain() {
    // Cleared before the position is taken: one that arrives after the swap then queues another
    // drain() instead of lying unnoticed.
    posted_.store(false);
    std::optional<orv::TimecodePosition> p;
    {
        std::lock_guard lock(lock_);
        p.swap(handed_);
    }
    // Empty when the previous drain() already took a position that came between its clearing of
    // the flag and its swap.
    if (p && chase_) chase_->follow(*p);
    show();
}

std::optional<orv::Timecode> TimecodeService::timeNow() const {
    if (!chase_) return std::nullopt;
    const auto code = chase_->codeAt(std::chrono::steady_clock::now());
    // A time before zero has no timecode, so it counts as no code.
    if (!code || code->count() < 0) return std::nullopt;
    // The division drops the part frame: 1.05 s at 40 ms a frame is frame 26, shown as
    // 00:00:01:01.
    return orv::fromFrameNumber(*code / orv::frameLength(rate_), rate_);
}

void TimecodeService::show() {
    QString state;
    const auto now = timeNow();
    if (settings_.source == "off") state = QStringLiteral("выключен");
    else if (settings_.source == "ltc") state = QStringLiteral("LTC: не поддерживается этой сборкой");
    else if (!chase_ || !chase_->chasing() || !now) state = QStringLiteral("MTC: нет сигнала");
    else
        state = QStringLiteral("MTC: %1, %2 к/с")
                    .arg(QString::fromStdString(orv::timecodeText(*now)), QString::fromLatin1(orv::timecodeRateName(rate_).data(),
                                                                                              static_cast<int>(orv::timecodeRateName(rate_).size())));
    registry_.showText(TimeReading, now ? orv::timecodeText(*now) : std::string());
    registry_.showText(StateReading, state.toStdString());
    // The readings are refreshed on every call, but changed() is emitted only when the state text
    // differs, which with running code means once the shown frame moves on.
    if (state == state_) return;
    state_ = state;
    emit changed();
}

void TimecodeService::runCue(const orv::Cue& cue) {
    if (!console_) return;
    if (cue.kind == orv::Cue::Kind::Stop) console_->stop();
    // A conveyor entry's job, as its key runs it (the desk's conveyor; --play has none).
    else if (cue.kind == orv::Cue::Kind::Conveyor) registry_.set("conveyor/job/" + std::to_string(cue.value), 1);
}

bool TimecodeService::addCue() {
    const auto now = timeNow();
    if (!console_ || !now) return false;
    orv::CueList& list = console_->core.cues();
    list.cues.push_back({*now, orv::Cue::Kind::Scene, console_->core.image().currentScene()});
    // The new cue is appended at the end, so the list is put back in order before the chase is
    // told.
    list.sortBy(rate_);
    cuesReplaced();
    return true;
}

void TimecodeService::removeCue(std::size_t index) {
    // An index past the end, such as one from an outdated list, is ignored.
    if (!console_ || index >= console_->core.cues().cues.size()) return;
    auto& cues = console_->core.cues().cues;
    cues.erase(cues.begin() + static_cast<std::ptrdiff_t>(index));
    cuesReplaced();
}

void TimecodeService::cuesReplaced() {
    // The chase hears of the edit before changed() reaches its listeners.
    if (chase_) chase_->cuesChanged();
    emit changed();
}
