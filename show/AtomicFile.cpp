#include "show/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orv {

namespace {
std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }
}  // namespace

std::filesystem::path finalTarget(std::filesystem::path path) {
    std::error_code ec;
    for (int hop = 0; hop < 40 && std::filesystem::is_symlink(path, ec); ++hop) {
        const std::filesystem::path next = std::filesystem::read_symlink(path, ec);
        if (ec) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

std::string writeFileAtomically(const std::filesystem::path& link, std::span<const std::uint8_t> bytes, bool ownerOnly) {
    const std::filesystem::path target = finalTarget(link);
    // Only a regular file is replaced: a device, a pipe, a socket or a
    // folder that a name (or a link) leads to is left as it is.
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return "файл " + link.string() + " не является обычным файлом: запись отменена";
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return systemError(target.string());

    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string err = systemError(target.string());
            ::close(fd);
            ::unlink(temp.c_str());
            return err;
        }
        done += static_cast<std::size_t>(n);
    }
    // The new file gets ordinary permissions (mkostemp makes it 0600).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, ownerOnly ? 0600 : 0666 & ~mask);
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const std::string err = systemError(target.string());
        ::unlink(temp.c_str());
        return err;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const std::string err = systemError(target.string());
        ::unlink(temp.c_str());
        return err;
    }
    // The rename itself must survive a power loss: sync the folder too.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

int removeStaleTemporaries(const std::filesystem::path& folder) {
    // Ours are ".<name>.XXXXXX" beside the file they were to replace; one left
    // behind is from a process killed mid-write.
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.') continue;
        const std::string stem = name.substr(1, name.size() - 8);
        const bool ours = stem.ends_with(".orv") || stem == "Orvy.ini" || stem == "orvaEdit.col" || stem.ends_with(".ovp");
        if (!ours || !entry.is_regular_file(ec)) continue;
        if (std::filesystem::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

}  // namespace orv
