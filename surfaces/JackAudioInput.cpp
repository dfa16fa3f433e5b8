/*
 * Carries samples from JACK's callback through a ring buffer to a worker thread, which passes them
 * to the owner's hop function with a time for the first sample. The callback counts what it writes
 * and the worker what it reads, and the difference between the two counts gives a hop its time.
 * close also copes with a half-finished open, so the failure paths in open rely on it.
 */
#include "surfaces/JackAudioInput.h"

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <vector>

namespace orv {

std::string JackAudioInput::open(unsigned hopSize, Hop hop) {
    close();
    hopSize_ = hopSize;
    hop_ = std::move(hop);
    jack_status_t status{};
    client_ = jack_client_open("Orvantis-audio", JackNoStartServer, &status);
    if (!client_) return "нет сервера JACK";
    rate_ = jack_get_sample_rate(client_);
    port_ = jack_port_register(client_, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    ring_ = jack_ringbuffer_create(sizeof(float) * rate_ * 2);  // two seconds
    if (!port_ || !ring_ || jack_set_process_callback(client_, &JackAudioInput::process, this) != 0) {
        close();
        return "порт JACK не создан";
    }
    // close() has just set this flag, and a worker started without the reset would end at once.
    stop_.store(false);
    written_ = 0;
    worker_ = std::thread([this] { work(); });
    // Comes last in the setup: from here on the callback may run, using port_, ring_ and written_.
    if (jack_activate(client_) != 0) {
        close();
        return "JACK не запустил клиента";
    }
    // A failed connection is not an error; the port stays open for other sources to be connected.
    if (const char** ports = jack_get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | JackPortIsOutput)) {
        if (ports[0]) jack_connect(client_, ports[0], jack_port_name(port_));
        jack_free(ports);
    }
    return {};
}

// The order matters: the callback is stopped first, then the worker is joined, and only then is
// the ring freed, since both use it. It must not be called from the hop function, as the worker
// would be joining itself.
void JackAudioInput::close() {
    if (client_) {
        jack_deactivate(client_);
        jack_client_close(client_);
        client_ = nullptr;
        port_ = nullptr;
    }
    stop_.store(true);
    if (worker_.joinable()) worker_.join();
    if (ring_) {
        jack_ringbuffer_free(ring_);
        ring_ = nullptr;
    }
}

// JACK's real-time thread: copy and time-stamp, nothing else.
int JackAudioInput::process(unsigned frames, void* self) {
    auto* me = static_cast<JackAudioInput*>(self);
    const auto* in = static_cast<const float*>(jack_port_get_buffer(me->port_, frames));
    // The block was heard over the last cycle: its first sample one block ago.
    const auto now = Clock::now();
    const double blockNs = 1e9 * frames / me->rate_;
    me->blockSample_.store(me->written_, std::memory_order_relaxed);
    me->blockNs_.store(now.time_since_epoch().count() - static_cast<std::int64_t>(blockNs), std::memory_order_relaxed);
    const std::size_t bytes = sizeof(float) * frames;
    // A block goes in whole or is dropped, and a dropped one does not advance written_, so the
    // count stays in step with the samples the worker reads.
    if (jack_ringbuffer_write_space(me->ring_) >= bytes) {
        jack_ringbuffer_write(me->ring_, reinterpret_cast<const char*>(in), bytes);
        me->written_ += frames;
    }
    return 0;
}

void JackAudioInput::work() {
    std::vector<float> hop(hopSize_);
    std::int64_t read = 0;
    while (!stop_.load(std::memory_order_relaxed)) {
        if (!ring_ || jack_ringbuffer_read_space(ring_) < sizeof(float) * hopSize_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            continue;
        }
        jack_ringbuffer_read(ring_, reinterpret_cast<char*>(hop.data()), sizeof(float) * hopSize_);
        // The hop's first sample, timed from the newest block's.
        const std::int64_t blockSample = blockSample_.load(std::memory_order_relaxed);
        const std::int64_t blockNs = blockNs_.load(std::memory_order_relaxed);
        // The difference is negative when the worker is behind the newest block: read 512 against
        // blockSample 1024 at 48000 Hz gives a time about 10.7 ms before that block.
        const auto first = Clock::time_point(Clock::duration(
            blockNs + static_cast<std::int64_t>(static_cast<double>(read - blockSample) * 1e9 / rate_)));
        read += hopSize_;
        hop_(hop.data(), first);
    }
}

}  // namespace orv
