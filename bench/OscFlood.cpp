// A flood of OSC against the console as an operator runs it: 10,000
// messages a second for 10 s to a fader, beside 10 s without, measuring
//  - the gaps between frames, from the arrival times of the DMX packets
//    the virtual interface writes into a pipe, and
//  - the window's answer time: a blackout toggle sent every 100 ms by one
//    peer and the time until its change reaches a second peer as OSC
//    feedback (the console never sends a change back to its sender).
// It prints the flood's rate as it was achieved.
// usage: osc_flood <console program> [seconds=10] [rate=10000]
#include <fcntl.h>
#include <lo/lo.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/Percentiles.h"

extern char** environ;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Stats {
    std::vector<double> values;
    void print(const char* what) {
        if (values.empty()) {
            std::printf("  %-28s no samples\n", what);
            return;
        }
        const Percentiles p(values);
        std::printf("  %-28s n=%zu p50=%.2f p99=%.2f max=%.2f ms\n", what, p.size(), p.at(0.5), p.at(0.99), p.max());
    }
};

// Packet arrival times from the pipe, on a thread of its own.
struct FrameTimes {
    std::mutex mutex;
    std::vector<Clock::time_point> times;
    std::atomic<bool> stop{false};
    void read(int fd) {
        std::vector<unsigned char> buf(65536);
        unsigned char prev = 0;
        while (!stop) {
            const ssize_t n = ::read(fd, buf.data(), buf.size());
            if (n <= 0) {
                std::this_thread::sleep_for(1ms);
                continue;
            }
            const auto now = Clock::now();
            for (ssize_t i = 0; i < n; ++i) {
                if (prev == 0xFF && buf[i] == 0xF0) {
                    std::lock_guard lock(mutex);
                    times.push_back(now);
                }
                prev = buf[i];
            }
        }
    }
    // The gaps between frames as they reached the interface. The flood's
    // changes go out in frames of their own between the ticks (as soon as
    // the wire is free), so what an operator would see is the gaps: never
    // over a tick's period, and no shorter than the wire time.
    Stats gaps(Clock::time_point from, Clock::time_point to, double& perSecond) {
        std::vector<Clock::time_point> t;
        {
            std::lock_guard lock(mutex);
            for (auto x : times)
                if (x >= from && x < to) t.push_back(x);
        }
        Stats s;
        perSecond = static_cast<double>(t.size()) / (ms(to - from) / 1000.0);
        for (std::size_t i = 1; i < t.size(); ++i) s.values.push_back(ms(t[i] - t[i - 1]));
        return s;
    }
};

