// The built program in hostile surroundings: descriptors by any name, names that end in
// a slash, other users' pipes and links in shared folders, pipes whose reader has gone,
// file-size limits, termination signals while a table is written on a file system
// without O_TMPFILE, damaged catalogues.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/program_copy.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ReadWholeFile;

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// How a run of the program ended, with what it wrote to its standard error.
struct Outcome {
  bool exited = false;
  int status = -1;  // the exit status, or the signal that ended it
  std::string out, err;
};

class HostileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("zg-hostile-");
    tmp_ = dir_ / "tmp";
    fs::create_directory(tmp_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The names in a folder, sorted.
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Runs a shell script in the test's folder; the program is $P, the temporary folder
  // $TMPDIR is the test's own.
  Outcome Shell(const std::string& script) {
    WriteFile(dir_ / "run.sh", "set -u\nP='" + std::string(ZG_PROGRAM) + "'\n" + script + "\n");
    const std::string command = "cd '" + dir_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR='" +
                                tmp_.string() + "' bash run.sh >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    Outcome o;
    o.exited = WIFEXITED(status);
    o.status = WEXITSTATUS(status);
    o.out = ReadWholeFile(dir_ / "out.txt");
    o.err = ReadWholeFile(dir_ / "err.txt");
    fs::remove(dir_ / "run.sh");
    fs::remove(dir_ / "out.txt");
    fs::remove(dir_ / "err.txt");
    return o;
  }

  // Runs the program itself (no shell between) with more environment; its standard
  // output is stdoutFd when given.
  Outcome Program(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                  int stdoutFd = -1) {
    const fs::path outFile = dir_ / "prog-out.txt", errFile = dir_ / "prog-err.txt";
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(126);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      setenv("TMPDIR", tmp_.c_str(), 1);
      for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
      const int out = stdoutFd >= 0 ? stdoutFd : open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 1);
      dup2(err, 2);
      signal(SIGPIPE, SIG_DFL);
      std::vector<char*> argv{const_cast<char*>(ZG_PROGRAM)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(ZG_PROGRAM, argv.data());
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Outcome o;
    o.exited = WIFEXITED(status);
    o.status = o.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    o.out = ReadWholeFile(outFile);
    o.err = ReadWholeFile(errFile);
    fs::remove(outFile);
    fs::remove(errFile);
    return o;
  }

  // The table of the answers jjn as the program writes it.
  std::string Table(const std::string& extension = ".csv") {
    const fs::path ref = dir_ / ("referenz" + extension);
    const Outcome o = Program({"--table", ref.string(), "--answers", "jjn"});
    EXPECT_TRUE(o.exited && o.status == 0) << o.err;
    std::string text = ReadWholeFile(ref);
    fs::remove(ref);
    return text;
  }

  fs::path dir_;
  fs::path tmp_;
};

// A name that leads into a descriptor folder of /proc is written through that
// descriptor, however it is spelt: relative names from inside /proc, /dev/fd, a thread's
// folder, links into such a folder. The shell's file keeps what it had and what it
// writes before and after.
TEST_F(HostileTest, EverySpellingOfADescriptorIsWrittenThroughIt) {
  const std::string table = Table();
  fs::create_symlink("../../../../../../../../../../proc/self/fd/1", dir_ / "x");
  fs::create_symlink("/dev/fd", dir_ / "fds");
  fs::create_symlink("../../../../../../../../../../proc/self/fd", dir_ / "relative-fds");
  const char* const commands[] = {
      "(cd /proc/self/fd && \"$P\" --table 1 --answers jjn)",
      "(cd /proc/self && \"$P\" --table fd/1 --answers jjn)",
      "(cd /dev/fd && \"$P\" --table 1 --answers jjn)",
      "(cd /dev/fd && \"$P\" --table ./1 --answers jjn)",
      "(cd /proc/thread-self && \"$P\" --table fd/1 --answers jjn)",
      "(cd /proc/self/fd/../fd && \"$P\" --table ../fd/1 --answers jjn)",
      "\"$P\" --table /proc/thread-self/fd/1 --answers jjn",
      "\"$P\" --table x --answers jjn",
      "\"$P\" --table fds/1 --answers jjn",
      "\"$P\" --table relative-fds/1 --answers jjn",
  };
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    WriteFile(dir_ / "j.log", "OLD\n");
    const Outcome o = Shell(std::string("{ echo BEFORE; ") + command + "; echo AFTER; } >> j.log");
    EXPECT_TRUE(o.exited && o.status == 0) << o.err;
    const std::string log = ReadWholeFile(dir_ / "j.log");
    EXPECT_TRUE(log == "OLD\nBEFORE\n" + table + "AFTER\n") << log.substr(0, 100);
  }
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"fds", "j.log", "relative-fds", "tmp", "x"}));
}

