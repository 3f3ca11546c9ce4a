// The input dialog on the headless screen: sizing and centring, caption, answers, the
// edit keys, cancel, clicks, hints and the ticks that go on while it is open.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "graphwin/Eingabe.h"
#include "graphwin/FensterGraf.h"
#include "platform/screens/headless/Headless.h"
#include "platform/ui/EventLoop.h"

namespace {

// Each test first calls Start, which builds the screen, the main window and the dialog, and then
// feeds the dialog scripted input. The dialog, the windows and the settings are globals, so
// TearDown has to put them back for the next test.
class EingabeTest : public ::testing::Test {
 protected:
  void Start(const std::string& script, int w = 1024, int h = 768) {
    InitHeadless(w, h, script);
    CreateGrundfenster();
    CreateEingabeDialog();
  }
  // Nulling each pointer after its delete lets this run twice in a row: the second delete then
  // acts on null and does nothing. The test of input that ran out relies on this, calling TearDown
  // itself before the framework does.
  void TearDown() override {
    delete EingabeDialog;
    EingabeDialog = nullptr;
    delete Grundfenster;
    Grundfenster = nullptr;
    GraphCanvas = nullptr;
    platform::InitScreen(nullptr);
    platform::SetExitHandler(nullptr);
    DialogHint.clear();
    Language = 1;
  }
  // Width of a text in the label's font.
  static int LabelWidth(const std::string& text) {
    // The text is measured on a canvas of its own with the label's font applied, so the result
    // does not depend on the label's current caption or size. The dialog must exist already.
    platform::Canvas c(1, 1);
    platform::ApplyFont(c, EingabeDialog->Label1.Font);
    return c.TextWidth(text);
  }
  // Asks with the script appended and returns the answer.
  static std::string Ask(const std::string& prompt, const std::string& answer, const std::string& script) {
    // The script has to be queued before the question, because AskString returns only once the
    // dialog is closed. The string goes in as the preset answer and comes back as the one given.
    AppendScript(script);
    std::string s = answer;
    AskString(prompt, s);
    return s;
  }
};

// A prompt whose width in the label font is exactly the given number of pixels: the
// widths of single characters add up (sum of advances), so a change-making search over a
// few characters finds one; the result is measured again by the caller.
std::string PromptOfWidth(int target) {
  // Each reachable width stores the character added last, and -1 marks a width not reached. If W
  // were 9 pixels wide and i 3, width 12 would store W because 3 is reachable, and walking back
  // from 12 would give "Wi". The target must not be negative.
  platform::Canvas canvas(1, 1);
  platform::ApplyFont(canvas, EingabeDialog->Label1.Font);
  const std::string alphabet = "Wmxnei.l";
  std::vector<int> from(static_cast<std::size_t>(target) + 1, -1);  // character index that reaches a width
  from[0] = 0;
  for (int w = 1; w <= target; ++w)
    for (std::size_t k = 0; k < alphabet.size() && from[static_cast<std::size_t>(w)] < 0; ++k) {
      const int cw = canvas.TextWidth(std::string(1, alphabet[k]));
      // A character counts only if it fits and the rest of the width is itself reachable; the size
      // check also keeps the index w - cw from falling below zero.
      if (cw > 0 && cw <= w && from[static_cast<std::size_t>(w - cw)] >= 0)
        from[static_cast<std::size_t>(w)] = static_cast<int>(k);
    }
  // An empty string reports that no combination adds up to the target, which is why the caller
  // measures the result before using it.
  if (from[static_cast<std::size_t>(target)] < 0) return "";
  std::string s;
  for (int w = target; w > 0;) {
    const char c = alphabet[static_cast<std::size_t>(from[static_cast<std::size_t>(w)])];
    s.push_back(c);
    w -= canvas.TextWidth(std::string(1, c));
  }
  return s;
}

// What the test's tick procedure saw while the dialog was open.
int ticks = 0;
int ticksInDialog = 0;
int activeInDialog = 0;
int activeOutside = 0;
bool inDialog = false;
char answer = 'j';
// The first tick opens the dialog from inside the tick procedure, so later ticks re-enter this
// function while that call is still waiting. The inDialog flag sends those to the counting branch.
// Without it they would be counted as ticks outside the dialog.
void AskInFirstTick() {
  ++ticks;
  if (inDialog) {
    ++ticksInDialog;
    if (platform::MainWindowActive()) ++activeInDialog;
    return;
  }
  if (platform::MainWindowActive()) ++activeOutside;
  if (ticks == 1) {
    inDialog = true;
    AskChar("Exzentrizit\xE4t<>0 (j/n)?", answer);
    inDialog = false;
    // Counted a second time within the same tick, to see that the main window is active again as
    // soon as the dialog has closed.
    if (platform::MainWindowActive()) ++activeOutside;
  }
}

}  // namespace

