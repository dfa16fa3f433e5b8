// DMX input as a control surface: input channels bound to controls by name,
// kept in Orvy-dmxin.ini ([DmxIn], in:<channel>=<control>[,toggle]). A
// channel bound to a value control drives it, 0..255 scaled to its range; to
// a command, a rise through 128 runs it; to a switch, the switch is on while
// the channel stands at 128 or more (a flash picture is held), or with
// ",toggle" flips at each rise. Learn takes the next control the desk
// touches, then the first input channel moved well away from where it stood.
// Every change carries the origin "DMX in" (no feedback goes back to input).
//
// Thread: the registry's.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "controls/ControlRegistry.h"

namespace orv {

inline constexpr int DmxInChannels = 512;
inline constexpr std::uint8_t DmxInThreshold = 128;

struct DmxInBinding {
    std::string control;
    bool toggle = false;
    bool operator==(const DmxInBinding&) const = default;
};

struct DmxInBindings {
    std::map<int, DmxInBinding> byChannel;  // channel 1..512
    std::vector<std::string> problems;       // "строка 7: …", line by line
    bool unreadable = false;                 // there, but not read: never written over
};
// A missing file is no bindings; at most 1 MB is read.
DmxInBindings ReadDmxInFile(const std::filesystem::path& path);
std::string WriteDmxInFile(const std::filesystem::path& path, const DmxInBindings& bindings);

class DmxInSurface {
public:
    explicit DmxInSurface(ControlRegistry& registry) : registry_(registry) {}
    ~DmxInSurface() { release(); }
    DmxInSurface(const DmxInSurface&) = delete;
    DmxInSurface& operator=(const DmxInSurface&) = delete;

    void setBindings(std::map<int, DmxInBinding> bindings) { bindings_ = std::move(bindings); }
    const std::map<int, DmxInBinding>& bindings() const { return bindings_; }

    // The input's levels now (slot k is channel k + 1). The first frame
    // after input came up only says where the channels stand.
    // A binding made by learn is returned (learning then ends).
    std::optional<std::pair<int, DmxInBinding>> take(const std::array<std::uint8_t, DmxInChannels>& levels);
    // Input lost: every switch it holds on goes off; the next frame starts afresh.
    void release();

    void arm();
    void disarm();
    bool armed() const { return armed_; }
    // A control the operator touched at the desk (learn takes the last one).
    void controlChanged(const std::string& control);

private:
    void drive(const DmxInBinding& binding, std::uint8_t before, std::uint8_t now);

    ControlRegistry& registry_;
    std::map<int, DmxInBinding> bindings_;
    std::array<std::uint8_t, DmxInChannels> last_{};
    bool seen_ = false;
    std::set<std::string> held_;  // switches the input holds on
    bool armed_ = false;
    std::string learnControl_;
    std::array<std::uint8_t, DmxInChannels> learnFrom_{};  // where the channels stood when the control was touched
    bool learnFromSet_ = false;
};

}  // namespace orv
