// A flood of keys between two ticks: the key buffer keeps the first 255, drops the rest,
// and nothing else changes until the ticks take the kept keys one by one.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/reliability/fault_fixture.h"

namespace {

constexpr int kFlood = 100000;
constexpr int kKept = 255;

struct Flood {
  const char* name;
  const char* firstKeys;  // the script line of each of the first 255 keys
  char code;              // what each of them leaves in the buffer
};

void PrintTo(const Flood& c, std::ostream* os) { *os << c.name; }

class KeyFlood : public FaultRun, public ::testing::WithParamInterface<Flood> {};

TEST_P(KeyFlood, KeepsTheFirst255AndDropsTheRest) {
  const Flood& c = GetParam();
  StartObserved("ticks 1\n" + Answers("j", "j", "n") + "ticks 1\n");
  ASSERT_TRUE(StartDone);
  ASSERT_TRUE(SingleStep);
  ASSERT_EQ(DayCount, 0);
  const std::vector<platform::ColorRef> before(GraphCanvas->Row(0),
                                               GraphCanvas->Row(0) + GraphCanvas->Width() * GraphCanvas->Height());
  const std::set<std::string> files = Tree();

  // The dropped keys would save pictures if any of them got through.
  std::string flood;
  for (int i = 0; i < kKept; ++i) flood += std::string(c.firstKeys) + "\n";
  // In lines of a script's longest length, with no tick between them.
  for (int left = kFlood - kKept; left > 0; left -= 4000)
    flood += "type " + std::string(static_cast<std::size_t>(std::min(left, 4000)), 's') + "\n";
  Play(flood);

  EXPECT_EQ(KeyBuffer, std::string(kKept, c.code));
  EXPECT_EQ(DayCount, 0) << "no tick has run";
  EXPECT_TRUE(SingleStep);
  EXPECT_FALSE(Paused);
  EXPECT_EQ(PictureCount, 0);
  const std::vector<platform::ColorRef> after(GraphCanvas->Row(0),
                                              GraphCanvas->Row(0) + GraphCanvas->Width() * GraphCanvas->Height());
  EXPECT_TRUE(after == before) << "the screen is unchanged";

  // Each tick takes one kept key and steps one day; then the run waits again.
  Play("ticks " + std::to_string(kKept + 45) + "\n");
  EXPECT_EQ(DayCount, kKept);
  EXPECT_TRUE(KeyBuffer.empty());
  EXPECT_EQ(PictureCount, 0) << "no dropped key was taken";
  EXPECT_EQ(Tree(), files);
  EXPECT_FALSE(platform::ExitRequested());
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyFlood,
                         ::testing::Values(Flood{"TypedCharacters", "type x", 'x'},
                                           Flood{"SpecialKeys", "key Left", '\x0D'},
                                           Flood{"EnterKeys", "key Return", '\x17'},
                                           Flood{"FunctionKeys", "key F1", '\x01'}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
