/*
 * Turns three-byte MIDI messages into actions on desk controls, and changes of those controls back
 * into MIDI bytes, through a map keyed by kind, channel and number. An event passes from parseMidi
 * through sourceOf and find to action, whose result the caller applies; nothing here sets a
 * control. The other way, feedbackOf walks the bindings for those that resolve to the changed
 * control. Bindings come from the map's file or from MidiLearn, and the file stores each source in
 * the text form that sourceKey writes and parseSourceKey reads.
 */
#include "surfaces/MidiMap.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "show/AtomicFile.h"
#include "show/IniText.h"
#include "surfaces/RemoteProtocol.h"

namespace orv {

std::optional<MidiEvent> parseMidi(std::span<const std::uint8_t> bytes) {
    // The top bit marks a status byte, so it must be set on the first byte and clear on the other
    // two; that also keeps number and value within 0..127.
    if (bytes.size() != 3 || !(bytes[0] & 0x80) || (bytes[1] & 0x80) || (bytes[2] & 0x80)) return std::nullopt;
    MidiEvent e;
    e.channel = bytes[0] & 0x0F;
    e.number = bytes[1];
    e.value = bytes[2];
    switch (bytes[0] & 0xF0) {
        // 0x93 0x3C 0x00 comes out as NoteOff, channel 3, number 60.
        case 0x90: e.kind = e.value > 0 ? MidiEvent::Kind::NoteOn : MidiEvent::Kind::NoteOff; break;
        case 0x80: e.kind = MidiEvent::Kind::NoteOff; break;
        case 0xB0: e.kind = MidiEvent::Kind::ControlChange; break;
        default: return std::nullopt;
    }
    return e;
}

// Channel 0..15 is written as 1..16 and parseSourceKey takes the one off again, so the two must
// change together: MidiService also queues its events under this text.
std::string sourceKey(const MidiSource& s) {
    return std::string(s.controlChange ? "cc:" : "note:") + std::to_string(s.channel + 1) + ":" + std::to_string(s.number);
}

namespace {
std::optional<int> whole(std::string_view text, int low, int high) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must fill the whole text: "7x" stops short of the end, and an overflow sets ec.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || v < low || v > high) return std::nullopt;
    return v;
}
}  // namespace

std::optional<MidiSource> parseSourceKey(const std::string& key) {
    const std::size_t a = key.find(':');
    // Without a first colon b stays npos, so one test covers both. A third colon falls into the
    // number's text, and whole() refuses it.
    const std::size_t b = a == std::string::npos ? a : key.find(':', a + 1);
    if (b == std::string::npos) return std::nullopt;
    const std::string_view kind(key.data(), a);
    if (kind != "note" && kind != "cc") return std::nullopt;
    const auto channel = whole(std::string_view(key).substr(a + 1, b - a - 1), 1, 16);
    const auto number = whole(std::string_view(key).substr(b + 1), 0, 127);
    if (!channel || !number) return std::nullopt;
    return MidiSource{kind == "cc", *channel - 1, *number};
}

MidiSource sourceOf(const MidiEvent& e) { return {e.kind == MidiEvent::Kind::ControlChange, e.channel, e.number}; }

// A source has one binding, so binding it again replaces the old one; several sources may share a
// control.
void MidiMap::bind(const MidiSource& source, MidiBinding binding) { bindings_[source] = std::move(binding); }
void MidiMap::remove(const MidiSource& source) { bindings_.erase(source); }

// The pointer looks into the map and holds until that binding is removed.
const MidiBinding* MidiMap::find(const MidiSource& source) const {
    const auto it = bindings_.find(source);
    return it == bindings_.end() ? nullptr : &it->second;
}

std::vector<std::array<unsigned char, 3>> MidiMap::feedbackOf(const ControlInfo& control, int value,
                                                                const ControlRegistry& registry) const {
    std::vector<std::array<unsigned char, 3>> out;
    if (control.kind == ControlKind::Command) return out;
    // A press that waits for the grid lights its pad at half velocity; when
    // it lands or is taken back, the pad shows the control as it stands.
    if (control.name.starts_with("wait/")) {
        const ControlInfo* pressed = registry.find(control.name.substr(5));
        if (!pressed) return out;
        // Only a switch has a state to return to; a pad bound to another kind goes dark when the
        // wait ends.
        const bool lit = pressed->kind == ControlKind::Switch && registry.value(pressed->name).value_or(0) != 0;
        for (const auto& [source, binding] : bindings_) {
            const ControlInfo* bound = registry.find(binding.control);
            if (!bound || bound->name != pressed->name || source.controlChange) continue;
            const auto velocity = static_cast<unsigned char>(value ? 64 : lit ? 127 : 0);
            // bind() checks no ranges, so the masks keep each byte a valid status or data byte.
            out.push_back({static_cast<unsigned char>(0x90 | (source.channel & 0x0f)), static_cast<unsigned char>(source.number & 0x7f), velocity});
        }
        return out;
    }
    for (const auto& [source, binding] : bindings_) {
        const ControlInfo* bound = registry.find(binding.control);
        if (!bound || bound->name != control.name) continue;
        const auto channel = static_cast<unsigned char>(source.channel & 0x0f);
        const auto number = static_cast<unsigned char>(source.number & 0x7f);
        // A switch bound to a control change, or a value bound to a note, gets no feedback.
        if (control.kind == ControlKind::Switch && !source.controlChange)
            out.push_back({static_cast<unsigned char>(0x90 | channel), number, static_cast<unsigned char>(value ? 127 : 0)});
        else if (control.kind == ControlKind::Value && source.controlChange)
            out.push_back({static_cast<unsigned char>(0xB0 | channel), number, static_cast<unsigned char>(toMidiValue(control, value))});
    }
    return out;
}