TEST_F(EingabeTest, CreatedAsDesigned) {
  Start("");
  const TEingabeDialog& d = *EingabeDialog;
  EXPECT_EQ(d.Width(), 344);
  EXPECT_EQ(d.ClientWidth(), 336);
  EXPECT_EQ(d.ClientHeight(), 167);
  EXPECT_EQ(d.Caption(), "Eingabe");
  EXPECT_FALSE(d.Visible());
  EXPECT_EQ(d.Label1.Caption(), "String-Eingabe");
  EXPECT_EQ(d.Label1.Top(), 24);
  EXPECT_EQ(d.Edit.Text(), "Eingabestring");
  EXPECT_EQ(d.Edit.Left(), 108);
  EXPECT_EQ(d.Edit.Top(), 65);
  EXPECT_EQ(d.Edit.Width(), 121);
  EXPECT_EQ(d.Edit.Height(), 21);
  EXPECT_EQ(d.OKBtn.Left(), 56);
  EXPECT_EQ(d.OKBtn.Width(), 81);
  EXPECT_EQ(d.OKBtn.Height(), 29);
  EXPECT_EQ(d.EscBtn.Left(), 208);
  EXPECT_EQ(d.EscBtn.Width(), 89);
  EXPECT_EQ(d.OKBtn.Glyph.Width(), 18);
  EXPECT_EQ(d.OKBtn.Glyph.Height(), 18);
  EXPECT_EQ(d.EscBtn.Glyph.Width(), 16);
  EXPECT_EQ(d.EscBtn.Glyph.Height(), 16);
  EXPECT_EQ(d.EscBtn.Hint, "Abbruch des Programmes");
  EXPECT_EQ(d.DefaultButton, &d.OKBtn);
  EXPECT_EQ(d.CancelButton, &d.EscBtn);
  // OK has the focus in a freshly made dialog, whereas the tests below type straight into the edit
  // field, so asking a question is expected to move the focus there.
  EXPECT_EQ(d.Focused(), &d.OKBtn);
}

TEST_F(EingabeTest, SizingAndCentring) {
  Start("");
  // The dialogWidth here is what the answer alone calls for; the width of the prompt is added to
  // the calculation in the loop. Thirty characters need a field of 30 x 15 = 450, and 450 + 70 +
  // 70 gives 590.
  struct Case {
    std::string prompt;
    std::string answer;
    int dialogWidth;
    int editWidth;
  };
  const std::string thirty(30, 'j');
  const std::vector<Case> cases = {
      {"Ja?", "j", 344, 150},
      {"Exzentrizit\xE4t<>0 (j/n)?", "j", 344, 150},
      {"", "", 344, 150},
      {"Kurz", thirty, 590, 450},
      {"Kurz", std::string(10, 'x'), 344, 150},
      {"Kurz", std::string(11, 'x'), 344, 165},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prompt + " / " + c.answer);
    CreateEingabeDialog();  // E0 = 121 for each case
    const std::string got = Ask(c.prompt, c.answer, "key Return\n");
    EXPECT_EQ(got, c.answer);
    const TEingabeDialog& d = *EingabeDialog;
    const int tw = LabelWidth(c.prompt);
    // A long prompt can widen the dialog beyond what the answer needs, since the label wants 35
    // pixels on either side.
    const int width = std::max(c.dialogWidth, tw + 70);
    EXPECT_EQ(d.Width(), width);
    EXPECT_EQ(d.Edit.Width(), c.editWidth);
    EXPECT_EQ(d.Edit.Left(), (width - c.editWidth) / 2);
    EXPECT_EQ(d.Label1.Width(), tw);
    EXPECT_EQ(d.Label1.Left(), (width - tw) / 2);
    // The 170 is the two button widths, 81 + 89, and the rest is split into three equal gaps. At a
    // width of 344 the gap is 174 / 3 = 58, so OK starts at 58 and Cancel at 2 x 58 + 81 = 197,
    // leaving 58 on the right.
    EXPECT_EQ(d.OKBtn.Left(), (width - 170) / 3);
    EXPECT_EQ(d.EscBtn.Left(), 2 * ((width - 170) / 3) + 81);
    EXPECT_EQ(d.Left(), (1024 - width) / 2);
    EXPECT_EQ(d.Top(), (768 - d.Height()) / 2);
  }
}

