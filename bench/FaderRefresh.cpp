// Window-thread cost of what a playing show asks of the fader page with all
// 27 strips shown, each including the repaint it causes. Run under a display
// (xvfb-run): fader_refresh [refreshes=600] [--all] [--refresh-only]
//
// "refresh": the 100 ms display refresh, with the 27 output levels changed
// each time (a show playing); --all also changes every type picture and
// separator colour each time.
// "beat": the page refresh after a beat moved to the next of 8 scenes whose
// 27 levels all differ, the faders following.
// "lamp": the beat lamp changing colour alone: what one repaint of one small
// widget costs, the part of every repaint that does not grow with its size.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string_view>
#include <vector>

#include "bench/Percentiles.h"
#include "bench/ShownConsole.h"
#include "console/DisplayChoices.h"
#include "console/ColorShape.h"
#include "console/FaderPage.h"
#include "console/ScenePlayGroup.h"

namespace {

// Wall time includes waiting for the display server and being descheduled
// on a busy machine; the thread's CPU time is the work's own cost (on some
// virtual machines it only moves in steps of a scheduler tick).
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The work and the repaint it caused. Not inlined: under callgrind,
// --toggle-collect='*countedWork*' counts the instructions of just this.
[[gnu::noinline]] void countedWork(const std::function<void()>& work, double& callMs, const QElapsedTimer& t) {
    work();
    callMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    QApplication::processEvents();
}

// Runs prepare() and then work() with the repaint it causes, n times.
void measure(const char* what, int n, const std::function<void(int)>& prepare, const std::function<void()>& work) {
    std::vector<double> wall, cpu, call;
    for (int r = 0; r < n; ++r) {
        prepare(r);
        runFor(60);  // the tick moves the frame meanwhile
        QElapsedTimer t;
        const double cpuStart = threadCpuMs();
        t.start();
        double callMs = 0;
        countedWork(work, callMs, t);
        call.push_back(callMs);
        wall.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - cpuStart);
    }
    const Percentiles wallMs(wall), cpuMs(cpu), callMs(call);
    std::printf("fader_refresh %-30s n=%d wall_ms p50=%.3f p90=%.3f p99=%.3f max=%.3f | cpu_ms p50=%.3f p90=%.3f p99=%.3f | before the repaint p50=%.3f\n",
                what, n, wallMs.at(0.5), wallMs.at(0.9), wallMs.at(0.99), wallMs.max(), cpuMs.at(0.5), cpuMs.at(0.9),
                cpuMs.at(0.99), callMs.at(0.5));
}

}  // namespace

int main(int argc, char** argv) {
    const int refreshes = argc > 1 ? std::atoi(argv[1]) : 600;
    const auto flag = [&](std::string_view f) { return std::find(argv + 1, argv + argc, f) != argv + argc; };
    const bool all = flag("--all");
    const bool refreshOnly = flag("--refresh-only");
    paintWithoutWaitingOnTheDisplay();  // as the console runs
    QApplication app(argc, argv);
    ShownConsole console;
    TBaseForm& form = console.form;
    FaderPage& page = form.faderPage();
    page.followDisplayClock(false);  // driven by hand below
    auto& image = form.image();
    auto& colours = form.colorEdit();

    const auto changeLevels = [&](int r) {
        for (int c = 1; c <= 27; ++c) {
            image.DataWrite(0, static_cast<std::uint8_t>(c), (r * 17 + c * 9) % 256);
            if (!all) continue;
            colours.goboHint[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((r + c) % 142);
            colours.separatorRed[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(r * 3 + c);
        }
    };
    measure(all ? "refresh levels+pictures+colours" : "refresh levels", refreshes, changeLevels,
            [&] { page.TimerDataDmxToDspTimer(); });
    if (refreshOnly) return 0;

    fillEightScenes(form);
    const auto nextScene = [&](int r) {
        image.set(orv::param::CurrentScene, static_cast<std::uint8_t>(r % 8));
        image.RaschetAdr(static_cast<std::uint8_t>(r % 8));
    };
    for (int r = 0; r < 8; ++r) {  // every fader picture drawn once, as after the first pass of a show
        nextScene(r);
        form.ReturnPageControlAll();
        QApplication::processEvents();
    }
    measure("beat", refreshes, nextScene, [&] { form.ReturnPageControlAll(); });

    ScenePlayGroup& play = form.scenePlay();
    bool lit = false;
    measure("lamp", refreshes, [](int) {}, [&] {
        lit = !lit;
        play.ShapeTempClikc->setColor(lit ? QColor(0, 255, 0) : QColor(0, 0, 0));
    });
    return 0;
}
