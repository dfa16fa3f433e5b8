// Writes the demonstration show Demo.orv and its rig orvaEdit.col (the
// fixtures' colours and places) into the folder it is given: the build lays
// the show into the installation folder's SHOW/, the package both under
// /usr/share/orvantis/. They are what a first start writes.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "effects/DemoShow.h"
#include "show/ColorEdit.h"
#include "show/ShowFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orv_make_demo <folder>\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    auto image = std::make_unique<orv::ShowImage>();
    orv::makeDemoShow(*image);
    orv::FileResult r = orv::writeShowFile(folder / orv::DemoShowName, *image);
    if (r.ok()) r = orv::SaveColorEdit(folder / "orvaEdit.col", orv::makeDemoRig());
    if (!r.ok()) {
        std::fprintf(stderr, "%s\n", r.error.c_str());
        return 1;
    }
    return 0;
}
