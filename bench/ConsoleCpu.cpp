// CPU use of the whole console (window thread and output tick) over a spell
// of real time, idle and playing. Run under a display (xvfb-run):
//
//   console_cpu [seconds=30]
//
// Prints the share of one core used while the window is shown and idle, and
// while a show plays at tempo 10 (a beat every 100 ms) in mode "Автомат".
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTabWidget>
#include <cstdio>

#include "bench/ShownConsole.h"
#include "console/ScenePlayGroup.h"

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double measure(int seconds) {
    const double before = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runFor(seconds * 1000);
    return (cpuSeconds() - before) / (static_cast<double>(wall.elapsed()) / 1000.0) * 100.0;
}
}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    QApplication app(argc, argv);
    ShownConsole console;
    TBaseForm& form = console.form;
    runFor(2000);  // settle, let the first poll open the interface

    const double idle = measure(seconds);

    auto& image = form.image();
    image.set(orv::param::LastScene, 7);
    for (int s = 0; s < 8; ++s)
        for (int c = 1; c <= 255; ++c) image.DataWrite(static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(c), (s * 37 + c) % 256);
    form.engine().controls().crossfadeMode.store(orv::CrossfadeMode::Automatic);
    form.scenePlay().ScrollBarTemp->setValue(10);
    form.scenePlay().ModePlay();
    const double playing = measure(seconds);
    // The same with an empty input page in front: what following the show on the fader page costs.
    form.findChild<QTabWidget*>(QStringLiteral("PageControlInput"))->setCurrentIndex(4);
    const double playingOtherPage = measure(seconds);
    form.scenePlay().ModeStop();

    std::printf("console_cpu seconds=%d idle_pct_of_one_core=%.2f playing_tempo10_pct_of_one_core=%.2f "
                "playing_on_another_page=%.2f realtime_tick=%s\n",
                seconds, idle, playing, playingOtherPage, form.engine().realtime() ? "yes" : "no");
    return 0;
}
