// The show loader, and a loaded show through playback: any file is either
// refused or played, never read or written out of bounds.
#include <algorithm>
#include <array>

#include "output/FrameAssembly.h"
#include "output/OutputControls.h"
#include "output/PatchTable.h"
#include "output/Sequencer.h"
#include "show/ShowFile.h"
#include "show/ShowImage.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto bytes = std::make_unique<orv::ImageBytes>();
    (void)orv::readShowFile(orv::fuzz::inputFile("fuzz.orv", data, size), *bytes);

    // The input as a whole show image, repeated to the show's size.
    if (size == 0) return 0;
    for (std::size_t i = 0; i < bytes->size(); ++i) (*bytes)[i] = data[i % size];
    static orv::ShowImage image;
    image.replaceFrom(*bytes);
    static orv::OutputControls controls;
    static orv::StepTable steps;
    static orv::PatchTable patch;
    static orv::FrameAssembler assembler(image, controls, steps, patch);
    for (auto& p : controls.pictureChecked) p.store(true);
    controls.manualMode.store(true);
    controls.pageOffset.store(data[0]);
    controls.crossfadeMode.store(static_cast<orv::CrossfadeMode>(data[size / 2] % 3));
    controls.blackout.store(data[size - 1] & 1);
    controls.macroOut.store(data[size - 1] & 2);
    for (int beat = 0; beat < 3; ++beat) {
        orv::playBeat(image, steps, orv::beatInterval(std::clamp<int>(image.get(orv::param::Temp), orv::TempMin, orv::TempMax)));
        assembler.SborDmxStroki();
        assembler.OutJobAvtomats();
        assembler.ManualDmx();
    }
    return 0;
}
