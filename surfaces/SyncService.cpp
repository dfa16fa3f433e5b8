#include "surfaces/SyncService.h"

#include "controls/ControlRegistry.h"
#include "output/OutputEngine.h"
#include "output/Sequencer.h"
#include "show/SettingsFile.h"
#include "show/ShowImage.h"
#include "surfaces/MidiService.h"
#include "surfaces/RemoteStatus.h"

#include <algorithm>
#include <cmath>

namespace {

QString bpmText(double bpm) { return QString::number(bpm, 'f', 1) + QStringLiteral(" BPM"); }

}  // namespace

QString syncSourceTitle(orv::SyncSource source) {
    switch (source) {
        case orv::SyncSource::Own: return QStringLiteral("Собственный темп");
        case orv::SyncSource::Link: return QStringLiteral("Ableton Link");
        case orv::SyncSource::MidiClock: return QStringLiteral("MIDI clock");
        case orv::SyncSource::Tap: return QStringLiteral("Tap");
        case orv::SyncSource::Audio: return QStringLiteral("Звук");
    }
    return {};
}

SyncService::SyncService(orv::ControlRegistry& registry, orv::OutputEngine& engine, orv::ShowImage& image,
                         std::filesystem::path settingsFile, MidiService* midi, QObject* parent)
    : Surface(parent),
      registry_(registry),
      engine_(engine),
      image_(image),
      settingsFile_(std::move(settingsFile)),
      midi_(midi),
      sync_({[this](const orv::MusicGrid& grid, orv::MusicSync::Clock::time_point now) { engine_.followMusic(grid, now); },
             [this] { engine_.holdMusic(); },
             [this] { engine_.beatClock().restart(orv::showBeatInterval(image_), std::chrono::steady_clock::now()); },
             [this](std::uint8_t byte) {
                 if (midi_) midi_->sendRealtime(byte);
             }}) {
    registry_.addCommand("tap", [this] { sync_.tap(std::chrono::steady_clock::now()); });
    // What every surface shows of the music: the BPM in tenths, Link's
    // peers, and a lamp lit for the first tenth of each beat.
    registry_.addReading("sync/bpm", orv::ControlKind::Value, 0, 3000, 0);
    registry_.addReading("sync/peers", orv::ControlKind::Value, 0, 64, 0);
    registry_.addReading("sync/beat", orv::ControlKind::Switch, 0, 1, 0);
    registry_.addTextReading(orv::SyncStateName);
    // The operator's tempo: Link's session takes it (the console leads), and
    // the clock out runs at it under the own tempo. A show opened brings its
    // own tempo, which is not the operator's move: the session keeps its own.
    seenShows_ = image_.replacements();
    listener_ = registry_.listen([this](const orv::ControlInfo& control, int) {
        if (control.name != "tempo") return;
        const bool newShow = image_.replacements() != seenShows_;
        seenShows_ = image_.replacements();
        if (newShow && sync_.source() == orv::SyncSource::Link) return;
        sync_.consoleTempo(ownBpm(beatsPerStep()));
    });
    if (midi_) midi_->setClockListener([this](std::uint8_t status, std::chrono::steady_clock::time_point t) {
        sync_.midiByte(status, t);
    });
    const orv::SyncSettings settings = orv::ReadSyncSettings(settingsFile_);
    settingsProblem_ = QString::fromStdString(orv::problemText(settings.problems, orv::SyncSectionName));
    // Alone in a Link session, the console's tempo is the session's: a scene
    // every t × t ms, so many beats a scene.
    sync_.consoleTempo(ownBpm(settings.beats));
    const auto source = orv::syncSourceFromName(settings.source).value_or(orv::SyncSource::Own);
    sync_.setSource(source, settings.beats);
    clockOut_ = settings.clockOut;
    sync_.setClockOut(clockOut_);
    look_.setInterval(20);
    connect(&look_, &QTimer::timeout, this, &SyncService::look);
    look_.start();
}

SyncService::~SyncService() {
    if (midi_) midi_->setClockListener({});
    registry_.forget(listener_);
}

double SyncService::ownBpm(int beatsPerScene) const {
    return 60000.0 * std::max(beatsPerScene, 1) / orv::showBeatInterval(image_);
}

