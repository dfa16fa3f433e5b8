// Every control an outside surface may drive (the keyboard, a web remote,
// OSC, MIDI), reached by its own name (a stable name by meaning such as
// "blackout") and by any of its aliases (the desk's objectName, which a
// saved MIDI map or an older OSC layout uses). An entry either reads and sets a state the desk holds,
// so setting it runs the same chain as a click, and whoever holds that state
// tells the registry of every change, whatever made it; or it holds its own
// value (the player has no desk), told only when it changes.
//
// Thread: the thread that made the registry only (the window's, or the
// player's main thread), checked in debug builds; surfaces hand their
// messages over through a SurfaceQueue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace orv {

enum class ControlKind {
    Switch,   // on (1) or off (0)
    Command,  // runs when set; its value reads 0
    Value,    // a whole number in [minimum, maximum]
    Text,     // a reading in words (a caption, a state): it has no number
};

// How a button acts on the control: a command runs at each press (push); a
// switch flips at each press (toggle), or is on while held and off at the
// release (hold: a flash picture). A surface's button takes this unless
// its own binding says otherwise.
enum class ControlBehaviour { Push, Toggle, Hold };

// Where a change came from: the desk (a click, the window's own chains), its
// keys, a web remote page, an OSC sender, MIDI, the player's own running, or DMX input.
enum class ChangeSource { Desk, Keys, Remote, Osc, Midi, Player, DmxIn };

// Who made a change: the source and, where a source has many (pages of the
// web remote, OSC senders), which one. A surface uses it to send nobody its
// own change back; MIDI learn binds only what the operator touched at the
// desk.
struct ChangeOrigin {
    ChangeSource source = ChangeSource::Desk;
    std::uint64_t sender = 0;  // the surface's own number for the page or sender; 0 where there is one
    bool operator==(const ChangeOrigin&) const = default;
    bool atDesk() const { return source == ChangeSource::Desk || source == ChangeSource::Keys; }
    static const ChangeOrigin Desk, Keys, Remote, Osc, Midi, Player, DmxIn;
};
inline constexpr ChangeOrigin ChangeOrigin::Desk{ChangeSource::Desk};
inline constexpr ChangeOrigin ChangeOrigin::Keys{ChangeSource::Keys};
inline constexpr ChangeOrigin ChangeOrigin::Remote{ChangeSource::Remote};
inline constexpr ChangeOrigin ChangeOrigin::Osc{ChangeSource::Osc};
inline constexpr ChangeOrigin ChangeOrigin::Midi{ChangeSource::Midi};
inline constexpr ChangeOrigin ChangeOrigin::Player{ChangeSource::Player};
inline constexpr ChangeOrigin ChangeOrigin::DmxIn{ChangeSource::DmxIn};

struct ControlInfo {
    std::string name;  // the control's objectName
    ControlKind kind = ControlKind::Switch;
    int minimum = 0;
    int maximum = 1;
    // "More" (faster, brighter) is the low end of the value, as on the tempo
    // bar, whose value is the beat's length: a surface's fader or knob runs
    // the other way, so that up always means more.
    bool upIsLess = false;
    // A reading (the music clock's BPM, a beat lamp): shown to every
    // surface, set by none.
    bool readOnly = false;
    ControlBehaviour behaviour = ControlBehaviour::Toggle;
};

// A surface's fader position (0..1) and a MIDI controller's value (0..127)
// on a value control, up always more; both brought into its range.
int fromParameter(const ControlInfo& control, double share);
int fromMidiValue(const ControlInfo& control, int value);
// A value control's value as a controller shows it (0..127, up always more):
// the nearest MIDI value that fromMidiValue brings back to it.
int toMidiValue(const ControlInfo& control, int value);

const char* kindName(ControlKind kind);

class ControlRegistry {
public:
    // own: the origin of a change told outside any set (the window's
    // chains are the desk's; the player's sequencer is the player's).
    explicit ControlRegistry(ChangeOrigin own = ChangeOrigin::Desk) : origin_(own) {}

    // name and value of a change; a command reports 1 each time it runs.
    using Listener = std::function<void(const ControlInfo& control, int value)>;
    using ListenerId = std::size_t;