TEST_F(EingabeTest, APromptOf300PixelsGivesADialogOf370) {
  Start("");
  const std::string prompt = PromptOfWidth(300);
  // Checked with an assertion that stops the test, because a failed search returns "" and the
  // sizes below would then say nothing about a prompt of 300 pixels.
  ASSERT_EQ(LabelWidth(prompt), 300) << "no prompt of 300 pixels found";
  Ask(prompt, "j", "key Return\n");
  // 300 + 70 exceeds the 344 that the short answer gives, so the prompt decides. The field is then
  // centred at (370 - 150) / 2 = 110 and the label at (370 - 300) / 2 = 35.
  EXPECT_EQ(EingabeDialog->Width(), 370);
  EXPECT_EQ(EingabeDialog->Edit.Width(), 150);
  EXPECT_EQ(EingabeDialog->Edit.Left(), 110);
  EXPECT_EQ(EingabeDialog->Label1.Left(), 35);
}

TEST_F(EingabeTest, TheEditWidthOfThePreviousCallDecidesTheDialogWidth) {
  Start("");
  struct Case {
    int previousLength;  // answer length of the call before (0: a fresh dialog, E0 = 121)
    int length;
    int dialogWidth;
  };
  // The dialog is 70 wider than the first edit width, but at least 344: 220 gives 290 and so 344,
  // 450 gives 520, and 600 gives 670. The field itself ends at 15 pixels per character, at least
  // 150, whatever the call before was.
  const Case cases[] = {
      {0, 10, 344},   // 150 + 70 > 121: first edit width 220
      {40, 10, 520},  // E0 = 600, 3 x 150 < 600: first edit width 450
      {40, 14, 670},  // E0 = 600, neither rule: it stays 600
      {40, 30, 670},  // E0 = 600, 3 x 450 > 600: stays 600
      {1, 10, 344},   // E0 = 150
      {30, 2, 344},   // E0 = 450, 3 x 30 < 450: 90
      {30, 1, 344},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.previousLength << " then " << c.length);
    // A new dialog for each case, as the edit width left by the previous case would otherwise
    // decide this one.
    CreateEingabeDialog();
    if (c.previousLength > 0)
      Ask("Vorher", std::string(static_cast<std::size_t>(c.previousLength), 'v'), "key Return\n");
    Ask("Frage", std::string(static_cast<std::size_t>(c.length), 'a'), "key Return\n");
    EXPECT_EQ(EingabeDialog->Width(), c.dialogWidth);
    EXPECT_EQ(EingabeDialog->Edit.Width(), std::max(15 * c.length, 150));
  }
}

TEST_F(EingabeTest, CaptionByLanguage) {
  Start("");
  // Only 1 selects German, and any other value tried here, up to the largest the byte holds, gives
  // the English caption. The loop runs over int so that the trace prints a number and not a
  // character.
  for (int language : {1, 0, 2, 255}) {
    SCOPED_TRACE(language);
    Language = static_cast<std::uint8_t>(language);
    Ask("Frage", "j", "key Return\n");
    EXPECT_EQ(EingabeDialog->Caption(), language == 1 ? "Eingabe" : "Input");
  }
}