void SyncService::setSource(orv::SyncSource source, int beatsPerStep) {
    if (source == sync_.source() && beatsPerStep == sync_.beatsPerStep()) return;
    settingsProblem_.clear();  // the operator's own choice now stands
    sync_.consoleTempo(ownBpm(beatsPerStep));
    sync_.setSource(source, beatsPerStep);
    store();
    look();
    emit changed();
}

void SyncService::pressTap() { registry_.set("tap", 1, orv::ChangeOrigin::Desk); }

void SyncService::setClockOut(bool on) {
    if (on == clockOut_) return;
    clockOut_ = on;
    sync_.setClockOut(on);
    store();
    emit changed();
}

void SyncService::store() {
    orv::SyncSettings settings;
    settings.source = orv::syncSourceName(sync_.source());
    settings.beats = sync_.beatsPerStep();
    settings.clockOut = clockOut_;
    orv::WriteSyncSettings(settingsFile_, settings);
}

QString SyncService::stateText() const { return stateText(sync_.status()); }

QString SyncService::stateText(const orv::MusicSync::Status& s) const {
    const QString state = sourceState(s);
    return settingsProblem_.isEmpty() ? state : state + QStringLiteral(" (") + settingsProblem_ + QStringLiteral(")");
}

QString SyncService::sourceState(const orv::MusicSync::Status& s) const {
    if (!s.problem.empty()) return QStringLiteral("Нет источника: ") + QString::fromStdString(s.problem);
    if (s.refusedBpm > 0) {
        const QString speed = s.refusedBpm > orv::FastestBpm ? QStringLiteral("быстрее %1 BPM").arg(orv::FastestBpm, 0, 'f', 0)
                                                            : QStringLiteral("медленнее %1 BPM").arg(orv::SlowestBpm, 0, 'f', 0);
        return syncSourceTitle(s.source) + QStringLiteral(": темп ") + bpmText(s.refusedBpm) +
               QStringLiteral(" не принят (") + speed + QStringLiteral("), сцены стоят");
    }
    const QString title = syncSourceTitle(s.source) + QStringLiteral(": ");
    switch (s.source) {
        case orv::SyncSource::Own:
            // By the scene label's own rule (whole scenes a minute, rounded
            // down), so the desk never shows one tempo as two numbers.
            return title + QString::number(60000 / std::max(orv::showBeatInterval(image_), 1)) + QStringLiteral(" сцен/мин");
        case orv::SyncSource::Link:
            return title + bpmText(s.bpm) + QStringLiteral(", участников: %1").arg(s.peers);
        case orv::SyncSource::MidiClock:
            if (s.bpm <= 0) return title + QStringLiteral("ждём сигнала");
            return title + bpmText(s.bpm) + (s.running ? QString() : QStringLiteral(", стоп"));
        case orv::SyncSource::Tap:
            if (s.bpm <= 0) return title + QStringLiteral("отстучите три удара");
            return title + bpmText(s.bpm);
        case orv::SyncSource::Audio:
            if (s.bpm <= 0) return title + QStringLiteral("слушаем");
            return title + bpmText(s.bpm) + QStringLiteral(", уверенность %1").arg(s.confidence, 0, 'f', 1);
    }
    return {};
}

// The state moves on threads of its own; the desk and the surfaces hear of
// it here, fifty times a second, only when something changed.
void SyncService::look() {
    const bool playing = engine_.controls().playing.load(std::memory_order_relaxed);
    if (playing != playing_) {
        playing_ = playing;
        sync_.showPlaying(playing);
    }
    const orv::MusicSync::Status s = sync_.status();
    const bool followed = s.source != orv::SyncSource::Own && s.running;
    registry_.show("sync/bpm", static_cast<int>(std::lround((followed ? s.bpm : ownBpm(1)) * 10)));
    registry_.show("sync/peers", static_cast<int>(s.peers));
    registry_.show("sync/beat", followed && orv::beatLit(s.grid, std::chrono::steady_clock::now()) ? 1 : 0);
    const std::string text = stateText(s).toStdString();
    if (registry_.text(orv::SyncStateName) == text) return;
    registry_.showText(orv::SyncStateName, text);
    emit changed();
}
