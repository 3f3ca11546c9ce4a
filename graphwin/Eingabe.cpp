// Eingabe: the input dialog and AskString / AskChar.
#include "graphwin/Eingabe.h"

#include <algorithm>
#include <cstdio>

#include "graphwin/FensterGraf.h"
#include "platform/os/Process.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Translate.h"
#include "platform/ui/EventLoop.h"

// Asks the user for a text or a single character through one modal dialog, built on first use and
// then kept for later questions. AskString fits that shared dialog to the prompt and the default
// answer, centres it, runs it modally and then reads the edit field back; AskChar passes its
// character through the same path. Cancelling calls ExitProgram, so callers have no cancelled
// result to check for.
TEingabeDialog* EingabeDialog = nullptr;
std::string DialogHint;

namespace {

using platform::ColorRef;
using platform::MakeColor;

// The OK button's picture: a green check mark.
platform::Bitmap CheckMarkGlyph() {
  return platform::GlyphFromRows(
      {
          "..................",
          "..................",
          "..................",
          "..............DGD.",
          ".............DGGG.",
          "............DGGGD.",
          "...........DGGGD..",
          "..........DGGGD...",
          "..DGD....DGGGD....",
          "..GGGD..DGGGD.....",
          "..DGGGDDGGGD......",
          "...DGGGGGGD.......",
          "....DGGGGD........",
          ".....DGGD.........",
          "......DD..........",
          "..................",
          "..................",
          "..................",
      },
      ".GD", {MakeColor(255, 0, 255), MakeColor(0, 176, 0), MakeColor(0, 96, 0)});
}

// The cancel button's picture: a red prohibition sign over an exclamation mark.
platform::Bitmap ProhibitionGlyph() {
  return platform::GlyphFromRows(
      {
          "......RRRR......",
          "....RRRRRRRR....",
          "...RRRR..RRRR...",
          "..RRR..KK..RRR..",
          ".RRRRR.KK...RRR.",
          ".RR.RRRKK....RR.",
          "RRR..RRRK....RRR",
          "RR....RRR.....RR",
          "RR.....RRR....RR",
          "RRR....KRRR..RRR",
          ".RR......RRR.RR.",
          ".RRR...KK.RRRRR.",
          "..RRR..KK..RRR..",
          "...RRRR..RRRR...",
          "....RRRRRRRR....",
          "......RRRR......",
      },
      ".RK", {MakeColor(255, 0, 255), MakeColor(224, 0, 0), MakeColor(0, 0, 0)});
}

// The font of the dialog and its controls: 11 pixels (8 points), bold, black.
const platform::FontSpec DialogFont{"MS Sans Serif", 8, true, 0};
// The label's font: 15 pixels (11 points), bold, black.
const platform::FontSpec LabelFont{"MS Sans Serif", 11, true, 0};

// The width each AskString layout starts from; later steps only widen it, so the dialog never gets
// narrower than this.
constexpr int DesignWidth = 344;

}  // namespace

// The texts and horizontal positions set here are only starting values: AskString replaces them
// before it shows the dialog. The fonts, the vertical positions and the button sizes stay.
TEingabeDialog::TEingabeDialog() : platform::Dialog(336, 167) {
  Font = DialogFont;
  Color = MakeColor(255, 255, 255);
  SetCaption("Eingabe");
  ShowHint = true;

  Label1.Font = LabelFont;
  Label1.Centered = true;
  Label1.AutoSize = true;
  Label1.SetBounds(0, 24, 104, 16);
  Add(Label1);
  Label1.SetCaption("String-Eingabe");

  Edit.Font = DialogFont;
  Edit.SetBounds(108, 65, 121, 21);
  Add(Edit);
  Edit.SetText("Eingabestring");

  OKBtn.Font = DialogFont;
  OKBtn.Caption = platform::Tr("OK");
  OKBtn.Result = platform::ModalResult::Ok;
  OKBtn.Glyph = CheckMarkGlyph();
  // Derived from Glyph, so Glyph has to be set first.
  OKBtn.GlyphDisabled = platform::GreyedGlyph(OKBtn.Glyph);
  OKBtn.GlyphMargin = 2;
  OKBtn.SetBounds(56, 108, 81, 29);
  Add(OKBtn);

  EscBtn.Font = DialogFont;
  EscBtn.Caption = platform::Tr("Abbruch");
  EscBtn.Hint = platform::Tr("Abbruch des Programmes");
  EscBtn.ShowHint = true;
  // AskString turns the dialog's ShowHint off when DialogHint is empty; the button keeps a setting
  // of its own.
  EscBtn.ParentShowHint = false;
  EscBtn.Glyph = ProhibitionGlyph();
  EscBtn.GlyphDisabled = platform::GreyedGlyph(EscBtn.Glyph);
  EscBtn.OnClick = [this] { EscBtnClick(); };
  EscBtn.SetBounds(208, 108, 89, 29);
  Add(EscBtn);

  DefaultButton = &OKBtn;
  CancelButton = &EscBtn;
  SetFocus(&OKBtn);
  // Activation moves the focus from OK to Edit, so typing replaces the selected default answer.
  OnActivate = [this] { Naechster(); };

  if (platform::Screen* screen = platform::CurrentScreen())
    SetPosition((screen->Width() - Width()) / 2, (screen->Height() - Height()) / 2);
}

