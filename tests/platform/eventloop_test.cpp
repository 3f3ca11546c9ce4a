// The event loop on the headless screen: ticks, modal loops, routing, errors, exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/screens/headless/Headless.h"
#include "platform/screens/headless/Script.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "tests/platform/probe_windows.h"

using platform::Key;
using platform::ShiftState;
using probe::ProbeDialog;
using probe::ProbeWindow;

namespace {

class EventLoopTest : public ::testing::Test {
 protected:
  void Start(const std::string& script, int w = 400, int h = 300) {
    platform::UseErrorBox();
    platform::InitScreen(std::make_unique<platform::HeadlessScreen>(w, h, platform::ParseScript(script)));
    platform::SetExitHandler(platform::ThrowProgramExit);
    main = std::make_unique<ProbeWindow>(w, h);
    platform::SetMainWindow(main.get());
  }
  void TearDown() override {
    main.reset();
    platform::InitScreen(nullptr);
    platform::SetExitHandler(nullptr);
  }
  platform::HeadlessScreen& Headless() { return *platform::CurrentHeadless(); }
  std::unique_ptr<ProbeWindow> main;
};

}  // namespace

TEST_F(EventLoopTest, ScriptTicksDriveTheTimerAndTheEndClosesTheLoop) {
  Start("ticks 5\ntype ab\nticks 2\n");
  EXPECT_EQ(platform::RunLoop(), platform::LoopEnd::Closed);
  EXPECT_EQ(main->ticks, 7);
  EXPECT_EQ(Headless().TicksPassed(), 7);
  EXPECT_EQ(main->chars, "ab");
  EXPECT_FALSE(platform::ExitRequested());

  // More script continues where the first run ended.
  Headless().Append(platform::ParseScript("ticks 3\n"));
  EXPECT_EQ(platform::RunLoop(), platform::LoopEnd::Closed);
  EXPECT_EQ(main->ticks, 10);
}

TEST_F(EventLoopTest, IdleTicksRestUntilAnEventAndResumeOnTheirRhythm) {
  // Idle until a character arrives: the five periods before it pass without a tick, and
  // the first tick after it comes at the end of the period it arrived in.
  Start("ticks 5\ntype a\nticks 2\n");
  std::vector<platform::Micros> tickTimes;
  main->idle = [&] { return main->chars.empty(); };
  main->onTick = [&] { tickTimes.push_back(Headless().Now()); };
  platform::RunLoop();
  EXPECT_EQ(Headless().TicksPassed(), 7);
  const std::vector<platform::Micros> expected = {6 * platform::TickPeriod, 7 * platform::TickPeriod};
  EXPECT_EQ(tickTimes, expected);
}

TEST_F(EventLoopTest, AModalWindowKeepsTheTicksComingWhileTheMainWindowIsIdle) {
  Start("ticks 1\nticks 4\nkey Return\nticks 2\n");
  ProbeDialog dialog;
  main->idle = [] { return true; };
  int nested = 0;
  main->onTick = [&] {
    if (dialog.Modal()) {
      ++nested;
      return;
    }
    platform::RunModal(dialog);
  };
  // The main window's ticks rest from the start, so nothing opens the dialog ...
  platform::RunLoop();
  EXPECT_EQ(main->ticks, 0);
  // ... until a tick runs: then the dialog's four periods bring four ticks.
  Headless().Append(platform::ParseScript("ticks 1\nticks 4\nkey Return\nticks 2\n"));
  main->idle = [&] { return !dialog.Modal() && main->ticks > 0; };
  platform::RunLoop();
  EXPECT_EQ(nested, 4);
}

TEST_F(EventLoopTest, KeyCharactersFollowTheirKeyUnlessConsumed) {
  Start("key Return\nkey Left\nkey a\nkey ctrl+b\n");
  platform::RunLoop();
  const std::vector<Key> keys = {Key::Return, Key::Left, static_cast<Key>('A'), static_cast<Key>('B')};
  EXPECT_EQ(main->keys, keys);
  EXPECT_EQ(main->chars, std::string("\r") + "a" + "\x02");
}

