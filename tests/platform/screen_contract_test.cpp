// What the event loop needs of every screen backend, tried on each backend that can run
// here: the headless screen (virtual clock) and the backend pattern (real clock, events
// posted from any thread). The input each test needs is posted from the main window's
// ticks, so the tests hold on a real clock whatever the machine's speed.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/screens/headless/Headless.h"
#include "platform/screens/headless/Script.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Widgets.h"
#include "tests/platform/probe_windows.h"

#ifndef __EMSCRIPTEN__
#include "platform/screens/template/TemplateScreen.h"
#endif
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <csignal>

#include "platform/os/Process.h"
#endif

using platform::Event;
using platform::Key;
using platform::ShiftState;
using probe::ProbeDialog;
using probe::ProbeWindow;

namespace {

// A backend as the tests drive it: made at a size, given input as its platform would
// give it, asked what it shows.
struct Backend {
  const char* name;
  std::unique_ptr<platform::Screen> (*make)(int width, int height);
  void (*post)(platform::Screen& screen, const Event& event);
  const platform::Canvas& (*frame)(platform::Screen& screen);
  // Whether an event posted from another thread wakes its wait.
  bool postsFromAnyThread;
};

void PrintTo(const Backend& backend, std::ostream* os) { *os << backend.name; }

std::vector<Backend> Backends() {
  std::vector<Backend> backends;
  backends.push_back(
      Backend{"headless",
              [](int w, int h) -> std::unique_ptr<platform::Screen> {
                // A long script of ticks only: every test ends itself with a posted Quit.
                return std::make_unique<platform::HeadlessScreen>(w, h, platform::ParseScript("ticks 100000\n"));
              },
              [](platform::Screen& s, const Event& e) { static_cast<platform::HeadlessScreen&>(s).Post(e); },
              [](platform::Screen& s) -> const platform::Canvas& {
                return static_cast<platform::HeadlessScreen&>(s).Frame();
              },
              false});
#ifndef __EMSCRIPTEN__
  backends.push_back(
      Backend{"template",
              [](int w, int h) -> std::unique_ptr<platform::Screen> {
                return std::make_unique<platform::TemplateScreen>(w, h);
              },
              [](platform::Screen& s, const Event& e) { static_cast<platform::TemplateScreen&>(s).Post(e); },
              [](platform::Screen& s) -> const platform::Canvas& {
                return static_cast<platform::TemplateScreen&>(s).Frame();
              },
              true});
#endif
  return backends;
}

// The backend as the loop sees it, with its waits and presented pixels counted.
class WatchedScreen : public platform::Screen {
 public:
  explicit WatchedScreen(std::unique_ptr<platform::Screen> inner) : inner_(std::move(inner)) {}
  platform::Screen& Inner() { return *inner_; }
  int Width() const override { return inner_->Width(); }
  int Height() const override { return inner_->Height(); }
  platform::Micros Now() override { return inner_->Now(); }
  bool WaitEvent(Event& event, platform::Micros deadline) override {
    ++waits;
    return inner_->WaitEvent(event, deadline);
  }
  void Present(const platform::Canvas& main, std::span<const platform::Rect> dirty,
               const std::vector<const platform::Window*>& overlays) override {
    for (const platform::Rect& d : dirty)
      presented += static_cast<long long>(d.right - d.left) * (d.bottom - d.top);
    inner_->Present(main, dirty, overlays);
  }
  void SetCaption(const std::string& caption) override { inner_->SetCaption(caption); }
  bool HasFocus() const override { return inner_->HasFocus(); }
  long waits = 0;
  long long presented = 0;

 private:
  std::unique_ptr<platform::Screen> inner_;
};

Event Make(Event::Type type) {
  Event e;
  e.type = type;
  return e;
}

Event KeyDown(Key key) {
  Event e = Make(Event::Type::KeyDown);
  e.key = key;
  return e;
}

Event Char(char ch, bool ofKey) {
  Event e = Make(Event::Type::Char);
  e.ch = ch;
  e.ofKey = ofKey;
  return e;
}

Event Mouse(Event::Type type, int x, int y, ShiftState button, ShiftState held) {
  Event e = Make(type);
  e.x = x;
  e.y = y;
  e.button = button;
  e.shift = held;
  return e;
}

// Ticks a test may take before the fixture ends the run itself (a test that forgot its
// Quit, or a backend that lost it, then fails instead of running on).
constexpr int TickBound = 400;

class ScreenContractTest : public ::testing::TestWithParam<Backend> {
 protected:
  void Start(int w = 400, int h = 300) {
    auto watched = std::make_unique<WatchedScreen>(GetParam().make(w, h));
    screen = watched.get();
    // The timer starts when the screen is installed, a little after this.
    origin = screen->Now();
    platform::InitScreen(std::move(watched));
    platform::SetExitHandler(platform::ThrowProgramExit);
    main = std::make_unique<ProbeWindow>(w, h);
    platform::SetMainWindow(main.get());
  }
  void TearDown() override {
    main.reset();
    platform::InitScreen(nullptr);
    platform::SetExitHandler(nullptr);
  }
  void Post(const Event& e) { GetParam().post(screen->Inner(), e); }
  const platform::Canvas& Frame() { return GetParam().frame(screen->Inner()); }
  // Runs the loop with onTick as the main window's tick.
  platform::LoopEnd Run(std::function<void()> onTick) {
    main->onTick = [this, onTick] {
      if (main->ticks > TickBound) {
        Post(Make(Event::Type::Quit));
        return;
      }
      onTick();
    };
    return platform::RunLoop();
  }
  WatchedScreen* screen = nullptr;
  platform::Micros origin = 0;
  std::unique_ptr<ProbeWindow> main;
};

}  // namespace