std::optional<SurfaceAction> MidiMap::action(const MidiEvent& e, const ControlRegistry& registry) const {
    const MidiBinding* binding = find(sourceOf(e));
    if (!binding) return std::nullopt;
    const ControlInfo* info = registry.find(binding->control);
    if (!info) return std::nullopt;
    SurfaceAction a;
    a.control = binding->control;
    const bool cc = e.kind == MidiEvent::Kind::ControlChange;
    // A controller counts as pressed from 64 up: 63 is a release.
    const bool down = cc ? e.value >= 64 : e.kind == MidiEvent::Kind::NoteOn;
    switch (info->kind) {
        case ControlKind::Command:
            if (!down) return std::nullopt;
            a.value = 1;
            return a;
        case ControlKind::Switch:
            if (binding->toggle) {
                if (!down) return std::nullopt;
                a.value = registry.value(binding->control).value_or(0) ? 0 : 1;
            } else {
                // The release must pass too, as value 0, or the hold would never end; held makes
                // MidiService route both through its holds instead of setting the control
                // directly.
                a.value = down ? 1 : 0;
                a.held = true;
            }
            return a;
        case ControlKind::Value:
            // A note's velocity plays no part here: a press gives 1.0, a release 0.0.
            a.value = cc ? fromMidiValue(*info, e.value) : fromParameter(*info, down ? 1.0 : 0.0);
            return a;
        case ControlKind::Text:
            return std::nullopt;
    }
    return std::nullopt;
}

MidiSettings ReadMidiFile(const std::filesystem::path& path) {
    MidiSettings settings;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A missing file is not unreadable: the settings stay empty and MidiService::store may create
    // it.
    if (status.type() == std::filesystem::file_type::not_found) return settings;
    // When the size can't be read, file_size returns its largest value, so this limit of 1048576
    // bytes refuses that case too.
    if (status.type() != std::filesystem::file_type::regular || std::filesystem::file_size(path, ec) > (1 << 20)) {
        settings.unreadable = true;
        return settings;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        settings.unreadable = true;
        return settings;
    }
    const IniText ini(std::string(std::istreambuf_iterator<char>(in), {}));
    settings.connect = ini.value("MIDI", "Connect").value_or("");
    for (const auto& [key, value] : ini.entries("Map")) {
        const auto source = parseSourceKey(key);
        const std::size_t comma = value.find(',');
        const std::string control = value.substr(0, comma);
        const std::string mode = comma == std::string::npos ? "follow" : value.substr(comma + 1);
        // A bad line is skipped by itself and the rest still load.
        if (!source || !isControlName(control) || (mode != "follow" && mode != "toggle")) continue;
        settings.map.bind(*source, {control, mode == "toggle"});
    }
    return settings;
}

// The settings' unreadable flag isn't looked at here; the caller must check it first, as
// MidiService::store does. Notes come before control changes, following the map's order.
std::string WriteMidiFile(const std::filesystem::path& path, const MidiSettings& settings) {
    std::string text = "[MIDI]\nConnect=" + singleLine(settings.connect) + "\n[Map]\n";
    for (const auto& [source, binding] : settings.map.bindings())
        text += sourceKey(source) + "=" + binding.control + (binding.toggle ? ",toggle\n" : ",follow\n");
    return writeFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::optional<std::pair<MidiSource, MidiBinding>> MidiLearn::heard(const MidiEvent& e, const ControlRegistry& registry) {
    // An event heard before a control is chosen binds nothing and leaves learning armed.
    if (!armed_ || control_.empty()) return std::nullopt;
    if (e.kind == MidiEvent::Kind::NoteOff) return std::nullopt;  // the press binds, not the release
    const ControlInfo* info = registry.find(control_);
    const bool toggles = info && info->kind == ControlKind::Switch && info->behaviour == ControlBehaviour::Toggle;
    // The control's name is copied before disarm() clears it. A control the registry doesn't find
    // is bound to follow.
    std::pair<MidiSource, MidiBinding> made{sourceOf(e), MidiBinding{control_, toggles}};
    disarm();
    return made;
}

}  // namespace orv
