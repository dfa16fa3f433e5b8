#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "show/ColorEdit.h"
#include "show/Cp1251.h"
#include "show/SettingsFile.h"
#include "show/ShowFile.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("orv-files-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    static std::string readText(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeText(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
    fs::path dir;
};

TEST_F(Files, ShowSaveThenOpenGivesBackEveryByte) {
    ShowImage image;
    for (std::size_t i = 128; i < ImageSize; ++i) image.set(i, static_cast<std::uint8_t>(i * 13));
    image.writeSignature();
    ASSERT_TRUE(writeShowFile(dir / "a.orv", image).ok());
    EXPECT_EQ(fs::file_size(dir / "a.orv"), ImageSize);
    ImageBytes back{};
    ASSERT_TRUE(readShowFile(dir / "a.orv", back).ok());
    ImageBytes expected{};
    image.copyTo(expected);
    EXPECT_EQ(back, expected);
    EXPECT_EQ(std::string(back.begin(), back.begin() + 40), "it is DMX512 File Vextora USB Ver 5.3.1 ");
}

TEST_F(Files, ShowFileOfWrongSizeIsRefusedAndNothingChanges) {
    for (std::size_t size : {std::size_t{100}, ImageSize - 1, ImageSize + 1}) {
        writeText(dir / "bad.orv", std::string(size, '\x07'));
        ImageBytes out{};
        out.fill(0x42);
        const FileResult r = readShowFile(dir / "bad.orv", out);
        EXPECT_EQ(r.status, FileStatus::WrongSize) << size;
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(out[5000], 0x42);
        EXPECT_EQ(out[0], 0x42);
    }
}

TEST_F(Files, MissingShowFileIsReportedAsMissing) {
    ImageBytes out{};
    EXPECT_EQ(readShowFile(dir / "nope.orv", out).status, FileStatus::Missing);
}

// A file-size limit makes the write fail part-way, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(Files, FailedSaveKeepsTheOldFileWhole) {
    ShowImage image;
    image.set(20000, 9);
    ASSERT_TRUE(writeShowFile(dir / "keep.orv", image).ok());
    image.set(20000, 10);
    FileResult r;
    {
        FileSizeLimit full(4096);
        r = writeShowFile(dir / "keep.orv", image);
    }
    EXPECT_EQ(r.status, FileStatus::IoError);
    ImageBytes back{};
    ASSERT_TRUE(readShowFile(dir / "keep.orv", back).ok());
    EXPECT_EQ(back[20000], 9);
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 1);  // the broken temporary is gone
}

TEST_F(Files, SaveIntoMissingFolderFailsWithAnError) {
    ShowImage image;
    const FileResult r = writeShowFile(dir / "no" / "such" / "x.orv", image);
    EXPECT_EQ(r.status, FileStatus::IoError);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(Files, SaveLeavesNoTemporaryFilesBehind) {
    ShowImage image;
    ASSERT_TRUE(writeShowFile(dir / "t.orv", image).ok());
    ASSERT_TRUE(writeShowFile(dir / "t.orv", image).ok());
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(Files, ColorEditRoundTripsEveryFieldAtItsOffset) {
    ColorEditData d = ColorEditData::defaults();
    d.separatorGreen[511] = 7;
    d.goboHint[3] = 12;
    d.DevRotY[255] = 99;
    d.DevX[0] = 5;
    const ColorEditBytes bytes = packColorEdit(d);
    EXPECT_EQ(bytes[0], 230);
    EXPECT_EQ(bytes[512], 238);
    EXPECT_EQ(bytes[1024], 245);
    EXPECT_EQ(bytes[1536], 0);  // reserved
    EXPECT_EQ(bytes[2560 + 511], 7);
    EXPECT_EQ(bytes[3584 + 3], 12);
    EXPECT_EQ(bytes[4704], 5);
    EXPECT_EQ(bytes[9408 + 255], 99);

    ASSERT_TRUE(SaveColorEdit(dir / "orvaEdit.col", d).ok());
    EXPECT_EQ(fs::file_size(dir / "orvaEdit.col"), ColorEditSize);
    ColorEditData back;
    ASSERT_TRUE(LoadColorEdit(dir / "orvaEdit.col", back).ok());
    EXPECT_EQ(packColorEdit(back), bytes);
}

TEST_F(Files, ShortColorEditFileChangesNothing) {
    writeText(dir / "short.col", std::string(1000, '\x01'));
    ColorEditData d = ColorEditData::defaults();
    EXPECT_EQ(LoadColorEdit(dir / "short.col", d).status, FileStatus::WrongSize);
    EXPECT_EQ(d.nameRed[0], 230);
    EXPECT_EQ(LoadColorEdit(dir / "missing.col", d).status, FileStatus::Missing);
}

TEST(Cp1251, RoundTripsCyrillicAndMarksTheUnrepresentable) {
    const std::string utf8 = "Пульт Ёё 01";
    const std::string cp = utf8ToCp1251(utf8);
    EXPECT_EQ(cp.size(), 11u);
    EXPECT_EQ(static_cast<unsigned char>(cp[0]), 0xCF);  // П
    EXPECT_EQ(cp1251ToUtf8(cp), utf8);
    EXPECT_EQ(utf8ToCp1251("a☃b"), "a?b");
}

TEST_F(Files, SettingsRoundTripInWindows1251) {
    Settings s;
    s.conveyor[0] = "/home/op/Шоу/Party.orv";
    s.conveyor[14] = "/x/Gala.orv";
    s.lastFile = "/home/op/Шоу/Концерт.orv";
    ASSERT_EQ(WriteIniFile(dir / "Orvy.ini", s), "");
    const std::string raw = readText(dir / "Orvy.ini");
    EXPECT_NE(raw.find("[Konveir]\r\nFile01=/home/op/"), std::string::npos);
    EXPECT_NE(raw.find("File20=\r\n[LastFile]\r\nPath="), std::string::npos);
    EXPECT_EQ(raw.find("Шоу"), std::string::npos);  // stored as single bytes, not UTF-8
    const Settings back = ReadIniFile(dir / "Orvy.ini");
    EXPECT_EQ(back.conveyor, s.conveyor);
    EXPECT_EQ(back.lastFile, s.lastFile);
}

TEST_F(Files, MissingSettingsGiveDefaultsAndForeignFilesAreRead) {
    const Settings none = ReadIniFile(dir / "absent.ini");
    EXPECT_EQ(none.lastFile, "");
    EXPECT_EQ(none.conveyor[19], "");
    writeText(dir / "win.ini", "; made elsewhere\r\n[konveir]\r\n file02 = C:\\KELMAR\\SHOW\\A.orv \r\n[LastFile]\r\nPath=Unit_001\r\n");
    const Settings s = ReadIniFile(dir / "win.ini");
    EXPECT_EQ(s.conveyor[1], "C:\\KELMAR\\SHOW\\A.orv");
    EXPECT_EQ(s.lastFile, "Unit_001");
}

TEST_F(Files, ALineBreakInANameCannotAddASetting) {
    Settings s;
    s.lastFile = "evil\n[Konveir]\nFile01=/etc/passwd";
    ASSERT_EQ(WriteIniFile(dir / "Orvy.ini", s), "");
    const Settings back = ReadIniFile(dir / "Orvy.ini");
    EXPECT_EQ(back.conveyor[0], "");
    EXPECT_EQ(back.lastFile, "evil[Konveir]File01=/etc/passwd");
}

}  // namespace
}  // namespace orv
