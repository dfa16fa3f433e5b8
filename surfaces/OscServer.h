// OSC over UDP: a socket of our own, bound where the operator chose, read by
// a network thread that drops datagrams from senders the allow list does not
// name before anything is parsed, decodes messages (and bundles) with liblo
// and queues them; the window thread takes the queue and sends the desk's
// changes back from the same socket.
// Thread: start, stop and send on the window thread; the network thread
// touches only the queue (itself thread-safe) and the wake-up.
#pragma once

#include <lo/lo_osc_types.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>

#include "surfaces/OscPeers.h"
#include "surfaces/SurfaceQueue.h"

namespace orv {

// One liblo argument as the decoder takes it; nothing for a type that means
// nothing to the desk (strings, blobs and the rest). A 'T' or 'F' carries no
// data: liblo may give a null argument for it.
std::optional<OscValue> oscValue(char type, const lo_arg* argument);

class OscServer {
public:
    // mergeable: the addresses whose consecutive values may be merged (the
    // desk's value controls and the channels); wake: called on the network
    // thread when the queue turns non-empty.
    OscServer(SurfaceQueue& queue, std::unordered_set<std::string> mergeable, std::function<void()> wake);
    ~OscServer();
    OscServer(const OscServer&) = delete;
    OscServer& operator=(const OscServer&) = delete;

    // Starts listening; false (with the reason, in Russian) when it cannot.
    bool start(const OscListen& where, int port, OscAllowList allow, std::string& error);
    void stop();
    bool running() const { return fd_ >= 0; }
    // Datagrams from senders the allow list does not name.
    std::size_t refused() const { return refused_.load(std::memory_order_relaxed); }

    // /orvantis/<control> with one int, to "host:port".
    void send(const std::string& to, const std::string& address, int value);

    // Takes one datagram as the network thread does (also for the fuzz target).
    void take(const char* data, std::size_t size, const std::string& from);

private:
    void run();
    void takeMessage(const char* data, std::size_t size, const std::string& from);
    void takeBundle(const char* data, std::size_t size, const std::string& from, int depth);

    SurfaceQueue& queue_;
    std::unordered_set<std::string> mergeable_;
    std::function<void()> wake_;
    OscAllowList allow_;
    int fd_ = -1;
    bool ipv6Socket_ = false;
    int stopFd_ = -1;
    std::thread thread_;
    std::atomic<std::size_t> refused_{0};
};

}  // namespace orv
