#include "surfaces/MidiService.h"

#include <rtmidi/RtMidi.h>

#include <QMetaObject>
#include <QPointer>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <thread>

#include "controls/ControlRegistry.h"

namespace {

void onMessage(double, std::vector<unsigned char>* message, void* self) {
    if (message) static_cast<MidiService*>(self)->heard(*message);
}

// RtMidi reports through this rather than by throwing or printing; an
// error (not a warning) marks the attempt as failed.
void onError(RtMidiError::Type type, const std::string&, void* failed) {
    if (failed && type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING) *static_cast<bool*>(failed) = true;
}

// A JACK server's socket: /dev/shm/jack_<server>_<uid>_0.
bool jackServerRuns() {
    const char* name = std::getenv("JACK_DEFAULT_SERVER");
    const std::string server = name && *name ? name : "default";
    std::error_code ec;
    return std::filesystem::exists("/dev/shm/jack_" + server + "_" + std::to_string(::getuid()) + "_0", ec);
}

// Long enough for any JACK cycle under way to end (the server's periods are milliseconds).
constexpr std::chrono::milliseconds JackSettle{40};

bool alsaSequencerThere() { return ::access("/dev/snd/seq", R_OK | W_OK) == 0; }

}  // namespace

MidiService::MidiService(orv::ControlRegistry& registry, std::filesystem::path mapFile, QObject* parent)
    : Surface(parent), registry_(registry), mapFile_(std::move(mapFile)) {
    settings_ = orv::ReadMidiFile(mapFile_);
    listener_ = registry_.listen([this](const orv::ControlInfo& control, int value) {
        // Only what the operator touches at the desk (a click, a key) is offered to learn.
        // (A reading, such as a press waiting for the beat, is no control to learn.)
        if (registry_.origin().atDesk() && !control.readOnly) learn_.controlChanged(control.name);
        // A value goes to the controllers bound to it unless it is their own
        // move (a knob is not sent its own move back). A switch's light goes
        // back even to the pad that pressed it, by this listener's choice: a
        // controller's lights are the host's to drive.
        if (control.kind == orv::ControlKind::Switch || !registry_.echoOf(orv::ChangeSource::Midi, control, value))
            feedBack(control, value);
        if (learn_.armed()) emit changed();
    });
    const char* chosen = std::getenv("ORVANTIS_MIDI_API");
    const std::string api = chosen ? chosen : "";
    // Each system is asked only when it is there (or named): a JACK server
    // that runs, the kernel's sequencer. Asking one that is not there starts
    // nothing but fills the terminal with its libraries' complaints.
    bool opened = false;
    if (api == "jack" || (api.empty() && jackServerRuns())) opened = open(RtMidi::UNIX_JACK);
    if (!opened && (api == "alsa" || (api.empty() && alsaSequencerThere()))) opened = open(RtMidi::LINUX_ALSA);
    if (!opened) state_ = QStringLiteral("MIDI недоступен: нет сервера JACK и секвенсора ALSA");
}

MidiService::~MidiService() {
    // JACK ends a client's thread by cancelling it wherever it stands, and a
    // thread cancelled inside the allocator leaves the allocator locked for
    // every thread after it. So the ports close first, and the clients only
    // once no message can be under way on their threads.
    for (RtMidi* port : std::initializer_list<RtMidi*>{connected_.get(), in_.get(), out_.get()}) {
        if (!port) continue;
        try {
            port->closePort();
        } catch (const RtMidiError&) {
        }
    }
    if (api_ == RtMidi::UNIX_JACK) std::this_thread::sleep_for(JackSettle);
    // RtMidi's threads end before the queue and the registry go.
    connected_.reset();
    in_.reset();
    out_.reset();
    registry_.forget(listener_);
}

bool MidiService::open(int api) {
    try {
        bool failed = false;
        auto in = std::make_unique<RtMidiIn>(static_cast<RtMidi::Api>(api), MidiPortName, 256);
        in->setErrorCallback(&onError, &failed);
        in->ignoreTypes(false, false, true);  // the clock's and the timecode's bytes come in (sysex for the full frame); sensing does not
        in->setCallback(&onMessage, this);
        in->openVirtualPort(MidiPortName);
        if (failed) return false;
        auto out = std::make_unique<RtMidiOut>(static_cast<RtMidi::Api>(api), MidiPortName);
        out->setErrorCallback(&onError, &failed);
        out->openVirtualPort(MidiPortName);
        if (failed) return false;
        in->setErrorCallback(&onError, nullptr);
        out->setErrorCallback(&onError, nullptr);
        in_ = std::move(in);
        out_ = std::move(out);
        api_ = api;
    } catch (const RtMidiError&) {
        return false;
    }
    const QString system = api == RtMidi::UNIX_JACK ? QStringLiteral("JACK") : QStringLiteral("ALSA");
    state_ = system + QStringLiteral(": порты «%1»").arg(QString::fromLatin1(MidiPortName));
    // A controller named in the map's file is connected to at once.
    if (!settings_.connect.empty()) {
        try {
            auto c = std::make_unique<RtMidiIn>(static_cast<RtMidi::Api>(api), std::string(MidiPortName) + " connect", 256);
            c->setErrorCallback(&onError, nullptr);
            c->ignoreTypes(false, false, true);
            for (unsigned i = 0; i < c->getPortCount(); ++i)
                if (c->getPortName(i).find(settings_.connect) != std::string::npos &&
                    c->getPortName(i).find(MidiPortName) == std::string::npos) {
                    c->setCallback(&onMessage, this);
                    c->openPort(i, MidiPortName);
                    state_ += QStringLiteral(", подключён к «%1»").arg(QString::fromStdString(c->getPortName(i)));
                    connected_ = std::move(c);
                    break;
                }
        } catch (const RtMidiError&) {
        }
    }
    return true;
}

