// Window-thread cost of the fader page's 100 ms display refresh with all 27
// strips shown, including the repaint it causes. Run under a display
// (xvfb-run): fader_refresh [refreshes=600] [--all]
// By default the 27 output levels change on every refresh (a show playing);
// --all also changes every type picture and separator colour each time.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <vector>

#include "bench/ShownConsole.h"
#include "console/FaderPage.h"

int main(int argc, char** argv) {
    const int refreshes = argc > 1 ? std::atoi(argv[1]) : 600;
    const bool all = argc > 2 && std::string_view(argv[2]) == "--all";
    QApplication app(argc, argv);
    ShownConsole console;
    TBaseForm& form = console.form;
    FaderPage& page = form.faderPage();
    page.TimerDataDmxToDsp->stop();  // driven by hand below
    // Every channel and every picture changes between refreshes.
    auto& colours = form.colorEdit();
    // Wall time includes waiting for the display server and being descheduled
    // on a busy machine; the thread's CPU time is the refresh's own cost.
    const auto threadCpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    std::vector<double> ms, callMs, cpuMs;
    ms.reserve(static_cast<std::size_t>(refreshes));
    for (int r = 0; r < refreshes; ++r) {
        for (int c = 1; c <= 27; ++c) {
            form.image().DataWrite(0, static_cast<std::uint8_t>(c), (r * 17 + c * 9) % 256);
            if (!all) continue;
            colours.goboHint[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((r + c) % 142);
            colours.separatorRed[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(r * 3 + c);
        }
        runFor(60);  // the tick moves the frame meanwhile
        QElapsedTimer t;
        const double cpuStart = threadCpuMs();
        t.start();
        page.TimerDataDmxToDspTimer();
        callMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        QApplication::processEvents();  // the repaint the refresh caused
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        cpuMs.push_back(threadCpuMs() - cpuStart);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(callMs.begin(), callMs.end());
    std::sort(cpuMs.begin(), cpuMs.end());
    std::printf("refresh call alone: p50=%.3f ms\n", callMs[callMs.size() / 2]);
    const auto pctOf = [](const std::vector<double>& v, double p) {
        return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
    };
    const auto pct = [&](double p) { return pctOf(ms, p); };
    std::printf("fader_refresh %s refreshes=%d window_thread_ms p50=%.3f p90=%.3f p99=%.3f max=%.3f\n", all ? "levels+pictures+colours" : "levels", refreshes, pct(0.5),
                pct(0.9), pct(0.99), ms.back());
    std::printf("fader_refresh window_thread_cpu_ms p50=%.3f p90=%.3f p99=%.3f max=%.3f\n", pctOf(cpuMs, 0.5),
                pctOf(cpuMs, 0.9), pctOf(cpuMs, 0.99), cpuMs.back());
    return 0;
}
