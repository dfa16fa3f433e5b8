/*
 * Carries a signal into the Qt event loop: the handler only writes a byte to a socket pair, since
 * few calls are allowed in signal context, and a notifier on the other end runs the real work. A
 * byte written before the notifier exists stays in the socket's buffer.
 */
#include "app/QuitOnSignal.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>
#include <csignal>

namespace {
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[0], &byte, 1);
}
}  // namespace

void catchTerminationSignals() {
    if (signalPipe[0] >= 0) return;
    // The pair is made before the handlers are installed, so onSignal has a valid descriptor; on
    // failure the signals keep their earlier disposition.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);  // the terminal or session went away
    // A parent may start us with them blocked; from here on they are ours.
    sigset_t ours;
    sigemptyset(&ours);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ours, sig);
    ::sigprocmask(SIG_UNBLOCK, &ours, nullptr);
}

void onTerminationSignals(QObject* context, std::function<void()> handler) {
    catchTerminationSignals();
    if (signalPipe[1] < 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [handler = std::move(handler)] {
        char byte = 0;
        // Takes one byte per activation, so two signals can run the handler twice.
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[1], &byte, 1);
        handler();
    });
}
