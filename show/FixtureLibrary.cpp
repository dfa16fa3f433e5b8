/*
 * Collects definition files from a list of folders, keyed by maker and model, and hands out the
 * parsed definitions. makers, models and definition first call index, which scans the folders once
 * and keeps only the paths; definition parses the file again on the first request and keeps the
 * result in read_.
 */
#include "show/FixtureLibrary.h"

#include <cstdlib>

#include "show/WorkingFolder.h"

namespace orv {

namespace {
constexpr std::size_t MaxFiles = 20'000;  // a folder of more is read no further
}

// Order matters: index lets a later folder replace an earlier one's entry, so the folder from
// ORVANTIS_FIXTURES beats the rest. Folders that do not exist are skipped there.
std::vector<std::filesystem::path> FixtureLibrary::defaultFolders() {
    std::vector<std::filesystem::path> folders{"/usr/share/qlcplus/fixtures"};
    if (const char* home = std::getenv("HOME"); home && *home) folders.emplace_back(std::filesystem::path(home) / ".qlcplus" / "fixtures");
    folders.push_back(kelmarRoot() / "FIXTURES");
    if (const char* extra = std::getenv("ORVANTIS_FIXTURES"); extra && *extra) folders.emplace_back(extra);
    return folders;
}

void FixtureLibrary::index() {
    if (indexed_) return;
    // Set before the scan, so one cut short at the limit is not started again by the next
    // question.
    indexed_ = true;
    std::size_t files = 0;
    for (const std::filesystem::path& folder : folders_) {
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) continue;
        // Links are not followed: a folder cannot lead the reader round in circles or elsewhere.
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec); !ec && it != std::filesystem::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->path().extension() != ".qxf" || !it->is_regular_file(ec)) continue;
            // The count runs on across folders, so this return leaves the later ones unscanned
            // too.
            if (++files > MaxFiles) {
                refused_.emplace_back(folder, "больше 20 000 файлов: остальные не прочитаны");
                return;
            }
            FixtureRead r = readFixtureFile(it->path());
            if (!r.definition) {
                refused_.emplace_back(it->path(), r.error);
                continue;
            }
            const auto key = std::pair{r.definition->maker, r.definition->model};
            entries_[key] = LibraryEntry{key.first, key.second, it->path()};  // a later folder's wins
            read_.erase(key);
        }
    }
}

std::vector<std::string> FixtureLibrary::makers() {
    index();
    std::vector<std::string> out;
    // entries_ is ordered by maker first, so equal makers are neighbours and comparing with the
    // last one added is enough.
    for (const auto& [key, entry] : entries_)
        if (out.empty() || out.back() != key.first) out.push_back(key.first);
    return out;
}

std::vector<std::string> FixtureLibrary::models(const std::string& maker) {
    index();
    std::vector<std::string> out;
    for (auto it = entries_.lower_bound({maker, ""}); it != entries_.end() && it->first.first == maker; ++it)
        out.push_back(it->first.second);
    return out;
}

std::optional<FixtureDefinition> FixtureLibrary::definition(const std::string& maker, const std::string& model) {
    index();
    const auto key = std::pair{maker, model};
    if (const auto cached = read_.find(key); cached != read_.end()) return cached->second;
    const auto entry = entries_.find(key);
    if (entry == entries_.end()) return std::nullopt;
    FixtureRead r = readFixtureFile(entry->second.file);
    // The file may have changed or gone since the scan; a failed read is not kept, so the next
    // request tries again.
    if (!r.definition) return std::nullopt;
    read_.emplace(key, *r.definition);
    return r.definition;
}

}  // namespace orv
