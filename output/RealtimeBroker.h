// Real-time priority for the output tick when the kernel refuses it to an
// ordinary user: the desktop's broker RealtimeKit (org.freedesktop.RealtimeKit1
// on the system bus, the service audio servers use) raises the thread from
// outside, within its own limits. Spoken to on the system bus through
// libsystemd's sd-bus: no Qt.
//
// Thread: the thread that starts the output (the window's or the player's).
#pragma once

#include <string>

enum class TickPriority { Normal, Realtime, RealtimeKit };

// "реальное время", "реальное время (RealtimeKit)" or "обычный приоритет".
std::string tickPriorityText(TickPriority priority);

// Asks RealtimeKit to make kernel thread `tid` of this process SCHED_FIFO at
// `wanted` (lowered to the broker's maximum). Sets RLIMIT_RTTIME within the
// broker's limit first, as it requires. False, with the reason, when there is
// no broker or it refuses.
bool askRealtimeKit(int tid, int wanted, std::string* why = nullptr);

namespace orv {
class OutputEngine;
}
// Starts the output tick and reports the priority it runs at, read from the
// thread after it asked: the kernel's real time first, then the broker's
// (ORVANTIS_REALTIME=broker skips the first, =none both).
TickPriority startTickWithPriority(orv::OutputEngine& engine);