TEST_F(EingabeTest, AnswersAndTheEditKeys) {
  Start("");
  struct Case {
    const char* script;
    std::string answer;
  };
  // The preset text starts out fully selected, so typing or deleting replaces all of it, while
  // Left and Right first drop the selection at its start or end. In the case with Right, Left and
  // BackSpace the cursor goes to 6, then 5, and the "e" before it is removed, which leaves
  // "abcdf". Script text is UTF-8, and the answer holds one byte per character.
  const Case cases[] = {
      {"key Return", "abcdef"},
      {"type nein\nkey Return", "nein"},
      {"type n\xC3\xA4\nkey Return", "n\xE4"},
      {"key End\ntype X\nkey Return", "abcdefX"},
      {"key Home\ntype X\nkey Return", "Xabcdef"},
      {"key Left\ntype X\nkey Return", "Xabcdef"},
      {"key Right\nkey Left\nkey BackSpace\nkey Return", "abcdf"},
      {"key Home\nkey Delete\nkey Return", "bcdef"},
      {"key Delete\nkey Return", ""},
      {"key BackSpace\nkey Return", ""},
      {"key End\nkey BackSpace\nkey BackSpace\nkey Return", "abcd"},
      {"key Home\nkey Right\nkey Right\nkey shift+Right\ntype Q\nkey Return", "abQdef"},
      {"key End\nkey shift+Home\ntype Z\nkey Return", "Z"},
      {"key End\nkey shift+Left\nkey shift+Left\nkey Delete\nkey Return", "abcd"},
      {"key Home\nkey End\nkey Right\nkey Delete\ntype !\nkey Return", "abcdef!"},
      {"key Home\nkey Left\nkey BackSpace\nkey Return", "abcdef"},
      {"key End\nkey ctrl+a\nkey Tab\nkey shift+Tab\nkey Return", "abcdef"},
      {"key Tab\ntype x\nkey Return", "abcdef"},            // the focus left the edit field
      {"key Tab\nkey shift+Tab\ntype x\nkey Return", "x"},  // tabbing into the field selects all
      {"key End\nkey Tab\nkey shift+Tab\nkey Right\ntype x\nkey Return", "abcdefx"},
      {"key Tab\nkey space", "abcdef"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Ask("Text?", "abcdef", std::string(c.script) + "\n"), c.answer);
    EXPECT_FALSE(EingabeDialog->Visible());
    EXPECT_FALSE(platform::ExitRequested());
    EXPECT_TRUE(KeyBuffer.empty()) << "keys of the dialog reached the buffer";
  }
}

