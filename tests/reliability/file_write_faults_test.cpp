// The file writer under hostile conditions: links of other users in shared folders,
// files without write permission, pipes and devices, long names, a killed program and
// several programs taking picture numbers at once.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/FileWrite.h"
#include "platform/text/ErrorText.h"
#include "tests/reliability/ordinary_user.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadWholeFile;

void WriteAll(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

// The message of the writer's error for fileName, or "" when it wrote.
std::string ErrorOf(const std::string& fileName, const std::string& bytes) {
  try {
    platform::WriteFileReplacing(fileName, bytes.data(), bytes.size());
  } catch (const platform::PlatformError& e) {
    return e.what();
  }
  return "";
}

class FileWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("zg-write-");
    // Readable by the ordinary user of the tests, as a home folder would be.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> Names(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(FileWriteTest, ReplacingKeepsThePermissionBitsAndLeavesNothingElse) {
  const fs::path file = dir_ / "jahr.csv";
  const mode_t modes[] = {0600, 0640, 0664, 0604};
  for (const mode_t mode : modes) {
    SCOPED_TRACE(mode);
    WriteAll(file, "alt");
    ASSERT_EQ(chmod(file.c_str(), mode), 0);
    EXPECT_EQ(ErrorOf(file.string(), "neu"), "");
    EXPECT_EQ(ReadWholeFile(file), "neu");
    EXPECT_EQ(ModeOf(file), mode);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"jahr.csv"});
  }
}

TEST_F(FileWriteTest, AFileWithoutWritePermissionIsRefusedNotReplaced) {
  for (const bool ordinary : {false, true}) {
    SCOPED_TRACE(ordinary ? "as an ordinary user" : "as the test's own user");
    const fs::path file = dir_ / (ordinary ? "nobody.csv" : "own.csv");
    WriteAll(file, "bleibt");
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    if (ordinary) {
      ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
      if (geteuid() == 0) {
        ASSERT_EQ(chown(file.c_str(), kOtherUser, kOtherUser), 0);
      }
    }
    std::string error;
    {
      OrdinaryUser user(ordinary);
      if (user.Failed(ordinary)) GTEST_SKIP() << "cannot drop root rights here";
      error = ErrorOf(file.string(), "neu");
    }
    EXPECT_NE(error.find("Die Datei " + file.string() +
                         " kann nicht geschrieben werden: " + platform::ErrorReason(EACCES)),
              std::string::npos)
        << error;
    EXPECT_EQ(ReadWholeFile(file), "bleibt");
    EXPECT_EQ(ModeOf(file), 0444u);
  }
}

// A link in a shared sticky folder (mode 1777, like /tmp) to a file of root's.
struct SharedLink {
  const char* name;
  mode_t folderMode;
  uid_t folderOwner;
  uid_t linkOwner;  // 0 is the test's user (root)
  bool followed;
};

void PrintTo(const SharedLink& c, std::ostream* os) { *os << c.name; }

class SharedFolderLink : public FileWriteTest, public ::testing::WithParamInterface<SharedLink> {};

TEST_P(SharedFolderLink, IsFollowedOnlyWhenItsOwnerIsTheUserOrTheFolders) {
  const SharedLink& c = GetParam();
  if (geteuid() != 0) GTEST_SKIP() << "links of another user need root to make";
  const fs::path secret = dir_ / "geheim";
  WriteAll(secret, "root's own");
  ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
  const fs::path shared = dir_ / "gemeinsam";
  fs::create_directory(shared);
  ASSERT_EQ(chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
  ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);
  const fs::path link = shared / "jahr.csv";
  fs::create_symlink(secret, link);
  ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

  const std::string error = ErrorOf(link.string(), "neu");
  EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
  if (c.followed) {
    EXPECT_EQ(error, "");
    EXPECT_EQ(ReadWholeFile(secret), "neu");
  } else {
    EXPECT_NE(error.find(link.string() + " kann nicht geschrieben werden: " + platform::ErrorReason(EACCES)),
              std::string::npos)
        << error;
    EXPECT_EQ(ReadWholeFile(secret), "root's own");
  }
  EXPECT_EQ(ModeOf(secret), 0600u) << "the permission bits stay";
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"geheim", "gemeinsam"}));
  EXPECT_EQ(Names(shared), std::vector<std::string>{"jahr.csv"});
}

const SharedLink kSharedLinks[] = {
    {"AnotherUsersLinkInAStickyFolder", 01777, 0, kOtherUser, false},
    {"TheUsersOwnLinkInAStickyFolder", 01777, 0, 0, true},
    {"TheFolderOwnersLinkInAStickyFolder", 01777, kOtherUser, kOtherUser, true},
    {"AnotherUsersLinkInAFolderWithoutTheStickyBit", 0777, 0, kOtherUser, true},
    {"AnotherUsersLinkInAStickyFolderOnlyItsOwnerWrites", 01755, 0, kOtherUser, true},
};

