// An audio input as a JACK client ("Orvantis-audio", port "in"; PipeWire's JACK
// layer serves it on today's desktops). JACK's process callback only copies
// the samples into a lock-free ring with the time of the block; a worker
// thread hands them on in hops of a fixed size. The input is connected to
// the first physical capture port, if the machine has one; any other source
// can be connected to it with the JACK tools.
//
// Thread: open and close from one owner; `hop` runs on the worker thread.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <jack/jack.h>
#include <jack/ringbuffer.h>


namespace orv {

class JackAudioInput {
public:
    using Clock = std::chrono::steady_clock;
    using Hop = std::function<void(const float* samples, Clock::time_point firstSample)>;

    JackAudioInput() = default;
    ~JackAudioInput() { close(); }
    JackAudioInput(const JackAudioInput&) = delete;
    JackAudioInput& operator=(const JackAudioInput&) = delete;

    // Empty on success, else why not (no JACK server...).
    std::string open(unsigned hopSize, Hop hop);
    void close();
    bool isOpen() const { return client_ != nullptr; }
    unsigned sampleRate() const { return rate_; }

private:
    static int process(unsigned frames, void* self);
    void work();

    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    jack_ringbuffer_t* ring_ = nullptr;
    unsigned rate_ = 48000;
    unsigned hopSize_ = 512;
    Hop hop_;
    std::int64_t written_ = 0;  // samples put in the ring (JACK's thread's own)
    // The stream's number and the steady time of the newest block's first
    // sample, for the worker to time its hops.
    std::atomic<std::int64_t> blockSample_{0};
    std::atomic<std::int64_t> blockNs_{0};
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace orv
