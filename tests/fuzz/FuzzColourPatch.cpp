// The colour-edit and patch-table files: any file is refused or loaded, and
// what is loaded is used (fixture placement, a patched frame) within bounds.
#include "output/OutputFrame.h"
#include "output/PatchFile.h"
#include "output/PatchTable.h"
#include "show/ColorEdit.h"
#include "tests/fuzz/FuzzInput.h"
#include "view3d/FixtureTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the file; the rest is its content.
    const bool colour = data[0] & 1;
    const auto path = orv::fuzz::inputFile(colour ? "orvaEdit.col" : "fuzz.ovp", data + 1, size - 1);
    if (colour) {
        static orv::ColorEditData colours;
        static orv::FixtureTable fixtures;
        if (orv::LoadColorEdit(path, colours).ok()) {
            fixtures.loadPlacement(colours);
            fixtures.storePlacement(colours);
        }
        return 0;
    }
    static orv::PatchTable table;
    table.reset();
    if (orv::loadPatchFile(path, table).ok()) {
        orv::Frame frame{};
        for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i);
        table.apply(frame);
    }
    return 0;
}
