/*
 * Turns blocks of sound into a beat grid. Each feed call runs one hop through aubio, and an
 * accepted beat goes into a ring as a beat number and a stream position. Once four are held, a
 * least-squares line of position on number gives the tempo as its slope and a smoothed position
 * for the newest beat. Blocks must come in stream order, because positions are counted in samples
 * from the first block.
 */
#include "surfaces/AudioBeat.h"

#include "surfaces/LineFit.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>

namespace orv {

// Owns aubio's C objects, so copying is deleted: two owners would free them twice. tempo may be
// null when aubio refuses the settings, and feed then gives no grid.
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
    const double aubioBpm = aubio_tempo_get_bpm(tempo);
    confidence_ = aubio_tempo_get_confidence(tempo);
    // Written as a negated range so that a NaN tempo is refused too.
    if (!(aubioBpm >= 40 && aubioBpm <= 250)) return std::nullopt;
    const double position = static_cast<double>(aubio_tempo_get_last(tempo));
    // Number the beat: a beat the tracker left out between two still counts.
    const double aubioPeriod = 60.0 * rate_ / aubioBpm;
    const int newest = (head_ + Kept - 1) % Kept;
    std::int64_t number = 0;
    if (count_ > 0) {
        const double gap = position - beatSample_[newest];
        if (gap <= 0) return std::nullopt;
        // Otherwise the gap is rounded to whole beats: at 48000 Hz and 120 BPM a beat is 24000
        // samples, so a gap of 48500 adds 2 to the number.
        if (gap > 5.0 * rate_) count_ = 0;  // after a silence the count starts again (aubio alone leaves gaps of 2 s)
        else number = beatNumber_[newest] + std::max<std::int64_t>(1, std::llround(gap / aubioPeriod));
    }
    beatNumber_[head_] = number;
    beatSample_[head_] = position;
    head_ = (head_ + 1) % Kept;
    if (count_ < Kept) ++count_;
    if (count_ < 4) return std::nullopt;

    // Position on beat number, from the oldest beat kept.
    const int oldest = (head_ + Kept - count_) % Kept;
    LineFit fit;
    for (int k = 0; k < count_; ++k) {
        const int i = (oldest + k) % Kept;
        fit.add(static_cast<double>(beatNumber_[i] - beatNumber_[oldest]), beatSample_[i] - beatSample_[oldest]);
    }
    const auto line = fit.risingLine();
    if (!line) return std::nullopt;
    const double slope = line->slope;  // samples a beat
    const double lastX = static_cast<double>(number - beatNumber_[oldest]);
    const double fitted = beatSample_[oldest] + line->at(lastX);
    bpm_ = 60.0 * rate_ / slope;
    MusicGrid grid;
    grid.period = std::chrono::nanoseconds(std::llround(slope * 1e9 / rate_));
    // fitted may lie before this block, which puts the anchor before firstSample: 480 samples
    // earlier at 48000 Hz is 10 ms.
    grid.anchor = firstSample + std::chrono::nanoseconds(std::llround((fitted - static_cast<double>(blockStart)) * 1e9 / rate_));
    grid.anchorBeat = number;
    return grid;
}

}  // namespace orv
