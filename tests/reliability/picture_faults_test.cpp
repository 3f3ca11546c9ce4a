// Saving a picture where it cannot be written, or running out of room half-way: the error
// box names the file and the reason, the tick ends, the number is skipped, nothing is
// left behind, and the run goes on.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/pictures/Bmp.h"
#include "platform/text/ErrorText.h"
#include "tests/reliability/fault_fixture.h"
#include "tests/reliability/ordinary_user.h"
#include "tests/support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;

// The size of a 24-bit BMP file of the whole 1024 x 768 screen.
constexpr std::uintmax_t kScreenPictureBytes = 54 + 1024 * 3 * 768;

struct Blocked {
  const char* name;
  // Puts the obstacle in place and returns the base name the pictures get.
  std::function<std::string(FaultRun&)> block;
  int error;         // the reason the write fails
  bool asOtherUser;  // write while the effective user is not root
};

void PrintTo(const Blocked& c, std::ostream* os) { *os << c.name; }

class BlockedPicture : public FaultRun, public ::testing::WithParamInterface<Blocked> {};

TEST_P(BlockedPicture, ErrorNamesFileAndReasonAndTheRunGoesOn) {
  const Blocked& c = GetParam();
  StartObserved("ticks 1\n" + Answers("j", "j", "n") + "ticks 1\n");
  ASSERT_TRUE(StartDone);
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  PictureBaseName = c.block(*this);
  const std::string file = PictureBaseName + "01.bmp";
  const std::set<std::string> before = Tree();

  std::string err;
  {
    OrdinaryUser user(c.asOtherUser);
    if (user.Failed(c.asOtherUser)) GTEST_SKIP() << "cannot drop root rights here";
    // The box opens in the tick of the s; Enter closes it, and the next tick follows.
    err = PlayCapturingErrors("type s\nticks 3\nkey Return\nticks 2\n");
  }
  const std::vector<std::string> reports = Reports(err);
  ASSERT_EQ(reports.size(), 1u) << err;
  EXPECT_NE(reports[0].find(file), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find(platform::ErrorReason(c.error)), std::string::npos) << reports[0];
  EXPECT_EQ(Ticks().boxes, reports) << "the error box shows the same text";
  EXPECT_FALSE(platform::ErrorBoxOpen());
  EXPECT_FALSE(platform::ExitRequested());
  EXPECT_EQ(PictureCount, 1) << "the number is used up";
  EXPECT_EQ(DayCount, 0) << "the tick ended before its day step";
  EXPECT_EQ(Tree(), before) << "nothing is left behind";

  // The next picture gets the next number, and the run steps on.
  PictureBaseName = ProgramName;
  const std::string next = PlayCapturingErrors("type s\nticks 1\n");
  EXPECT_TRUE(Reports(next).empty()) << next;
  EXPECT_TRUE(fs::is_regular_file(ProgramName + "02.bmp"));
  EXPECT_EQ(fs::file_size(ProgramName + "02.bmp"), kScreenPictureBytes);
  EXPECT_EQ(PictureCount, 2);
  EXPECT_EQ(DayCount, 1);
}

const Blocked kBlocked[] = {
    // Only a batch run with --replace replaces a picture's name: otherwise the folder's
    // number would just be skipped.
    {"FolderWhereThePictureGoesInABatchRun",
     [](FaultRun&) {
       BatchRun = true;
       ReplacePictures = true;
       fs::create_directory(ProgramName + "01.bmp");
       return ProgramName;
     },
     EISDIR, false},
    {"PathBelowAFile",
     [](FaultRun& run) {
       run.WriteFile("datei", "kein Ordner");
       return "datei/" + ProgramName;
     },
     ENOTDIR, false},
    {"MissingFolder", [](FaultRun&) { return "fehlt/" + ProgramName; }, ENOENT, false},
    {"ReadOnlyFolder",
     [](FaultRun&) {
       fs::create_directory("nurlesen");
       fs::permissions("nurlesen", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
       return "nurlesen/" + ProgramName;
     },
     EACCES, true},
};

INSTANTIATE_TEST_SUITE_P(Places, BlockedPicture, ::testing::ValuesIn(kBlocked),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(FaultRun, DiskFullHalfWayLeavesNoPartialPicture) {
  StartObserved("ticks 1\n" + Answers("j", "j", "n") + "ticks 1\n");
  ASSERT_TRUE(StartDone);
  const std::set<std::string> before = Tree();
  std::string err;
  {
    // 64 KiB of a picture of more than 2 MB get written, then the disk is full.
    FileSizeLimit full(64 * 1024);
    ASSERT_TRUE(full.Ok());
    err = PlayCapturingErrors("type s\nticks 3\nkey Return\nticks 2\n");
  }
  const std::vector<std::string> reports = Reports(err);
  ASSERT_EQ(reports.size(), 1u) << err;
  EXPECT_NE(reports[0].find(ProgramName + "01.bmp"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find(platform::ErrorReason(EFBIG)), std::string::npos) << reports[0];
  EXPECT_EQ(Ticks().boxes, reports);
  EXPECT_EQ(Tree(), before) << "no partial picture and no temporary file remain";
  EXPECT_EQ(PictureCount, 1);
  EXPECT_EQ(DayCount, 0);

  // With room again the run goes on, and a picture reported as saved is complete.
  const std::string next = PlayCapturingErrors("type s\nticks 1\ntype x\nticks 1\n");
  EXPECT_TRUE(Reports(next).empty()) << next;
  EXPECT_EQ(DayCount, 2);
  const std::string saved = ProgramName + "02.bmp";
  ASSERT_EQ(fs::file_size(saved), kScreenPictureBytes);
  const platform::Bitmap bmp = platform::LoadBmp(saved);
  EXPECT_EQ(bmp.Width(), 1024);
  EXPECT_EQ(bmp.Height(), 768);
}

}  // namespace