TEST_F(EingabeTest, AskCharTakesTheLastCharacter) {
  Start("");
  struct Case {
    char before;
    const char* script;
    char after;
  };
  // The preset is the single character, selected, so typing "ja" over 'n' gives the string "ja"
  // and the result 'a'.
  const Case cases[] = {
      {'n', "type ja\nkey Return", 'a'},       {'n', "type j\nkey Return", 'j'},
      {'n', "type nj\nkey Return", 'j'},       {'j', "key Return", 'j'},
      {'j', "key BackSpace\nkey Return", 'j'},  // an empty answer keeps the character
      {'n', "key Delete\nkey Return", 'n'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    AppendScript(std::string(c.script) + "\n");
    char ch = c.before;
    AskChar("Frage (j/n)?", ch);
    EXPECT_EQ(ch, c.after);
  }
}

TEST_F(EingabeTest, CancelEndsTheProgram) {
  // From the edit field, one Tab leads to OK and a second to Cancel, where Return and space both
  // press the button.
  for (const char* script :
       {"key Escape", "type abc\nkey Escape", "key Tab\nkey Tab\nkey Return", "key Tab\nkey Tab\nkey space"}) {
    SCOPED_TRACE(script);
    // The extra Return matters if cancelling ever stops working: the dialog would then accept the
    // answer and AskString would return, so the test fails. Without it the script would run out,
    // and that also ends in ProgramExit, hiding the fault.
    Start(std::string(script) + "\nkey Return\n");
    std::string s = "j";
    EXPECT_THROW(AskString("Frage", s), platform::ProgramExit);
    EXPECT_TRUE(platform::ExitRequested());
    EXPECT_FALSE(EingabeDialog->Visible());
    EXPECT_FALSE(EingabeDialog->Modal());
  }
}

// Any backend may end its input by itself (a script's end); the dialog asks the screen,
// not its type. Input that ran out leaves the question unanswered: a failed run. A Quit
// of a closed window ends the program normally.
TEST_F(EingabeTest, AQuitOfInputThatRanOutIsAFailedRunWhateverTheBackend) {
  class EndingScreen : public platform::Screen {
   public:
    explicit EndingScreen(bool ranOut) : ranOut_(ranOut) {}
    int Width() const override { return 1024; }
    int Height() const override { return 768; }
    platform::Micros Now() override { return 0; }
    // Delivers a Quit at once on every call, so the dialog gets no other input. The two runs
    // differ only in what InputRanOut answers.
    bool WaitEvent(platform::Event& e, platform::Micros) override {
      e = platform::Event{};
      e.type = platform::Event::Type::Quit;
      return true;
    }
    void Present(const platform::Canvas&, std::span<const platform::Rect>,
                 const std::vector<const platform::Window*>&) override {}
    void SetCaption(const std::string&) override {}
    bool HasFocus() const override { return true; }
    bool InputRanOut() const override { return ranOut_; }

   private:
    bool ranOut_;
  };
  for (const bool ranOut : {true, false}) {
    SCOPED_TRACE(ranOut ? "input ran out" : "window closed");
    Start("");
    // Replaces the headless screen that Start has just installed; the windows are already built by
    // then.
    platform::InitScreen(std::make_unique<EndingScreen>(ranOut));
    std::string s = "j";
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(AskString("Frage eins", s), platform::ProgramExit);
    // Fetching the text also ends the capture, which has to happen before the next round starts a
    // new one.
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Compared with ranOut so that both directions are tested: the message naming the open
    // question must appear when input ran out and must be absent when the window was closed.
    EXPECT_EQ(err.find("\"Frage eins\" was open") != std::string::npos, ranOut) << err;
    EXPECT_EQ(platform::ExitStatus(), ranOut ? 1 : 0);
    TearDown();
  }
}

TEST_F(EingabeTest, ClicksOnTheButtons) {
  Start("");
  const TEingabeDialog& d = *EingabeDialog;
  // Sized on the first call already; the second uses the same layout.
  Ask("Frage", "j", "key Return\n");
  // Gives the middle of a button in screen coordinates, as the script's click expects: the origin
  // of the client area plus the button's offset in it plus half its size.
  auto centre = [&](const platform::Button& b) {
    return std::to_string(d.ClientLeft() + b.Left() + b.Width() / 2) + " " +
           std::to_string(d.ClientTop() + b.Top() + b.Height() / 2);
  };
  // The point 2 2 lies outside the centred dialog. That click must neither close the dialog nor
  // disturb the typed "x", which the click on OK then accepts.
  EXPECT_EQ(Ask("Frage", "j", "type x\nclick 2 2\nclick " + centre(d.OKBtn) + "\n"), "x");
  EXPECT_FALSE(platform::ExitRequested());
  EXPECT_EQ(MouseX, 0) << "the click outside the dialog reached the main window";
  AppendScript("click " + centre(d.EscBtn) + "\n");
  std::string s = "j";
  EXPECT_THROW(AskString("Frage", s), platform::ProgramExit);
  EXPECT_TRUE(platform::ExitRequested());
}

TEST_F(EingabeTest, ModalDialogInATickKeepsTicksComing) {
  // The first tick opens the dialog, the next ten arrive while it is open, "n" and Return answer
  // it, and three more follow: 1 + 10 + 3 = 14 ticks.
  Start("ticks 1\nticks 10\ntype n\nkey Return\nticks 3\n");
  ticks = ticksInDialog = activeInDialog = activeOutside = 0;
  inDialog = false;
  answer = 'j';
  TimerProc = AskInFirstTick;
  RunMessageLoop();
  EXPECT_FALSE(platform::ExitRequested());
  EXPECT_EQ(answer, 'n');
  EXPECT_EQ(ticks, 14);
  EXPECT_EQ(ticksInDialog, 10);
  EXPECT_EQ(activeInDialog, 0);
  // Once before the question, once right after it in the same tick, and once in each of the three
  // last ticks.
  EXPECT_EQ(activeOutside, 1 + 1 + 3);
  EXPECT_TRUE(KeyBuffer.empty());
}

TEST_F(EingabeTest, DialogIsShownOverTheScreenButNotDrawnOnIt) {
  Start("ticks 1\nticks 2\nkey Return\nticks 1\n");
  const platform::ColorRef blue = platform::MakeColor(0, 0, 255);
  GraphCanvas->SetBrushColor(blue);
  GraphCanvas->FillRect(platform::Rect{0, 0, 1024, 768});
  struct Seen {
    platform::ColorRef client, caption, canvas;
  };
  // Static because the tick procedure is a lambda without captures and could not reach ordinary
  // locals. Statics outlive the test, so they are reset before use.
  static std::vector<Seen> seen;
  static bool asking;
  seen.clear();
  asking = false;
  TimerProc = [] {
    const TEingabeDialog& d = *EingabeDialog;
    // Ticks that arrive during the question skip this block because asking is set, and the last
    // tick skips it because samples exist by then. Only one dialog is opened.
    if (!asking && seen.empty()) {
      asking = true;
      std::string s = "j";
      AskString("Frage", s);
      asking = false;
    }
    const platform::Canvas& frame = platform::CurrentHeadless()->Frame();
    // The order of the samples follows from the nesting: the two ticks inside the dialog store
    // entries 0 and 1, the first tick stores entry 2 only after its question returns, and the last
    // tick stores entry 3.
    seen.push_back({frame.GetPixel(d.ClientLeft() + 2, d.ClientTop() + 2),
                    frame.GetPixel(d.Left() + d.Width() - 10, d.Top() + 8),  // right of the caption text
                    GraphCanvas->GetPixel(d.ClientLeft() + 2, d.ClientTop() + 2)});
  };
  RunMessageLoop();
  ASSERT_EQ(seen.size(), 4u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].client, EingabeDialog->Color);
    EXPECT_EQ(seen[i].caption, platform::CaptionColor);
    EXPECT_EQ(seen[i].canvas, blue);
  }
  // Closed: the screen shows the main canvas again where the dialog was.
  for (std::size_t i = 2; i < 4; ++i) {
    SCOPED_TRACE(i);
    // Entry 2 is taken in the same tick, directly after AskString returns, so the frame must
    // already be restored at that moment and not just by the next tick.
    EXPECT_EQ(seen[i].client, blue);
    EXPECT_EQ(seen[i].caption, blue);
  }
}

