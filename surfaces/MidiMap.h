// MIDI messages and the map that binds them to desk controls:
//  - a note drives a button or a flash pad (press = down, release = up);
//  - a control change drives a fader or a value, scaled from 0..127;
//  - on a switch, a note or CC follows (on while held / while ≥ 64) or
//    toggles at each press, as its binding says.
// A switch's state goes back to the controller as note-on velocity 127/0 on
// its note, for the controller's lights.
#pragma once

#include <array>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "controls/ControlRegistry.h"
#include "surfaces/SurfaceAction.h"

namespace orv {

struct MidiEvent {
    enum class Kind { NoteOn, NoteOff, ControlChange };
    Kind kind = Kind::NoteOn;
    int channel = 0;  // 0..15
    int number = 0;   // note or controller, 0..127
    int value = 0;    // velocity or controller value, 0..127
};

// "All Sound Off" (CC 120) and "All Notes Off" (CC 123), on any channel: a
// controller's way to say that no key is held any more (after a lost
// note-off, say), so every pad held through MIDI goes.
inline bool releasesEverything(const MidiEvent& e) {
    return e.kind == MidiEvent::Kind::ControlChange && (e.number == 120 || e.number == 123);
}

// One whole message with its status byte; running status (data bytes with
// no status first), system messages and short or long messages are refused.
// A note-on of velocity 0 is a note-off.
std::optional<MidiEvent> parseMidi(std::span<const std::uint8_t> bytes);

struct MidiSource {
    bool controlChange = false;  // false: a note
    int channel = 0;
    int number = 0;
    auto operator<=>(const MidiSource&) const = default;
};
// "note:1:60" / "cc:1:7", channels counted from 1 as controllers show them.
std::string sourceKey(const MidiSource& source);
std::optional<MidiSource> parseSourceKey(const std::string& key);
MidiSource sourceOf(const MidiEvent& event);

struct MidiBinding {
    std::string control;
    bool toggle = false;  // on a switch: each press flips it; otherwise it follows
    bool operator==(const MidiBinding&) const = default;
};

class MidiMap {
public:
    void bind(const MidiSource& source, MidiBinding binding);
    void remove(const MidiSource& source);
    const std::map<MidiSource, MidiBinding>& bindings() const { return bindings_; }
    const MidiBinding* find(const MidiSource& source) const;
    // What a control's new value sends the controller, whatever name or
    // alias each binding uses: a switch lights the notes bound to it
    // (velocity 127 on, 0 off); a value sets the controllers bound to it
    // (0..127, up always more, for motor faders and LED rings). Each on the
    // channel and number it is bound to.
    std::vector<std::array<unsigned char, 3>> feedbackOf(const ControlInfo& control, int value,
                                                         const ControlRegistry& registry) const;

    // What the event asks of the desk, against the registry (a toggle reads
    // the switch's state); nothing for an unbound source or a release that
    // does nothing.
    std::optional<SurfaceAction> action(const MidiEvent& event, const ControlRegistry& registry) const;

private:
    std::map<MidiSource, MidiBinding> bindings_;
};

// The map's file, Orvy-midi.ini in the working folder: [MIDI] Connect=<a
// port to connect to at start>; [Map] note:1:60=CheckBoxChs1,follow.
struct MidiSettings {
    MidiMap map;
    std::string connect;
    bool unreadable = false;
};
MidiSettings ReadMidiFile(const std::filesystem::path& path);
std::string WriteMidiFile(const std::filesystem::path& path, const MidiSettings& settings);

// MIDI learn: armed, it takes the next control the desk changes, then the
// next note or controller heard, and binds the two: a switch that toggles
// on the desk toggles at each press, a flash picture follows the pad.
class MidiLearn {
public:
    void arm() { armed_ = true, control_.clear(); }
    void disarm() { armed_ = false, control_.clear(); }
    bool armed() const { return armed_; }
    const std::string& control() const { return control_; }
    void controlChanged(const std::string& control) {
        if (armed_) control_ = control;
    }
    // The binding made, when the event completes one (learning then ends).
    std::optional<std::pair<MidiSource, MidiBinding>> heard(const MidiEvent& event, const ControlRegistry& registry);

private:
    bool armed_ = false;
    std::string control_;
};

}  // namespace orv
