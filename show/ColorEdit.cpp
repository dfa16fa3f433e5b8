/*
 * Maps the rows of colours, hints and placement to fixed places in one block of bytes and moves
 * that block to and from disk. A single table of offsets drives both packing and unpacking, so the
 * two directions stay in step. Loading reads into a scratch block and replaces the caller's data
 * only after a good read.
 */
#include "show/ColorEdit.h"

#include <algorithm>
#include <memory>

#include "show/AtomicFile.h"

namespace orv {

namespace {

// Each field's offset in the file; the rest is reserved and zero.
template <typename Data, typename Fn>
void forEachField(Data& d, Fn&& fn) {
    // These offsets are the file format: moving one makes existing files read wrongly. A fixture
    // row fills 256 bytes, so DevType takes 4192 to 4447 and the bytes up to DevX at 4704 belong
    // to no field.
    fn(0, d.nameRed);
    fn(512, d.nameGreen);
    fn(1024, d.nameBlue);
    fn(2048, d.separatorRed);
    fn(2560, d.separatorGreen);
    fn(3072, d.separatorBlue);
    fn(3584, d.goboHint);
    fn(4192, d.DevType);
    fn(4704, d.DevX);
    fn(5216, d.DevY);
    fn(5728, d.DevZ);
    fn(8384, d.DevWide);
    fn(8896, d.DevRotX);
    fn(9408, d.DevRotY);
}

}  // namespace

ColorEditData ColorEditData::defaults() {
    ColorEditData d;
    d.nameRed.fill(230);
    d.nameGreen.fill(238);
    d.nameBlue.fill(245);
    return d;
}

ColorEditBytes packColorEdit(const ColorEditData& data) {
    // Zeroed first, because the copies below leave the gaps between rows untouched.
    ColorEditBytes bytes{};
    forEachField(data, [&](std::size_t offset, const auto& row) {
        std::copy(row.begin(), row.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    });
    return bytes;
}

ColorEditData unpackColorEdit(const ColorEditBytes& bytes) {
    ColorEditData data;
    forEachField(data, [&](std::size_t offset, auto& row) {
        const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
        std::copy(from, from + static_cast<std::ptrdiff_t>(row.size()), row.begin());
    });
    return data;
}

FileResult LoadColorEdit(const std::filesystem::path& path, ColorEditData& data) {
    auto bytes = std::make_unique<ColorEditBytes>();
    FileResult r = readFileStart(path, *bytes, true);
    if (r.ok()) data = unpackColorEdit(*bytes);
    return r;
}

FileResult SaveColorEdit(const std::filesystem::path& path, const ColorEditData& data) {
    const auto bytes = std::make_unique<ColorEditBytes>(packColorEdit(data));
    const std::string err = writeFileAtomically(path, *bytes);
    if (!err.empty()) return {FileStatus::IoError, err};
    return {};
}

}  // namespace orv
