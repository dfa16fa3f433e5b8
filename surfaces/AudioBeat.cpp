#include "surfaces/AudioBeat.h"

#include <aubio/aubio.h>

#include <cmath>

namespace orv {

struct AudioBeat::Aubio {
    explicit Aubio(unsigned rate)
        : tempo(new_aubio_tempo("default", Window, Hop, rate)), in(new_fvec(Hop)), out(new_fvec(1)) {}
    ~Aubio() {
        if (tempo) del_aubio_tempo(tempo);
        del_fvec(in);
        del_fvec(out);
    }
    Aubio(const Aubio&) = delete;
    Aubio& operator=(const Aubio&) = delete;
    aubio_tempo_t* tempo;
    fvec_t* in;
    fvec_t* out;
};

AudioBeat::AudioBeat(unsigned sampleRate) : rate_(sampleRate), aubio_(std::make_unique<Aubio>(sampleRate)) {
    // Below this level is silence: no beat is taken from the noise floor.
    if (aubio_->tempo) aubio_tempo_set_silence(aubio_->tempo, -50.0f);
}

AudioBeat::~AudioBeat() = default;

std::optional<MusicGrid> AudioBeat::feed(const float* samples, Clock::time_point firstSample) {
    aubio_tempo_t* const tempo = aubio_->tempo;
    if (!tempo) return std::nullopt;
    for (unsigned i = 0; i < Hop; ++i) aubio_->in->data[i] = samples[i];
    aubio_tempo_do(tempo, aubio_->in, aubio_->out);
    const std::int64_t blockStart = fed_;
    fed_ += Hop;
    if (aubio_->out->data[0] == 0) return std::nullopt;
    const double bpm = aubio_tempo_get_bpm(tempo);
    confidence_ = aubio_tempo_get_confidence(tempo);
    if (!(bpm >= 40 && bpm <= 250)) return std::nullopt;
    bpm_ = bpm;
    // Where in the stream the beat fell (aubio's own delay counted in), from this block's start.
    const double within = static_cast<double>(static_cast<std::int64_t>(aubio_tempo_get_last(tempo)) - blockStart);
    MusicGrid grid;
    grid.period = std::chrono::nanoseconds(std::llround(60e9 / bpm));
    grid.anchor = firstSample + std::chrono::nanoseconds(std::llround(within * 1e9 / rate_));
    grid.anchorBeat = beats_++;
    return grid;
}

}  // namespace orv
