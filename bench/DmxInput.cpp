// From a change of DMX input to the frame that carries it, the console run
// as an operator runs it (its own process, input merged HTP from an olad of
// the bench's own, the virtual interface writing into a pipe whose arrival
// times are taken as the frames leave). The bench's OLA client moves
// channel 3 between 0 and 91, at phases spread over the 50 ms tick.
// Prints p50/p90/p99/max of the change → frame, and of the time past the
// moment the wire was free again (a frame is 22.76 ms on the wire; a change
// that comes while the wire is busy can only leave when it is free).
// usage: dmx_input <console program> [changes=200]
#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/ConsoleProcess.h"
#include "bench/FramePipe.h"
#include "bench/Percentiles.h"
#include "tests/output/OlaSender.h"
#include "tests/output/OladProcess.h"

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr int Channel = 3, Level = 91;
constexpr unsigned Universe = 9;
constexpr auto WireTime = std::chrono::microseconds(22760);

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: dmx_input <console program> [changes]\n");
        return 2;
    }
    const int changes = argc > 2 ? std::atoi(argv[2]) : 200;
    const std::uint16_t port = orv::test::freePort();
    QByteArray show(81920, '\0');
    for (int c = 0; c < 256; ++c) show[256 + c] = char(255);
    ConsoleProcess run(show, "[DmxIn]\nEnabled=1\nUniverse=" + QByteArray::number(Universe) + "\nMode=htp\n");
    orv::test::Olad olad(run.home.filePath(QStringLiteral("olad")).toStdString(), port);
    if (!olad.start()) {
        std::fprintf(stderr, "olad does not start\n");
        return 1;
    }
    FramePipe frames(run.capture, Channel);
    QProcessEnvironment env = run.process.processEnvironment();
    env.insert(QStringLiteral("ORVANTIS_OLA_PORT"), QString::number(port));
    run.process.setProcessEnvironment(env);
    if (!run.start(QString::fromLocal8Bit(argv[1]))) return 1;
    for (int i = 0; i < 200 && !frames.flowing(); ++i) QThread::msleep(25);
    orv::test::Sender sender(Universe);
    if (!sender.start(port)) {
        std::fprintf(stderr, "the bench's OLA client does not connect\n");
        return 1;
    }
    // Until the console takes input.
    Clock::time_point at;
    bool up = false;
    for (int i = 0; i < 100 && !up; ++i) {
        sender.send({{Channel, Level}});
        up = frames.waitFor(Level, Clock::now() - 1s, at, 100ms);
    }
    sender.send({{Channel, 0}});
    if (!up || !frames.waitFor(0, Clock::now(), at, 2s)) {
        std::fprintf(stderr, "the console takes no input\n");
        run.process.terminate();
        return 1;
    }

    std::vector<double> took, pastWire;
    int lost = 0;
    for (int i = 0; i < changes; ++i) {
        const int level = i % 2 == 0 ? Level : 0;
        const auto sent = Clock::now();
        sender.send({{Channel, level}});
        if (frames.waitFor(level, sent, at, 2s)) {
            took.push_back(ms(at - sent));
            // The packet before it: the wire was free from its arrival plus a wire time.
            Clock::time_point before = sent - 1s;
            for (const auto& [when, _] : frames.seen())
                if (when < at) before = std::max(before, when);
            pastWire.push_back(ms(at - std::max(sent, before + WireTime)));
        } else {
            ++lost;
        }
        const auto pause = Clock::now() + std::chrono::milliseconds(30 + (i * 13) % 47);
        while (Clock::now() < pause) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    run.process.terminate();
    run.process.waitForFinished(5000);
    std::printf("dmx input (OLA, htp) to the frame, %d changes, %d lost\n", changes, lost);
    const auto print = [](const char* what, std::vector<double> v) {
        if (v.empty()) return;
        const Percentiles p(std::move(v));
        std::printf("  %-18s p50 %6.2f  p90 %6.2f  p99 %6.2f  max %6.2f ms\n", what, p.at(0.5), p.at(0.9), p.at(0.99), p.max());
    };
    print("change → frame", took);
    print("past a free wire", pastWire);
    return lost == 0 ? 0 : 1;
}
