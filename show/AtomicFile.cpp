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

std::string writeFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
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
    ::fchmod(fd, 0666 & ~mask);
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
    return {};
}

}  // namespace orv