// Names that the writer refuses, with the reason, leaving every file as it was: a name
// that ends in a slash names a folder (as the shell says), and a descriptor number the
// user never gave the program is none.
TEST_F(HostileTest, ANameEndingInASlashNamesAFolderAndAClosedDescriptorIsNone) {
  WriteFile(dir_ / "e.csv", "keep");
  WriteFile(dir_ / "notes", "keep too");
  fs::create_symlink("e.csv", dir_ / "l.csv");
  struct Case {
    std::string args;
    const char* message;
  };
  const Case cases[] = {
      {"--table e.csv/", "kein Ordner"},
      {"--table e.csv/.", "kein Ordner"},
      {"--table e.csv//", "kein Ordner"},
      {"--table l.csv/", "kein Ordner"},
      {"--table \"$PWD/e.csv/\"", "kein Ordner"},
      {"--table neu.csv/", "nicht gefunden"},
      {"--table /dev/fd/3 3<&-", "ung\xC3\xBCltiger Dateideskriptor"},
      {"--table /dev/fd/9 9<&-", "nicht gefunden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome o = Shell("\"$P\" --answers jjn " + c.args);
    EXPECT_TRUE(o.exited && o.status == 1) << o.err;
    EXPECT_NE(o.err.find("kann nicht geschrieben werden"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("nur zum Lesen"), std::string::npos) << o.err;
  }
  // notes/ is the same for a name without an extension (a CSV file).
  const Outcome o = Shell("\"$P\" --answers jjn --table notes/");
  EXPECT_TRUE(o.exited && o.status == 1) << o.err;
  EXPECT_EQ(ReadWholeFile(dir_ / "e.csv"), "keep");
  EXPECT_EQ(ReadWholeFile(dir_ / "notes"), "keep too");
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"e.csv", "l.csv", "notes", "tmp"}));
}

// Another user's pipe in a shared sticky folder is not written into: it would hand
// the table to that user, or stop the program for as long as the user likes. The
// user's own pipe there is written as before.
TEST_F(HostileTest, AnotherUsersPipeInASharedFolderIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a pipe to another user";
  const fs::path shared = dir_ / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  struct Case {
    const char* name;
    uid_t owner;
    int status;
  };
  const Case cases[] = {{"fremd.csv", 65534, 1}, {"eigen.csv", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path fifo = shared / c.name;
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    ASSERT_EQ(chmod(fifo.c_str(), 0666), 0);
    ASSERT_EQ(chown(fifo.c_str(), c.owner, c.owner), 0);
    // A reader that holds the pipe open (the pipe takes the whole table).
    const int reader = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const Outcome o = Program({"--table", fifo.string(), "--answers", "jjn"});
    EXPECT_TRUE(o.exited) << o.status;
    EXPECT_EQ(o.status, c.status) << o.err;
    char buffer[256];
    const ssize_t n = read(reader, buffer, sizeof buffer);
    close(reader);
    if (c.status == 1) {
      EXPECT_NE(o.err.find("Pipe eines anderen Benutzers"), std::string::npos) << o.err;
      EXPECT_EQ(n, -1) << "the table went into the pipe";
    } else {
      EXPECT_GT(n, 0);
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
  }
}

// SIGPIPE and SIGXFSZ are write errors: the program's message, nothing left behind,
// status 1. A pipe whose reader has gone takes neither a table nor the batch run's
// list of pictures; the pictures are still made.
TEST_F(HostileTest, APipeWithoutReaderAndAFileSizeLimitAreWriteErrors) {
  WriteFile(dir_ / "alt.csv", "old");
  WriteFile(dir_ / "script.txt", "ticks 1\ntype j\nkey Return\ntype j\nkey Return\ntype n\nkey Return\n"
                                 "type s\nticks 1\ntype s\nticks 1\n");
  struct Case {
    const char* script;
    const char* message;
  };
  const Case limits[] = {
      {"ulimit -f 20; \"$P\" --table alt.csv --answers all --reference", "Datei zu gro\xC3\x9F"},
      {"ulimit -f 20; \"$P\" --table neu.xlsx --answers all --reference", "zu gro\xC3\x9F"},
      {"ulimit -f 20; \"$P\" --headless --script script.txt", "Datei zu gro\xC3\x9F"},
  };
  for (const Case& c : limits) {
    SCOPED_TRACE(c.script);
    const Outcome o = Shell(c.script);
    EXPECT_TRUE(o.exited && o.status == 1) << o.status << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(ReadWholeFile(dir_ / "alt.csv"), "old");
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"alt.csv", "script.txt", "tmp"}));
    EXPECT_EQ(Names(tmp_), std::vector<std::string>{});
  }

  // A pipe whose reading end is closed before the program starts.
  const std::vector<std::vector<std::string>> runs = {
      {"--table", "-", "--answers", "jjn"},
      {"--table", "/dev/stdout", "--answers", "jjn"},
      {"--headless", "--script", "script.txt"},
  };
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args[1]);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    const Outcome o = Program(args, {}, fds[1]);
    close(fds[1]);
    EXPECT_TRUE(o.exited) << "ended by signal " << o.status;
    EXPECT_EQ(o.status, 1) << o.err;
    EXPECT_NE(o.err.find("kann nicht geschrieben werden"), std::string::npos) << o.err;
  }
  // Both pictures of the batch run were made.
  EXPECT_TRUE(fs::exists(dir_ / "zeitgleichung01.bmp"));
  EXPECT_TRUE(fs::exists(dir_ / "zeitgleichung02.bmp"));
}

