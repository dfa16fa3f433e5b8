// Splits a capture of interface packets back into frames.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "output/OutputFrame.h"

namespace orv::test {

// On an error the frames hold the whole packets read before it; the broken one is not added.
struct ParsedCapture {
    std::vector<Frame> frames;
    std::string error;  // empty when every byte belonged to a well-formed packet
};

// A packet is FF F0, then FrameSize slots, then FF F1 FF FF. Parsing stops at the first byte that
// does not fit, without looking for the next start.
inline ParsedCapture parseCapture(const std::vector<std::uint8_t>& bytes) {
    ParsedCapture out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // The length is tested first, so a lone last byte is reported and not read past.
        if (i + 2 > bytes.size() || bytes[i] != 0xFF || bytes[i + 1] != 0xF0) {
            out.error = "no start of frame at byte " + std::to_string(i);
            return out;
        }
        i += 2;
        Frame f{};
        for (std::size_t slot = 0; slot < FrameSize; ++slot) {
            if (i >= bytes.size()) {
                out.error = "packet cut short";
                return out;
            }
            std::uint8_t v = bytes[i++];
            // A slot value of 255 travels as the pair FF F7, so FF F7 05 yields the two slots 255
            // and 5. FF before any other byte is an error inside the slots.
            if (v == 0xFF) {
                if (i >= bytes.size() || bytes[i] != 0xF7) {
                    out.error = "bad escape at byte " + std::to_string(i);
                    return out;
                }
                ++i;
            }
            f[slot] = v;
        }
        if (i + 4 > bytes.size() || bytes[i] != 0xFF || bytes[i + 1] != 0xF1 || bytes[i + 2] != 0xFF ||
            bytes[i + 3] != 0xFF) {
            out.error = "no end of frame at byte " + std::to_string(i);
            return out;
        }
        i += 4;
        out.frames.push_back(f);
    }
    return out;
}

}  // namespace orv::test