void TEingabeDialog::Naechster() {
  SetFocus(&Edit);
  Edit.SelectAll();
}

void TEingabeDialog::EscBtnClick() { platform::ExitProgram(); }

void TEingabeDialog::QuitWhileModalEvent() {
  // A closed window or a termination signal is the user's decision; only input that ran
  // out (a script's end) leaves the question unanswered against the run's plan.
  const platform::Screen* screen = platform::CurrentScreen();
  if (!screen || !screen->InputRanOut()) return;
  // Label1 still holds the prompt that AskString set, so the message can quote the open question.
  std::fprintf(
      stderr,
      platform::TrTerminal("%s: the script ended while the question \"%s\" was open; no answer was given\n"),
      platform::Windows1252ToUtf8(ProgramName).c_str(), platform::Windows1252ToUtf8(Label1.Caption()).c_str());
  std::fflush(stderr);
  // The script is incomplete: the run failed.
  platform::MarkRunFailed();
}

void CreateEingabeDialog() {
  // Deleting a null pointer does nothing, so the first call needs no check. References to an
  // earlier dialog are invalid after this.
  delete EingabeDialog;
  EingabeDialog = new TEingabeDialog();
}

void AskString(const std::string& prompt, std::string& answer) {
  if (!EingabeDialog) CreateEingabeDialog();
  TEingabeDialog& d = *EingabeDialog;
  d.Hint = DialogHint;
  d.ShowHint = !DialogHint.empty();

  int dialogWidth = DesignWidth;
  platform::Canvas& canvas = d.GetCanvas();
  // The prompt is measured on the canvas, which therefore needs the label's font first.
  platform::ApplyFont(canvas, d.Label1.Font);
  const int tw = canvas.TextWidth(prompt);
  // An estimate of 15 pixels a character, not a measurement.
  const int ew = 15 * static_cast<int>(answer.size());
  if (dialogWidth - 70 < tw) dialogWidth = tw + 70;

  // The first edit width decides only the dialog width.
  const int e0 = d.Edit.Width();
  // e0 is 121 on a new dialog, afterwards the width the last call left. With 121, a 20-character
  // answer gives ew = 300, editWidth = 370 and a dialog at least 440 wide.
  int editWidth = e0;
  if (ew + 70 > e0)
    editWidth = ew + 70;
  else if (3 * ew < e0)
    editWidth = 3 * ew;
  if (editWidth + 70 > dialogWidth) dialogWidth = editWidth + 70;

  // Three equal gaps: at width 344, (344 - 81 - 89) / 3 = 58, so OK starts at 58 and cancel at
  // 197, ending 58 before the edge.
  const int okLeft = (dialogWidth - d.OKBtn.Width() - d.EscBtn.Width()) / 3;
  d.OKBtn.SetLeft(okLeft);
  d.EscBtn.SetLeft(2 * okLeft + d.OKBtn.Width());

  // Answers of up to ten characters, even an empty one, get 150 pixels.
  const int finalEditWidth = std::max(ew, 150);
  d.Edit.SetBounds((dialogWidth - finalEditWidth) / 2, d.Edit.Top(), finalEditWidth, d.Edit.Height());
  d.Edit.SetText(answer);

  d.Label1.SetCaption(prompt);
  d.Label1.SetWidth(tw);
  d.Label1.SetLeft((dialogWidth - tw) / 2);

  d.SetSize(dialogWidth, d.Height());
  int originX = 0, originY = 0, clientWidth = ScreenWidth, clientHeight = ScreenHeight;
  if (platform::Window* main = platform::MainWindow()) {
    originX = main->Left();
    originY = main->Top();
    clientWidth = main->Width();
    clientHeight = main->Height();
  }
  // Centred over the main window, or over the screen area when there is none.
  d.SetPosition(originX + (clientWidth - dialogWidth) / 2, originY + (clientHeight - d.Height()) / 2);
  d.SetCaption(Language == 1 ? "Eingabe" : platform::Tr("Input"));

  platform::RunModal(d);
  answer = d.Edit.Text();
}

void AskChar(const std::string& prompt, char& ch) {
  std::string s(1, ch);
  AskString(prompt, s);
  // The last character counts, so a default "j" extended to "jn" gives 'n'.
  if (!s.empty()) ch = s.back();
}