// A termination signal while the table is written, on a file system without O_TMPFILE
// (the temporary file has a short name) or while the workbook is made in its temporary
// folder: the program ends by its own hand, the target is either as it was (status 1)
// or the whole new table (status 0), and nothing is left behind, neither beside the
// target nor in the temporary folder. A second signal ends the wait for the write at
// once (the hard end), with the same result.
TEST_F(HostileTest, TableModeEndsCleanlyOnTerminationSignals) {
  const std::string csv = Table(".csv");
  struct Case {
    const char* file;
    const char* at;
  };
  const Case cases[] = {{"jahr.csv", "fsync"}, {"jahr.xlsx", "mkdir"}, {"jahr.xlsx", "fsync"}};
  for (const Case& c : cases) {
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
      for (const int count : {1, 2}) {
        SCOPED_TRACE(std::string(c.file) + " at " + c.at + ", signal " + std::to_string(sig) + " x" +
                     std::to_string(count));
        WriteFile(dir_ / c.file, "old");
        const Outcome o = Program(
            {"--table", c.file, "--answers", "jjn"},
            {std::string("LD_PRELOAD=") + ZG_SHIM, "ZG_SHIM_NO_TMPFILE=1", "ZG_SHIM_SIGNAL=" + std::to_string(sig),
             std::string("ZG_SHIM_SIGNAL_AT=") + c.at, "ZG_SHIM_SIGNALS=" + std::to_string(count),
             "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"});
        EXPECT_TRUE(o.exited) << "ended by signal " << o.status;
        const std::string now = ReadWholeFile(dir_ / c.file);
        if (o.status == 0) {
          if (std::strstr(c.file, ".csv")) {
            EXPECT_TRUE(now == csv) << now.substr(0, 50);
          } else {
            EXPECT_EQ(now.substr(0, 2), "PK");
          }
        } else {
          EXPECT_EQ(o.status, 1) << o.err;
          EXPECT_EQ(now, "old");
        }
        EXPECT_EQ(Names(dir_), (std::vector<std::string>{c.file, "tmp"}));
        EXPECT_EQ(Names(tmp_), std::vector<std::string>{});
        fs::remove(dir_ / c.file);
        for (const std::string& left : Names(tmp_)) fs::remove_all(tmp_ / left);
      }
    }
  }
}

}  // namespace

