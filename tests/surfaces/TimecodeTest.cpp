// Timecode as shows are cued on it: the times and rates, drop-frame's
// count, the cue file line by line, and MIDI Time Code's quarter and full
// frames into the code's position, forwards, backwards and relocated.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "show/CueList.h"
#include "show/Timecode.h"
#include "surfaces/MtcDecoder.h"

namespace orv {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(Timecode, TimesAreReadAtTheirRateAndDropFrameSkipsItsFrames) {
    struct Case {
        const char* text;
        TimecodeRate rate;
        bool ok;
        std::int64_t frame = 0;
    };
    const Case cases[] = {
        {"00:00:00:00", TimecodeRate::Fps25, true, 0},
        {"01:00:02:12", TimecodeRate::Fps25, true, (3600 + 2) * 25 + 12},
        {"00:00:01:24", TimecodeRate::Fps25, true, 49},
        {"00:00:01:25", TimecodeRate::Fps25, false},
        {"00:00:01:24", TimecodeRate::Fps24, false},
        {"00:00:01:29", TimecodeRate::Fps30, true, 59},
        {"24:00:00:00", TimecodeRate::Fps25, false},
        {"00:60:00:00", TimecodeRate::Fps25, false},
        {"0:00:00:00", TimecodeRate::Fps25, false},
        {"00:00:00:0x", TimecodeRate::Fps25, false},
        {"00:01:00:00", TimecodeRate::Fps2997Drop, false},  // dropped
        {"00:01:00:02", TimecodeRate::Fps2997Drop, true, 1800},
        {"00:10:00:00", TimecodeRate::Fps2997Drop, true, 17982},  // each tenth minute keeps its frames
        {"00:10:00;01", TimecodeRate::Fps2997Drop, true, 17983},
    };
    for (const Case& c : cases) {
        const auto t = parseTimecode(c.text, c.rate);
        EXPECT_EQ(t.has_value(), c.ok) << c.text << " at " << timecodeRateName(c.rate);
        if (!t) continue;
        EXPECT_EQ(frameNumber(*t, c.rate), c.frame) << c.text;
        EXPECT_EQ(fromFrameNumber(c.frame, c.rate), *t) << c.text;
    }
    // Every drop-frame number comes back as itself over an hour.
    for (std::int64_t f = 0; f < 107892; f += 7)
        ASSERT_EQ(frameNumber(fromFrameNumber(f, TimecodeRate::Fps2997Drop), TimecodeRate::Fps2997Drop), f);
    EXPECT_EQ(timeOf(25, TimecodeRate::Fps25), 1s);
    EXPECT_EQ(timeOf(30, TimecodeRate::Fps2997Drop), 1001ms);
}

TEST(CueFile, GoodLinesAreTakenInTimeOrderAndBadOnesNamedByNumber) {
    const CueList list = readCueText("# the show\n"
                                     "01:00:00:00 scene 1\n"
                                     "01:00:02:12 scene 2\n"
                                     "01:00:01:00 conveyor 3\n"  // out of order: taken, and said
                                     "01:00:09:00 stop\n"
                                     "1:00:00:00 scene 1\n"
                                     "01:00:00:25 scene 1\n"
                                     "01:00:05:00 scene 9\n"    // past the last scene
                                     "01:00:05:00 dance\n"
                                     "01:00:05:00 conveyor 21\n"
                                     "01:00:05:00 stop now\n"
                                     "\n",
                                     TimecodeRate::Fps25, 5);
    ASSERT_EQ(list.cues.size(), 4u);
    EXPECT_EQ(list.cues[0], (Cue{{1, 0, 0, 0}, Cue::Kind::Scene, 1}));
    EXPECT_EQ(list.cues[1], (Cue{{1, 0, 1, 0}, Cue::Kind::Conveyor, 3}));
    EXPECT_EQ(list.cues[2].value, 2);
    EXPECT_EQ(list.cues[3].kind, Cue::Kind::Stop);
    std::vector<int> lines;
    for (const std::string& p : list.problems) lines.push_back(std::stoi(p.substr(std::string("строка ").size())));
    EXPECT_EQ(lines, (std::vector<int>{4, 6, 7, 8, 9, 10, 11}));
    const std::int64_t at = frameNumber({1, 0, 2, 0}, TimecodeRate::Fps25);
    EXPECT_EQ(list.inForce(at, TimecodeRate::Fps25)->kind, Cue::Kind::Conveyor);
    EXPECT_EQ(list.next(at, TimecodeRate::Fps25)->value, 2);
    EXPECT_EQ(list.inForce(0, TimecodeRate::Fps25), nullptr);
    // Written and read back the same.
    const CueList again = readCueText(cueText(list), TimecodeRate::Fps25, 5);
    EXPECT_EQ(again.cues, list.cues);
    EXPECT_TRUE(again.problems.empty());
}

// The quarter frames of one time: pieces 0..7 at 25 fps.
std::vector<std::vector<std::uint8_t>> quarterFrames(const Timecode& t, int /*rateBits*/) {
    std::vector<std::vector<std::uint8_t>> out;
    for (int n = 0; n < 8; ++n) out.push_back({0xF1, mtcQuarterFrame(t, TimecodeRate::Fps25, n)});
    return out;
}

TEST(MtcDecoder, QuarterFramesGiveTheTimeTwoFramesOnAndFullFramesRelocate) {
    MtcDecoder decoder;
    const Clock::time_point t0 = Clock::now();
    const TimecodeRate rate = TimecodeRate::Fps25;
    std::int64_t frame = frameNumber({0, 59, 58, 0}, rate);
    std::optional<TimecodePosition> p;
    // Two cycles of quarter frames, each covering two frames.
    int sent = 0;
    for (int cycle = 0; cycle < 3; ++cycle, frame += 2)
        for (const auto& m : quarterFrames(fromFrameNumber(frame, rate), 1)) {
            p = decoder.take(m, t0 + 10ms * sent++);
            if (cycle == 0 && sent < 8) {
                EXPECT_FALSE(p) << "the time is known from the eighth quarter frame";
            }
        }
    ASSERT_TRUE(p);
    EXPECT_EQ(p->rate, rate);
    EXPECT_TRUE(p->forward);
    // The last quarter frame sent stands at frame + 7/4 frames of the last cycle.
    EXPECT_EQ(p->code, timeOf(frame - 2, rate) + frameLength(rate) * 7 / 4);
    EXPECT_EQ(p->at, t0 + 10ms * (sent - 1));

    // Relocation: a full frame to 01:00:04:00 stands there at once.
    const std::vector<std::uint8_t> full{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0, 4, 0, 0xF7};
    p = decoder.take(full, t0 + 1s);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->jumped);
    EXPECT_EQ(p->code, timeOf(frameNumber({1, 0, 4, 0}, rate), rate));

    // Backwards: pieces 7..0; the time once piece 0 has come.
    MtcDecoder back;
    std::optional<TimecodePosition> b;
    auto reverse = quarterFrames({0, 0, 10, 0}, 1);
    std::reverse(reverse.begin(), reverse.end());
    for (const auto& m : reverse) b = back.take(m, t0);
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->forward);
    EXPECT_EQ(b->code, timeOf(250, rate) + frameLength(rate) / 4);

    // Garbage locks nothing: a piece out of turn starts the cycle again.
    MtcDecoder broken;
    auto qf = quarterFrames({0, 0, 1, 0}, 1);
    std::swap(qf[3], qf[4]);
    std::optional<TimecodePosition> none;
    for (const auto& m : qf) none = broken.take(m, t0);
    EXPECT_FALSE(none);
    EXPECT_FALSE(broken.take(std::vector<std::uint8_t>{0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x38, 0, 0, 0, 0xF7}, t0))
        << "hour 24 is no time";
}

}  // namespace
}  // namespace orv
