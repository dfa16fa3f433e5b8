// Show files (.orv): the show image byte for byte, exactly 81920 bytes.
#pragma once

#include <filesystem>
#include <string>

#include "show/ShowImage.h"

namespace orv {

// NotAFile: something is there under the name, but a folder, a pipe or a
// device, never a file a show or table could be read from.
enum class FileStatus { Ok, Missing, WrongSize, IoError, NotAFile };

struct FileResult {
    FileStatus status = FileStatus::Ok;
    std::string error;  // for IoError, WrongSize and NotAFile
    bool ok() const { return status == FileStatus::Ok; }
};

// Reads a whole show file. A file that is not exactly ImageSize bytes is
// refused and out is left untouched, so a half-read show never replaces the
// one in memory.
FileResult readShowFile(const std::filesystem::path& path, ImageBytes& out);

// Writes the image as it stands (the caller writes the signature first when
// the save asks for it). The old file is replaced only once the new one is
// complete on disk.
FileResult writeShowFile(const std::filesystem::path& path, const ShowImage& image);
FileResult writeShowBytes(const std::filesystem::path& path, const ImageBytes& bytes);

// Fills out from the start of a file; WrongSize when the file is shorter, or
// longer and allowLonger is false. out is untouched unless the read succeeds
// in full.
FileResult readFileStart(const std::filesystem::path& path, std::span<std::uint8_t> out, bool allowLonger);

}  // namespace orv