namespace {

// The workbook's temporary folder in a shared temporary folder, under umask 000, while
// another user's watcher plants a link to the victim's file in every new zg-xlsx-*
// folder it sees; the preloaded shim leaves each new folder alone for a while, so the
// watcher sees it in time. The folder is private from the moment it exists: the
// victim's file stays as it was and the workbook is written. The victim and the
// watcher are two ordinary users; the program runs from a copy they can read.
TEST_F(HostileTest, TheWorkbooksFolderIsPrivateFromItsStart) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as two other users";
  const fs::path bin = dir_ / "bin", shared = dir_ / "shared", home = dir_ / "home";
  for (const fs::path& f : {shared, home}) fs::create_directory(f);
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  ASSERT_TRUE(EveryoneMayEnter(dir_)) << dir_ << " cannot be entered by another user (TMPDIR?)";
  CopyProgramForAnyUser(ZG_PROGRAM, bin);
  fs::copy_file(ZG_SHIM, bin / "shim.so");
  ASSERT_EQ(chmod((bin / "shim.so").c_str(), 0755), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  WriteFile(home / "notes.txt", "NOTES\n");
  ASSERT_EQ(chown(home.c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod(home.c_str(), 0755), 0);
  ASSERT_EQ(chown((home / "notes.txt").c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod((home / "notes.txt").c_str(), 0644), 0);
  const Outcome o =
      Shell("S='" + shared.string() + "'; H='" + home.string() + "'; B='" + bin.string() +
            "'\n"
            "setpriv --reuid=65533 --regid=65533 --clear-groups bash -c '\n"
            "  while :; do for d in \"$0\"/zg-xlsx-*; do [ -d \"$d\" ] && ln -s \"$1\" \"$d/tabelle.xlsx\" "
            "2>/dev/null; done; done' \"$S\" \"$H/notes.txt\" &\n"
            "watcher=$!\n"
            "status=0\n"
            "for run in 1 2 3; do\n"
            "  (umask 000; setpriv --reuid=65534 --regid=65534 --clear-groups env LD_PRELOAD=\"$B/shim.so\" "
            "ZG_SHIM_PAUSE_MS=300 ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 TMPDIR=\"$S\" "
            "\"$B/zeitgleichung\" --table \"$H/jahr.xlsx\" --answers jjn) || status=1\n"
            "done\n"
            "kill $watcher; wait $watcher 2>/dev/null\n"
            "exit $status");
  EXPECT_TRUE(o.exited && o.status == 0) << o.err;
  EXPECT_TRUE(ReadWholeFile(home / "notes.txt") == "NOTES\n") << "the victim's file was overwritten";
  EXPECT_EQ(ReadWholeFile(home / "jahr.xlsx").substr(0, 2), "PK");
  EXPECT_EQ(Names(home), (std::vector<std::string>{"jahr.xlsx", "notes.txt"}));
  EXPECT_EQ(Names(shared), std::vector<std::string>{});
}

}  // namespace

namespace {

// The keys a script types last are read before the run ends (the program reads one a
// tick): a script that ends in "type s" saves its picture.
TEST_F(HostileTest, AScriptsLastKeysAreRead) {
  const std::string answers = "ticks 1\ntype j\nkey Return\ntype j\nkey Return\ntype n\nkey Return\n";
  struct Case {
    std::string tail;
    int pictures;
  };
  const Case cases[] = {
      {"type s\n", 1},    {"key e\ntype s\nticks 1\n", 1}, {"type e\nticks 5\ntype ss\n", 2},
      {"type spxs\n", 2},  // x ends the pause
      {"ticks 3\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    WriteFile(dir_ / "script.txt", answers + c.tail);
    const Outcome o = Program({"--headless", "--size", "320x240", "--script", "script.txt"});
    EXPECT_TRUE(o.exited && o.status == 0) << o.err;
    std::string listed;
    for (int n = 1; n <= c.pictures; ++n) {
      const std::string name = "zeitgleichung0" + std::to_string(n) + ".bmp";
      EXPECT_TRUE(fs::exists(dir_ / name)) << name;
      listed += name + "\n";
      fs::remove(dir_ / name);
    }
    EXPECT_EQ(o.out, listed);
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"script.txt", "tmp"}));
  }
}

}  // namespace

