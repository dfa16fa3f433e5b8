/*
 * Lets incoming DMX channels work the console's controls, with the bindings kept in a small text
 * file. ReadDmxInFile and WriteDmxInFile move the bindings between file and memory. DmxInSurface
 * compares each frame given to take with the one before and passes the changes to the control
 * registry through drive. Learning runs inside the same call: after arm, controlChanged names the
 * control, and the first channel moved far enough is bound to it.
 */
#include "surfaces/DmxInMap.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

#include "show/AtomicFile.h"
#include "show/TextLines.h"
#include "surfaces/RemoteProtocol.h"

namespace orv {

namespace {

constexpr std::uintmax_t MaxFileBytes = 1 << 20;
constexpr std::size_t MaxProblems = 100;  // the rest is counted, not listed
// Learn takes a channel moved at least this far from where it stood.
constexpr int LearnMove = 32;

}  // namespace

// A missing file gives empty bindings and no problem. A file that exists but cannot be read sets
// unreadable, which later stops WriteDmxInFile from replacing it.
DmxInBindings ReadDmxInFile(const std::filesystem::path& path) {
    DmxInBindings read;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return read;
    // file_size gives the largest possible value when it fails, so a failed size query is refused
    // here as well.
    if (status.type() != std::filesystem::file_type::regular || std::filesystem::file_size(path, ec) > MaxFileBytes) {
        read.unreadable = true;
        read.problems.push_back("файл не читается или больше 1 МБ: привязки не загружены");
        return read;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        read.unreadable = true;
        read.problems.push_back("файл не читается: привязки не загружены");
        return read;
    }
    const std::string text(std::istreambuf_iterator<char>(in), {});
    std::size_t skipped = 0;
    const auto problem = [&](int line, const std::string& what) {
        if (read.problems.size() < MaxProblems) read.problems.push_back("строка " + std::to_string(line) + ": " + what);
        else ++skipped;
    };
    bool inSection = false;
    forEachLine(text, [&](int number, std::string_view line) {
        if (line.empty() || line.front() == ';' || line.front() == '#') return;
        if (line.front() == '[') {
            // Any other section switches this off, so the lines under it are reported one by one
            // and not taken.
            inSection = line == "[DmxIn]";
            if (!inSection) problem(number, "раздел " + std::string(line.substr(0, 40)) + " не известен");
            return;
        }
        if (!inSection) {
            problem(number, "вне раздела [DmxIn]");
            return;
        }
        const std::size_t eq = line.find('=');
        // Without an "=" this takes the whole line; the test below must come before eq + 1 is
        // used.
        const std::string_view key = trimmedText(line.substr(0, eq));
        if (eq == std::string_view::npos || !key.starts_with("in:")) {
            problem(number, "не привязка in:<канал>=<элемент>");
            return;
        }
        int channel = 0;
        const std::string_view digits = key.substr(3);
        const auto [p, err] = std::from_chars(digits.data(), digits.data() + digits.size(), channel);
        // The order matters: empty digits already fail in from_chars, so front() is not called on
        // an empty view. A leading zero is refused, which leaves each channel one spelling: "12"
        // passes, "012" does not.
        if (err != std::errc() || p != digits.data() + digits.size() || digits.front() == '+' || digits.front() == '0' ||
            channel < 1 || channel > DmxInChannels) {
            problem(number, "канал не 1..512");
            return;
        }
        std::string_view value = trimmedText(line.substr(eq + 1));
        bool toggle = false;
        if (const std::size_t comma = value.find(','); comma != std::string_view::npos) {
            const std::string_view mode = trimmedText(value.substr(comma + 1));
            if (mode != "toggle") {
                problem(number, "после запятой только toggle");
                return;
            }
            toggle = true;
            value = trimmedText(value.substr(0, comma));
        }
        if (!isControlName(value)) {
            problem(number, "имя элемента недопустимо");
            return;
        }
        // Reported but still taken: the last line for a channel wins.
        if (read.byChannel.contains(channel)) problem(number, "канал " + std::to_string(channel) + " привязан ещё раз: взята эта строка");
        read.byChannel[channel] = DmxInBinding{std::string(value), toggle};
    });
    if (skipped) read.problems.push_back("и ещё " + std::to_string(skipped) + " строк с ошибками");
    return read;
}

// The text is built from the bindings alone, so comments and rejected lines of the old file are
// not carried over. Names are checked by the same rule as in reading, so each line written can be
// read back.
std::string WriteDmxInFile(const std::filesystem::path& path, const DmxInBindings& bindings) {
    if (bindings.unreadable) return "файл не читается: не переписан";
    std::string text = "[DmxIn]\n";
    for (const auto& [channel, binding] : bindings.byChannel)
        if (isControlName(binding.control))
            text += "in:" + std::to_string(channel) + "=" + binding.control + (binding.toggle ? ",toggle\n" : "\n");
    return writeFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// Waits for a control first: until controlChanged names one, take learns nothing.
void DmxInSurface::arm() {
    armed_ = true;
    learnControl_.clear();
    learnFromSet_ = false;
}

void DmxInSurface::disarm() {
    armed_ = false;
    learnControl_.clear();
    learnFromSet_ = false;
}

// A later control replaces an earlier one and starts again from the latest frame. If no frame has
// been seen yet, take fills in the starting levels.
void DmxInSurface::controlChanged(const std::string& control) {
    if (!armed_) return;
    learnControl_ = control;
    learnFrom_ = last_;
    learnFromSet_ = seen_;
}

// Sets every switch held on by a channel back to 0. With seen_ cleared, the next frame is only
// recorded, so a level that differs after a pause drives nothing by itself.
void DmxInSurface::release() {
    const std::set<std::string> held = std::move(held_);
    held_.clear();
    for (const std::string& control : held) registry_.set(control, 0, ChangeOrigin::DmxIn);
    seen_ = false;
}

std::optional<std::pair<int, DmxInBinding>> DmxInSurface::take(const std::array<std::uint8_t, DmxInChannels>& levels) {
    std::optional<std::pair<int, DmxInBinding>> made;
    if (armed_ && !learnControl_.empty()) {
        // When learning began before any signal, the first frame only lands in last_, and the
        // second call uses it as the starting point.
        if (!learnFromSet_ && seen_) {
            learnFrom_ = last_;
            learnFromSet_ = true;
        }
        if (learnFromSet_)
            for (int k = 0; k < DmxInChannels && !made; ++k)
                if (std::abs(int(levels[static_cast<std::size_t>(k)]) - int(learnFrom_[static_cast<std::size_t>(k)])) >= LearnMove) {
                    const ControlInfo* info = registry_.find(learnControl_);
                    const bool toggles = info && info->kind == ControlKind::Switch && info->behaviour == ControlBehaviour::Toggle;
                    made = std::pair{k + 1, DmxInBinding{learnControl_, toggles}};
                }
        if (made) {
            // Stored before the loop below, so the frame that made the binding already drives the
            // control.
            bindings_[made->first] = made->second;
            disarm();
        }
    }
    if (seen_)
        for (const auto& [channel, binding] : bindings_) {
            const auto k = static_cast<std::size_t>(channel - 1);
            // Only a change is passed on, so a channel at rest does not override what another
            // surface sets.
            if (levels[k] != last_[k]) drive(binding, last_[k], levels[k]);
        }
    last_ = levels;
    seen_ = true;
    return made;
}

// Works on the step between two levels. Commands and switches react only when it crosses
// DmxInThreshold, so movement on one side of it does nothing; values follow every change.
void DmxInSurface::drive(const DmxInBinding& binding, std::uint8_t before, std::uint8_t now) {
    const ControlInfo* info = registry_.find(binding.control);
    // A binding may name a control the registry does not have; it is then ignored and stays bound.
    if (!info || info->readOnly) return;
    const bool rose = before < DmxInThreshold && now >= DmxInThreshold;
    const bool fell = before >= DmxInThreshold && now < DmxInThreshold;
    switch (info->kind) {
        case ControlKind::Value:
            // Level 0 gives 0.0, 51 gives 0.2 and 255 gives 1.0, which fromParameter turns into
            // the control's own value.
            registry_.set(info->name, fromParameter(*info, now / 255.0), ChangeOrigin::DmxIn);  // up is more
            return;
        case ControlKind::Command:
            if (rose) registry_.set(info->name, 1, ChangeOrigin::DmxIn);
            return;
        case ControlKind::Switch:
            if (binding.toggle) {
                // Flips on the rise only, so a button's release changes nothing. A control with no
                // value counts as off and goes to 1.
                if (rose) registry_.set(info->name, registry_.value(info->name).value_or(0) ? 0 : 1, ChangeOrigin::DmxIn);
            } else if (rose) {
                registry_.set(info->name, 1, ChangeOrigin::DmxIn);
                // Remembered so that release() can let the switch go if the channel never falls.
                held_.insert(info->name);
            } else if (fell) {
                registry_.set(info->name, 0, ChangeOrigin::DmxIn);
                held_.erase(info->name);
            }
            return;
        case ControlKind::Text: return;
    }
}

}  // namespace orv
