// A fuzz input as the loaders meet it: a file in a private folder.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace orv::fuzz {

inline std::filesystem::path inputFile(const char* name, const std::uint8_t* data, std::size_t size) {
    // The folder is made once per process, on the first call, and its name carries the process id
    // so that parallel runs stay apart.
    static const std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / ("orv-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p / "SHOW");
        ::setenv("ORVANTIS_HOME", p.c_str(), 1);
        // An atexit handler cannot capture, so the path is worked out again; the error codes keep
        // the removal from throwing during exit.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(
                std::filesystem::temp_directory_path(ec) / ("orv-fuzz-" + std::to_string(::getpid())), ec);
        });
        return p;
    }();
    const auto path = folder / "SHOW" / name;
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // a loader opens the path.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    return path;
}

}  // namespace orv::fuzz