namespace {

// A catalogue (GNU .mo) of the given translations, in the order gettext looks them up.
std::string Catalogue(std::vector<std::pair<std::string, std::string>> entries) {
  entries.emplace_back("", "Content-Type: text/plain; charset=UTF-8\n");
  std::sort(entries.begin(), entries.end());
  const std::uint32_t n = static_cast<std::uint32_t>(entries.size());
  std::string out;
  const auto word = [&out](std::uint32_t w) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((w >> (8 * i)) & 0xFF);
  };
  std::uint32_t at = 28 + 16 * n;
  std::string texts;
  std::vector<std::uint32_t> table;
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& [id, text] : entries) {
      const std::string& s = pass == 0 ? id : text;
      table.push_back(static_cast<std::uint32_t>(s.size()));
      table.push_back(at + static_cast<std::uint32_t>(texts.size()));
      texts += s + '\0';
    }
  for (const std::uint32_t w : {0x950412DEu, 0u, n, 28u, 28 + 8 * n, 0u, 0u}) word(w);
  for (const std::uint32_t w : table) word(w);
  return out + texts;
}

// The program copied to a folder of its own with an English catalogue beside it (the
// catalogue is the one given); runs it with --lang en.
class CatalogueTest : public HostileTest {
 protected:
  void SetUp() override {
    HostileTest::SetUp();
    fs::create_directories(dir_ / "bin" / "locale" / "en" / "LC_MESSAGES");
    fs::copy_file(ZG_PROGRAM, dir_ / "bin" / "zeitgleichung");
  }
  void Use(const std::string& catalogue) {
    WriteFile(dir_ / "bin" / "locale" / "en" / "LC_MESSAGES" / "zeitgleichung.mo", catalogue);
  }
  Outcome RunCopy(const std::string& args) {
    return Shell("\"" + (dir_ / "bin" / "zeitgleichung").string() + "\" --lang en " + args);
  }
};

// A damaged catalogue is not read: the program runs in its own texts and says so in
// one line. A translated format whose conversions differ from its message id's is not
// used.
TEST_F(CatalogueTest, ADamagedCatalogueIsNotRead) {
  const std::string real =
      ReadWholeFile(fs::path(ZG_LOCALE_BUILD_DIR) / "en" / "LC_MESSAGES" / "zeitgleichung.mo");
  ASSERT_GT(real.size(), 4000u);
  auto patched = [&real](std::size_t at, std::uint32_t value) {
    std::string s = real;
    for (int i = 0; i < 4; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return s;
  };
  const auto word = [&real](std::size_t at) {
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i)
      w |= static_cast<std::uint32_t>(static_cast<unsigned char>(real[at + static_cast<std::size_t>(i)]))
           << (8 * i);
    return w;
  };
  struct Case {
    std::string name, catalogue;
  };
  std::vector<Case> damaged;
  for (const std::size_t size : {std::size_t{20}, std::size_t{60}, std::size_t{100}, std::size_t{500},
                                 std::size_t{1000}, std::size_t{3000}})
    damaged.push_back({"cut to " + std::to_string(size), real.substr(0, size)});
  damaged.push_back({"a text beyond the end", patched(word(12) + 4, 0x7FFFFFF0u)});
  damaged.push_back({"a text without its end", patched(word(16) + 8, 0xFFFFu)});
  damaged.push_back({"tables beyond the end", patched(8, 0x10000000u)});
  damaged.push_back({"a hash entry beyond the texts", patched(word(24) + 4 * 3, 0x00FFFFFFu)});
  damaged.push_back({"a hash table beyond the end", patched(20, 0x0FFFFFFFu)});
  for (const Case& c : damaged) {
    SCOPED_TRACE(c.name);
    Use(c.catalogue);
    const Outcome ok = RunCopy("--table jahr.csv --answers jjn");
    EXPECT_TRUE(ok.exited && ok.status == 0) << ok.status << ok.err;
    EXPECT_NE(ok.err.find("is damaged"), std::string::npos) << ok.err;
    EXPECT_EQ(std::count(ok.err.begin(), ok.err.end(), '\n'), 1) << ok.err;
    const Outcome bad = RunCopy("--table fehlt/jahr.csv --answers jjn");
    EXPECT_TRUE(bad.exited && bad.status == 1) << bad.status << bad.err;
    EXPECT_NE(bad.err.find("kann nicht geschrieben werden"), std::string::npos) << bad.err;
  }
  // The catalogue as built is read.
  Use(real);
  const Outcome english = RunCopy("--table fehlt/jahr.csv --answers jjn");
  EXPECT_TRUE(english.exited && english.status == 1) << english.err;
  EXPECT_NE(english.err.find("cannot be written"), std::string::npos) << english.err;
  EXPECT_EQ(english.err.find("damaged"), std::string::npos) << english.err;

  // A sound catalogue with a translated format that would take other arguments.
  for (const char* wrong : {"%n%n%n%n %s %s", "%s %s %s %s", "%d: %s", "%1$s %2$s", "%s"}) {
    SCOPED_TRACE(wrong);
    Use(Catalogue({{"Die Datei %s kann nicht geschrieben werden: %s", wrong},
                   {"%s: unknown or misplaced argument '%s'\n", std::string(wrong) + "\n"},
                   {"kein Dateiname", "SOUND TRANSLATION"}}));
    const Outcome o = RunCopy("--table fehlt/jahr.csv --answers jjn");
    EXPECT_TRUE(o.exited && o.status == 1) << o.status << o.err;
    EXPECT_NE(o.err.find("Die Datei fehlt/jahr.csv kann nicht geschrieben werden"), std::string::npos) << o.err;
    const Outcome usage = RunCopy("--unknown");
    EXPECT_TRUE(usage.exited && usage.status == 2) << usage.status << usage.err;
    EXPECT_NE(usage.err.find("unknown or misplaced argument '--unknown'"), std::string::npos) << usage.err;
  }
  // ... while a translation with the same conversions is used.
  Use(Catalogue({{"Die Datei %s kann nicht geschrieben werden: %s", "SOUND %s: %s"}}));
  const Outcome sound = RunCopy("--table fehlt/jahr.csv --answers jjn");
  EXPECT_NE(sound.err.find("SOUND fehlt/jahr.csv: "), std::string::npos) << sound.err;
}

