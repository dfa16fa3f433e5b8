// The console in an Ableton Link session: the tempo, beat and phase shared
// with DJ programs, DAWs and phone apps on the LAN. It joins when made (the
// operator chose Link) and leaves when it goes; the session's bar is 4
// beats, so beat numbers that are multiples of 4 are downbeats.
//
// Thread: any thread (Link locks inside); grid() is not for the output tick.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "output/BeatClock.h"

namespace ableton {
template <typename Clock>
class BasicLink;
}

namespace orv {

class LinkSession {
public:
    static constexpr double Quantum = 4.0;

    // Joins at this tempo (a session already there keeps its own).
    explicit LinkSession(double bpm);
    ~LinkSession();
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    std::size_t peers() const;
    // Leads as well as follows: every peer takes the new tempo.
    void setTempo(double bpm);
    // The session's beats on the steady clock: the next beat and its number.
    MusicGrid grid() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace orv
