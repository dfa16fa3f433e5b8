// Choices about the display made before the QApplication exists.
#pragma once

#include <QtGlobal>

// Under X11, Qt hands each finished paint to the display server through
// shared memory and, before the next paint, waits for the server to have
// read the last one: a round trip on every repaint, so a busy display server
// stalls the window thread ten times a second while a show plays. The
// console's repaints are small (a column of levels, the faders); sent over
// the connection they cost no more and never wait. A choice the user made
// in the environment stands.
inline void paintWithoutWaitingOnTheDisplay() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}
