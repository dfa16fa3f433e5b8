// CPU use of the whole console (window thread and output tick) over a spell
// of real time, idle and playing. Run under a display (xvfb-run):
//
//   console_cpu [seconds=30] [--paints]
//
// Prints the share of one core used by the window thread and by the whole
// process while the window is shown and idle, and while a show plays at tempo 10 (a beat every 100 ms) in mode "Автомат".
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QMap>
#include <QPaintEvent>
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "bench/ShownConsole.h"
#include "console/DisplayChoices.h"
#include "console/ScenePlayGroup.h"

namespace {

// With --paints: which widgets repaint while the show plays, and how much.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // The paint events of one pass come in one burst.
            if (!sinceLastPaint_.isValid() || sinceLastPaint_.nsecsElapsed() > 1'000'000) ++passes_;
            sinceLastPaint_.start();
            auto* w = static_cast<QWidget*>(watched);
            const QString name = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
            auto& entry = counts_[name];
            ++entry.first;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) entry.second += r.width() * r.height();
        }
        return false;
    }
    void print() const {
        std::printf("  %ld paint passes of the window\n", passes_);
        std::vector<std::pair<long, QString>> rows;
        for (auto it = counts_.begin(); it != counts_.end(); ++it)
            rows.emplace_back(it.value().second, it.key() + QStringLiteral(" paints=") + QString::number(it.value().first));
        std::sort(rows.rbegin(), rows.rend());
        for (std::size_t i = 0; i < std::min<std::size_t>(rows.size(), 200); ++i)
            std::printf("  %10ld px  %s\n", rows[i].first, qPrintable(rows[i].second));
    }

private:
    QMap<QString, std::pair<long, long>> counts_;
    long passes_ = 0;
    QElapsedTimer sinceLastPaint_;
};

double cpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The window thread's sleeps, each ended by a wake-up: waits for events, and
// waits for the X server to take a full buffer of pixels.
long windowSleeps() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

// Percent of one core: the window thread alone (this thread) and the whole
// process; and how often a second the window thread slept.
struct Share {
    double window, process, wakeUps;
};

Share measure(int seconds) {
    const double windowBefore = cpuSeconds(RUSAGE_THREAD), processBefore = cpuSeconds(RUSAGE_SELF);
    const long sleepsBefore = windowSleeps();
    QElapsedTimer wall;
    wall.start();
    runFor(seconds * 1000);
    const double wallSeconds = static_cast<double>(wall.elapsed()) / 1000.0;
    return {(cpuSeconds(RUSAGE_THREAD) - windowBefore) / wallSeconds * 100.0,
            (cpuSeconds(RUSAGE_SELF) - processBefore) / wallSeconds * 100.0,
            static_cast<double>(windowSleeps() - sleepsBefore) / wallSeconds};
}
}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    paintWithoutWaitingOnTheDisplay();  // as the console runs
    QApplication app(argc, argv);
    ShownConsole console;
    TBaseForm& form = console.form;
    runFor(2000);  // settle, let the first poll open the interface

    const Share idle = measure(seconds);

    playEightScenes(form);
    PaintCounter paints;
    const bool countPaints = argc > 2 && std::string_view(argv[2]) == "--paints";
    if (countPaints) app.installEventFilter(&paints);
    const Share playing = measure(seconds);
    if (countPaints) {
        app.removeEventFilter(&paints);
        std::printf("repainted while playing on the fader page:\n");
        paints.print();
    }
    // The same with an empty input page in front: what following the show on the fader page costs.
    form.findChild<QTabWidget*>(QStringLiteral("PageControlInput"))->setCurrentIndex(4);
    const Share playingOtherPage = measure(seconds);
    form.scenePlay().ModeStop();

    std::printf("console_cpu seconds=%d realtime_tick=%s (percent of one core: window thread / whole process; "
                "the window thread's sleeps a second)\n"
                "  idle                      %5.2f / %5.2f  %5.1f\n"
                "  playing, fader page       %5.2f / %5.2f  %5.1f\n"
                "  playing, automata page    %5.2f / %5.2f  %5.1f\n",
                seconds, form.engine().realtime() ? "yes" : "no", idle.window, idle.process, idle.wakeUps,
                playing.window, playing.process, playing.wakeUps, playingOtherPage.window, playingOtherPage.process,
                playingOtherPage.wakeUps);
    return 0;
}
