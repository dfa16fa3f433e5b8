#include <gtest/gtest.h>

#include "tests/TestFolder.h"
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

#include "show/AtomicFile.h"
#include "show/ColorEdit.h"
#include "show/Cp1251.h"
#include "show/SettingsFile.h"
#include "show/ShowFile.h"
#include "show/WorkingFolder.h"
#include "output/PatchFile.h"
#include "output/PatchTable.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::testFolder("orv-files");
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

// A show made elsewhere: its parameter bytes stand where the documented layout
// puts them, so the byte numbers here are written out, not taken from the code.
TEST_F(Files, ParameterBytesOfAForeignShowLandWhereTheLayoutPutsThem) {
    struct Pinned {
        std::size_t fileByte;
        std::size_t named;
        std::uint8_t value;
    };
    const Pinned pins[] = {
        {131, param::CurrentScene, 7},   {132, param::LastScene, 9},         {133, param::Temp, 23},
        {136, param::GroupRate, 4},      {138, param::ColorOn, 1},           {139, param::ColorRed, 101},
        {140, param::ColorGreen, 102},   {141, param::ColorBlue, 103},       {145, param::Avtomat1Temp, 31},
        {146, param::Avtomat1Channel, 32}, {147, param::Avtomat1Mode, 3},    {148, param::Avtomat1Bright, 34},
        {149, param::Avtomat1Dark, 35},  {150, param::Avtomat2Temp, 36},     {151, param::Avtomat2Channel, 37},
        {152, param::Avtomat2Mode, 4},   {153, param::Avtomat2Bright, 39},   {154, param::Avtomat2Dark, 40},
    };
    std::string raw(81920, '\0');
    for (const Pinned& p : pins) raw[p.fileByte] = static_cast<char>(p.value);
    raw[256 + 12] = 5;           // rate of channel 12
    raw[512 + 16 * 3] = 'K';     // first letter of channel 3's name
    raw[4608 + 512 * 2 + 10] = 1;          // picture 3 holds channel 10...
    raw[4608 + 512 * 2 + 256 + 10] = 77;   // ...at level 77
    raw[12800 + 20] = 1;         // channel 20 selected
    raw[16384 + 256 * 4 + 30] = 66;  // scene 4, channel 30
    writeText(dir / "foreign.orv", raw);

    ImageBytes bytes{};
    ASSERT_TRUE(readShowFile(dir / "foreign.orv", bytes).ok());
    ShowImage image;
    image.replaceFrom(bytes);
    for (const Pinned& p : pins) EXPECT_EQ(image.get(p.named), p.value) << "byte " << p.fileByte;
    EXPECT_EQ(image.currentScene(), 7);
    EXPECT_EQ(image.lastScene(), 9);
    EXPECT_EQ(image.get(rateByte(12)), 5);
    EXPECT_EQ(image.get(nameByte(3, 0)), 'K');
    EXPECT_EQ(image.get(pictureFlagByte(2, 10)), 1);
    EXPECT_EQ(image.get(pictureLevelByte(2, 10)), 77);
    EXPECT_EQ(image.get(selectByte(20)), 1);
    EXPECT_EQ(image.DataRead(4, 30), 66);

    // And a show saved here puts them back at the same bytes.
    ASSERT_TRUE(writeShowFile(dir / "again.orv", image).ok());
    const std::string again = readText(dir / "again.orv");
    ASSERT_EQ(again.size(), 81920u);
    for (const Pinned& p : pins) EXPECT_EQ(static_cast<std::uint8_t>(again[p.fileByte]), p.value) << "byte " << p.fileByte;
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

TEST_F(Files, PathsWindows1251CannotHoldComeBackWhole) {
    Settings s;
    s.lastFile = "/home/op/Café ♫.orv";
    s.conveyor[0] = "/home/op/日本 é/My.orv";
    s.conveyor[1] = "/home/op/Шоу/Party.orv";
    s.conveyor[2] = "/home/op/\xf0\x9f\x92\x80 Шоу.orv";  // a four-byte character
    s.conveyor[3] = "/home/op/caf\xe9 \xf0\x9f\x92\x80.orv";  // not UTF-8 at all
    ASSERT_EQ(WriteIniFile(dir / "Orvy.ini", s), "");
    const std::string raw = readText(dir / "Orvy.ini");
    // Other programs still read the Windows-1251 value, marked where it loses.
    EXPECT_NE(raw.find("Path=/home/op/Caf? ?.orv\r\n"), std::string::npos);
    EXPECT_NE(raw.find("Path_UTF8=/home/op/Café ♫.orv\r\n"), std::string::npos);
    // A path Windows-1251 holds needs no second key.
    EXPECT_EQ(raw.find("File02_UTF8"), std::string::npos);
    const Settings back = ReadIniFile(dir / "Orvy.ini");
    EXPECT_EQ(back.lastFile, s.lastFile);
    EXPECT_EQ(back.conveyor, s.conveyor);
}

// A name with a line break is kept whole, and the name with its breaks
// dropped (which may be another show) is never what comes back.
TEST_F(Files, PathsWithLineBreaksComeBackWholeOrNotAtAll) {
    const std::string names[] = {"/s/new\nline.orv", "/s/a\r\nb.orv", "/s/100%\n.orv", "/s/%0A\n.orv", "/s/\n"};
    for (const std::string& name : names) {
        Settings s;
        s.lastFile = name;
        s.conveyor[3] = name;
        s.conveyor[4] = "/s/Plain %0A.orv";  // no break: stored as it is
        ASSERT_EQ(WriteIniFile(dir / "Orvy.ini", s), "");
        const std::string raw = readText(dir / "Orvy.ini");
        EXPECT_NE(raw.find("Path=\r\n"), std::string::npos) << "an older reader finds no show: " << raw;
        EXPECT_NE(raw.find("File05=/s/Plain %0A.orv\r\n"), std::string::npos);
        const Settings back = ReadIniFile(dir / "Orvy.ini");
        EXPECT_EQ(back.lastFile, name);
        EXPECT_EQ(back.conveyor, s.conveyor);
    }
    // Written again without the break, the escaped key goes.
    Settings plain;
    plain.lastFile = "/s/newline.orv";
    ASSERT_EQ(WriteIniFile(dir / "Orvy.ini", plain), "");
    EXPECT_EQ(readText(dir / "Orvy.ini").find("_ESCAPED"), std::string::npos);
    EXPECT_EQ(ReadIniFile(dir / "Orvy.ini").lastFile, "/s/newline.orv");
    // A hand-made escape that is not ours opens nothing; a plain value set
    // by another program wins over a stale escaped one.
    writeText(dir / "Orvy.ini", "[LastFile]\r\nPath=\r\nPath_ESCAPED=/s/new%0Zline.orv\r\n");
    EXPECT_EQ(ReadIniFile(dir / "Orvy.ini").lastFile, "");
    writeText(dir / "Orvy.ini", "[LastFile]\r\nPath=/s/Other.orv\r\nPath_ESCAPED=/s/new%0Aline.orv\r\n");
    EXPECT_EQ(ReadIniFile(dir / "Orvy.ini").lastFile, "/s/Other.orv");
}

TEST_F(Files, AFolderOrAPipeIsNoShowFileAndIsToldSo) {
    fs::create_directories(dir / "Folder.orv");
    ASSERT_EQ(::mkfifo((dir / "Pipe.orv").c_str(), 0600), 0);
    auto image = std::make_unique<ImageBytes>();
    const FileResult folder = readShowFile(dir / "Folder.orv", *image);
    EXPECT_EQ(folder.status, FileStatus::NotAFile);
    EXPECT_NE(folder.error.find("папка"), std::string::npos);
    EXPECT_EQ(readShowFile(dir / "Pipe.orv", *image).status, FileStatus::NotAFile);  // and it does not hang
    EXPECT_EQ(readShowFile(dir / "None.orv", *image).status, FileStatus::Missing);
}

TEST_F(Files, AUtf8PathNoLongerMatchingItsValueGivesWayToIt) {
    // Another program changed Path and left our second key behind.
    writeText(dir / "Orvy.ini", "[LastFile]\r\nPath=/s/New.orv\r\nPath_UTF8=/s/Café.orv\r\n");
    EXPECT_EQ(ReadIniFile(dir / "Orvy.ini").lastFile, "/s/New.orv");
    // Saving a path that needs no second key removes the stale one.
    Settings s;
    s.lastFile = "/s/New.orv";
    ASSERT_EQ(WriteIniFile(dir / "Orvy.ini", s), "");
    EXPECT_EQ(readText(dir / "Orvy.ini").find("_UTF8"), std::string::npos);
}

TEST_F(Files, WritingKeepsCommentsUnknownSectionsAndKeys) {
    const std::string before =
        "; written by hand\r\n"
        "[Window]\r\nLeft=10\r\n\r\n"
        "[konveir]\r\nfile01=/old/a.orv\r\nNote=keep me\r\n\r\n"
        "; the last show\r\n"
        "[LastFile]\r\nPath=/old/b.orv\r\n"
        "[Extra]\nUnix=line end\nNoEnd=1";
    writeText(dir / "Orvy.ini", before);
    Settings s;
    s.conveyor[0] = "/new/a.orv";
    s.lastFile = "/new/b.orv";
    ASSERT_EQ(WriteIniFile(dir / "Orvy.ini", s), "");
    const std::string raw = readText(dir / "Orvy.ini");
    for (const char* kept : {"; written by hand\r\n[Window]\r\nLeft=10\r\n\r\n[konveir]\r\nfile01=/new/a.orv\r\nNote=keep me\r\n",
                             "File20=\r\n\r\n; the last show\r\n[LastFile]\r\nPath=/new/b.orv\r\n",
                             "[Extra]\nUnix=line end\nNoEnd=1\r\n[OLA]\r\nEnabled=0\r\nUniverse=1\r\n"})
        EXPECT_NE(raw.find(kept), std::string::npos) << kept << "\n---\n" << raw;
    EXPECT_EQ(raw.find("/old/"), std::string::npos);
    // Written twice, the file stays the same.
    ASSERT_EQ(WriteIniFile(dir / "Orvy.ini", s), "");
    EXPECT_EQ(readText(dir / "Orvy.ini"), raw);
}

// A show, the colour file and the patch file saved under a name that is a
// link to a file elsewhere: the link stays, and its target gets the bytes.
TEST_F(Files, EveryFileSavedThroughALinkReachesItsTarget) {
    fs::create_directories(dir / "elsewhere");
    ShowImage image;
    image.set(200, 77);
    ColorEditData colours = ColorEditData::defaults();
    colours.nameRed[5] = 123;
    PatchTable patch;
    patch.setEntry(3, 9);
    struct Case {
        const char* name;
        std::function<FileResult(const fs::path&)> save;
        std::size_t size;
    };
    const Case cases[] = {
        {"Show.orv", [&](const fs::path& p) { return writeShowFile(p, image); }, ImageSize},
        {"orvaEdit.col", [&](const fs::path& p) { return SaveColorEdit(p, colours); }, 0},
        {"Patch.ovp", [&](const fs::path& p) { return savePatchFile(p, patch); }, 0},
    };
    for (const Case& c : cases) {
        const fs::path target = dir / "elsewhere" / c.name;
        writeText(target, "old");
        fs::create_symlink(fs::path("elsewhere") / c.name, dir / c.name);
        ASSERT_TRUE(c.save(dir / c.name).ok()) << c.name;
        EXPECT_TRUE(fs::is_symlink(dir / c.name)) << c.name << ": the link was replaced";
        EXPECT_NE(readText(target), "old") << c.name << ": the target kept the old bytes";
        if (c.size) {
            EXPECT_EQ(fs::file_size(target), c.size) << c.name;
        }
    }
    ImageBytes back{};
    ASSERT_TRUE(readShowFile(dir / "Show.orv", back).ok());
    EXPECT_EQ(back[200], 77);
    ColorEditData coloursBack = ColorEditData::defaults();
    ASSERT_TRUE(LoadColorEdit(dir / "orvaEdit.col", coloursBack).ok());
    EXPECT_EQ(coloursBack.nameRed[5], 123);
    PatchTable patchBack;
    ASSERT_TRUE(loadPatchFile(dir / "Patch.ovp", patchBack).ok());
    EXPECT_EQ(patchBack.entry(3), 9);
}

TEST_F(Files, ASymlinkedSettingsFileIsWrittenThroughToItsTarget) {
    fs::create_directories(dir / "dotfiles");
    writeText(dir / "dotfiles" / "orvy.ini", "; mine\r\n");
    fs::create_symlink("dotfiles/orvy.ini", dir / "Orvy.ini");
    Settings s;
    s.lastFile = "/s/a.orv";
    ASSERT_EQ(WriteIniFile(dir / "Orvy.ini", s), "");
    EXPECT_TRUE(fs::is_symlink(dir / "Orvy.ini"));
    const std::string raw = readText(dir / "dotfiles" / "orvy.ini");
    EXPECT_EQ(raw.rfind("; mine\r\n", 0), 0u);
    EXPECT_EQ(ReadIniFile(dir / "Orvy.ini").lastFile, "/s/a.orv");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "dotfiles"), fs::directory_iterator{}), 1);
}

