// The show conveyor: twenty entries that may hold a show file, which of them
// are active, and the position at which the next search starts. The window
// loads the shows; this decides which.
#pragma once

#include <array>
#include <string>

#include "show/SettingsFile.h"

namespace orv {

enum class ConveyorMode { Hand, RunFromCurrent, RunFromFirst, Compose };

struct ConveyorEntry {
    std::string path;  // UTF-8; empty: the entry holds no show
    bool active = false;
    bool filled() const { return !path.empty(); }
};

class Conveyor {
public:
    static constexpr int Entries = static_cast<int>(ConveyorEntries);

    ConveyorEntry& entry(int n) { return entries_[static_cast<std::size_t>(n - 1)]; }
    const ConveyorEntry& entry(int n) const { return entries_[static_cast<std::size_t>(n - 1)]; }
    int position() const { return position_; }
    void setPosition(int p) { position_ = p; }

    // One search of the run (KonveyrJob): from the position up to entry 20,
    // never wrapping, the first active and filled entry.
    struct Job {
        int load = 0;       // the entry whose show is to be loaded, 0 for none
        int labelled = 0;   // the position the label shows, 0: leave the label
    };
    Job next();

    // Hand mode's selection: entry n becomes the only active one.
    void selectOnly(int n);
    void deactivateAll();
    // Every entry empty and inactive; the position stays.
    void clear();

    std::array<std::string, ConveyorEntries> paths() const;
    void setPaths(const std::array<std::string, ConveyorEntries>& paths);

private:
    std::array<ConveyorEntry, ConveyorEntries> entries_{};
    int position_ = 1;
};

}  // namespace orv
