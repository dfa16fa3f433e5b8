#include "surfaces/OscServer.h"

#include <lo/lo.h>

#include <cmath>
#include <string_view>

namespace orv {

struct OscServer::Thread {
    lo_server_thread handle = nullptr;
    ~Thread() {
        if (!handle) return;
        lo_server_thread_stop(handle);
        lo_server_thread_free(handle);
    }
};

std::optional<OscValue> oscValue(char type, const lo_arg* arg) {
    if (type == 'T' || type == 'F') return OscValue{type, 0};
    if (!arg) return std::nullopt;
    switch (type) {
        case 'i': return OscValue{type, double(arg->i)};
        case 'h': return OscValue{type, static_cast<double>(arg->h)};
        case 'f': return OscValue{type, double(arg->f)};
        case 'd': return OscValue{type, arg->d};
        default: return std::nullopt;
    }
}

OscServer::OscServer(SurfaceQueue& queue, std::unordered_set<std::string> mergeable, std::function<void()> wake)
    : queue_(queue), mergeable_(std::move(mergeable)), wake_(std::move(wake)) {}

OscServer::~OscServer() { stop(); }

namespace {
thread_local std::string lastError;
void onError(int number, const char* message, const char* where) {
    lastError = std::to_string(number) + " " + (message ? message : "") + (where ? std::string(" ") + where : "");
}
}  // namespace

bool OscServer::start(int port, std::string& error) {
    stop();
    const std::string service = std::to_string(port);
    lastError.clear();
    lo_server_thread handle = lo_server_thread_new_with_proto(service.c_str(), LO_UDP, onError);
    if (!handle) {
        error = lastError.empty() ? "порт " + service + " занят" : lastError;
        return false;
    }
    thread_ = std::make_unique<Thread>();
    thread_->handle = handle;
    // Every address and type reaches one handler; what it means is decided
    // on the window thread, against the registry.
    lo_server_thread_add_method(handle, nullptr, nullptr,
                                reinterpret_cast<lo_method_handler>(&OscServer::received), this);
    if (lo_server_thread_start(handle) != 0) {
        error = "OSC не запускается";
        thread_.reset();
        return false;
    }
    return true;
}

void OscServer::stop() { thread_.reset(); }

bool OscServer::running() const { return thread_ != nullptr; }

// On liblo's thread.
int OscServer::received(const char* path, const char* types, void** argv, int argc, void* message, void* self) {
    auto& server = *static_cast<OscServer*>(self);
    SurfaceMessage m;
    m.address = path ? path : "";
    if (argc > 1) return 0;  // one value at most
    if (argc == 1) {
        const auto value = oscValue(types[0], static_cast<const lo_arg*>(argv[0]));
        if (!value) return 0;
        m.value = *value;
    }
    if (lo_address source = lo_message_get_source(static_cast<lo_message>(message))) {
        const char* host = lo_address_get_hostname(source);
        const char* port = lo_address_get_port(source);
        if (host && port) m.from = std::string(host) + ":" + port;
    }
    m.mergeable = server.mergeable_.count(m.address) > 0 ||
                  std::string_view(m.address).starts_with("/orvantis/channel/");
    if (server.queue_.push(std::move(m)) && server.wake_) server.wake_();
    return 0;
}

void OscServer::send(const std::string& to, const std::string& address, int value) {
    if (!thread_) return;
    const std::size_t colon = to.rfind(':');
    if (colon == std::string::npos) return;
    lo_address target = lo_address_new(to.substr(0, colon).c_str(), to.substr(colon + 1).c_str());
    if (!target) return;
    // From the server's own socket, so the reply comes from the port the surface sends to.
    lo_send_from(target, lo_server_thread_get_server(thread_->handle), LO_TT_IMMEDIATE, address.c_str(), "i", value);
    lo_address_free(target);
}

}  // namespace orv