TEST_F(EventLoopTest, ModalLoopKeepsTicksComingAndTheMainWindowInactive) {
  Start("ticks 1\nticks 4\nkey Return\nticks 2\n");
  ProbeDialog dialog;
  int depth = 0, nestedTicks = 0, activeNested = 0, activeOutside = 0;
  platform::ModalResult result = platform::ModalResult::None;
  main->onTick = [&] {
    if (depth > 0) {
      ++nestedTicks;
      if (platform::MainWindowActive()) ++activeNested;
      return;
    }
    if (platform::MainWindowActive()) ++activeOutside;
    if (main->ticks == 1) {
      ++depth;
      result = platform::RunModal(dialog);
      --depth;
      if (platform::MainWindowActive()) ++activeOutside;
    }
  };
  platform::RunLoop();
  EXPECT_EQ(result, platform::ModalResult::Ok);
  EXPECT_EQ(nestedTicks, 4);
  EXPECT_EQ(activeNested, 0);
  EXPECT_EQ(activeOutside, 1 + 1 + 2);  // first tick, after the dialog, two later ticks
  EXPECT_EQ(main->ticks, 7);
  // The Return went to the dialog, and so did its character.
  EXPECT_TRUE(main->keys.empty());
  EXPECT_TRUE(main->chars.empty());
  EXPECT_FALSE(dialog.Visible());
}

TEST_F(EventLoopTest, TakingTheFocusAwayMakesTheMainWindowInactiveUntilItComesBack) {
  Start("ticks 2\n");
  int active = 0, inactive = 0;
  main->onTick = [&] { ++(platform::MainWindowActive() ? active : inactive); };
  platform::RunLoop();
  EXPECT_EQ(active, 2);

  Headless().SetFocus(false);
  EXPECT_FALSE(platform::MainWindowActive());
  Headless().Append(platform::ParseScript("ticks 3\n"));
  platform::RunLoop();
  EXPECT_EQ(inactive, 3);
  EXPECT_EQ(main->activations, 0);

  // Getting the focus back activates the main window, as a real window's focus event does.
  Headless().SetFocus(true);
  Headless().Append(platform::ParseScript("ticks 1\n"));
  platform::RunLoop();
  EXPECT_EQ(main->activations, 1);
  EXPECT_EQ(active, 3);
  EXPECT_TRUE(platform::MainWindowActive());
}

TEST_F(EventLoopTest, KeysGoToTheDialogWhileItIsOpen) {
  Start("ticks 1\ntype xy\nkey BackSpace\ntype z\nkey Return\ntype after\n");
  ProbeDialog dialog;
  main->onTick = [&] { platform::RunModal(dialog); };
  platform::RunLoop();
  EXPECT_EQ(dialog.Field.Text(), "xz");
  EXPECT_EQ(main->chars, "after");
}