void MidiService::setLearning(bool on) {
    if (on == learn_.armed()) return;
    if (on) learn_.arm();
    else learn_.disarm();
    emit changed();
}

void MidiService::remove(const orv::MidiSource& source) {
    settings_.map.remove(source);
    store();
    emit changed();
}

void MidiService::store() {
    if (!settings_.unreadable) orv::WriteMidiFile(mapFile_, settings_);  // never over a file that could not be read
}

// On RtMidi's thread: nothing here waits long or touches the desk.
void MidiService::heard(const std::vector<unsigned char>& bytes) {
    // Timecode: a quarter frame, or a full frame (the only SysEx taken: ten bytes).
    if ((bytes.size() == 2 && bytes[0] == 0xF1) || (bytes.size() == 10 && bytes[0] == 0xF0 && bytes[1] == 0x7F)) {
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(clockLock_);
        if (timecode_) timecode_(std::span<const std::uint8_t>(bytes.data(), bytes.size()), now);
        return;
    }
    if (!bytes.empty() && bytes[0] == 0xF0) return;  // any other SysEx: not ours
    if (bytes.size() == 1 && bytes[0] >= 0xF8) {
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(clockLock_);
        if (clock_) clock_(bytes[0], now);
        return;
    }
    const auto event = orv::parseMidi(bytes);
    if (!event) return;
    orv::SurfaceMessage m;
    m.address = orv::sourceKey(orv::sourceOf(*event));
    m.value = {event->kind == orv::MidiEvent::Kind::NoteOff ? 'F' : event->kind == orv::MidiEvent::Kind::NoteOn ? 'T' : 'i',
               double(event->value)};
    m.mergeable = event->kind == orv::MidiEvent::Kind::ControlChange;
    if (queue_.push(std::move(m))) {
        QPointer<MidiService> self(this);
        QMetaObject::invokeMethod(this, [self] { if (self) self->drain(); }, Qt::QueuedConnection);
    }
}

void MidiService::drain() {
    for (const orv::SurfaceMessage& m : queue_.takeAll()) {
        ++taken_;
        const auto source = orv::parseSourceKey(m.address);
        if (!source) continue;
        orv::MidiEvent e;
        e.channel = source->channel;
        e.number = source->number;
        e.value = static_cast<int>(m.value.number);
        e.kind = source->controlChange ? orv::MidiEvent::Kind::ControlChange
                 : m.value.type == 'T' ? orv::MidiEvent::Kind::NoteOn
                                       : orv::MidiEvent::Kind::NoteOff;
        if (orv::releasesEverything(e)) {
            holds_.releaseAll();
            continue;
        }
        if (learn_.armed()) {
            if (auto made = learn_.heard(e, registry_)) {
                settings_.map.bind(made->first, made->second);
                store();
                emit changed();
            }
            continue;
        }
        if (const auto action = settings_.map.action(e, registry_)) {
            if (action->held) holds_.apply({orv::RemoteCommand::Kind::Hold, action->control, action->value});
            else registry_.set(action->control, action->value, orv::ChangeOrigin::Midi);
        }
    }
}

void MidiService::setTimecodeListener(TimecodeListener listener) {
    std::lock_guard lock(clockLock_);
    timecode_ = std::move(listener);
}

void MidiService::setClockListener(ClockListener listener) {
    std::lock_guard lock(clockLock_);
    clock_ = std::move(listener);
}

void MidiService::sendRealtime(std::uint8_t status) {
    if (!out_) return;
    std::lock_guard lock(outLock_);
    try {
        out_->sendMessage(&status, 1);
    } catch (const RtMidiError&) {
    }
}

void MidiService::sendShort(std::uint8_t status, std::uint8_t data) {
    if (!out_) return;
    const std::uint8_t message[2] = {status, data};
    std::lock_guard lock(outLock_);
    try {
        out_->sendMessage(message, 2);
    } catch (const RtMidiError&) {
    }
}

void MidiService::feedBack(const orv::ControlInfo& control, int value) {
    if (!out_) return;
    std::lock_guard lock(outLock_);
    for (const auto& light : settings_.map.feedbackOf(control, value, registry_)) {
        try {
            out_->sendMessage(light.data(), light.size());
        } catch (const RtMidiError&) {
        }
    }
}
