// The error message box: a modal dialog with an error text and an OK button.
#pragma once

#include <string>

#include "platform/ui/Widgets.h"

namespace platform {

// The message box's dialog, sized to its text (one line a "\n"-separated part).
class MessageBoxDialog : public Dialog {
 public:
  MessageBoxDialog(const std::string& caption, const std::string& text);
  const std::string& Text() const { return text_; }
  Button OkButton;
  void PaintEvent() override;

 private:
  std::vector<std::string> lines_;
  std::string text_;
};

// Shows the text in a modal error box centred on the screen and returns when it is
// closed (Enter, Escape, or a click on OK).
void ShowErrorBox(const std::string& text);

// The error box while it is open, else nullptr.
MessageBoxDialog* OpenErrorBox();

// Makes the error box the error display of ReportError (EventLoop.h).
void UseErrorBox();

}  // namespace platform
