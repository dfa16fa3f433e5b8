// The window thread's work for a playing show on the fader page, made
// repeatable for counting instructions (scripts/bench-display-instructions.sh
// runs it under callgrind, which counts only inside countedTicks). The output
// tick is driven by hand on a fixed clock, every window timer is stopped and
// each tick's news is taken up and painted before the next tick, so two runs
// do the same work whatever else the machine is doing.
//
//   display_instructions [--separate]
//
// Tempo 10 (a beat every 100 ms), "Автомат", 8 scenes whose 27 levels all
// differ. With --separate the level refresh and the lamp's end get a wake-up
// and a repaint of their own between the beats, as two independent window
// timers would give them; without it they share the beat's.
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "bench/ShownConsole.h"
#include "console/DisplayChoices.h"
#include "console/FaderPage.h"
#include "console/ScenePlayGroup.h"

namespace {

using Clock = std::chrono::steady_clock;

// Everything the tick's news causes, the repaint included.
void takeUp() {
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

void playTicks(TBaseForm& form, Clock::time_point t0, int from, int to, bool separate) {
    for (int n = from; n < to; ++n) {
        form.engine().tick(t0 + std::chrono::milliseconds(orv::OutputPeriod * n));
        takeUp();
        if (separate && n % 2 == 1) {  // half way between two beats
            form.faderPage().TimerDataDmxToDspTimer();
            form.scenePlay().TimerColorLentaTempaTimer();
            takeUp();
        }
    }
}

// Not inlined: callgrind counts from its entry to its return.
[[gnu::noinline]] void countedTicks(TBaseForm& form, Clock::time_point t0, int from, int to, bool separate) {
    playTicks(form, t0, from, to, separate);
}

}  // namespace

int main(int argc, char** argv) {
    const bool separate = argc > 1 && std::string_view(argv[1]) == "--separate";
    paintWithoutWaitingOnTheDisplay();  // as the console runs
    QApplication app(argc, argv);
    ShownConsole console;
    TBaseForm& form = console.form;
    form.engine().stopTick();  // ticked by hand below
    runFor(500);
    for (QTimer* timer : form.findChildren<QTimer*>()) timer->stop();

    playEightScenes(form);
    const Clock::time_point t0 = Clock::now();
    form.engine().beatClock().restart(100, t0 - std::chrono::milliseconds(100));  // beats on the even ticks
    if (separate) form.faderPage().followDisplayClock(false);

    playTicks(form, t0, 0, 40, separate);     // the first rounds draw every picture once
    countedTicks(form, t0, 40, 240, separate);  // 10 s of show: 100 beats
    std::printf("display_instructions %s: 240 ticks played, the last 200 (100 beats) counted\n",
                separate ? "separate" : "shared");
    return 0;
}
