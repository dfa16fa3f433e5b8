// OSC over UDP through liblo: a server thread of liblo's own receives, turns
// each message into a SurfaceMessage and queues it; the window thread takes
// the queue and sends the desk's changes back from the same port.
#pragma once

#include <lo/lo_osc_types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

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

    // Starts listening on the port; false (with the reason) when it cannot.
    bool start(int port, std::string& error);
    void stop();
    bool running() const;

    // From the window thread: /orvantis/<control> with one int, to host:port.
    void send(const std::string& to, const std::string& address, int value);

private:
    struct Thread;
    static int received(const char* path, const char* types, void** argv, int argc, void* message, void* self);
    SurfaceQueue& queue_;
    std::unordered_set<std::string> mergeable_;
    std::function<void()> wake_;
    std::unique_ptr<Thread> thread_;
};

}  // namespace orv
