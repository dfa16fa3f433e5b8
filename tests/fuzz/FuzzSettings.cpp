// The settings reader: any Orvy.ini gives settings, and settings written
// back read exactly the same (a line break inside a name included).
#include <cstdlib>

#include "show/IniText.h"
#include "show/SettingsFile.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto path = orv::fuzz::inputFile("Orvy.ini", data, size);
    const orv::Settings read = orv::ReadIniFile(path);
    orv::IniText text(std::string_view(reinterpret_cast<const char*>(data), size));
    text.set("Konveir", "File01", "x");
    (void)text.text();
    if (!orv::WriteIniFile(path, read).empty()) return 0;
    const orv::Settings again = orv::ReadIniFile(path);
    for (std::size_t i = 0; i < read.conveyor.size(); ++i)
        if (again.conveyor[i] != read.conveyor[i]) std::abort();
    if (again.lastFile != read.lastFile) std::abort();
    return 0;
}
