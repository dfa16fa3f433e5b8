// Every control an outside surface may drive (the keyboard, a web remote,
// OSC, MIDI), reached by its objectName. The registry holds no state of its
// own: each entry reads and sets the state its widget shows, so setting a
// control runs the same chain as a click, and whoever holds a state tells
// the registry of every change, whatever made it. Thread: the window
// thread only; surfaces hand their messages over through a SurfaceQueue.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orv {

enum class ControlKind {
    Switch,   // on (1) or off (0)
    Command,  // runs when set; its value reads 0
    Value,    // a whole number in [minimum, maximum]
};

// Who made a change: the desk (a click, a key, the window's own chains) or
// an outside surface. A surface uses it to send nobody its own change back;
// MIDI learn binds only what the operator touched on the desk.
enum class ChangeOrigin { Desk, Remote, Osc, Midi };

struct ControlInfo {
    std::string name;  // the control's objectName
    ControlKind kind = ControlKind::Switch;
    int minimum = 0;
    int maximum = 1;
    // "More" (faster, brighter) is the low end of the value, as on the tempo
    // bar, whose value is the beat's length: a surface's fader or knob runs
    // the other way, so that up always means more.
    bool upIsLess = false;
};

// A surface's fader position (0..1) and a MIDI controller's value (0..127)
// on a value control, up always more; both brought into its range.
int fromParameter(const ControlInfo& control, double share);
int fromMidiValue(const ControlInfo& control, int value);

const char* kindName(ControlKind kind);

class ControlRegistry {
public:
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

    // In the order they were added.
    std::vector<ControlInfo> controls() const;
    const ControlInfo* find(std::string_view name) const;

    // Brings the value into the control's range and sets it; a command runs
    // whatever the value. False for an unknown name. Every change told while
    // it runs carries origin.
    bool set(std::string_view name, int value, ChangeOrigin origin = ChangeOrigin::Desk);
    // The origin of the change being told now (Desk outside any set).
    ChangeOrigin origin() const { return origin_; }
    std::optional<int> value(std::string_view name) const;

    ListenerId listen(Listener listener);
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

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<std::pair<ListenerId, Listener>> listeners_;
    ListenerId nextListener_ = 1;
    ChangeOrigin origin_ = ChangeOrigin::Desk;
};

}  // namespace orv
