// Whether a key is held down on the keyboard now, as the X server knows it:
// the keyboard's own state, not a guess from the order of events. X's
// auto-repeat sends a release before every repeated press; on a busy
// machine such a release may come without Qt's auto-repeat mark, and a
// quick press and release of two keys may be taken for one. The server's
// key map tells a held key from a let-go one either way.
//
// Thread: the window thread (it asks the server on Qt's connection).
#pragma once

#include <QtGlobal>
#include <optional>

// The key with this X key code (QKeyEvent::nativeScanCode) is down now;
// nothing when the display is not X (the event's own mark stands then).
std::optional<bool> keyHeldOnServer(quint32 nativeScanCode);