// Without /proc the program has no path of its own, and reads no catalogue at all:
// never one of the current folder, which is anybody's.
TEST_F(CatalogueTest, NoCatalogueOfTheCurrentFolder) {
  if (geteuid() != 0 || std::system("unshare --mount --fork true 2>/dev/null") != 0)
    GTEST_SKIP() << "needs root and mount namespaces to hide /proc";
  fs::create_directories(dir_ / "locale" / "en" / "LC_MESSAGES");
  WriteFile(dir_ / "locale" / "en" / "LC_MESSAGES" / "zeitgleichung.mo",
            Catalogue({{"%s: unknown or misplaced argument '%s'\n", "CURRENT FOLDER %s %s\n"}}));
  const Outcome o =
      Shell("unshare --mount --fork sh -c 'umount -l /proc && exec \"$0\" --lang en --unknown' \"$P\"");
  // (The status is the usage error's 2; a sanitizer build's leak checker, which needs
  // /proc and cannot read its options without it, makes it 1.)
  EXPECT_TRUE(o.exited && o.status != 0) << o.status << o.err;
  EXPECT_NE(o.err.find("unknown or misplaced argument '--unknown'"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("CURRENT FOLDER"), std::string::npos) << o.err;
}

}  // namespace

namespace {

// Whatever bytes --answers brings, no workbook holds them: bytes that are no answer
// letters are a usage error before anything is written, and the answers that pass make
// a workbook that is well-formed XML in every part, the Info sheet naming them.
TEST_F(HostileTest, TheWorkbookIsWellFormedWhateverTheAnswers) {
  if (std::system("python3 -c 'import zipfile, xml.etree.ElementTree' 2>/dev/null") != 0)
    GTEST_SKIP() << "needs python3";
  WriteFile(dir_ / "parse.py", "import sys, zipfile, xml.etree.ElementTree as ET\n"
                               "z = zipfile.ZipFile(sys.argv[1])\n"
                               "texts = ''\n"
                               "for n in z.namelist():\n"
                               "    if n.endswith('.xml') or n.endswith('.rels'):\n"
                               "        root = ET.fromstring(z.read(n))\n"
                               "        texts += ''.join(root.itertext())\n"
                               "print(texts)\n");
  // As the shell's $'...' gives them.
  for (const char* refused :
       {"\\xff\\xfej", "\\x01jn", "j\\x1bn", "\\xc3\\xa4b", "<&>", "\\xef\\xbf\\xbe", "\\xed\\xa0\\x80"}) {
    SCOPED_TRACE(refused);
    const Outcome o = Shell(std::string("\"$P\" --table jahr.xlsx --answers $'") + refused + "'");
    EXPECT_TRUE(o.exited && o.status == 2) << o.err;
    EXPECT_FALSE(fs::exists(dir_ / "jahr.xlsx"));
  }
  for (const char* answers : {"yYn", "jJN", "all"}) {
    SCOPED_TRACE(answers);
    const Outcome o =
        Shell(std::string("\"$P\" --table jahr.xlsx --answers ") + answers + " && python3 parse.py jahr.xlsx");
    EXPECT_TRUE(o.exited && o.status == 0) << o.err;
    EXPECT_NE(o.out.find(std::string(answers) == "all" ? "alle vier F\xC3\xA4lle" : answers), std::string::npos)
        << o.out.substr(0, 200);
    fs::remove(dir_ / "jahr.xlsx");
  }
}

}  // namespace

