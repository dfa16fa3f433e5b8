// The benchmarks' Link peer: a session at a tempo of its own that runs first
// (as a DJ's would), threads spinning beside it on request, and the console
// (--play, following Link) that joins it. The steady time of a Link beat
// too: Link's clock is the raw monotonic one.
#pragma once

#include <ableton/Link.hpp>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "bench/ConsoleProcess.h"
#include "bench/FramePipe.h"

class LinkSession {
public:
    using Clock = std::chrono::steady_clock;

    LinkSession(double bpm, int busy) : link(bpm) {
        link.enable(true);
        // Two sessions that meet keep the older one (by more than half a
        // second): the peer's session runs first.
        QThread::msleep(1500);
        for (int i = 0; i < busy; ++i)
            spinners_.emplace_back([this] {
                volatile unsigned x = 0;
                while (!stop_.load(std::memory_order_relaxed)) x = x + 1;
            });
    }
    ~LinkSession() { stopSpinning(); }

    // Starts the console on the show and waits until it joined the session
    // and sends frames, and its grid settled; false (and says why) when not.
    bool join(ConsoleProcess& run, FramePipe& frames, const char* program) {
        QProcessEnvironment env = run.process.processEnvironment();
        env.insert(QStringLiteral("ORVANTIS_MIDI_API"), QStringLiteral("none"));
        run.process.setProcessEnvironment(env);
        run.process.start(QString::fromLocal8Bit(program),
                          {QStringLiteral("--play"), run.home.filePath(QStringLiteral("SHOW/Bench.orv"))});
        if (!run.process.waitForStarted()) return false;
        for (int i = 0; i < 400 && (link.numPeers() < 1 || !frames.flowing()); ++i) QThread::msleep(25);
        if (link.numPeers() < 1) {
            std::fprintf(stderr, "the console did not join the session\n");
            return false;
        }
        QThread::msleep(2000);  // the console's grid settles
        return true;
    }
    // The console ends, and the spinning threads.
    void finish(ConsoleProcess& run) {
        stopSpinning();
        run.process.terminate();
        run.process.waitForFinished(10000);
    }

    Clock::time_point steadyTimeOf(std::chrono::microseconds at) {
        const auto steady = Clock::now();
        const auto raw = link.clock().micros();
        return steady + std::chrono::duration_cast<Clock::duration>(at - raw);
    }

    ableton::Link link;

private:
    void stopSpinning() {
        stop_ = true;
        for (auto& t : spinners_)
            if (t.joinable()) t.join();
    }
    std::atomic<bool> stop_{false};
    std::vector<std::thread> spinners_;
};