// A key that a dialog consumes (Space on its focused button, Return) closes it; its
// character, which the keyboard sends after the key, reaches neither the dialog opened
// next nor the main window.
TEST_F(EventLoopTest, TheCharacterOfAKeyThatClosedADialogGoesNowhere) {
  struct Case {
    const char* name;
    const char* keys;  // typed into the first dialog, which they close
  };
  const Case cases[] = {
      {"space on the focused button", "key Tab\nkey space\n"},
      {"return in the field", "key Return\n"},
      {"shift+return in the field", "key shift+Return\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(std::string("ticks 1\n") + c.keys + "type x\nkey Return\nticks 1\n");
    ProbeDialog first, second;
    main->onTick = [&] {
      if (main->ticks != 1) return;
      platform::RunModal(first);
      platform::RunModal(second);
    };
    platform::RunLoop();
    EXPECT_EQ(first.Field.Text(), "");
    EXPECT_EQ(second.Field.Text(), "x");
    EXPECT_EQ(main->chars, "");
    TearDown();
  }
}

TEST_F(EventLoopTest, DialogIsComposedOverTheMainCanvasOnlyOnTheScreen) {
  Start("ticks 1\nticks 1\nkey Return\nticks 1\n");
  ProbeDialog dialog;
  platform::Canvas& canvas = main->GetCanvas();
  const platform::ColorRef green = platform::MakeColor(0, 200, 0);
  canvas.SetBrushColor(green);
  canvas.FillRect(platform::Rect{0, 0, 400, 300});
  // A point inside the dialog's client area, in screen coordinates.
  const int px = dialog.ClientLeft() + 5, py = dialog.ClientTop() + 5;
  platform::ColorRef shownDuring = 0, canvasDuring = 0;
  main->onTick = [&] {
    if (main->ticks == 1) {
      platform::RunModal(dialog);
    } else if (dialog.Modal()) {
      shownDuring = Headless().Frame().GetPixel(px, py);
      canvasDuring = canvas.GetPixel(px, py);
    }
  };
  platform::RunLoop();
  EXPECT_EQ(shownDuring, dialog.Color);
  EXPECT_EQ(canvasDuring, green);
  // Closed: the screen shows the main canvas there again.
  EXPECT_EQ(Headless().Frame().GetPixel(px, py), green);
  EXPECT_EQ(Headless().Frame().GetPixel(399, 299), green);
}

TEST_F(EventLoopTest, OnlyTheChangedPartsReachTheScreen) {
  Start("ticks 1\nticks 1\nticks 1\n", 400, 300);
  platform::Canvas& canvas = main->GetCanvas();
  const platform::ColorRef red = platform::MakeColor(255, 0, 0), blue = platform::MakeColor(0, 0, 255);
  // Per tick: the pixels presented, then what the screen shows at the two changes.
  std::vector<long long> presented;
  main->onTick = [&] {
    presented.push_back(Headless().PresentedPixels());
    if (main->ticks == 2) {
      // Two small changes in opposite corners.
      canvas.SetBrushColor(red);
      canvas.FillRect(platform::Rect{2, 3, 12, 8});
      canvas.SetBrushColor(blue);
      canvas.FillRect(platform::Rect{380, 290, 390, 300});
    }
  };
  platform::RunLoop();
  ASSERT_EQ(presented.size(), 3u);
  // Showing the window presents it whole once; a tick without change presents nothing.
  EXPECT_EQ(presented[0], 400 * 300);
  EXPECT_EQ(presented[1], presented[0]);
  // The two changes are presented alone, not the box around them.
  EXPECT_EQ(presented[2] - presented[1], 10 * 5 + 10 * 10);
  EXPECT_EQ(Headless().Frame().GetPixel(2, 3), red);
  EXPECT_EQ(Headless().Frame().GetPixel(389, 299), blue);
  EXPECT_EQ(Headless().Frame().GetPixel(200, 150), platform::MakeColor(255, 255, 255));
}

TEST_F(EventLoopTest, ClicksReachTheDialogInsideItAndNothingOutside) {
  ProbeDialog dialog;
  const int okX = dialog.ClientLeft() + dialog.Ok.Left() + 10;
  const int okY = dialog.ClientTop() + dialog.Ok.Top() + 10;
  Start("ticks 1\nclick 5 5\nticks 1\nclick " + std::to_string(okX) + " " + std::to_string(okY) +
        "\nticks 1\nclick 7 8\n");
  int ticksWhileOpen = 0;
  main->onTick = [&] {
    if (main->ticks == 1)
      platform::RunModal(dialog);
    else if (dialog.Modal())
      ++ticksWhileOpen;
  };
  platform::RunLoop();
  EXPECT_EQ(ticksWhileOpen, 1);
  // Only the click after the dialog reached the main window.
  ASSERT_EQ(main->ups.size(), 1u);
  EXPECT_EQ(main->ups[0], (std::vector<int>{7, 8, 0}));
}

TEST_F(EventLoopTest, LateTicksAreNotMadeUpFor) {
  // A screen whose clock jumps far ahead between waits.
  class JumpingScreen : public platform::Screen {
   public:
    int Width() const override { return 10; }
    int Height() const override { return 10; }
    platform::Micros Now() override { return now; }
    bool WaitEvent(platform::Event& e, platform::Micros deadline) override {
      if (++waits > 3) {
        e.type = platform::Event::Type::Quit;
        return true;
      }
      deadlines.push_back(deadline);
      now = deadline + 10 * platform::TickPeriod;  // a long stall
      return false;
    }
    void Present(const platform::Canvas&, std::span<const platform::Rect>,
                 const std::vector<const platform::Window*>&) override {}
    void SetCaption(const std::string&) override {}
    bool HasFocus() const override { return true; }
    platform::Micros now = 0;
    int waits = 0;
    std::vector<platform::Micros> deadlines;
  };
  auto screen = std::make_unique<JumpingScreen>();
  JumpingScreen* s = screen.get();
  platform::InitScreen(std::move(screen));
  main = std::make_unique<ProbeWindow>(10, 10);
  platform::SetMainWindow(main.get());
  platform::RunLoop();
  // One tick per stall, and the next one a whole period after the late one.
  EXPECT_EQ(main->ticks, 3);
  ASSERT_EQ(s->deadlines.size(), 3u);
  const platform::Micros p = platform::TickPeriod;
  EXPECT_EQ(s->deadlines[0], p);
  EXPECT_EQ(s->deadlines[1], p + 10 * p + p);
  EXPECT_EQ(s->deadlines[2], s->deadlines[1] + 10 * p + p);
}

// A real keyboard's character follows its key a little later; a tick in between may
// open a dialog. The character still goes to the window that took its key.
TEST_F(EventLoopTest, ACharacterGoesWhereItsKeyWentWhenATickOpensADialogBetween) {
  // A screen that delivers each event at its own time on a running clock.
  class TimedScreen : public platform::Screen {
   public:
    int Width() const override { return 400; }
    int Height() const override { return 300; }
    platform::Micros Now() override { return now; }
    bool WaitEvent(platform::Event& e, platform::Micros deadline) override {
      if (next == events.size()) {
        e = platform::Event{};
        e.type = platform::Event::Type::Quit;
        return true;
      }
      if (events[next].first > deadline) {
        now = deadline;
        return false;
      }
      now = std::max(now, events[next].first);
      e = events[next++].second;
      return true;
    }
    void Present(const platform::Canvas&, std::span<const platform::Rect>,
                 const std::vector<const platform::Window*>&) override {}
    void SetCaption(const std::string&) override {}
    bool HasFocus() const override { return true; }
    platform::Micros now = 0;
    std::vector<std::pair<platform::Micros, platform::Event>> events;
    std::size_t next = 0;
  };
  const platform::Micros tick = platform::TickPeriod;
  auto screen = std::make_unique<TimedScreen>();
  const auto at = [&screen](platform::Micros when, platform::Event::Type type, Key key, char ch) {
    platform::Event e;
    e.type = type;
    e.key = key;
    e.ch = ch;
    e.ofKey = type == platform::Event::Type::Char;
    screen->events.push_back({when, e});
  };
  // x goes down just before the third tick; its character comes 20 ms later, after the
  // tick, which opens the dialog. Then Return closes the dialog.
  at(3 * tick - 1000, platform::Event::Type::KeyDown, static_cast<Key>('X'), 0);
  at(3 * tick + 20000, platform::Event::Type::Char, Key::None, 'x');
  at(8 * tick, platform::Event::Type::KeyDown, Key::Return, 0);
  at(8 * tick + 20000, platform::Event::Type::Char, Key::None, '\r');
  platform::InitScreen(std::move(screen));
  platform::SetExitHandler(platform::ThrowProgramExit);
  main = std::make_unique<ProbeWindow>(400, 300);
  platform::SetMainWindow(main.get());
  ProbeDialog dialog;
  bool opened = false;
  main->onTick = [&] {
    if (main->ticks != 3 || opened) return;
    opened = true;
    platform::RunModal(dialog);
  };
  platform::RunLoop();
  ASSERT_TRUE(opened);
  EXPECT_EQ(main->keys, std::vector<Key>{static_cast<Key>('X')});
  EXPECT_EQ(main->chars, "x") << "the character of x reached the window it was typed in";
  EXPECT_EQ(dialog.Field.Text(), "") << "and not the dialog that opened after its key";
  EXPECT_FALSE(dialog.Visible());
}

TEST_F(EventLoopTest, ErrorInATickIsShownAndTicksGoOn) {
  Start("ticks 1\nticks 3\nkey Return\nticks 2\n");
  std::vector<bool> boxOpen;
  std::vector<platform::MessageBoxDialog*> boxes;
  main->onTick = [&] {
    boxOpen.push_back(platform::ErrorBoxOpen());
    boxes.push_back(platform::OpenErrorBox());
    if (main->ticks == 1) throw std::runtime_error("first failure");
    if (main->ticks == 3) throw std::runtime_error("second failure: ung\xFCltig");
  };
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(platform::RunLoop(), platform::LoopEnd::Closed);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("first failure"), std::string::npos) << err;
  // The Windows-1252 text reaches the terminal as UTF-8.
  EXPECT_NE(err.find("second failure: ung\xC3\xBCltig"), std::string::npos) << err;
  EXPECT_EQ(main->ticks, 6);
  // Ticks 2 to 4 ran while the box was open; the second error opened no second box.
  const std::vector<bool> expected = {false, true, true, true, false, false};
  EXPECT_EQ(boxOpen, expected);
  EXPECT_EQ(boxes[1], boxes[2]);
  EXPECT_EQ(boxes[2], boxes[3]);
  EXPECT_TRUE(main->keys.empty());  // the Return closed the box
  EXPECT_TRUE(main->chars.empty());
}

