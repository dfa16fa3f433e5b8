// Hands news from the output tick to the window thread without waiting and
// without allocating: the tick writes to an eventfd, the window thread
// watches its descriptor (a QSocketNotifier) and drains it.
#pragma once

namespace orv {

class TickNotifier {
public:
    TickNotifier();
    ~TickNotifier();
    TickNotifier(const TickNotifier&) = delete;
    TickNotifier& operator=(const TickNotifier&) = delete;

    int fd() const { return fd_; }
    void notify();  // any thread, never blocks
    bool drain();   // window thread: true when news came since the last drain

private:
    int fd_ = -1;
};

}  // namespace orv
