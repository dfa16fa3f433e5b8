#include "core/Quantizer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "controls/ControlRegistry.h"
#include "core/ConsoleState.h"
#include "effects/Conveyor.h"
#include "output/OutputEngine.h"
#include "show/WorkingFolder.h"

namespace orv {

namespace {

constexpr const char* Release = "#release";

std::vector<std::string> quantizable() {
    std::vector<std::string> names{"macro", "blackout", "scene/next", "scene/previous", "scene", "play", "stop"};
    for (int p = 1; p <= 16; ++p) names.push_back("picture/" + std::to_string(p));
    // A conveyor entry's button, and a conveyor key's job.
    for (std::size_t n = 1; n <= ConveyorEntries; ++n) {
        names.push_back("conveyor/" + std::to_string(n));
        names.push_back("conveyor/job/" + std::to_string(n));
    }
    return names;
}

PlannedTarget pictureTarget(int k) {
    return static_cast<PlannedTarget>(static_cast<int>(PlannedTarget::Picture) + k);
}

}  // namespace

void Quantizer::attach() {
    for (const std::string& name : quantizable())
        if (p_.controls.find(name)) p_.controls.addReading("wait/" + name, ControlKind::Switch, 0, 1, 0);
    p_.controls.setGate([this](const ControlInfo& control, int value, ChangeOrigin origin) {
        return !committing_ && gate(control, value, origin);
    });
    configure(ReadQuantizeSettings(workingFolder() / "Orvy.ini"));
}

void Quantizer::configure(const QuantizeSettings& settings) {
    settings_ = settings;
    p_.engine.writer().lead(std::int64_t{settings.leadMs} * 1'000'000);
    p_.engine.writer().networkLead(std::int64_t{settings.olaLeadMs} * 1'000'000);
}

void Quantizer::flashOnBeat(int slot) {
    beatFlash_ = std::clamp(slot, 0, 512);
    p_.engine.writer().beatFlash(beatFlash_);
}

std::optional<GridDivision> Quantizer::divisionOf(const std::string& action) const {
    const std::string& how = settings_.of(action);
    if (how == "beat") return GridDivision::Beat;
    if (how == "half") return GridDivision::Half;
    if (how == "bar") return GridDivision::Bar;
    return std::nullopt;
}

void Quantizer::tellWaiting(const std::string& control, bool on) {
    if (control.ends_with(Release)) return;
    const std::string reading = "wait/" + control;
    // A control registered after the console's own (the desk's conveyor) gets its reading at its first wait.
    if (!p_.controls.find(reading)) p_.controls.addReading(reading, ControlKind::Switch, 0, 1, 0);
    p_.controls.show(reading, on ? 1 : 0);
}

bool Quantizer::plan(const std::string& control, PlannedTarget target, std::uint8_t value, Clock::time_point due,
                     ChangeOrigin origin) {
    const int slot = p_.engine.writer().plan(target, value, due.time_since_epoch().count());
    if (slot < 0) return false;  // every slot taken: at once
    pending_[control] = Pending{slot, target, value, due, origin};
    tellWaiting(control, true);
    return true;
}

bool Quantizer::gate(const ControlInfo& control, int value, ChangeOrigin origin) {
    const std::string& name = control.name;
    ConsoleState& state = p_.state;
    std::string action = name;
    PlannedTarget target{};
    std::uint8_t to = static_cast<std::uint8_t>(value != 0);
    bool current = false;
    if (name.starts_with("picture/")) {
        const int k = std::stoi(name.substr(8)) - 1;
        if (k < 0 || k >= 16) return false;
        action = "picture";
        target = pictureTarget(k);
        current = state.pictures[static_cast<std::size_t>(k)].value();
    } else if (name == "macro") {
        target = PlannedTarget::Macro;
        current = state.macroOut.value();
    } else if (name == "blackout") {
        target = PlannedTarget::Blackout;
        current = state.blackout.value();
    } else if (name == "play" || name == "stop") {
        target = PlannedTarget::Playing;
        to = name == "play" ? 1 : 0;
        current = !to;  // a press of play or stop is a press, whatever the state
    } else if (name == "scene" || name == "scene/next" || name == "scene/previous") {
        if (p_.state.playing.value()) return false;  // a playing show's beat has the scene: refused as always
        target = PlannedTarget::Scene;
        const int now = p_.image.currentScene();
        const int asked = name == "scene" ? value : now + (name == "scene/next" ? 1 : -1);
        to = static_cast<std::uint8_t>(std::clamp(asked, 0, p_.sceneLimit()));
        current = false;
        if (to == now && !pending_.contains(name)) return false;
    } else if (name.starts_with("conveyor/") && control.kind == ControlKind::Command &&
               name.find_first_not_of("0123456789", name.starts_with("conveyor/job/") ? 13 : 9) == std::string::npos) {
        // Only by hand does a press load a show: in the other modes it marks the entry, at once.
        if (state.conveyorMode.value() != static_cast<int>(ConveyorMode::Hand)) return false;
        action = "conveyor/job";
        target = PlannedTarget::Job;
        current = false;  // a press is a press
    } else {
        return false;
    }
    const std::optional<GridDivision> division = divisionOf(action);
    const Clock::time_point now = now_();

    // A picture's release: after its press, or on the grid.
    const bool picture = action == "picture";
    if (picture && to == 0) {
        const auto press = pending_.find(name);
        if (press != pending_.end()) {
            // Past the press's own frame (which takes what is due a hair after it).
            Clock::time_point after = press->second.due + OutputEngine::PressReach + std::chrono::nanoseconds(1);
            if (settings_.releaseOnGrid && division)
                if (const auto points = p_.engine.beatClock().pointsAround(press->second.due, *division)) after = points->next;
            return plan(name + Release, target, 0, after, origin);
        }
        if (!settings_.releaseOnGrid) return false;
    }
    if (!division) return false;

    // A second press before the point takes the first back. The scene is a
    // value: another scene asked for takes the waiting one's place, the same
    // one again (a bar dragged on) leaves it waiting, the scene it stands at
    // takes it back.
    if (const auto waiting = pending_.find(name); waiting != pending_.end() && !(picture && to == 0)) {
        const bool sceneValue = name == "scene" && to != p_.image.currentScene();
        if (sceneValue && waiting->second.value == to) return true;
        if (p_.engine.writer().cancel(waiting->second.slot)) {
            pending_.erase(waiting);
            if (picture) pending_.erase(name + Release);
            tellWaiting(name, false);
            if (!sceneValue) return true;
        } else {
            takeLanded();  // it landed meanwhile: this press is a press of its own
        }
    }
    const bool press = target == PlannedTarget::Scene || target == PlannedTarget::Playing || target == PlannedTarget::Job;
    if (!press && (to != 0) == current) return false;
    const std::optional<GridPoints> points = p_.engine.beatClock().pointsAround(now, *division);
    if (!points) return false;               // no grid running: at once
    if (now - points->last <= Grace) return false;  // a hair late: on the point just past, at once
    return plan(name, target, to, points->next, origin);
}

void Quantizer::commit(const std::string& control, const Pending& press) {
    ConsoleState& state = p_.state;
    const std::uint8_t value = press.value;
    const auto k = static_cast<int>(press.target) - static_cast<int>(PlannedTarget::Picture);
    if (k >= 0 && k < 16) return state.pictures[static_cast<std::size_t>(k)].set(value != 0);
    switch (press.target) {
        case PlannedTarget::Macro: return state.macroOut.set(value != 0);
        case PlannedTarget::Blackout: return state.blackout.set(value != 0);
        case PlannedTarget::Playing:
            p_.state.playing.set(value != 0);
            p_.controls.changed(value ? "play" : "stop", 1);  // a press of Play or Stop, as the control tells it
            return;
        case PlannedTarget::Scene: return p_.sceneReached(value);
        case PlannedTarget::Job: {
            // The job itself, as its presser asked for it.
            committing_ = true;
            p_.controls.set(control, 1, press.origin);
            committing_ = false;
            return;
        }
        default: return;
    }
}

void Quantizer::takeLanded() {
    // Taken out first: a job's command may run a long chain.
    std::vector<std::pair<std::string, Pending>> landed;
    for (const auto& [name, press] : pending_) {
        const PlannedPress& slot = p_.engine.controls().planned[static_cast<std::size_t>(press.slot)];
        if (slot.state.load(std::memory_order_acquire) == PlannedPress::Landed) landed.emplace_back(name, press);
    }
    for (const auto& [name, press] : landed) {
        const auto still = pending_.find(name);
        if (still == pending_.end() || still->second.slot != press.slot) continue;  // taken up meanwhile
        // The change first, then the mark: a surface never sees a press neither waiting nor done.
        commit(name.ends_with(Release) ? name.substr(0, name.size() - std::string_view(Release).size()) : name, press);
        p_.engine.writer().release(press.slot);
        pending_.erase(name);
        tellWaiting(name, false);
    }
}

}  // namespace orv
