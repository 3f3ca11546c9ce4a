// The windows of the event loop's tests: a main window that records what reaches it, and
// a small dialog.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/EventLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Widgets.h"

namespace probe {

using platform::Key;
using platform::ShiftState;

// A main window that records what it receives; a test can hook its ticks.
class ProbeWindow : public platform::Window {
 public:
  ProbeWindow(int w, int h) : Window(w, h) {}
  void TimerEvent() override {
    ++ticks;
    if (onTick) onTick();
  }
  bool TimerIdle() const override { return idle && idle(); }
  bool KeyDownEvent(Key key, ShiftState) override {
    keys.push_back(key);
    return false;
  }
  void CharEvent(char& ch) override { chars.push_back(ch); }
  void ActivateEvent() override { ++activations; }
  void MouseUpEvent(ShiftState, ShiftState shift, int x, int y) override {
    ups.push_back({x, y, static_cast<int>(shift)});
  }
  int ticks = 0;
  int activations = 0;
  std::function<void()> onTick;
  std::function<bool()> idle;
  std::vector<Key> keys;
  std::string chars;
  std::vector<std::vector<int>> ups;
};

// A dialog with one OK button (default and cancel) and an edit field.
class ProbeDialog : public platform::Dialog {
 public:
  ProbeDialog() : Dialog(200, 100) {
    Ok.Caption = "OK";
    Ok.Result = platform::ModalResult::Ok;
    Ok.SetBounds(60, 60, 80, 25);
    Field.SetBounds(20, 20, 160, 21);
    Add(Field);
    Add(Ok);
    DefaultButton = &Ok;
    CancelButton = &Ok;
    OnActivate = [this] { SetFocus(&Field); };
    SetPosition(100, 50);
  }
  platform::Edit Field;
  platform::Button Ok;
};

}  // namespace probe
