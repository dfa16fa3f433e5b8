// Writes the demonstration show Demo.orv into the folder it is given (the
// build lays it into the installation folder's SHOW/).
#include <cstdio>
#include <filesystem>
#include <memory>

#include "effects/DemoShow.h"
#include "show/ShowFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orv_make_demo <folder>\n");
        return 2;
    }
    auto image = std::make_unique<orv::ShowImage>();
    orv::makeDemoShow(*image);
    const orv::FileResult r = orv::writeShowFile(std::filesystem::path(argv[1]) / orv::DemoShowName, *image);
    if (!r.ok()) {
        std::fprintf(stderr, "%s\n", r.error.c_str());
        return 1;
    }
    return 0;
}
