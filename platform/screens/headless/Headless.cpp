// The headless screen: script playback on a virtual clock, presentation to an offscreen frame.
#include "platform/screens/headless/Headless.h"

#include <algorithm>
#include <csignal>
#include <iterator>

#include "platform/os/Process.h"
#include "platform/ui/EventLoop.h"

namespace platform {

// Plays a script as the input of a program that has no window. WaitEvent drives it all: it hands
// out pending_ first, then turns the front of actions_ into new pending events or into passing
// time, and reports Quit when both have run out and no typed key waits any more. Post and SetFocus
// feed the same queue, so their events come before the next script action. The clock is a count of
// whole periods that moves on only inside WaitEvent.
void QuitOnTerminationSignals() { WatchTerminationSignals(); }

HeadlessScreen::HeadlessScreen(int width, int height, std::vector<ScriptAction> actions, bool keepFrame)
    : width_(width),
      height_(height),
      keepFrame_(keepFrame),
      frame_(keepFrame ? width : 0, keepFrame ? height : 0),
      actions_(std::make_move_iterator(actions.begin()), std::make_move_iterator(actions.end())) {}

void HeadlessScreen::Append(const std::vector<ScriptAction>& actions) {
  actions_.insert(actions_.end(), actions.begin(), actions.end());
}

bool HeadlessScreen::ScriptDone() const { return actions_.empty() && pending_.empty(); }

Micros HeadlessScreen::Now() { return ticks_ * TickPeriod; }

// Returns true with an event. False means that no event came, not that the deadline is reached:
// with "ticks 2" and a deadline five periods ahead the clock moves two periods, and the caller has
// to wait again.
bool HeadlessScreen::WaitEvent(Event& event, Micros deadline) {
  while (true) {
    if (TakeQueuedEvent(pending_, event)) return true;
    if (actions_.empty()) {
      // The keys the script typed are read before the run ends.
      const std::size_t waiting = keysWaiting_ ? keysWaiting_() : 0;
      if (waiting > 0) {
        // A falling number shows that the program reads, so the patience starts anew.
        if (waiting < lastWaiting_) ticksWithoutReading_ = 0;
        lastWaiting_ = waiting;
        if (ticksWithoutReading_ < MaxTicksWithoutReading) {
          const Micros now = Now();
          if (deadline <= now) return false;
          // Rounded up, so the clock never stops short of the deadline: 2.5 periods ahead moves it
          // by 3.
          ticks_ += (deadline - now + TickPeriod - 1) / TickPeriod;
          ++ticksWithoutReading_;
          return false;
        }
      }
      unreadAtEnd_ = waiting;
      event = Event{};
      event.type = Event::Type::Quit;
      return true;
    }
    ScriptAction& action = actions_.front();
    if (action.kind == ScriptAction::Kind::Type) {
      // A text becomes events a character at a time, as they are taken.
      if (typed_ < action.text.size()) {
        for (const Event& e : EventsOfTypedCharacter(action.text[typed_])) pending_.push_back(e);
        ++typed_;
      }
      // An empty text ends here too, without an event.
      if (typed_ >= action.text.size()) {
        typed_ = 0;
        actions_.pop_front();
      }
      continue;
    }
    if (action.kind != ScriptAction::Kind::Ticks) {
      for (const Event& e : EventsOfAction(action)) pending_.push_back(e);
      actions_.pop_front();
      continue;
    }
    if (action.count <= 0) {
      actions_.pop_front();
      continue;
    }
    // Time passes only here: the clock moves on to the deadline in whole periods, and
    // each period counts against the script's ticks.
    const Micros now = Now();
    // A deadline already reached uses up no ticks; the action stays in front for a later wait.
    if (deadline <= now) return false;
    const std::int64_t periods =
        std::min<std::int64_t>((deadline - now + TickPeriod - 1) / TickPeriod, action.count);
    ticks_ += periods;
    action.count -= periods;
    if (action.count == 0) actions_.pop_front();
    return false;
  }
}

void HeadlessScreen::Present(const Canvas& main, std::span<const Rect> dirty,
                             const std::vector<const Window*>& overlays) {
  for (const Rect& d : dirty) {
    // Counted even when no frame is kept.
    presentedPixels_ += static_cast<long long>(d.right - d.left) * (d.bottom - d.top);
    if (keepFrame_) ComposeOnto(frame_, main, d, overlays);
  }
  frame_.ClearDirty();
}

void HeadlessScreen::Post(const Event& event) {
  // Focus events go through SetFocus so that HasFocus and the queue agree.
  if (event.type == Event::Type::FocusGained || event.type == Event::Type::FocusLost) {
    SetFocus(event.type == Event::Type::FocusGained);
    return;
  }
  pending_.push_back(event);
}

void HeadlessScreen::SetFocus(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  Event e;
  e.type = focused ? Event::Type::FocusGained : Event::Type::FocusLost;
  pending_.push_back(e);
}

void HeadlessScreen::SetCaption(const std::string& caption) {
  caption_ = caption;
  ++captionWrites_;
}

// The cast gives nullptr for another kind of screen and also when CurrentScreen returns nullptr.
HeadlessScreen* CurrentHeadless() { return dynamic_cast<HeadlessScreen*>(CurrentScreen()); }

}  // namespace platform