TEST_F(EingabeTest, HintsOfTheCancelButtonAndTheDialog) {
  Start("");
  struct Case {
    std::string dialogHint;
    bool overCancel;
    bool shown;
    std::string text;
  };
  // The button's own hint wins over the dialog's. The edit field shows the dialog's hint, or
  // nothing when that is empty.
  const Case cases[] = {
      {"", true, true, "Abbruch des Programmes"},
      {"", false, false, ""},
      {"Bitte j oder n", false, true, "Bitte j oder n"},
      {"Bitte j oder n", true, true, "Abbruch des Programmes"},
  };
  static bool shown;
  static std::string text;
  static bool overCancel;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialogHint + (c.overCancel ? " over cancel" : " over edit"));
    DialogHint = c.dialogHint;
    overCancel = c.overCancel;
    shown = false;
    text.clear();
    TimerProc = [] {
      TEingabeDialog& d = *EingabeDialog;
      const platform::Widget& w = overCancel ? static_cast<const platform::Widget&>(d.EscBtn) : d.Edit;
      // The event takes positions relative to the whole dialog window, while a widget's position
      // is relative to the client area, so the frame and the caption bar are added. The 3 pixels
      // put the pointer just inside the widget.
      d.MouseMoveEvent(platform::DialogFrameWidth + w.Left() + 3,
                       platform::DialogFrameWidth + platform::DialogCaptionHeight + w.Top() + 3, 0);
      shown = d.HintPopup().Visible();
      text = d.HintPopup().Text();
    };
    // The single tick runs the procedure above while the dialog is open, and Return then closes
    // it. The popup's state is therefore copied into statics during the tick, since it is expected
    // to be gone afterwards.
    Ask("Frage", "j", "ticks 1\nkey Return\n");
    EXPECT_EQ(shown, c.shown);
    if (c.shown) {
      EXPECT_EQ(text, c.text);
    }
    EXPECT_FALSE(EingabeDialog->HintPopup().Visible()) << "the hint outlived the dialog";
  }
}
