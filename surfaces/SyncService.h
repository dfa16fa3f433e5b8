// The music clock on the console's side: the source chosen in Orvy.ini's
// [Sync] section (and on the options page), the control `tap` on every
// surface, the MIDI port's clock in and out, and the state the desk, the
// remote and the player show. The show's stored tempo is never changed by
// following; choosing the own tempo gives the beat back to it exactly.
//
// Thread: the owner's (window or player) thread; the music clock's own
// threads reach only the output's beat clock.
#pragma once

namespace orv {
class Quantizer;
}

#include "surfaces/Surface.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <filesystem>

#include "surfaces/MusicSync.h"

namespace orv {
class ControlRegistry;
class OutputEngine;
class ShowImage;
}  // namespace orv
class MidiService;

// The source as the operator reads it: "Собственный темп", "Ableton Link",
// "MIDI clock", "Tap", "Звук".
QString syncSourceTitle(orv::SyncSource source);

class SyncService : public Surface {
    Q_OBJECT
public:
    QString title() const override { return QStringLiteral("Синхронизация"); }
    QGroupBox* makeOptions() override;
    SyncService(orv::ControlRegistry& registry, orv::OutputEngine& engine, orv::ShowImage& image,
                std::filesystem::path settingsFile, MidiService* midi, QObject* parent = nullptr);
    ~SyncService() override;

    orv::SyncSource source() const { return sync_.source(); }
    int beatsPerStep() const { return sync_.beatsPerStep(); }
    bool clockOut() const { return clockOut_; }
    orv::MusicSync::Status status() const { return sync_.status(); }
    // "Ableton Link: 128.0 BPM, участников: 1", "собственный темп".
    QString stateText() const override;
    // A setting of [Sync] that could not be read, until the operator chooses a source.
    QString settingsProblem() const { return settingsProblem_; }
    // The presses that wait for the grid, which the options page chooses
    // (none: the page offers no choice).
    void setQuantizer(orv::Quantizer* quantizer) { quantizer_ = quantizer; }
    orv::Quantizer* quantizer() const { return quantizer_; }
    const std::filesystem::path& settingsFile() const { return settingsFile_; }

    void setSource(orv::SyncSource source, int beatsPerStep);
    void setClockOut(bool on);
    // The desk's tap button: the control `tap`, as every surface sets it.
    void pressTap();


private:
    void store();
    void look();
    QString stateText(const orv::MusicSync::Status& s) const;
    QString sourceState(const orv::MusicSync::Status& s) const;
    // The own tempo in beats a minute, a scene lasting so many beats.
    double ownBpm(int beatsPerScene) const;

    orv::ControlRegistry& registry_;
    orv::OutputEngine& engine_;
    orv::ShowImage& image_;
    std::filesystem::path settingsFile_;
    orv::Quantizer* quantizer_ = nullptr;
    MidiService* midi_;
    orv::MusicSync sync_;
    bool clockOut_ = false;
    QString settingsProblem_;  // a setting of [Sync] that could not be read, until the operator chooses
    std::size_t listener_ = 0;
    QTimer look_;
    bool playing_ = false;
    std::uint64_t seenShows_ = 0;  // the show image's replacements when last looked
};
