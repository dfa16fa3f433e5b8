// SIGINT, SIGTERM and SIGHUP close the console the ordinary way (tick stopped, the
// interface released, files written), only without questions: nobody may be
// at the screen to answer them.
#pragma once

#include <functional>

class QObject;

void onTerminationSignals(QObject* context, std::function<void()> handler);
