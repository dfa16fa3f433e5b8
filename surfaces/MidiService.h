// MIDI in and out through RtMidi: a port named "Orvantis" each way (JACK
// where a JACK server runs, else the ALSA sequencer), which any controller
// can be connected to, and optionally a connection of its own to the input
// port the map's file names. Messages are queued by RtMidi's thread and run
// on the window thread through the map and the registry; switches' states
// go back to the controller's lights. MIDI learn binds the next control the
// desk changes to the next note or controller heard.
#pragma once

#include "surfaces/Surface.h"

#include <QObject>
#include <QString>
#include <filesystem>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

#include "surfaces/MidiMap.h"
#include "surfaces/PadHolds.h"
#include "surfaces/SurfaceQueue.h"

namespace orv {
class ControlRegistry;
}
class RtMidiIn;
class RtMidiOut;

inline constexpr const char* MidiPortName = "Orvantis";

class MidiService : public Surface {
    Q_OBJECT
public:
    QString title() const override { return QStringLiteral("MIDI"); }
    QGroupBox* makeOptions() override;
    // ORVANTIS_MIDI_API=jack or =alsa chooses the system (=none: no ports);
    // by default JACK when its server answers, else ALSA.
    MidiService(orv::ControlRegistry& registry, std::filesystem::path mapFile, QObject* parent = nullptr);
    ~MidiService() override;

    bool available() const { return in_ != nullptr; }
    // Messages taken from the controllers so far, whatever they did.
    std::size_t taken() const { return taken_; }
    // "JACK: порты Orvantis", "MIDI недоступен: …".
    QString stateText() const override { return state_; }
    // Set when the map's file could not be read (the console runs without it).
    bool mapUnreadable() const { return settings_.unreadable; }
    const orv::MidiMap& map() const { return settings_.map; }
    void remove(const orv::MidiSource& source);

    bool learning() const { return learn_.armed(); }
    void setLearning(bool on);

    // One message as RtMidi hands it over (any thread).
    void heard(const std::vector<unsigned char>& bytes);
    // The real-time bytes (clock, Start, Continue, Stop) go here, on
    // RtMidi's thread, time-stamped as they come; they never reach the map.
    using ClockListener = std::function<void(std::uint8_t status, std::chrono::steady_clock::time_point t)>;
    void setClockListener(ClockListener listener);
    // MIDI Time Code (quarter frames, full-frame SysEx) goes here, on
    // RtMidi's thread, time-stamped as it comes; it never reaches the map.
    using TimecodeListener = std::function<void(std::span<const std::uint8_t> message, std::chrono::steady_clock::time_point t)>;
    void setTimecodeListener(TimecodeListener listener);
    // A real-time byte out (the clock out's thread, any thread).
    void sendRealtime(std::uint8_t status);
    // A short message out (a timecode quarter frame; any thread).
    void sendShort(std::uint8_t status, std::uint8_t data);
    // Takes what was queued (on the window thread).
    void drain();


private:
    bool open(int api);
    void store();
    void feedBack(const orv::ControlInfo& control, int value);

    orv::ControlRegistry& registry_;
    std::filesystem::path mapFile_;
    orv::MidiSettings settings_;
    orv::MidiLearn learn_;
    orv::PadHolds holds_{registry_, orv::ChangeOrigin::Midi};  // pads held down by keys
    std::size_t taken_ = 0;
    orv::SurfaceQueue queue_;
    std::unique_ptr<RtMidiIn> in_;
    std::unique_ptr<RtMidiIn> connected_;
    std::unique_ptr<RtMidiOut> out_;
    int api_ = -1;  // the MIDI system the ports are open on (an RtMidi::Api)
    std::mutex outLock_;  // the window's lights and the clock out's thread share the port
    std::mutex clockLock_;
    ClockListener clock_;
    TimecodeListener timecode_;  // under clockLock_
    QString state_;
    std::size_t listener_ = 0;
};
