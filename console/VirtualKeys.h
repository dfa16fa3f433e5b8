// The console's key map speaks in Windows virtual-key codes: letters 65..90,
// the main keyboard's digits 48..57, Space 32, Ctrl 17, "=" 187, "-" 189, the
// numeric pad 96..111. Keys act by their physical place on the keyboard, so
// Q fires conveyor entry 1 whatever layout (Latin or Cyrillic) is active.
#pragma once

namespace orv {

// The virtual-key code of an X11/evdev key code (the physical key on a PC
// keyboard, as X11 and Wayland report it); 0 when the key is not mapped.
int virtualKeyFromKeycode(int keycode);

}  // namespace orv
