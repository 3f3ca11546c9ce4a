// The file services of both systems: whole regular files, what a name names for
// writing, whole-file replacement, file names beyond ASCII, the folder separator.
#include "platform/files/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/FileWrite.h"
#include "platform/text/PlatformError.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir("zg-files-"); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The name of a file in the folder as the program takes it (UTF-8 on Windows).
  std::string Name(const std::string& utf8) const { return Utf8OfPath(dir_ / PathOfUtf8(utf8)); }
  void Put(const std::string& utf8, const std::string& contents) const {
    std::ofstream(dir_ / PathOfUtf8(utf8), std::ios::binary) << contents;
  }
  std::string Get(const std::string& utf8) const { return testsupport::ReadWholeFile(dir_ / PathOfUtf8(utf8)); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(Utf8OfPath(e.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

TEST_F(FilesTest, ReadRegularFileTellsWhatItFound) {
  Put("klein.bin", std::string("ab\0c", 4));
  fs::create_directory(dir_ / "ordner");
  struct Case {
    std::string name;
    std::uint64_t limit;
    ReadStatus status;
    std::string data;
  };
  // The limit is inclusive: four bytes pass with limit 4 and are too large for 3. The explicit
  // length keeps the zero byte, where a plain literal would end after "ab".
  const Case cases[] = {
      {Name("klein.bin"), 100, ReadStatus::Ok, std::string("ab\0c", 4)},
      {Name("klein.bin"), 4, ReadStatus::Ok, std::string("ab\0c", 4)},
      {Name("klein.bin"), 3, ReadStatus::TooLarge, ""},
      {Name("ordner"), 100, ReadStatus::Directory, ""},
      {Name("fehlt.bin"), 100, ReadStatus::SystemError, ""},
      {"", 100, ReadStatus::SystemError, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name + " limit " + std::to_string(k.limit));
    // Starts non-empty, so the cases that expect no data also show that a failed read clears the
    // buffer.
    std::vector<unsigned char> data = {'x'};
    std::string reason;
    EXPECT_EQ(ReadRegularFile(k.name, k.limit, data, reason), k.status);
    EXPECT_EQ(std::string(data.begin(), data.end()), k.data);
    if (k.status == ReadStatus::SystemError) {
      EXPECT_EQ(reason, "Datei oder Ordner nicht gefunden");
    }
  }
  EXPECT_TRUE(RegularFileReadable(Name("klein.bin")));
  EXPECT_FALSE(RegularFileReadable(Name("ordner")));
  EXPECT_FALSE(RegularFileReadable(Name("fehlt.bin")));
}

TEST_F(FilesTest, ResolveForWritingNamesTheKind) {
  Put("da.csv", "x");
  fs::create_directory(dir_ / "ordner");
  std::string target;
  EXPECT_EQ(ResolveForWriting(Name("da.csv"), target), FileKind::Regular);
  EXPECT_EQ(target, Name("da.csv"));
  // A missing file still fills in the target, with the name a write would create.
  EXPECT_EQ(ResolveForWriting(Name("neu.csv"), target), FileKind::Missing);
  EXPECT_EQ(target, Name("neu.csv"));
  EXPECT_EQ(ResolveForWriting(Name("ordner"), target), FileKind::Directory);
#ifdef _WIN32
  EXPECT_EQ(ResolveForWriting("NUL", target), FileKind::Other);
#else
  EXPECT_EQ(ResolveForWriting("/dev/null", target), FileKind::Other);
#endif
}

// Names beyond ASCII: umlauts, sharp s and a character outside Windows-1252.
TEST_F(FilesTest, NamesBeyondAsciiAreWrittenAndReadAsGiven) {
  // The octal \237 is the byte 0x9F; written in hex, the escape would swallow the following "e".
  const std::string name = "Gr\xC3\xBC\xC3\237e \xE2\x82\xAC \xCE\xA9.csv";  // "Grüße € Ω.csv"
  const std::string text = "Tag;Datum\r\n0;30.12.\r\n";
  WriteFileReplacing(Name(name), text.data(), text.size());
  EXPECT_EQ(Get(name), text);
  EXPECT_EQ(Names(), std::vector<std::string>{name});
  std::vector<unsigned char> data;
  std::string reason;
  ASSERT_EQ(ReadRegularFile(Name(name), 1000, data, reason), ReadStatus::Ok);
  EXPECT_EQ(std::string(data.begin(), data.end()), text);
}

TEST_F(FilesTest, ReplacingLeavesOnlyTheWholeNewFile) {
  // Longer than the new text, so overwriting in place without truncating would leave a tail and
  // fail the comparison.
  Put("bild.bmp", "old contents that are longer than the new ones");
  const std::string text = "new";
  WriteFileReplacing(Name("bild.bmp"), text.data(), text.size());
  EXPECT_EQ(Get("bild.bmp"), "new");
  EXPECT_EQ(Names(), std::vector<std::string>{"bild.bmp"});
}

TEST_F(FilesTest, AFailedWriteKeepsWhatWasThereAndLeavesNothingBehind) {
  fs::create_directory(dir_ / "ordner");
  const std::string text = "new";
  // A folder in the target's place, and a folder that does not exist.
  for (const std::string& bad : {Name("ordner"), Name("fehlt/bild.bmp")}) {
    SCOPED_TRACE(bad);
    try {
      WriteFileReplacing(bad, text.data(), text.size());
      ADD_FAILURE() << "no error";
    } catch (const PlatformError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Die Datei " + bad + " kann nicht geschrieben werden: ", 0), 0u)
          << e.what();
    }
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "ordner"));
  EXPECT_EQ(Names(), std::vector<std::string>{"ordner"});
}

#ifndef _WIN32
// A device is written to, never replaced, also behind a link. The link lies in the
// test's folder, so a writer that replaced would replace the link, not the machine's
// /dev/null.
TEST_F(FilesTest, ADeviceBehindALinkIsWrittenToAndStaysADevice) {
  fs::create_symlink("/dev/null", dir_ / "nichts.csv");
  const std::string text = "Tag;Datum\r\n";
  WriteFileReplacing(Name("nichts.csv"), text.data(), text.size());
  EXPECT_TRUE(fs::is_symlink(dir_ / "nichts.csv"));
  EXPECT_TRUE(fs::is_character_file(dir_ / "nichts.csv"));
  EXPECT_EQ(Names(), std::vector<std::string>{"nichts.csv"}) << "no temporary file left";
}
#endif

#ifdef _WIN32
// A read-only file is not replaced, as a file without write permission is not on Linux.
TEST_F(FilesTest, AReadOnlyFileIsRefused) {
  Put("fest.bmp", "old");
  fs::permissions(dir_ / "fest.bmp", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const std::string text = "new";
  EXPECT_THROW(WriteFileReplacing(Name("fest.bmp"), text.data(), text.size()), PlatformError);
  fs::permissions(dir_ / "fest.bmp", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(Get("fest.bmp"), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"fest.bmp"});
}
#endif

// Windows opens its devices under their names with any extension: such a name is no
// file name there (the Windows writer refuses it), the bare device name is the device.
TEST(WindowsDeviceNameTest, ADeviceNameWithAnExtensionIsNoFileName) {
  const std::pair<const char*, bool> cases[] = {
      {"aux.xlsx", true},
      {"COM1.csv", true},
      {"NUL.csv", true},
      {"con.csv", true},
      {"Lpt9.tar.gz", true},
      {"prn .csv", true},
      {"conin$.csv", true},
      {"C:\\tmp\\nul.csv", true},
      {"ordner/Aux.xlsx", true},
      {"NUL", false},
      {"CON", false},
      {"COM10.csv", false},
      {"COM.csv", false},
      {"nulpunkt.csv", false},
      {"aux/jahr.csv", false},
      {"jahr.csv", false},
      {".csv", false},
      {"zeitgleichung01.bmp", false},
  };
  for (const auto& [name, device] : cases) EXPECT_EQ(IsWindowsDeviceNameWithExtension(name), device) << name;
}

}  // namespace
}  // namespace platform