std::atomic<long> echoedAt{0};
std::atomic<int> echoedValue{-1};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: osc_flood <console program> [seconds] [rate]\n");
        return 2;
    }
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    const int rate = argc > 3 ? std::atoi(argv[3]) : 10000;
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("osc_flood." + std::to_string(getpid()));
    std::filesystem::create_directories(home / "SHOW");
    const int port = 29000 + getpid() % 1000;
    std::ofstream(home / "SHOW" / "Orvy.ini") << "[OSC]\nEnabled=1\nPort=" << port << "\n";
    std::ofstream(home / "SHOW" / "orvaEdit.col", std::ios::binary) << std::string(16384, '\0');
    const auto pipe = home / "dmx.pipe";
    mkfifo(pipe.c_str(), 0600);
    const int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    FrameTimes frames;
    std::thread reader([&] { frames.read(fd); });

    setenv("ORVANTIS_HOME", home.c_str(), 1);
    setenv("ORVANTIS_DMX_CAPTURE", pipe.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    pid_t pid = 0;
    std::string program = argv[1];
    char* args[] = {program.data(), nullptr};
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, args, environ) != 0) return 1;

    // The watcher: a second peer, known to the console by a message of its
    // own (a reading, which sets nothing), that hears the changes.
    lo_server_thread me = lo_server_thread_new(nullptr, nullptr);
    lo_server_thread_add_method(
        me, "/orvantis/blackout", "i",  // the name by meaning: the watcher never called blackout otherwise
        [](const char*, const char*, lo_arg** a, int, lo_message, void*) {
            echoedValue = a[0]->i;
            echoedAt = Clock::now().time_since_epoch().count();
            return 0;
        },
        nullptr);
    lo_server_thread_start(me);
    lo_server watcher = lo_server_thread_get_server(me);
    lo_server_thread sender = lo_server_thread_new(nullptr, nullptr);
    lo_server_thread_start(sender);
    lo_server server = lo_server_thread_get_server(sender);
    lo_address console = lo_address_new("127.0.0.1", std::to_string(port).c_str());
    const auto knownWatcher = [&] { lo_send_from(console, watcher, LO_TT_IMMEDIATE, "/orvantis/sync/bpm", "i", 0); };
    // A change is told only when it changes something: blackout on, then off.
    for (int i = 0; i < 200 && echoedValue != 1; ++i) {
        knownWatcher();
        lo_send_from(console, server, LO_TT_IMMEDIATE, "/orvantis/CheckBoxBlackOut", "i", 1);
        std::this_thread::sleep_for(50ms);
    }
    if (echoedValue != 1) {
        std::fprintf(stderr, "the console's OSC port did not answer\n");
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        frames.stop = true;
        reader.join();
        std::filesystem::remove_all(home);
        return 1;
    }
    std::this_thread::sleep_for(1s);

    // One phase: the answer time of blackout toggles, with or without the flood beside.
    std::atomic<long> flooded{0};
    const auto phase = [&](bool flood, Stats& answers) {
        std::atomic<bool> done{false};
        std::thread flooder([&] {
            if (!flood) return;
            lo_address target = lo_address_new("127.0.0.1", std::to_string(port).c_str());
            const auto start = Clock::now();
            long sent = 0;
            while (!done) {
                const long due = long(ms(Clock::now() - start) * rate / 1000.0);
                for (; sent < due; ++sent)
                    lo_send(target, "/orvantis/ScrollBar1", "f", float(sent % 256) / 255.0f);
                std::this_thread::sleep_for(1ms);
            }
            flooded = sent;
            lo_address_free(target);
        });
        const auto start = Clock::now();
        int value = 0;
        auto remembered = start;
        while (Clock::now() - start < std::chrono::seconds(seconds)) {
            if (Clock::now() - remembered > 10s) {  // well within the console's memory of a peer
                knownWatcher();
                remembered = Clock::now();
            }
            const auto sent = Clock::now();
            lo_send_from(console, server, LO_TT_IMMEDIATE, "/orvantis/CheckBoxBlackOut", "i", value);
            while (echoedValue != value && Clock::now() - sent < 2s) std::this_thread::sleep_for(200us);
            if (echoedValue == value)
                answers.values.push_back(ms(Clock::time_point(Clock::duration(echoedAt.load())) - sent));
            value ^= 1;
            std::this_thread::sleep_until(sent + 100ms);
        }
        done = true;
        flooder.join();
        return std::make_pair(start, Clock::now());
    };
    Stats quietAnswers, floodAnswers;
    const auto [q0, q1] = phase(false, quietAnswers);
    const auto [f0, f1] = phase(true, floodAnswers);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    frames.stop = true;
    reader.join();
    ::close(fd);
    lo_address_free(console);
    lo_server_thread_free(sender);
    lo_server_thread_free(me);
    std::filesystem::remove_all(home);

    std::printf("OSC flood: %d messages/s to /orvantis/ScrollBar1 for %d s, beside %d s without\n", rate, seconds, seconds);
    std::printf("achieved: %ld messages in %.1f s, %.0f a second\n", flooded.load(), ms(f1 - f0) / 1000.0,
                flooded.load() / (ms(f1 - f0) / 1000.0));
    double quietRate = 0, floodRate = 0;
    Stats quietGaps = frames.gaps(q0, q1, quietRate), floodGaps = frames.gaps(f0, f1, floodRate);
    std::printf("without the flood: %.1f frames a second\n", quietRate);
    quietGaps.print("gap between frames");
    quietAnswers.print("answer (to a second peer)");
    std::printf("with the flood: %.1f frames a second\n", floodRate);
    floodGaps.print("gap between frames");
    floodAnswers.print("answer (to a second peer)");
    return 0;
}