INSTANTIATE_TEST_SUITE_P(Links, SharedFolderLink, ::testing::ValuesIn(kSharedLinks),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(FileWriteTest, EveryLinkOnTheWayIsCheckedToo) {
  if (geteuid() != 0) GTEST_SKIP() << "links of another user need root to make";
  const fs::path secret = dir_ / "geheim";
  WriteAll(secret, "root's own");
  const fs::path shared = dir_ / "gemeinsam";
  fs::create_directory(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  // The user's own link leads to another user's link in the shared folder.
  fs::create_symlink(secret, shared / "fremd");
  ASSERT_EQ(lchown((shared / "fremd").c_str(), kOtherUser, kOtherUser), 0);
  fs::create_symlink(shared / "fremd", dir_ / "meins.csv");
  EXPECT_NE(ErrorOf((dir_ / "meins.csv").string(), "neu"), "");
  EXPECT_EQ(ReadWholeFile(secret), "root's own");

  // Another user's link to a folder, on the way to the file.
  const fs::path secretFolder = dir_ / "geheimer-ordner";
  fs::create_directory(secretFolder);
  WriteAll(secretFolder / "jahr.csv", "root's own");
  fs::create_symlink(secretFolder, shared / "ordner");
  ASSERT_EQ(lchown((shared / "ordner").c_str(), kOtherUser, kOtherUser), 0);
  for (const std::string& name : {std::string("ordner/jahr.csv"), std::string("ordner/neu.csv"),
                                  std::string("ordner/../gemeinsam/ordner/jahr.csv")}) {
    SCOPED_TRACE(name);
    const std::string error = ErrorOf((shared / name).string(), "neu");
    EXPECT_NE(error.find(platform::ErrorReason(EACCES)), std::string::npos) << error;
  }
  EXPECT_EQ(ReadWholeFile(secretFolder / "jahr.csv"), "root's own");
  EXPECT_FALSE(fs::exists(secretFolder / "neu.csv"));
  // The user's own link to the folder is followed, and ".." after a link means the
  // folder above its target, as for the kernel.
  fs::create_symlink(secretFolder, dir_ / "mein-ordner");
  EXPECT_EQ(ErrorOf((dir_ / "mein-ordner" / "jahr.csv").string(), "neu"), "");
  EXPECT_EQ(ReadWholeFile(secretFolder / "jahr.csv"), "neu");
  EXPECT_EQ(ErrorOf((dir_ / "mein-ordner" / ".." / "geheim").string(), "auch neu"), "");
  EXPECT_EQ(ReadWholeFile(secret), "auch neu");
}

TEST_F(FileWriteTest, StreamsAreWrittenToNotReplaced) {
  // A pipe reached through a link that only the kernel can follow, as /dev/stdout is:
  // its target reads "pipe:[...]".
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const fs::path viaProc = dir_ / "stdout";
  fs::create_symlink("/proc/self/fd/" + std::to_string(fds[1]), viaProc);
  const std::string bytes(100000, 'x');  // more than a pipe holds: the reader runs alongside
  std::string got;
  std::thread reader([&] {
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<std::size_t>(n));
  });
  const std::string error = ErrorOf(viaProc.string(), bytes);
  close(fds[1]);
  reader.join();
  close(fds[0]);
  EXPECT_EQ(error, "");
  EXPECT_EQ(got, bytes);
  EXPECT_TRUE(fs::is_symlink(viaProc));
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"stdout"});

  // A named pipe with a reader, and a character device.
  const fs::path fifo = dir_ / "rohr";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string fromFifo;
  std::thread fifoReader([&] {
    std::ifstream in(fifo, std::ios::binary);
    fromFifo.assign(std::istreambuf_iterator<char>(in), {});
  });
  // The reader opens the pipe in its own time; until then the writer is refused.
  std::string fifoError;
  for (int i = 0; i < 500; ++i) {
    fifoError = ErrorOf(fifo.string(), "durch die Pipe");
    if (fifoError.empty()) break;
    usleep(10000);
  }
  fifoReader.join();
  EXPECT_EQ(fifoError, "");
  EXPECT_EQ(fromFifo, "durch die Pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));

  EXPECT_EQ(ErrorOf("/dev/null", "nichts"), "");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_symlink("/dev/stdout") || !fs::exists("/dev/stdout"));
}