TEST_P(ScreenContractTest, TicksComeOnTheClockWithoutSpinningAndQuitEndsTheLoop) {
  Start();
  std::vector<platform::Micros> times;
  const platform::LoopEnd end = Run([&] {
    times.push_back(screen->Now() - origin);
    if (main->ticks == 6) Post(Make(Event::Type::Quit));
  });
  EXPECT_EQ(end, platform::LoopEnd::Closed);
  EXPECT_FALSE(platform::ExitRequested());
  ASSERT_EQ(times.size(), 6u);
  for (std::size_t k = 0; k < times.size(); ++k)
    EXPECT_GE(times[k], static_cast<platform::Micros>(k + 1) * platform::TickPeriod) << "tick " << k + 1;
  // A wait ends at its deadline, or at an event: a few waits a tick, not a loop of them.
  EXPECT_LE(screen->waits, 2 * 6 + 2);
}

TEST_P(ScreenContractTest, KeysAndTheirCharactersReachTheMainWindowInOrder) {
  Start();
  Run([&] {
    if (main->ticks == 1) {
      for (const Event& e : {KeyDown(static_cast<Key>('A')), Char('a', true), KeyDown(Key::Return),
                             Char('\r', true), Char('\xE4', false)})
        Post(e);
    }
    if (main->ticks == 2) Post(Make(Event::Type::Quit));
  });
  EXPECT_EQ(main->keys, (std::vector<Key>{static_cast<Key>('A'), Key::Return}));
  EXPECT_EQ(main->chars, "a\r\xE4");
}

TEST_P(ScreenContractTest, AModalDialogTakesTheInputAndIsShownOverTheCanvasWhileTheTicksGoOn) {
  Start();
  ProbeDialog dialog;
  platform::Canvas& canvas = main->GetCanvas();
  const platform::ColorRef green = platform::MakeColor(0, 200, 0);
  canvas.SetBrushColor(green);
  canvas.FillRect(platform::Rect{0, 0, 400, 300});
  const int px = dialog.ClientLeft() + 5, py = dialog.ClientTop() + 5;
  int nested = 0;
  platform::ColorRef shown = 0;
  platform::ModalResult result = platform::ModalResult::None;
  Run([&] {
    if (dialog.Modal()) {
      ++nested;
      if (nested == 1) {
        Post(Char('x', false));
        Post(Char('y', false));
      }
      if (nested == 2) shown = Frame().GetPixel(px, py);
      if (nested == 3) {
        Post(KeyDown(Key::Return));
        Post(Char('\r', true));
      }
      return;
    }
    if (main->ticks == 1) result = platform::RunModal(dialog);
    if (main->ticks == 6) Post(Make(Event::Type::Quit));
  });
  EXPECT_EQ(result, platform::ModalResult::Ok);
  EXPECT_EQ(nested, 3);
  EXPECT_EQ(dialog.Field.Text(), "xy");
  EXPECT_TRUE(main->keys.empty());
  EXPECT_TRUE(main->chars.empty());
  EXPECT_EQ(shown, dialog.Color);
  // Closed: the screen shows the main canvas there again.
  EXPECT_EQ(Frame().GetPixel(px, py), green);
  EXPECT_EQ(canvas.GetPixel(px, py), green);
}

TEST_P(ScreenContractTest, ClicksGoToTheWindowUnderTheMouse) {
  Start();
  Run([&] {
    if (main->ticks == 1) {
      Post(Mouse(Event::Type::MouseDown, 7, 8, platform::LeftButton, platform::LeftButton));
      Post(Mouse(Event::Type::MouseUp, 7, 8, platform::LeftButton, 0));
    }
    if (main->ticks == 2) Post(Make(Event::Type::Quit));
  });
  ASSERT_EQ(main->ups.size(), 1u);
  EXPECT_EQ(main->ups[0], (std::vector<int>{7, 8, 0}));
}

