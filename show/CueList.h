// A show's cues on timecode, kept beside it in a readable file
// (Demo.orv → Demo.orv.cues): one cue a line, "HH:MM:SS:FF scene N" (N as
// the control "scene" takes it, 0..255), "HH:MM:SS:FF conveyor N" (the
// entry 1..20) or "HH:MM:SS:FF stop"; a line starting with '#' is a
// comment. The cues are kept in time order; a bad line is named by its
// number and left out, the rest is taken.
//
// Thread: the thread that uses it; plain data.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "show/Timecode.h"

namespace orv {

struct Cue {
    enum class Kind : std::uint8_t { Scene, Conveyor, Stop };
    Timecode at;
    Kind kind = Kind::Scene;
    int value = 0;  // the scene, or the conveyor's entry
    bool operator==(const Cue&) const = default;
};

struct CueList {
    std::vector<Cue> cues;  // in time order
    std::vector<std::string> problems;
    // The last cue at or before this frame (of the rate), if any.
    const Cue* inForce(std::int64_t frame, TimecodeRate rate) const;
    // The first cue after this frame.
    const Cue* next(std::int64_t frame, TimecodeRate rate) const;
    // Into time order (cues of one time keep theirs).
    void sortBy(TimecodeRate rate);
};

// lastScene: the show's last scene (a cue past it is refused).
CueList readCueText(const std::string& text, TimecodeRate rate, int lastScene);
CueList readCueFile(const std::filesystem::path& path, TimecodeRate rate, int lastScene);
std::string cueText(const CueList& list);
std::string writeCueFile(const std::filesystem::path& path, const CueList& list);
std::filesystem::path cueFileOf(const std::filesystem::path& show);

}  // namespace orv