TEST_F(EventLoopTest, WithoutAnErrorDisplayAnErrorGoesToStderrOnly) {
  Start("ticks 3\n");
  platform::SetErrorDisplay({});
  std::vector<bool> active;
  main->onTick = [&] {
    active.push_back(platform::MainWindowActive());
    if (main->ticks == 1) throw std::runtime_error("no box for this");
  };
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(platform::RunLoop(), platform::LoopEnd::Closed);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no box for this"), std::string::npos) << err;
  EXPECT_EQ(main->ticks, 3);
  EXPECT_EQ(active, (std::vector<bool>{true, true, true})) << "no box took the main window's place";
  EXPECT_EQ(platform::OpenErrorBox(), nullptr);
}

TEST_F(EventLoopTest, ErrorBoxShowsTheTextAndClosesOnEscapeOrClick) {
  for (const char* closing : {"key Escape", "key Return", "click"}) {
    SCOPED_TRACE(closing);
    Start("ticks 2\n");
    std::string shownText;
    bool visible = false;
    main->onTick = [&] {
      if (main->ticks == 1) throw std::runtime_error("cannot write x.bmp");
      if (platform::MessageBoxDialog* box = platform::OpenErrorBox()) {
        shownText = box->Text();
        visible = box->Visible();
        const int x = box->ClientLeft() + box->OkButton.Left() + 5;
        const int y = box->ClientTop() + box->OkButton.Top() + 5;
        const std::string close =
            std::string(closing) == "click" ? "click " + std::to_string(x) + " " + std::to_string(y) : closing;
        Headless().Append(platform::ParseScript(close + "\nticks 1\n"));
      }
    };
    ::testing::internal::CaptureStderr();
    platform::RunLoop();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(shownText, "cannot write x.bmp");
    EXPECT_TRUE(visible);
    EXPECT_FALSE(platform::ErrorBoxOpen());
    EXPECT_TRUE(platform::MainWindowActive());
    EXPECT_EQ(main->ticks, 3);
  }
}

