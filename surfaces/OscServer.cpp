/*
 * Receives OSC over UDP on a thread of its own and sends control values back through the same
 * socket. Starting binds the socket and launches the thread, which drops senders outside the allow
 * list, unpacks bundles and pushes each usable message into the queue, waking the owner when the
 * push returns true. The thread reads the descriptors and the allow list without a lock, so they
 * change only while it is not running. Stopping signals an eventfd, joins the thread and only then
 * closes the descriptors.
 */
#include "surfaces/OscServer.h"

#include <arpa/inet.h>
#include <lo/lo.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace orv {

std::optional<OscValue> oscValue(char type, const lo_arg* arg) {
    // For these two the tag is the value and no argument data follows, so they are settled before
    // the null check.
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

// The thread uses this object, and destroying a std::thread that is still joinable ends the
// program.
OscServer::~OscServer() { stop(); }

namespace {

// Room for either address family; length is the size of the one filled in, as bind and sendto
// expect.
struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;
};

// The port is turned to network order here; the address bytes are already in it and are copied as
// they are.
SocketAddress socketAddress(const NetAddress& address, int port) {
    SocketAddress out;
    if (address.v6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&out.storage);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(static_cast<std::uint16_t>(port));
        std::memcpy(&a->sin6_addr, address.bytes.data(), 16);
        out.length = sizeof(sockaddr_in6);
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&out.storage);
        a->sin_family = AF_INET;
        a->sin_port = htons(static_cast<std::uint16_t>(port));
        std::memcpy(&a->sin_addr, address.bytes.data(), 4);
        out.length = sizeof(sockaddr_in);
    }
    return out;
}

// The sender as an address (IPv4 when mapped) and its port.
std::optional<std::pair<NetAddress, int>> senderOf(const sockaddr_storage& from) {
    NetAddress a;
    if (from.ss_family == AF_INET) {
        const auto* s = reinterpret_cast<const sockaddr_in*>(&from);
        std::memcpy(a.bytes.data(), &s->sin_addr, 4);
        return std::pair{a, int(ntohs(s->sin_port))};
    }
    if (from.ss_family != AF_INET6) return std::nullopt;
    const auto* s = reinterpret_cast<const sockaddr_in6*>(&from);
    std::array<std::uint8_t, 16> bytes{};
    std::memcpy(bytes.data(), &s->sin6_addr, bytes.size());
    return std::pair{fromIpv6(bytes), int(ntohs(s->sin6_port))};
}

// IPv6 gets no brackets: ::1 at port 9000 becomes "::1:9000", and send() splits at the last colon.
std::string peerText(const NetAddress& address, int port) { return toText(address) + ":" + std::to_string(port); }

}  // namespace

bool OscServer::start(const OscListen& where, int port, OscAllowList allow, std::string& error) {
    // The old thread must be gone before allow_ is replaced, as it reads the list without a lock.
    // This also frees the port for binding again.
    stop();
    allow_ = std::move(allow);
    NetAddress bindTo;
    bool dualStack = false;
    switch (where.kind) {
        case OscListen::Kind::All:
            bindTo.v6 = true;  // "::", IPv4 callers too
            dualStack = true;
            break;
        case OscListen::Kind::Loopback: bindTo = *parseNetAddress("127.0.0.1"); break;
        case OscListen::Kind::Address: bindTo = where.address; break;
    }
    // Non-blocking matters to run(), which reads until recvfrom fails; a blocking socket would
    // hold it there, deaf to the stop signal.
    int fd = ::socket(bindTo.v6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 && dualStack) {  // no IPv6 here: every IPv4 interface
        // An empty NetAddress is IPv4 with zero bytes, that is 0.0.0.0.
        bindTo = NetAddress{};
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    }
    if (fd < 0) {
        error = "OSC не запускается: " + std::string(std::strerror(errno));
        return false;
    }
    if (bindTo.v6 && dualStack) {
        // The system's default may be IPv6 only, so the option is cleared explicitly, and before
        // the bind. After the IPv4 fallback bindTo.v6 is false and this is skipped.
        const int off = 0;
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
    }
    const SocketAddress local = socketAddress(bindTo, port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local.storage), local.length) != 0) {
        // Saved at once, because close may change errno.
        const int why = errno;
        ::close(fd);
        error = why == EADDRINUSE ? "порт " + std::to_string(port) + " занят"
                                  : "адрес " + where.text() + " недоступен: " + std::strerror(why);
        return false;
    }
    // run() polls without a timeout; writing to this descriptor is what wakes it to end.
    stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopFd_ < 0) {
        ::close(fd);
        error = "OSC не запускается";
        return false;
    }
    // Set before the thread is made, so run() sees the finished values.
    fd_ = fd;
    ipv6Socket_ = bindTo.v6;
    thread_ = std::thread([this] { run(); });
    return true;
}

// May be called again or before any start. It must not run on the network thread, for example from
// wake_, since a thread cannot join itself.
void OscServer::stop() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(stopFd_, &one, sizeof one);
        // Joined before closing: a descriptor number closed under a running poll could be reused
        // for something else.
        thread_.join();
    }
    if (fd_ >= 0) ::close(fd_);
    if (stopFd_ >= 0) ::close(stopFd_);
    fd_ = stopFd_ = -1;
}