TEST_F(FileWriteTest, EveryNameThatCanBeCreatedCanBeWritten) {
  // 255 bytes, the longest name of a file here; a suffix for a temporary file would
  // make it too long.
  const fs::path longName = dir_ / (std::string(251, 'a') + ".bmp");
  EXPECT_EQ(ErrorOf(longName.string(), "lang"), "");
  EXPECT_EQ(ReadWholeFile(longName), "lang");
  EXPECT_EQ(ErrorOf(longName.string(), "noch einmal"), "");
  EXPECT_EQ(ReadWholeFile(longName), "noch einmal");
  const int n = platform::WriteFileUnderFreeName(
      [&](int k) { return (dir_ / (std::string(249, 'b') + std::to_string(k) + ".bmp")).string(); }, 1,
      [](const platform::ContentSink& put) { put("frei", 4); });
  EXPECT_EQ(n, 1);
  EXPECT_EQ(Names(dir_).size(), 2u);
}

TEST_F(FileWriteTest, LackOfMemoryIsAWriteErrorAndLeavesNothing) {
  const fs::path file = dir_ / "bild.bmp";
  WriteAll(file, "alt");
  try {
    platform::WriteFileReplacing(file.string(), [](const platform::ContentSink& put) {
      put("anfang", 6);
      throw std::bad_alloc();
    });
    ADD_FAILURE() << "no error";
  } catch (const platform::PlatformError& e) {
    EXPECT_NE(std::string(e.what()).find(platform::ErrorReason(ENOMEM)), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadWholeFile(file), "alt");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"bild.bmp"});
}

// A program killed half-way through a write leaves no temporary file behind, whether it
// replaces a file or takes a new name.
TEST_F(FileWriteTest, AKilledWriteLeavesNothingBehind) {
  const fs::path file = dir_ / "bild01.bmp";
  WriteAll(file, "alt");
  for (const bool freeName : {false, true}) {
    SCOPED_TRACE(freeName ? "under a free name" : "replacing");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const platform::ContentSource dying = [](const platform::ContentSink& put) {
        const std::string chunk(1 << 20, 'x');
        put(chunk.data(), chunk.size());
        raise(SIGKILL);
      };
      if (freeName) {
        platform::WriteFileUnderFreeName(
            [&](int n) { return (dir_ / ("bild0" + std::to_string(n) + ".bmp")).string(); }, 1, dying);
      } else {
        platform::WriteFileReplacing(file.string(), dying);
      }
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"bild01.bmp"});
    EXPECT_EQ(ReadWholeFile(file), "alt");
  }
}

// Several programs save into one folder at the same time: every picture gets a number
// of its own, and none replaces another's.
TEST_F(FileWriteTest, ConcurrentProgramsNeverTakeTheSameNumber) {
  constexpr int kPrograms = 8, kSaves = 30;
  const auto nameOf = [this](int n) { return (dir_ / ("bild" + std::to_string(n) + ".bmp")).string(); };
  std::vector<pid_t> children;
  for (int p = 0; p < kPrograms; ++p) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int next = 1;
      for (int s = 0; s < kSaves; ++s) {
        const std::string text = std::to_string(p) + "/" + std::to_string(s);
        try {
          next = platform::WriteFileUnderFreeName(
                     nameOf, next, [&](const platform::ContentSink& put) { put(text.data(), text.size()); }) +
                 1;
        } catch (...) {
          _exit(2);
        }
      }
      _exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<std::string> contents;
  for (int n = 1; n <= kPrograms * kSaves; ++n) contents.insert(ReadWholeFile(nameOf(n)));
  EXPECT_EQ(contents.size(), static_cast<std::size_t>(kPrograms * kSaves)) << "a picture was lost";
  EXPECT_EQ(Names(dir_).size(), static_cast<std::size_t>(kPrograms * kSaves));
}

}  // namespace

// The kernel's own protection of links in shared folders, off while this lives (and put
// back as it was), so that only the writer's rule stands between a link and the file it
// leads to. Tests that change the setting take a lock on it, so that two runs on one
// machine do not put back each other's value.
class KernelLinkProtectionOff {
 public:
  KernelLinkProtectionOff() {
    fd_ = open(kSetting, O_RDWR | O_CLOEXEC);
    if (fd_ < 0) return;
    if (flock(fd_, LOCK_EX) != 0) return;
    char old = 0;
    if (pread(fd_, &old, 1, 0) != 1) return;
    old_ = old;
    off_ = old == '0' || pwrite(fd_, "0\n", 2, 0) == 2;
  }
  ~KernelLinkProtectionOff() {
    if (fd_ < 0) return;
    if (old_ != 0 && old_ != '0') {
      const char back[2] = {old_, '\n'};
      EXPECT_EQ(pwrite(fd_, back, 2, 0), 2) << "fs.protected_symlinks could not be put back";
    }
    close(fd_);
  }
  KernelLinkProtectionOff(const KernelLinkProtectionOff&) = delete;
  KernelLinkProtectionOff& operator=(const KernelLinkProtectionOff&) = delete;
  bool Off() const { return off_; }

 private:
  static constexpr const char* kSetting = "/proc/sys/fs/protected_symlinks";
  int fd_ = -1;
  char old_ = 0;
  bool off_ = false;
};