TEST_F(EventLoopTest, ExitProgramUnwindsToTheLoopFromAnyDepth) {
  struct Case {
    const char* name;
    std::string script;
    bool fromDialog;
  };
  const Case cases[] = {
      {"from a tick", "ticks 3\nticks 5\n", false},
      {"from inside a modal dialog", "ticks 1\nticks 2\nticks 5\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.script);
    ProbeDialog dialog;
    main->onTick = [&] {
      if (c.fromDialog && main->ticks == 1) platform::RunModal(dialog);
      if (main->ticks == 3) platform::ExitProgram();
    };
    EXPECT_EQ(platform::RunLoop(), platform::LoopEnd::Exited);
    EXPECT_TRUE(platform::ExitRequested());
    EXPECT_EQ(main->ticks, 3);
    EXPECT_FALSE(dialog.Modal());
    EXPECT_FALSE(dialog.Visible());
    EXPECT_TRUE(platform::MainWindowActive());
  }
}

TEST_F(EventLoopTest, ScriptEndingInsideADialogEndsTheProgram) {
  Start("ticks 1\ntype abc\n");
  ProbeDialog dialog;
  bool returned = false;
  main->onTick = [&] {
    platform::RunModal(dialog);
    returned = true;
  };
  EXPECT_EQ(platform::RunLoop(), platform::LoopEnd::Exited);
  EXPECT_FALSE(returned);
  EXPECT_TRUE(platform::ExitRequested());
  EXPECT_EQ(dialog.Field.Text(), "abc");
}

// The dialog hears of the end before the program ends, once.
TEST_F(EventLoopTest, ScriptEndingInsideADialogTellsTheDialog) {
  struct EndProbe : ProbeDialog {
    int quits = 0;
    void QuitWhileModalEvent() override { ++quits; }
  } dialog;
  Start("ticks 1\ntype a\n");
  main->onTick = [&] { platform::RunModal(dialog); };
  EXPECT_EQ(platform::RunLoop(), platform::LoopEnd::Exited);
  EXPECT_EQ(dialog.quits, 1);
}

// Running out of memory in a tick is reported with the German reason.
TEST_F(EventLoopTest, OutOfMemoryInATickGivesTheGermanReason) {
  Start("ticks 1\nkey Return\nticks 1\n");
  main->onTick = [&] {
    if (main->ticks == 1) throw std::bad_alloc();
  };
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(platform::RunLoop(), platform::LoopEnd::Closed);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("nicht gen\xC3\xBCgend Speicher"), std::string::npos) << err;
  EXPECT_EQ(err.find("bad_alloc"), std::string::npos) << err;
}

TEST_F(EventLoopTest, AWindowAlreadyModalCannotBeShownModallyAgain) {
  Start("ticks 1\nticks 1\nkey Return\nkey Return\n");
  ProbeDialog dialog;
  int opened = 0;
  main->onTick = [&] {
    ++opened;
    platform::RunModal(dialog);  // the nested tick's attempt fails and is reported
  };
  ::testing::internal::CaptureStderr();
  platform::RunLoop();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(opened, 2);
  EXPECT_NE(err.find("modally"), std::string::npos) << err;
}