TEST_P(ScreenContractTest, TheFocusFollowsTheBackendsFocusEvents) {
  Start();
  std::vector<bool> focus, active;
  Run([&] {
    focus.push_back(screen->HasFocus());
    active.push_back(platform::MainWindowActive());
    if (main->ticks == 1) Post(Make(Event::Type::FocusLost));
    if (main->ticks == 2) Post(Make(Event::Type::FocusGained));
    if (main->ticks == 3) Post(Make(Event::Type::Quit));
  });
  EXPECT_EQ(focus, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(active, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(main->activations, 1) << "the focus coming back activates the main window";
}

TEST_P(ScreenContractTest, OnlyTheChangedPartsArePresentedAndAnExposePresentsEverything) {
  Start(400, 300);
  platform::Canvas& canvas = main->GetCanvas();
  const platform::ColorRef red = platform::MakeColor(255, 0, 0), blue = platform::MakeColor(0, 0, 255);
  std::vector<long long> presented;
  Run([&] {
    presented.push_back(screen->presented);
    if (main->ticks == 2) {
      canvas.SetBrushColor(red);
      canvas.FillRect(platform::Rect{2, 3, 12, 8});
      canvas.SetBrushColor(blue);
      canvas.FillRect(platform::Rect{380, 290, 390, 300});
    }
    if (main->ticks == 3) Post(Make(Event::Type::Expose));
    if (main->ticks == 5) Post(Make(Event::Type::Quit));
  });
  ASSERT_EQ(presented.size(), 5u);
  EXPECT_EQ(presented[0], 400 * 300);  // showing the window presents it whole
  EXPECT_EQ(presented[1], presented[0]);
  EXPECT_EQ(presented[2] - presented[1], 10 * 5 + 10 * 10);
  EXPECT_EQ(presented[3] - presented[2], 400 * 300);
  EXPECT_EQ(presented[4], presented[3]);
  EXPECT_EQ(Frame().GetPixel(2, 3), red);
  EXPECT_EQ(Frame().GetPixel(389, 299), blue);
  EXPECT_EQ(Frame().GetPixel(200, 150), platform::MakeColor(255, 255, 255));
}

namespace {

// The backends whose platform delivers events by itself, from elsewhere than the loop.
class EventsFromElsewhereTest : public ScreenContractTest {};

std::vector<Backend> BackendsWithEventsFromElsewhere() {
  std::vector<Backend> backends;
  for (const Backend& b : Backends())
    if (b.postsFromAnyThread) backends.push_back(b);
  return backends;
}

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) { return info.param.name; }

}  // namespace

// While the ticks rest, the wait sleeps until an event comes, and the ticks resume
// after it.
TEST_P(EventsFromElsewhereTest, RestingTicksSleepUntilAnEventArrives) {
  Start();
  main->idle = [&] { return main->chars.empty(); };
  std::thread elsewhere([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Post(Char('a', false));
  });
  const long waitsBefore = screen->waits;
  Run([&] {
    if (main->ticks == 2) Post(Make(Event::Type::Quit));
  });
  elsewhere.join();
  EXPECT_EQ(main->chars, "a");
  EXPECT_EQ(main->ticks, 2);
  // Resting: one wait, woken by the character (and a look for a signal, perhaps); then
  // the two ticks and the Quit.
  EXPECT_LE(screen->waits - waitsBefore, 1 + 2 + 2 + 2);
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// A termination signal ends a resting wait as a closed window ends the program: the loop
// returns, though nothing was posted and the ticks rest.
TEST_P(EventsFromElsewhereTest, ATerminationSignalEndsARestingWait) {
  const Backend backend = GetParam();
  EXPECT_EXIT(
      {
        platform::InitScreen(backend.make(200, 100));
        ProbeWindow window(200, 100);
        window.idle = [] { return true; };
        platform::SetMainWindow(&window);
        platform::WatchTerminationSignals();
        std::thread signaller([] {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          std::raise(SIGTERM);
        });
        const platform::LoopEnd end = platform::RunLoop();
        signaller.join();
        // The hard end a second after the signal would end with status 0.
        std::_Exit(end == platform::LoopEnd::Closed ? 7 : 8);
      },
      ::testing::ExitedWithCode(7), "");
}
#endif

INSTANTIATE_TEST_SUITE_P(Backends, ScreenContractTest, ::testing::ValuesIn(Backends()), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, EventsFromElsewhereTest, ::testing::ValuesIn(BackendsWithEventsFromElsewhere()),
                         BackendName);
// The web build has none of them.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EventsFromElsewhereTest);