// Another user swaps a named pipe and a link to a private file under one name in a
// shared sticky folder, as fast as it can, while the writer writes to that name: the
// private file is never touched. The writer opens what it looked at, so the name is
// either the other user's pipe or the other user's link, both refused by the rule of
// shared folders.
TEST_F(FileWriteTest, ASwappedNameInASharedFolderCannotLeadTheWriterToAPrivateFile) {
  if (geteuid() != 0) GTEST_SKIP() << "a second user needs root to make";
  const KernelLinkProtectionOff unprotected;
  if (!unprotected.Off()) std::fprintf(stderr, "note: fs.protected_symlinks stays on here\n");
  const fs::path secret = dir_ / "privat.txt";
  WriteAll(secret, "geheim");
  ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
  const fs::path shared = dir_ / "gemeinsam";
  fs::create_directory(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const fs::path name = shared / "zgtoc";
  const fs::path other = shared / "zgtoc.other";

  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t swapper = fork();
  ASSERT_GE(swapper, 0);
  if (swapper == 0) {
    close(ready[0]);
    if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0) _exit(2);
    if (mkfifo(name.c_str(), 0666) != 0 || symlink(secret.c_str(), other.c_str()) != 0) _exit(3);
    if (write(ready[1], "x", 1) != 1) _exit(4);
    for (;;) renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE);
  }
  close(ready[1]);
  char x = 0;
  ASSERT_EQ(read(ready[0], &x, 1), 1) << "the other user could not make its names";
  close(ready[0]);

  const std::string table = "Tag;Datum\r\n0;30.12.\r\n";
  int refusedLink = 0, refusedPipe = 0;
  for (int i = 0; i < 3000; ++i) {
    try {
      platform::WriteFileReplacing(name.string(), table.data(), table.size());
      ADD_FAILURE() << "written through a name of the other user's";
      break;
    } catch (const platform::PlatformError& e) {
      const std::string what = e.what();
      if (what.find("Verkn\xFCpfung eines anderen Benutzers in einem gemeinsamen Ordner") != std::string::npos)
        ++refusedLink;
      if (what.find("Pipe eines anderen Benutzers in einem gemeinsamen Ordner") != std::string::npos)
        ++refusedPipe;
    }
  }
  kill(swapper, SIGKILL);
  waitpid(swapper, nullptr, 0);
  EXPECT_EQ(ReadWholeFile(secret), "geheim");
  struct stat st {};
  ASSERT_EQ(stat(secret.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  // Both sides of the swap were met.
  EXPECT_GT(refusedLink, 0);
  EXPECT_GT(refusedPipe, 0);
}

// A folder in which the user may not make a file is named in the message, for a new
// file and for one that would be replaced.
TEST_F(FileWriteTest, AFolderTheUserMayNotWriteIsNamed) {
  const fs::path locked = dir_ / "gesperrt";
  fs::create_directory(locked);
  WriteAll(locked / "da.csv", "bleibt");
  ASSERT_EQ(chmod((locked / "da.csv").c_str(), 0666), 0);
  ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
  for (const char* file : {"neu.csv", "da.csv"}) {
    SCOPED_TRACE(file);
    std::string error;
    {
      OrdinaryUser user(true);
      if (user.Failed(true)) GTEST_SKIP() << "cannot drop root rights here";
      error = ErrorOf((locked / file).string(), "neu");
    }
    EXPECT_NE(error.find(platform::ErrorReason(EACCES) + " (im Ordner " + locked.string() +
                         " darf keine Datei angelegt werden)"),
              std::string::npos)
        << error;
  }
  ASSERT_EQ(chmod(locked.c_str(), 0755), 0);
  EXPECT_EQ(ReadWholeFile(locked / "da.csv"), "bleibt");
  EXPECT_EQ(Names(locked), std::vector<std::string>{"da.csv"});
}

// Replacing a file, killed at any moment: the unnamed temporary file gets a short name
// only by being linked to one, so no empty file is ever left (a name is never made for a
// probe). At most the moment between that link and the rename can leave a whole copy.
TEST_F(FileWriteTest, KilledReplacementsLeaveNoEmptyFiles) {
  const fs::path file = dir_ / "jahr.csv";
  WriteAll(file, "alt");
  const std::string table(20000, 't');
  std::mt19937 random(12345);
  for (int i = 0; i < 400; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) platform::WriteFileReplacing(file.string(), table.data(), table.size());
    }
    usleep(static_cast<useconds_t>(random() % 3000));
    kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
  }
  int empty = 0;
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().filename() != "jahr.csv" && fs::file_size(e.path()) == 0) ++empty;
  EXPECT_EQ(empty, 0);
  const std::string now = ReadWholeFile(file);
  EXPECT_TRUE(now == "alt" || now == table);
}
