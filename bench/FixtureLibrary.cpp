// The fixture library's cost: indexing every installed definition (makers
// and models, as the patch window does when it first opens) and reading
// one definition, each repeated, p50 and max. The console's start reads
// none of it (the index is built when the window first opens).
//   fixture_library [rounds=10] [folder=/usr/share/qlcplus/fixtures]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/Percentiles.h"
#include "show/FixtureLibrary.h"

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 10;
    const std::filesystem::path folder = argc > 2 ? argv[2] : "/usr/share/qlcplus/fixtures";
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "%s is not there (package qlcplus-data)\n", folder.c_str());
        return 1;
    }
    std::vector<double> indexMs, readMs;
    std::size_t makers = 0, models = 0;
    for (int r = 0; r < rounds; ++r) {
        orv::FixtureLibrary library({folder});
        const auto start = Clock::now();
        library.index();
        indexMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        const auto names = library.makers();
        makers = names.size();
        models = 0;
        for (const std::string& m : names) models += library.models(m).size();
        // One definition, as choosing a model reads it.
        const std::string& maker = names[names.size() / 2];
        const std::string model = library.models(maker).front();
        const auto before = Clock::now();
        const auto d = library.definition(maker, model);
        readMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        if (!d) return 1;
    }
    std::printf("fixture library: %zu makers, %zu models, %d rounds\n", makers, models, rounds);
    const Percentiles index(indexMs), read(readMs);
    std::printf("  index the library   p50 %8.2f  max %8.2f ms\n", index.at(0.5), index.max());
    std::printf("  read one definition p50 %8.3f  max %8.3f ms\n", read.at(0.5), read.max());
    return 0;
}
