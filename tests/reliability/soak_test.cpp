// A long headless run in continuous stepping, the day counter wrapping after each year:
// its resident memory stays where it was after the first year, and it closes every file
// it opens.
//
// An optimised build runs 100,000 ticks (about 270 years of days, some 20 s). Under the
// sanitizers, which make every tick slower and memory figures meaningless, it runs 10,000
// ticks (27 years) and leaves the memory check out. Another length:
//   ZG_SOAK_TICKS=1000000 build/release/tests/test_reliability --gtest_filter='Soak*'
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/reliability/fault_fixture.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr int kYear = 366;
constexpr int kChunk = 10000;
constexpr long kAllowedGrowth = 1 << 20;
constexpr std::uintmax_t kScreenPictureBytes = 54 + 1024 * 3 * 768;

int SoakTicks() {
  if (const char* env = std::getenv("ZG_SOAK_TICKS")) {
    const int n = std::atoi(env);
    if (n > kYear) return n;
  }
  return kSanitized ? 10000 : 100000;
}

// The resident memory of this process in bytes.
long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long total = 0, resident = 0;
  statm >> total >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// The open file descriptors of this process (the one that lists them included).
int OpenFiles() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

using Soak = FaultRun;

TEST_F(Soak, MemoryAndFileHandlesStayPutInContinuousStepping) {
  const int total = SoakTicks();
  WriteFile(ProgramName + ".txt", "Die Zeitgleichung\r\nDauerlauf\r\nEine Zeile\r\n");
  // The first year, with two pictures: the heap has then seen everything once, and the
  // allocator has settled on where it keeps a picture's buffers.
  StartObserved("ticks 1\n" + Answers("j", "j", "n") + "type e\nticks 100\ntype s\nticks 100\ntype s\nticks " +
                std::to_string(kYear - 200) + "\n");
  ASSERT_TRUE(StartDone);
  ASSERT_EQ(DayCount, kYear);
  const long memoryAfterYear = ResidentBytes();
  const int filesAfterYear = OpenFiles();

  // Then year after year, a picture every 10,000 days.
  int pictures = 2;
  for (int done = kYear; done < total; done += kChunk) {
    Play("type s\nticks " + std::to_string(std::min(kChunk, total - done)) + "\n");
    ++pictures;
    ASSERT_FALSE(platform::ExitRequested());
    ASSERT_FALSE(platform::ErrorBoxOpen());
  }
  const long memoryAtEnd = ResidentBytes();
  const int filesAtEnd = OpenFiles();
  std::printf("soak: %d ticks, resident %ld KiB after the first year, %ld KiB at the end; %d open files\n", total,
              memoryAfterYear / 1024, memoryAtEnd / 1024, filesAtEnd);

  EXPECT_EQ(DayCount, total % (kYear + 1)) << "the day counter wraps after day 366";
  EXPECT_EQ(PictureCount, pictures);
  for (int n = 1; n <= pictures; ++n) {
    SCOPED_TRACE(n);
    const std::string name = PictureName(ProgramName, n);
    ASSERT_TRUE(fs::exists(name));
    EXPECT_EQ(fs::file_size(name), kScreenPictureBytes);
  }
  EXPECT_EQ(filesAtEnd, filesAfterYear);
  if (!kSanitized) {
    EXPECT_LE(memoryAtEnd - memoryAfterYear, kAllowedGrowth);
  }
}

}  // namespace
