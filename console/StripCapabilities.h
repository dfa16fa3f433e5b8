// A patched channel's capabilities on its strip: the fader's hint lists
// them ("0–3 White (fast)" …), and a right-click on the fader offers them;
// the one chosen sets the strip to the middle of its range (into the
// current scene, with the scene commands' undo, as a level button does).
//
// Thread: the window thread.
#pragma once

#include <QString>
#include <functional>

class QScrollBar;
namespace orv {
class Rig;
struct FixtureChannel;
}

// "12 «1 Colour wheel»\n0–9 White\n10–19 Red"; empty for a channel no fixture holds.
QString capabilitiesHint(const orv::Rig& rig, int channel);

// Opens the menu at the fader's position (never waits); `set` gets the level chosen.
void offerCapabilities(QScrollBar& fader, const orv::Rig& rig, int channel, const std::function<void(int level)>& set);
