// SIGINT, SIGTERM and SIGHUP close the console the ordinary way (tick stopped, the
// interface released, files written), only without questions: nobody may be
// at the screen to answer them.
#pragma once

#include <functional>

class QObject;

// Takes the signals at once, first thing in main: one that comes before
// the handler below is in place waits for it instead of killing the process.
void catchTerminationSignals();
// What a caught signal does, run on context's thread (a signal caught
// earlier runs it as soon as the event loop runs).
void onTerminationSignals(QObject* context, std::function<void()> handler);