TEST_F(Files, ALineBreakInANameCannotAddASetting) {
    Settings s;
    s.lastFile = "evil\n[Konveir]\nFile01=/etc/passwd";
    ASSERT_EQ(WriteIniFile(dir / "Orvy.ini", s), "");
    const Settings back = ReadIniFile(dir / "Orvy.ini");
    EXPECT_EQ(back.conveyor[0], "");
    EXPECT_EQ(back.lastFile, s.lastFile);  // the name itself, never another
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(SettingsLimits, AFifoAHugeFileAndAHugeLineAreNotRead) {
    const fs::path dir = fs::temp_directory_path() / ("orv-limits-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A FIFO: reading returns at once with the defaults instead of hanging.
    ASSERT_EQ(::mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
    EXPECT_TRUE(ReadIniFile(dir / "fifo.ini").lastFile.empty());
    // A 10 MB value on one line is passed over; the rest of the file is read.
    {
        std::ofstream out(dir / "long.ini", std::ios::binary);
        out << "[Konveir]\r\nFile01=" << std::string(10000, 'x') << "\r\nFile02=/s/b.orv\r\n[LastFile]\r\nPath=/s/a.orv\r\n";
    }
    const Settings s = ReadIniFile(dir / "long.ini");
    EXPECT_TRUE(s.conveyor[0].empty());
    EXPECT_EQ(s.conveyor[1], "/s/b.orv");
    EXPECT_EQ(s.lastFile, "/s/a.orv");
    EXPECT_TRUE(s.oversized);
    {
        std::ofstream out(dir / "huge.ini", std::ios::binary);
        out << "[LastFile]\r\nPath=/s/a.orv\r\n" << std::string(2 << 20, ';');
    }
    EXPECT_TRUE(ReadIniFile(dir / "huge.ini").lastFile.empty());
    EXPECT_TRUE(ReadIniFile(dir / "huge.ini").oversized);
    // The surfaces of a file too big to read stay off, and say so.
    {
        std::ofstream out(dir / "huge.ini", std::ios::app | std::ios::binary);
        out << "\r\n[OSC]\r\nEnabled=1\r\n[Remote]\r\nEnabled=1\r\n";
    }
    const SurfaceSettings surfaces = ReadSurfaceSettings(dir / "huge.ini");
    EXPECT_FALSE(surfaces.oscEnabled || surfaces.remoteEnabled);
    EXPECT_EQ(problemText(surfaces.problems, "OSC"), "Orvy.ini: файл больше 1 МБ, не прочитан");
    EXPECT_FALSE(problemText(surfaces.problems, "Remote").empty());
    EXPECT_FALSE(problemText(ReadSyncSettings(dir / "huge.ini").problems, "Sync").empty());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(StaleTemporaries, OnlyOurOwnLeftoversGo) {
    const fs::path dir = fs::temp_directory_path() / ("orv-stale-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name : {".ShouTemp.orv.a1B2c3", ".Orvy.ini.Zz9999", ".orvaEdit.col.qwerty", ".x.ovp.123456"})
        std::ofstream(dir / name) << "x";
    for (const char* name : {".hidden", "Show.orv", ".bashrc.backup", ".notes.txt.abcdef"}) std::ofstream(dir / name) << "x";
    EXPECT_EQ(removeStaleTemporaries(dir), 4);
    for (const char* name : {".hidden", "Show.orv", ".bashrc.backup", ".notes.txt.abcdef"}) EXPECT_TRUE(fs::exists(dir / name)) << name;
    fs::remove_all(dir);
}

// Every writer (show, colour-edit, patch, settings; the safety copy is a
// show write) replaces only a regular file: a name, or a link, that leads to
// a pipe or a folder is refused with a message naming the file, and the
// thing at its end stays as it was.
TEST_F(Files, AWriteLeadingToAnythingButARegularFileIsRefused) {
    const std::vector<std::pair<const char*, std::function<std::string(const fs::path&)>>> writers{
        {"show", [](const fs::path& p) { return writeShowFile(p, ShowImage()).error; }},
        {"colour", [](const fs::path& p) { return SaveColorEdit(p, ColorEditData()).error; }},
        {"patch", [](const fs::path& p) {
             PatchTable t;
             t.reset();
             return savePatchFile(p, t).error;
         }},
        {"settings", [](const fs::path& p) { return WriteIniFile(p, Settings()); }},
    };
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directories(dir / "folder");
    for (const auto& [what, write] : writers) {
        for (const char* end : {"pipe", "folder"}) {
            const fs::path link = dir / (std::string(what) + "-to-" + end);
            fs::create_symlink(dir / end, link);
            for (const fs::path& name : {link, dir / end}) {
                const std::string error = write(name);
                EXPECT_NE(error.find(name.string()), std::string::npos) << what << " through " << name << ": " << error;
            }
            EXPECT_TRUE(fs::is_symlink(link)) << what;
        }
    }
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

// A link to a regular file, or to a missing one in a writable folder, is
// still written through.
TEST_F(Files, ALinkToARegularOrMissingFileIsWrittenThrough) {
    writeText(dir / "real.ini", "[Konveir]\r\n");
    fs::create_symlink(dir / "real.ini", dir / "Orvy.ini");
    fs::create_symlink(dir / "later.ini", dir / "Later.ini");
    Settings s;
    s.lastFile = "/shows/a.orv";
    EXPECT_EQ(WriteIniFile(dir / "Orvy.ini", s), "");
    EXPECT_EQ(WriteIniFile(dir / "Later.ini", s), "");
    EXPECT_TRUE(fs::is_symlink(dir / "Orvy.ini"));
    EXPECT_EQ(ReadIniFile(dir / "real.ini").lastFile, "/shows/a.orv");
    EXPECT_EQ(ReadIniFile(dir / "later.ini").lastFile, "/shows/a.orv");
}

// A settings file that is there but cannot be read gives the defaults, says
// so, and is never replaced: its conveyor and last show are not lost.
TEST_F(Files, AnUnreadableSettingsFileIsToldAndNeverOverwritten) {
    fs::create_directories(dir / "Folder.ini");
    const Settings fromFolder = ReadIniFile(dir / "Folder.ini");
    EXPECT_TRUE(fromFolder.unreadable);
    EXPECT_NE(WriteIniFile(dir / "Folder.ini", Settings()), "");
    EXPECT_TRUE(fs::is_directory(dir / "Folder.ini"));

    // Permissions do not stop root from reading: as root (as CI runs), the
    // case runs in a child that has become the unprivileged user "nobody".
    const bool asRoot = ::geteuid() == 0;
    const fs::path folder = asRoot ? fs::path("/tmp") / ("orv-unreadable-" + std::to_string(::getpid())) : dir;
    if (asRoot) {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::all);
    }
    const auto unreadableCase = [&folder]() -> int {
        const fs::path ini = folder / "Orvy.ini";
        std::ofstream(ini, std::ios::binary) << "[LastFile]\r\nPath=/shows/kept.orv\r\n";
        fs::permissions(ini, fs::perms::none);
        int failures = 0;
        failures += !ReadIniFile(ini).unreadable;
        failures += WriteIniFile(ini, Settings()).empty();
        fs::permissions(ini, fs::perms::owner_read | fs::perms::owner_write);
        failures += ReadIniFile(ini).lastFile != "/shows/kept.orv";
        return failures;
    };
    if (!asRoot) {
        EXPECT_EQ(unreadableCase(), 0);
        return;
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        ::_exit(unreadableCase());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    fs::remove_all(folder);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 100) << "could not become nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks as nobody";
}

TEST_F(Files, AMissingSettingsFileIsNoUnreadableOne) {
    EXPECT_FALSE(ReadIniFile(dir / "none.ini").unreadable);
    EXPECT_EQ(WriteIniFile(dir / "none.ini", Settings()), "");
}

// The help page lies beside the program in the installer's folder, and in
// <prefix>/share/orvantis/ beside <prefix>/bin/orvantis of the package.
TEST_F(Files, TheProgramsOwnFilesAreFoundInEitherLayout) {
    fs::create_directories(dir / "folder");
    writeText(dir / "folder" / "Helporva.html", "x");
    fs::create_directories(dir / "usr" / "bin");
    fs::create_directories(dir / "usr" / "share" / "orvantis");
    writeText(dir / "usr" / "share" / "orvantis" / "Helporva.html", "x");
    EXPECT_EQ(programDataFile(dir / "folder", "Helporva.html"), dir / "folder" / "Helporva.html");
    EXPECT_EQ(programDataFile(dir / "usr" / "bin", "Helporva.html"), dir / "usr" / "share" / "orvantis" / "Helporva.html");
    EXPECT_EQ(programDataFile(dir / "usr" / "bin", "missing.html"), dir / "usr" / "bin" / "missing.html");
}

TEST_F(Files, TheSyncSectionReadsWhatItKnowsAndKeepsTheOtherSections) {
    const auto path = dir / "Orvy.ini";
    writeText(path, "[Remote]\nKey=00112233445566778899aabbccddeeff\n[Sync]\nSource=../../etc\nBeats=3\n");
    SyncSettings read = ReadSyncSettings(path);
    EXPECT_EQ(read.source, "own");  // an unknown source is the own tempo
    EXPECT_EQ(read.beats, 1);
    // ...and both are told.
    ASSERT_EQ(read.problems.size(), 2u);
    EXPECT_EQ(read.problems[0].key, "Source");
    EXPECT_EQ(read.problems[1].key, "Beats");
    EXPECT_EQ(problemText(read.problems, "Sync"), "Orvy.ini [Sync] Source: источник «../../etc» не известен, взят own");
    for (const char* source : {"own", "link", "midiclock", "tap", "audio"}) {
        SyncSettings s;
        s.source = source;
        s.beats = 4;
        s.clockOut = true;
        ASSERT_EQ(WriteSyncSettings(path, s), "");
        read = ReadSyncSettings(path);
        EXPECT_EQ(read.source, source);
        EXPECT_EQ(read.beats, 4);
        EXPECT_TRUE(read.clockOut);
    }
    EXPECT_EQ(ReadSurfaceSettings(path).remoteKey, "00112233445566778899aabbccddeeff");
}

// Which presses wait, and the outputs' lead: what is known is taken, the
// rest is "off" or 0 and told; writing keeps the other sections.
TEST_F(Files, TheQuantizeSectionReadsWhatItKnowsAndTellsTheRest) {
    const auto path = dir / "Orvy.ini";
    writeText(path, "[Sync]\nSource=link\n[Quantize]\npicture=beat\nscene/next=bar\nblackout=half\nplay=sometimes\n"
                    "release=beat\n[Output]\nLeadMs=30\nOlaLeadMs=250\n");
    QuantizeSettings read = ReadQuantizeSettings(path);
    EXPECT_EQ(read.of("picture"), "beat");
    EXPECT_EQ(read.of("scene/next"), "bar");
    EXPECT_EQ(read.of("blackout"), "half");
    EXPECT_EQ(read.of("play"), "off");
    EXPECT_EQ(read.of("macro"), "off");  // not listed
    EXPECT_TRUE(read.releaseOnGrid);
    EXPECT_EQ(read.leadMs, 30);
    EXPECT_EQ(read.olaLeadMs, 0);
    ASSERT_EQ(read.problems.size(), 2u);
    EXPECT_EQ(read.problems[0].key, "play");
    EXPECT_EQ(read.problems[1].key, "OlaLeadMs");
    read.actions.fill("half");
    read.leadMs = 200;
    ASSERT_EQ(WriteQuantizeSettings(path, read), "");
    const QuantizeSettings again = ReadQuantizeSettings(path);
    EXPECT_EQ(again.of("conveyor/job"), "half");
    EXPECT_EQ(again.leadMs, 200);
    EXPECT_TRUE(again.problems.empty());
    EXPECT_EQ(ReadSyncSettings(path).source, "link");
}

// DMX input: what is known is taken; a universe or mode it does not know is
// the default and told; a file that cannot be read leaves input off.
TEST_F(Files, TheDmxInSectionIsOffUnlessItSaysOnAndReadsWhatItKnows) {
    const auto path = dir / "Orvy.ini";
    writeText(path, "[DmxIn]\nEnabled=1\nUniverse=32767\nMode=ltp\n");
    DmxInputSettings read = ReadDmxInputSettings(path);
    EXPECT_TRUE(read.enabled);
    EXPECT_EQ(read.universe, 32767);
    EXPECT_EQ(read.mode, "ltp");
    EXPECT_TRUE(read.problems.empty());
    writeText(path, "[DmxIn]\nEnabled=yes\nUniverse=0\nMode=merge\n");
    read = ReadDmxInputSettings(path);
    EXPECT_FALSE(read.enabled) << "a switch it cannot read is off";
    EXPECT_EQ(read.universe, 1);
    EXPECT_EQ(read.mode, "htp");
    EXPECT_EQ(read.problems.size(), 3u);
    read.enabled = true;
    read.mode = "surface";
    ASSERT_EQ(WriteDmxInputSettings(path, read), "");
    EXPECT_EQ(ReadDmxInputSettings(path).mode, "surface");
    EXPECT_TRUE(ReadDmxInputSettings(dir / "none.ini").problems.empty()) << "no file: off, nothing to say";
    const DmxInputSettings folder = ReadDmxInputSettings(dir);  // there, but no file to read
    EXPECT_FALSE(folder.enabled);
    ASSERT_EQ(folder.problems.size(), 1u);
    EXPECT_NE(folder.problems[0].why.find("вход выключен"), std::string::npos);
}

// The settings file holds the remote's access key: its owner alone reads it.
// Each surface writes its own section and leaves the rest as it was.
TEST_F(Files, TheSettingsFileIsTheOwnersAloneAndEachSurfaceKeepsItsSection) {
    const auto path = dir / "Orvy.ini";
    writeText(path, "[Other]\nMine=1\n[Remote]\nKey=NOT-A-KEY\n");
    EXPECT_EQ(ReadSurfaceSettings(path).remoteKey, "");  // a key of the wrong form is no key
    SurfaceSettings s;
    s.remoteEnabled = true;
    s.remotePort = 9900;
    s.remoteKey = "00112233445566778899aabbccddeeff";
    s.oscEnabled = true;  // not written with the remote's section
    ASSERT_EQ(WriteSurfaceSettings(path, s, SurfaceSection::Remote), "");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    SurfaceSettings read = ReadSurfaceSettings(path);
    EXPECT_TRUE(read.remoteEnabled);
    EXPECT_EQ(read.remotePort, 9900);
    EXPECT_EQ(read.remoteKey, s.remoteKey);
    EXPECT_FALSE(read.oscEnabled);
    s.oscPort = 9913;
    ASSERT_EQ(WriteSurfaceSettings(path, s, SurfaceSection::Osc), "");
    read = ReadSurfaceSettings(path);
    EXPECT_TRUE(read.oscEnabled);
    EXPECT_EQ(read.oscPort, 9913);
    EXPECT_EQ(read.remoteKey, s.remoteKey);
    Settings window;  // the window's own write keeps the surfaces' sections, and the mode
    ASSERT_EQ(WriteIniFile(path, window), "");
    EXPECT_EQ(ReadSurfaceSettings(path).remoteKey, s.remoteKey);
    EXPECT_NE(readText(path).find("Mine=1"), std::string::npos);
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace orv
