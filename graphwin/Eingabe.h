// Eingabe: the library's modal input dialog, asking for a text or a character.
#pragma once

#include <string>

#include "platform/ui/Widgets.h"

// The input dialog: a prompt, an edit field with the default answer, OK and cancel.
class TEingabeDialog : public platform::Dialog {
 public:
  // Creates the dialog hidden, with the controls as designed.
  TEingabeDialog();

  platform::Label Label1;
  platform::Edit Edit;
  platform::Button OKBtn;
  platform::Button EscBtn;

  // The dialog became active: the focus goes to Edit and its whole text is selected.
  void Naechster();
  // The cancel button: the program ends at once.
  void EscBtnClick();
  // A batch run whose script ends while a question is open says so on stderr.
  void QuitWhileModalEvent() override;
};

extern TEingabeDialog* EingabeDialog;

// The dialog's hint; empty at start, and hints are shown only when it is not empty.
extern std::string DialogHint;

// Creates EingabeDialog (any earlier one is destroyed).
void CreateEingabeDialog();

// Shows the prompt with answer as the default text, sized and centred for both, and
// waits until the dialog is confirmed; answer then holds the edit field's text.
void AskString(const std::string& prompt, std::string& answer);

// AskString with ch as a one-character default; ch := the last character of the answer
// (an empty answer keeps ch).
void AskChar(const std::string& prompt, char& ch);
