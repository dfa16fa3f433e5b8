/*
 * Finds the next show to load among the entries and holds their paths and active flags. A search
 * starts at position_, which the search before it has moved on, and only reports its result.
 */
#include "effects/Conveyor.h"

namespace orv {

// A hit at entry 5 leaves position_ at 6. Without a hit p ends at 21, so both Job fields stay 0
// and position_ returns to 1 for the next call.
Conveyor::Job Conveyor::next() {
    Job job;
    int p = position_;
    for (int n = p; n <= Entries; ++n) {
        if (entry(n).active && entry(n).filled()) {
            job.load = n;
            p = n;
            break;
        }
        p = n + 1;
    }
    if (p <= Entries) job.labelled = p;
    position_ = p + 1 > Entries ? 1 : p + 1;
    return job;
}

void Conveyor::deactivateAll() {
    for (ConveyorEntry& e : entries_) e.active = false;
}

void Conveyor::selectOnly(int n) {
    deactivateAll();
    entry(n).active = true;
}

void Conveyor::clear() {
    for (ConveyorEntry& e : entries_) e = ConveyorEntry{};
}

std::array<std::string, ConveyorEntries> Conveyor::paths() const {
    std::array<std::string, ConveyorEntries> out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = entries_[i].path;
    return out;
}

// The active flags stay as they were.
void Conveyor::setPaths(const std::array<std::string, ConveyorEntries>& paths) {
    for (std::size_t i = 0; i < paths.size(); ++i) entries_[i].path = paths[i];
}

}  // namespace orv
