// The stable names of the controls, by meaning, that a surface may use
// (an OSC layout, a MIDI map, a script on the web remote), beside the
// desk's objectNames they stand for. Both name the same control: the name
// by meaning is its own (the one the web remote and a sender that never
// named it hear), the objectName an alias, so layouts and saved maps made
// before keep working.
//
//   blackout, macro, manual, keyboard, autoadd, crossfade (0..2),
//   play, stop, scene (0..255), scene/next, scene/previous,
//   tempo (up is faster), tempo/faster, tempo/slower,
//   picture/1..16, strip/1..27 (the strips of the fader page shown),
//   page (the fader page's first channel), channel/1..255 (a channel's
//   level, whatever page is shown), conveyor/1..20, conveyor/keys,
//   conveyor/manual, conveyor/run, conveyor/run/first, conveyor/off
//
// Controls that are their own names: blackout/stop and conveyor/job/1..19
// (what the keys "0" and the conveyor letters do), tap, and the readings
// sync/bpm, sync/peers and sync/beat.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv {

class ControlRegistry;

// picture 0..15: CheckBoxChs1..8, CheckBoxChsSpace, CheckBoxChsZ..M.
std::string pictureControlName(int picture);
// channel 1..255: "channel/<n>", a control of its own (no desk widget).
std::string channelControlName(int channel);

// Each (name by meaning, objectName) pair of the desk's fixed controls.
const std::vector<std::pair<std::string, std::string>>& meaningNames();

// For every pair whose control the registry holds: a control registered by
// its name by meaning gets the objectName as an alias; one registered by
// its objectName is renamed to its name by meaning, the objectName staying
// its alias.
void addDeskNames(ControlRegistry& registry);

}  // namespace orv
