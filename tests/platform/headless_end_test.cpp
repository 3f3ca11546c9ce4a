// The end of a headless screen's script: typed keys that wait in the program's key
// buffer are read before the screen reports Quit, and a program that stops reading
// them does not keep the screen going.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "platform/screens/headless/Headless.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Screen.h"

using platform::Event;
using platform::HeadlessScreen;
using platform::Micros;
using platform::TickPeriod;

namespace {

// Waits on the screen as the event loop does, one tick at a time, until it reports
// Quit; reads one key a tick while readKeys holds. Returns the ticks that passed.
std::int64_t RunToQuit(HeadlessScreen& screen, std::size_t& keys, bool readKeys) {
  for (int guard = 0; guard < 100000; ++guard) {
    Event e;
    if (screen.WaitEvent(e, screen.Now() + TickPeriod)) {
      if (e.type == Event::Type::Quit) return screen.TicksPassed();
      continue;
    }
    if (readKeys && keys > 0) --keys;  // the tick's timer procedure takes a key
  }
  ADD_FAILURE() << "the screen never reported Quit";
  return -1;
}

TEST(HeadlessEndTest, KeysLeftAtTheScriptsEndAreReadFirst) {
  struct Case {
    std::size_t keys;
    bool read;
    std::int64_t ticks;  // the ticks the end takes
    std::size_t unread;  // what KeysLeftUnread says
  };
  const Case cases[] = {
      {0, true, 0, 0},
      {1, true, 1, 0},
      {5, true, 5, 0},
      {255, true, 255, 0},
      // A program that no longer reads keys: the end waits its ticks, then gives up.
      {3, false, HeadlessScreen::MaxTicksWithoutReading, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keys << (c.read ? " read" : " never read"));
    HeadlessScreen screen(64, 48, {}, false);
    std::size_t keys = c.keys;
    screen.SetKeysWaiting([&keys] { return keys; });
    EXPECT_EQ(RunToQuit(screen, keys, c.read), c.ticks);
    EXPECT_EQ(screen.KeysLeftUnread(), c.unread);
  }
}

// A program that reads its keys slowly (one every few ticks) is waited for as long as
// it reads them.
TEST(HeadlessEndTest, ASlowReaderIsWaitedForWhileItReads) {
  HeadlessScreen screen(64, 48, {}, false);
  std::size_t keys = 4;
  int tick = 0;
  screen.SetKeysWaiting([&keys] { return keys; });
  for (;;) {
    Event e;
    if (screen.WaitEvent(e, screen.Now() + TickPeriod)) {
      ASSERT_EQ(e.type, Event::Type::Quit);
      break;
    }
    if (++tick % (HeadlessScreen::MaxTicksWithoutReading / 2) == 0 && keys > 0) --keys;
    ASSERT_LT(tick, 100000);
  }
  EXPECT_EQ(keys, 0u);
  EXPECT_EQ(screen.KeysLeftUnread(), 0u);
}

}  // namespace