// On the network thread.
void OscServer::run() {
    // The largest datagram UDP carries.
    static thread_local char buffer[65536];
    pollfd watched[2] = {{fd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    for (;;) {
        if (::poll(watched, 2, -1) < 0) {
            // A signal only interrupts the wait. Another error ends the thread, while the socket
            // stays open until stop().
            if (errno == EINTR) continue;
            return;
        }
        if (watched[1].revents) return;
        for (;;) {
            sockaddr_storage from{};
            socklen_t length = sizeof from;
            const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (n < 0) break;  // EAGAIN: all read
            const auto sender = senderOf(from);
            if (!sender) continue;
            if (!allow_.allows(sender->first)) {
                // A plain count that orders no other data, so relaxed is enough.
                refused_.fetch_add(1, std::memory_order_relaxed);
                continue;
            }
            take(buffer, static_cast<std::size_t>(n), peerText(sender->first, sender->second));
        }
    }
}

void OscServer::take(const char* data, std::size_t size, const std::string& from) {
    // The length is given because the tag's eighth byte is a zero; built from the literal alone,
    // the view would have seven characters and not match.
    static constexpr std::string_view bundleTag("#bundle\0", 8);
    if (size >= 16 && std::string_view(data, 8) == bundleTag) takeBundle(data, size, from, 0);
    else takeMessage(data, size, from);
}

// "#bundle\0", a time tag, then elements each led by its size; the time tag
// is not waited for: the desk acts at once.
void OscServer::takeBundle(const char* data, std::size_t size, const std::string& from, int depth) {
    // The outermost bundle is depth 0, so five levels are read and deeper ones dropped, which
    // bounds the recursion.
    if (depth > 4) return;
    std::size_t at = 16;
    while (at + 4 <= size) {
        std::uint32_t length = 0;
        // Copied out because the size field may lie at an unaligned address; it arrives in network
        // order.
        std::memcpy(&length, data + at, 4);
        length = ntohl(length);
        at += 4;
        // Compared with what is left rather than as a sum, which could overflow. In a 36-byte
        // bundle the first size is at 16, leaving 16 bytes from 20 on. A bad size ends the bundle,
        // but messages taken before it stay queued.
        if (length > size - at || length % 4 != 0) return;
        const char* element = data + at;
        if (length >= 16 && std::string_view(element, 8) == std::string_view("#bundle\0", 8))
            takeBundle(element, length, from, depth + 1);
        else
            takeMessage(element, length, from);
        at += length;
    }
}

void OscServer::takeMessage(const char* data, std::size_t size, const std::string& from) {
    int result = 0;
    lo_message message = lo_message_deserialise(const_cast<char*>(data), size, &result);
    if (!message) return;
    // A deserialised message's path is its first string: it is there and ended.
    const std::string path(data, strnlen(data, size));
    const int argc = lo_message_get_argc(message);
    const char* types = lo_message_get_types(message);
    lo_arg** argv = lo_message_get_argv(message);
    SurfaceMessage m;
    m.address = path;
    m.from = from;
    // Without an argument m.value keeps type 0, which decodeOsc takes as a press of a command.
    bool usable = argc <= 1;  // one value at most
    if (usable && argc == 1) {
        const auto value = oscValue(types[0], argv ? argv[0] : nullptr);
        usable = value.has_value();
        if (value) m.value = *value;
    }
    // The argument pointers belong to the message, so the value was copied into m before this.
    lo_message_free(message);
    if (!usable) return;
    // The full path is looked up, so the set has to hold whole addresses, prefix included.
    m.mergeable = mergeable_.count(m.address) > 0 || std::string_view(m.address).starts_with("/orvantis/channel/");
    // wake_ runs on the network thread and may be empty.
    if (queue_.push(std::move(m)) && wake_) wake_();
}

// Does nothing while the server is stopped or when the peer text cannot be read. The datagram
// leaves from the listening socket, so the peer sees the desk's own port as its source.
void OscServer::send(const std::string& to, const std::string& address, int value) {
    if (fd_ < 0) return;
    const std::size_t colon = to.rfind(':');
    if (colon == std::string::npos) return;
    const auto host = parseNetAddress(std::string_view(to).substr(0, colon));
    // atoi gives 0 for text that is no number, and the range check below refuses it.
    const int port = std::atoi(to.c_str() + colon + 1);
    if (!host || port < 1 || port > 65535) return;
    lo_message message = lo_message_new();
    lo_message_add_int32(message, value);
    std::size_t length = 0;
    // Given no buffer, liblo allocates one, which is freed here after sending.
    void* bytes = lo_message_serialise(message, address.c_str(), nullptr, &length);
    lo_message_free(message);
    if (!bytes) return;
    // An IPv4 peer on an IPv6 socket is reached at its mapped address.
    const SocketAddress remote = socketAddress(ipv6Socket_ ? mappedIntoIpv6(*host) : *host, port);
    ::sendto(fd_, bytes, length, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&remote.storage), remote.length);
    std::free(bytes);
}

}  // namespace orv
