// The virtual interface's capture as a pipe, read as the frames arrive:
// each packet's arrival time and one channel's level in it, for the
// benchmarks that time what reaches the wire.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QString>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// Reads the pipe the virtual interface writes; notes when each packet arrived
// and channel 3's level in it.
class FramePipe {
public:
    using Clock = std::chrono::steady_clock;
    explicit FramePipe(const QString& path, int channel) : channel_(channel) {
        mkfifo(path.toLocal8Bit().constData(), 0600);
        fd_ = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
        // Our own writer keeps the pipe open while the console restarts its device.
        keep_ = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
        thread_ = std::thread([this] { run(); });
    }
    ~FramePipe() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
        ::close(keep_);
    }
    // The arrival of the first packet after `from` whose level is `level`.
    bool waitFor(int level, Clock::time_point from, Clock::time_point& at, Clock::duration patience) {
        const auto until = Clock::now() + patience;
        while (Clock::now() < until) {
            {
                std::lock_guard lock(mutex_);
                for (auto it = seen_.rbegin(); it != seen_.rend() && it->first >= from; ++it)
                    if (it->second == level && (it + 1 == seen_.rend() || (it + 1)->first < from || (it + 1)->second != level)) {
                        at = it->first;
                        return true;
                    }
            }
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }
    bool flowing() {
        std::lock_guard lock(mutex_);
        return seen_.size() > 3;
    }
    // Every packet so far: arrival and level.
    std::vector<std::pair<Clock::time_point, int>> seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    void run() {
        std::vector<unsigned char> packet;
        unsigned char buf[4096];
        unsigned char prev = 0;
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            const auto now = Clock::now();  // as the kernel hands the packet over
            for (ssize_t i = 0; i < n; ++i) {
                const unsigned char b = buf[i];
                if (prev == 0xFF && b == 0xF0) packet.clear();
                else if (prev == 0xFF && b == 0xF1) {
                    // slots with FF F7 for FF; only the one channel matters here.
                    if (packet.size() > static_cast<std::size_t>(channel_)) {
                        std::lock_guard lock(mutex_);
                        seen_.emplace_back(now, packet[static_cast<std::size_t>(channel_)]);
                    }
                    packet.clear();
                } else if (prev == 0xFF && b == 0xF7) packet.back() = 0xFF;
                else packet.push_back(b);
                prev = (prev == 0xFF && (b == 0xF0 || b == 0xF1 || b == 0xF7)) ? 0 : b;
            }
        }
    }
    int channel_;
    int fd_ = -1, keep_ = -1;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::pair<Clock::time_point, int>> seen_;
    std::thread thread_;
};

