// An olad of the test's own, started as an unprivileged user on a loopback
// port and config folder of the test's own (each test its own port, so
// that suites running side by side never meet).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ola/network/IPV4Address.h>
#include <ola/network/SocketAddress.h>
#include <ola/network/TCPSocket.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

namespace orv::test {

// A loopback port nobody listens on now: each test its own, so that suites
// running side by side on one machine never meet.
inline std::uint16_t freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    std::uint16_t port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// olad refuses root: as root the test starts it as "nobody".
class Olad {
public:
    Olad(const std::filesystem::path& dir, std::uint16_t port) : dir_(dir), port_(port) {}
    ~Olad() { stop(); }
    bool start() {
        std::filesystem::create_directories(dir_ / "config");
        std::filesystem::permissions(dir_, std::filesystem::perms::all);
        std::filesystem::permissions(dir_ / "config", std::filesystem::perms::all);
        const std::string port = std::to_string(port_), config = (dir_ / "config").string(), log = (dir_ / "olad.log").string();
        const std::string command = (getuid() == 0 ? "exec runuser -u nobody -- " : "exec ") +
                                    std::string("olad --rpc-port ") + port + " --config-dir " + config +
                                    " --no-http --no-register-with-dns-sd -l 1 >" + log + " 2>&1";
        std::string sh = "/bin/sh", c = "-c";
        char* argv[] = {sh.data(), c.data(), const_cast<char*>(command.c_str()), nullptr};
        if (posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, argv, environ) != 0) return false;
        for (int i = 0; i < 200; ++i) {  // until it takes connections
            auto* probe = ola::network::TCPSocket::Connect(
                ola::network::IPV4SocketAddress(ola::network::IPV4Address::Loopback(), port_));
            if (probe) {
                delete probe;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGCONT);  // runuser stops itself while its olad is stopped
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    // Stops or continues the daemon itself: the process named olad serving
    // this port, not the shell or runuser above it, nor another test's olad.
    void signalDaemon(int sig) const {
        const std::string command = "for p in $(pgrep -x olad); do tr '\\0' ' ' </proc/$p/cmdline | "
                                    "grep -q -- '--rpc-port " + std::to_string(port_) + " ' && kill -" + std::to_string(sig) +
                                    " $p; done";
        [[maybe_unused]] const int rc = std::system(command.c_str());
        // runuser stops itself while its olad is stopped: continue it too.
        if (sig == SIGCONT && pid_ > 0) kill(pid_, SIGCONT);
    }

private:
    std::filesystem::path dir_;
    std::uint16_t port_;
    pid_t pid_ = -1;
};

}  // namespace orv::test
