// A flood of OSC against the console as an operator runs it: 10,000
// messages a second for 10 s to a fader, beside 10 s without, measuring
//  - the output tick's lateness, from the arrival times of the DMX packets
//    the virtual interface writes into a pipe (against the 50 ms grid), and
//  - the window's answer time: a blackout toggle sent every 100 ms and the
//    time until its change comes back as OSC feedback.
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
    // Lateness of each tick against the best 50 ms grid through the window.
    // Changes (the blackout toggles) go out in frames of their own between
    // the ticks, so each grid point is matched with the first packet at or
    // after it, and the grid is then shifted onto the earliest of them.
    Stats lateness(Clock::time_point from, Clock::time_point to) {
        std::vector<Clock::time_point> t;
        {
            std::lock_guard lock(mutex);
            for (auto x : times)
                if (x >= from && x < to) t.push_back(x);
        }
        Stats s;
        if (t.size() < 2) return s;
        std::vector<double> late;
        std::size_t i = 0;
        for (int k = 0;; ++k) {
            const auto grid = t[0] + std::chrono::milliseconds(50 * k) - 2ms;
            while (i < t.size() && t[i] < grid) ++i;
            if (i == t.size()) break;
            late.push_back(ms(t[i] - grid));
        }
        const double best = *std::min_element(late.begin(), late.end());
        for (double l : late) s.values.push_back(l - best);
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

    lo_server_thread me = lo_server_thread_new(nullptr, nullptr);
    lo_server_thread_add_method(
        me, "/orvantis/CheckBoxBlackOut", "i",
        [](const char*, const char*, lo_arg** a, int, lo_message, void*) {
            echoedValue = a[0]->i;
            echoedAt = Clock::now().time_since_epoch().count();
            return 0;
        },
        nullptr);
    lo_server_thread_start(me);
    lo_server server = lo_server_thread_get_server(me);
    lo_address console = lo_address_new("127.0.0.1", std::to_string(port).c_str());
    // A change is told back only when it changes something: blackout on, then off.
    for (int i = 0; i < 200 && echoedValue != 1; ++i) {
        lo_send_from(console, server, LO_TT_IMMEDIATE, "/orvantis/CheckBoxBlackOut", "i", 1);
        std::this_thread::sleep_for(50ms);
    }
    if (echoedValue != 1) {
        std::fprintf(stderr, "the console's OSC port did not answer\n");
        kill(pid, SIGTERM);
        frames.stop = true;
        reader.join();
        return 1;
    }
    std::this_thread::sleep_for(1s);

    // One phase: the answer time of blackout toggles, with or without the flood beside.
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
            lo_address_free(target);
        });
        const auto start = Clock::now();
        int value = 0;
        while (Clock::now() - start < std::chrono::seconds(seconds)) {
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
    lo_server_thread_free(me);
    std::filesystem::remove_all(home);

    std::printf("OSC flood: %d messages/s to /orvantis/ScrollBar1 for %d s, beside %d s without\n", rate, seconds, seconds);
    std::printf("without the flood:\n");
    frames.lateness(q0, q1).print("tick lateness");
    quietAnswers.print("window answer (OSC echo)");
    std::printf("with the flood:\n");
    frames.lateness(f0, f1).print("tick lateness");
    floodAnswers.print("window answer (OSC echo)");
    return 0;
}
