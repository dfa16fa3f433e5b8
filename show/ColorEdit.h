// Per-channel display colours, gobo hints and fixture placement, kept across
// runs in the colour-edit file orvaEdit.col (16384 bytes).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "show/ShowFile.h"

namespace orv {

inline constexpr std::size_t ColorEditSize = 16384;
inline constexpr std::size_t DisplayEntries = 512;  // per channel 0..511
inline constexpr std::size_t FixtureEntries = 256;

struct ColorEditData {
    using ChannelRow = std::array<std::uint8_t, DisplayEntries>;
    using FixtureRow = std::array<std::uint8_t, FixtureEntries>;

    ChannelRow nameRed{}, nameGreen{}, nameBlue{};
    ChannelRow separatorRed{}, separatorGreen{}, separatorBlue{};
    ChannelRow goboHint{};
    FixtureRow DevType{}, DevX{}, DevY{}, DevZ{}, DevWide{}, DevRotX{}, DevRotY{};

    // Name colours light blue-grey (230, 238, 245); everything else 0.
    static ColorEditData defaults();
};

using ColorEditBytes = std::array<std::uint8_t, ColorEditSize>;

ColorEditBytes packColorEdit(const ColorEditData& data);
ColorEditData unpackColorEdit(const ColorEditBytes& bytes);

// Missing: nothing changes. A file shorter than 16384 bytes is refused.
FileResult LoadColorEdit(const std::filesystem::path& path, ColorEditData& data);
FileResult SaveColorEdit(const std::filesystem::path& path, const ColorEditData& data);

}  // namespace orv