    // read: the value the control shows now; write: what setting it does
    // (given a value already brought into range).
    void addSwitch(std::string name, std::function<int()> read, std::function<void(int)> write);
    void addValue(std::string name, int minimum, int maximum, std::function<int()> read, std::function<void(int)> write,
                  bool upIsLess = false);
    // A command tells its listeners itself (through set), after it ran.
    void addCommand(std::string name, std::function<void()> run);
    // Controls that hold their own value: a set stores it, runs apply and
    // tells the listeners, only when the value changes.
    void addHeldSwitch(std::string name, int initial, std::function<void(int)> apply);
    void addHeldValue(std::string name, int minimum, int maximum, int initial, std::function<void(int)> apply,
                      bool upIsLess = false);
    // A reading: a value the console shows every surface, which no surface
    // sets (a set is refused). Its holder gives each new value through show.
    void addReading(std::string name, ControlKind kind, int minimum, int maximum, int initial);
    // A reading's new value: stored and told only when it changes.
    void show(std::string_view name, int value);
    // A reading in words: told to the text listeners only, when it changes.
    void addTextReading(std::string name);
    void showText(std::string_view name, std::string text);
    std::optional<std::string> text(std::string_view name) const;
    // A switch on only while a button holds it (a flash picture).
    void holdWhilePressed(std::string_view name);
    // Another name for a registered control; every call that takes a name
    // takes it too. A name already in use is a wiring mistake (throws).
    void addAlias(std::string alias, std::string_view name);
    // The control is called ownName from now on; the name it had stays its
    // alias. (Made before any listener or surface holds its name.)
    void rename(std::string_view name, std::string ownName);

    // In the order they were added (aliases are not controls of their own).
    std::vector<ControlInfo> controls() const;
    // By name or alias; the info carries the control's own name.
    const ControlInfo* find(std::string_view name) const;
    // The aliases of a control, in the order they were added.
    std::vector<std::string> aliasesOf(std::string_view name) const;

    // Brings the value into the control's range and sets it; a command runs
    // whatever the value. False for an unknown name or a reading. Every change told while
    // it runs carries origin.
    // Without an origin, a set carries the one of the set whose chain it runs
    // in, or the registry's own.
    bool set(std::string_view name, int value, std::optional<ChangeOrigin> origin = std::nullopt);
    // Looks at every set from a surface or the desk before it runs (not at
    // sets inside another's chain): true when it took the set (a press that
    // waits for the music's grid), which then runs later or not at all.
    // `origin`: whose set it is.
    using Gate = std::function<bool(const ControlInfo& control, int value, ChangeOrigin origin)>;
    void setGate(Gate gate) { gate_ = std::move(gate); }
    // The origin of the change being told now (the registry's own outside any set).
    ChangeOrigin origin() const { return origin_; }
    // The one echo rule of every surface: the sender whose set of this very
    // control to this very value is being told now, when it came from
    // `source`. A surface never tells that sender its own change back; a
    // value the console brought into range, or a change the set caused in
    // another control, is no echo and goes to the sender too.
    std::optional<std::uint64_t> echoOf(ChangeSource source, const ControlInfo& control, int value) const;
    // None for an unknown name or a reading in words.
    std::optional<int> value(std::string_view name) const;

    ListenerId listen(Listener listener);
    using TextListener = std::function<void(const ControlInfo& control, const std::string& text)>;
    ListenerId listenTexts(TextListener listener);
    void forget(ListenerId id);

    // Told once for each change of a state, by whoever holds it; a click on
    // a command's widget tells it too.
    void changed(std::string_view name, int value);

private:
    struct Entry {
        ControlInfo info;
        std::function<int()> read;
        std::function<void(int)> write;
    };
    Entry* entry(std::string_view name);
    const Entry* entry(std::string_view name) const;
    void add(Entry entry);
    void checkThread() const;

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
    std::unordered_map<std::string, std::size_t> aliases_;
    std::unordered_map<std::string, std::string> texts_;  // the readings in words, by their own names
    std::vector<std::pair<std::string, std::size_t>> aliasOrder_;
    std::thread::id owner_ = std::this_thread::get_id();
    std::vector<std::pair<ListenerId, Listener>> listeners_;
    std::vector<std::pair<ListenerId, TextListener>> textListeners_;
    ListenerId nextListener_ = 1;
    ChangeOrigin origin_;
    Gate gate_;
    bool gating_ = false;
    int depth_ = 0;  // sets under way, one inside another's chain
    struct Asked {
        std::string control;  // its own name
        int value;            // as asked, before it was brought into range
    };
    std::optional<Asked> asked_;  // by the set being run
};

}  // namespace orv
