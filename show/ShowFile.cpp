/*
 * Moves whole shows between disk and memory and turns each failure into a FileResult. Reading
 * checks the type, then the size, then the bytes, and stops at the first that fails. Writing
 * flattens the live image into a plain buffer and hands it to writeFileAtomically, whose error
 * text becomes an IoError.
 */
#include "show/ShowFile.h"

#include <fstream>
#include <memory>
#include <vector>
#include <system_error>

#include "show/AtomicFile.h"

namespace orv {

FileResult readFileStart(const std::filesystem::path& path, std::span<std::uint8_t> out, bool allowLonger) {
    std::error_code ec;
    const auto type = std::filesystem::status(path, ec).type();
    // The type none means the status itself could not be obtained; it counts as Missing, with no
    // error text.
    if (type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::none)
        return {FileStatus::Missing, {}};
    // Refused before the open below, since opening a pipe for reading can wait for a writer.
    if (type != std::filesystem::file_type::regular)
        return {FileStatus::NotAFile, path.string() + (type == std::filesystem::file_type::directory
                                                           ? ": это папка, а не файл"
                                                           : ": это не обычный файл (канал или устройство)")};
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return {FileStatus::IoError, path.string() + ": " + ec.message()};
    // With 81920 bytes asked for, a file of 81921 passes only under allowLonger, and its last byte
    // is ignored.
    if (size < out.size() || (size > out.size() && !allowLonger))
        return {FileStatus::WrongSize, path.string() + ": " + std::to_string(size) + " байт вместо " +
                                           std::to_string(out.size())};
    std::vector<std::uint8_t> buffer(out.size());
    std::ifstream in(path, std::ios::binary);
    // A file cut short after the size check fails here, while out still holds its old bytes.
    if (!in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size())))
        return {FileStatus::IoError, path.string() + ": ошибка чтения"};
    std::copy(buffer.begin(), buffer.end(), out.begin());
    return {};
}

FileResult readShowFile(const std::filesystem::path& path, ImageBytes& out) {
    return readFileStart(path, out, false);
}

FileResult writeShowFile(const std::filesystem::path& path, const ShowImage& image) {
    auto buffer = std::make_unique<ImageBytes>();
    image.copyTo(*buffer);
    return writeShowBytes(path, *buffer);
}

FileResult writeShowBytes(const std::filesystem::path& path, const ImageBytes& bytes) {
    const std::string err = writeFileAtomically(path, bytes);
    if (!err.empty()) return {FileStatus::IoError, err};
    return {};
}

}  // namespace orv