namespace {

// The workbook's temporary folder: an empty TMPDIR is as good as none (/tmp), and a
// temporary folder that is full is named in the one message the program writes (the
// library's own lines stay off the standard error).
TEST_F(HostileTest, TheWorkbooksTemporaryFolderEmptyOrFull) {
  const Outcome empty = Shell("TMPDIR= \"$P\" --table jahr.xlsx --answers jjn");
  EXPECT_TRUE(empty.exited && empty.status == 0) << empty.err;
  EXPECT_EQ(ReadWholeFile(dir_ / "jahr.xlsx").substr(0, 2), "PK");
  EXPECT_EQ(empty.err, "");
  if (geteuid() != 0 || std::system("unshare --mount --fork true 2>/dev/null") != 0)
    GTEST_SKIP() << "needs root and mount namespaces for a small file system";
  WriteFile(dir_ / "jahr.xlsx", "old");
  const Outcome full = Shell("unshare --mount --fork sh -c 'mount -t tmpfs -o size=64k zg-full \"$TMPDIR\" && "
                             "exec \"$0\" --table jahr.xlsx --answers all --reference' \"$P\"");
  EXPECT_TRUE(full.exited && full.status == 1) << full.status << full.err;
  EXPECT_NE(full.err.find("im Ordner f\xC3\xBCr tempor\xC3\xA4re Dateien " + tmp_.string()), std::string::npos)
      << full.err;
  EXPECT_NE(full.err.find("kein Speicherplatz"), std::string::npos) << full.err;
  EXPECT_EQ(full.err.find("[ERROR]"), std::string::npos) << full.err;
  EXPECT_EQ(full.err.find("ZIP_ERRNO"), std::string::npos) << full.err;
  EXPECT_EQ(std::count(full.err.begin(), full.err.end(), '\n'), 1) << full.err;
  EXPECT_EQ(ReadWholeFile(dir_ / "jahr.xlsx"), "old");
}

// Another user's file in a shared sticky folder cannot be replaced by an ordinary
// user, even when anybody may write it: the message says why. The user runs from a copy
// of the program that it can read.
TEST_F(HostileTest, AnotherUsersFileInAStickyFolderIsRefusedWithItsReason) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  const fs::path bin = dir_ / "bin", shared = dir_ / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  ASSERT_TRUE(EveryoneMayEnter(dir_)) << dir_ << " cannot be entered by another user (TMPDIR?)";
  CopyProgramForAnyUser(ZG_PROGRAM, bin);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  WriteFile(shared / "jahr.csv", "root's");
  ASSERT_EQ(chmod((shared / "jahr.csv").c_str(), 0666), 0);
  const Outcome o = Shell("cd shared && setpriv --reuid=65534 --regid=65534 --clear-groups \"" +
                          (bin / "zeitgleichung").string() + "\" --table jahr.csv --answers jjn");
  EXPECT_TRUE(o.exited && o.status == 1) << o.err;
  EXPECT_NE(o.err.find("anderen Benutzers in einem Ordner mit Sticky-Bit"), std::string::npos) << o.err;
  EXPECT_EQ(ReadWholeFile(shared / "jahr.csv"), "root's");
  EXPECT_EQ(Names(shared), std::vector<std::string>{"jahr.csv"});
}

}  // namespace
