// The main window on the headless screen: key table and buffer, Ctrl+C, caption, text
// page, mouse, library start, file names, command line, errors in a tick.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphwin/FensterGraf.h"
#include "graphwin/Graph.h"
#include "platform/files/Files.h"
#include "platform/screens/headless/Headless.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/temp_dir.h"

using platform::Key;
using platform::ShiftState;

namespace {

// Plays scripted keys, clicks and ticks through the message loop of a headless screen and compares
// the library's global state with what the window's event handlers should leave there. A test
// installs a screen and a window, runs the loop until the script is used up or the program is
// asked to end, and then reads globals such as KeyBuffer, PageShown and StatusText. Other tests
// call the handlers, the key table, the file name rule or the command line directly. These globals
// outlive a test, so the fixture takes the window, the screen and the tick procedure down again
// afterwards.
constexpr ShiftState S = platform::ShiftKey, C = platform::CtrlKey, A = platform::AltKey;

class FensterGrafTest : public ::testing::Test {
 protected:
  // The screen has to be installed first, because creating the window measures it. Table tests
  // call this once per case with no TearDown between, and their exact comparisons of KeyBuffer
  // rely on a new start leaving no keys of the previous case behind.
  void Start(const std::string& script, int w = 320, int h = 240) {
    InitHeadless(w, h, script);
    CreateGrundfenster();
  }
  // GraphCanvas points at the canvas inside the window, so it must be cleared along with
  // Grundfenster or it would dangle. The window goes before the screen it was created on.
  // TimerProc is put back because a procedure such as RecordCaption would dereference the null
  // Grundfenster if a later tick ran it.
  void TearDown() override {
    delete Grundfenster;
    Grundfenster = nullptr;
    GraphCanvas = nullptr;
    platform::InitScreen(nullptr);
    platform::SetExitHandler(nullptr);
    TimerProc = EmptyProc;
  }
  // Valid only while a headless screen is installed: the pointer is dereferenced without a check,
  // so call Start first.
  platform::HeadlessScreen& Headless() { return *platform::CurrentHeadless(); }
};

// The test's tick procedure and what it saw.
std::vector<std::string> captionsSeen;
// Adds one entry per tick, so the size of captionsSeen also counts the ticks that ran. It needs a
// living Grundfenster.
void RecordCaption() { captionsSeen.push_back(Grundfenster->Caption()); }

int throwingTicks = 0;
std::vector<bool> errorBoxAtTick;
// The count and the state of the error box are recorded before the throw. A throwing tick
// therefore still counts, and its entry shows the box as earlier ticks left it, not the box its
// own error opens.
void ThrowOnFirstAndThirdTick() {
  ++throwingTicks;
  errorBoxAtTick.push_back(platform::ErrorBoxOpen());
  if (throwingTicks == 1) throw std::runtime_error("Picture cannot be written");
  if (throwingTicks == 3) throw std::runtime_error("Another failure");
}

}  // namespace

// Function keys give 1 to 12 without modifiers and 27 more with Shift alone, so F5 gives 5 and
// Shift+F5 gives 32; Ctrl, Alt or a mixture gives 0. Cursor and editing keys give 13 to 22
// whatever modifiers are held. Zero means that this table has no code for the key, not that the
// key is lost: Escape gives 0 here and still reaches the buffer as 27.
TEST(KeyCodeTest, TableWithExactModifierSets) {
  struct Case {
    Key key;
    ShiftState shift;
    int code;
  };
  const Case cases[] = {
      {Key::F1, 0, 1},
      {Key::F5, 0, 5},
      {Key::F12, 0, 12},
      {Key::F1, S, 28},
      {Key::F5, S, 32},
      {Key::F12, S, 39},
      {Key::F1, C, 0},
      {Key::F1, A, 0},
      {Key::F1, S | C, 0},
      {Key::F12, S | A, 0},
      {Key::F3, S | C | A, 0},
      {Key::Left, 0, 13},
      {Key::Left, S, 13},
      {Key::Left, C, 13},
      {Key::Left, S | C | A, 13},
      {Key::Right, A, 14},
      {Key::Up, 0, 15},
      {Key::Down, C, 16},
      {Key::Home, 0, 17},
      {Key::End, S, 18},
      {Key::PageUp, 0, 19},
      {Key::PageDown, 0, 20},
      {Key::Insert, 0, 21},
      {Key::Delete, 0, 22},
      {Key::Delete, S | C, 22},
      {Key::Return, 0, 0},
      {Key::Escape, 0, 0},
      {static_cast<Key>('A'), 0, 0},
      {static_cast<Key>('C'), C, 0},
      {Key::Other, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "key " << static_cast<int>(c.key) << " shift " << c.shift);
    EXPECT_EQ(KeyCodeOf(c.key, c.shift), c.code);
    // The mouse buttons held do not count as modifiers.
    EXPECT_EQ(KeyCodeOf(c.key, c.shift | platform::LeftButton), c.code);
  }
}

// Different keys may leave the same byte, and the buffer does not tell them apart: Return and
// Ctrl+W both give 23, and Shift+F5 gives 32, which is a blank. Typed text arrives as UTF-8 in the
// script and is buffered with one byte per character, so the two bytes C3 A4 become E4. In the
// last case the hex escape ends before the s, since s is no hex digit.
TEST_F(FensterGrafTest, KeysFromTheKeyboardFillTheBuffer) {
  struct Case {
    const char* script;
    std::string buffered;
  };
  const Case cases[] = {
      {"key Return", "\x17"},
      {"key Left", "\x0D"},
      {"key shift+Left", "\x0D"},
      {"key ctrl+alt+Left", "\x0D"},
      {"key shift+F1", "\x1C"},
      {"key shift+F5", " "},
      {"key ctrl+F1", ""},
      {"key alt+F4", ""},
      {"key F12", "\x0C"},
      {"key Delete", "\x16"},
      {"key Next", "\x14"},
      {"key Escape", "\x1B"},
      {"key BackSpace", "\x08"},
      {"key Tab", "\x09"},
      {"key ctrl+a", "\x01"},
      {"key ctrl+w", "\x17"},
      {"key alt+x", ""},
      {"key ctrl+shift+c", "\x03"},
      {"key ctrl+alt+c", ""},
      {"type j\xC3\xA4 J", "j\xE4 J"},
      {"key e\nkey shift+F1\ntype s", "e\x1Cs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Start(c.script);
    RunMessageLoop();
    // Ctrl+Shift+C puts the byte 3 into the buffer but must not end the program, so this also
    // guards the exact match of Ctrl+C.
    EXPECT_FALSE(platform::ExitRequested());
    EXPECT_EQ(KeyBuffer, c.buffered);
  }
}

// Of the 300 letters the first 255 stay, and the rest and F1 are dropped. Taking one key leaves
// 254, so F2 becomes the last byte at index 254 and F3 finds the buffer full again. The remaining
// letters move down by one, which is why index 253 now holds many[254], a 'u'.
TEST_F(FensterGrafTest, BufferHoldsAtMost255AndTakesKeysAgainAfterNextKey) {
  std::string many;
  for (int i = 0; i < 300; ++i) many.push_back(static_cast<char>('a' + i % 26));
  Start("type " + many + "\nkey F1\n");
  RunMessageLoop();
  EXPECT_EQ(KeyBuffer, many.substr(0, 255));
  EXPECT_EQ(NextKey(), 'a');
  // Continues on the same screen and window, so the full buffer is kept; another Start would begin
  // with a fresh one.
  AppendScript("key F2\nkey F3\n");
  RunMessageLoop();
  ASSERT_EQ(KeyBuffer.size(), 255u);
  EXPECT_EQ(KeyBuffer.back(), '\x02');  // F2 found room, F3 did not
  EXPECT_EQ(KeyBuffer[253], many[254]);
}

TEST_F(FensterGrafTest, NextKeyGivesZeroForEmptyAndForABufferedZero) {
  Start("");
  EXPECT_FALSE(KeyAvailable());
  EXPECT_EQ(NextKey(), 0);
  // The length is given because a string built from the bare literal would end at the zero byte
  // and be empty. A result of 0 from NextKey is therefore ambiguous, and KeyAvailable is what
  // tells an empty buffer from a buffered zero.
  KeyBuffer = std::string("\0x", 2);
  EXPECT_TRUE(KeyAvailable());
  EXPECT_EQ(NextKey(), 0);
  EXPECT_TRUE(KeyAvailable());
  EXPECT_EQ(NextKey(), 'x');
  EXPECT_FALSE(KeyAvailable());
  EXPECT_EQ(NextKey(), 0);
}

TEST_F(FensterGrafTest, CtrlCEndsTheProgramAtOnceAndOnlyExactly) {
  struct Case {
    const char* key;
    bool exits;
  };
  const Case cases[] = {
      {"ctrl+c", true}, {"ctrl+C", false}, {"ctrl+shift+c", false}, {"ctrl+alt+c", false},
      {"alt+c", false}, {"c", false},      {"ctrl+x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The a before the key shows that earlier input survives the exit. The b and the two ticks
    // after it show whether the loop went on: after Ctrl+C neither may arrive, after the other
    // keys both must.
    Start(std::string("type a\nkey ") + c.key + "\ntype b\nticks 2\n");
    // The list belongs to the whole file, so entries of the previous case would spoil the tick
    // count below.
    captionsSeen.clear();
    TimerProc = RecordCaption;
    RunMessageLoop();
    EXPECT_EQ(platform::ExitRequested(), c.exits);
    // At once: nothing after the key was played.
    EXPECT_EQ(KeyBuffer.find('b') != std::string::npos, !c.exits) << KeyBuffer;
    EXPECT_EQ(captionsSeen.size(), c.exits ? 0u : 2u);
    EXPECT_EQ(KeyBuffer[0], 'a');
  }
}

TEST_F(FensterGrafTest, CaptionIsWrittenOnlyWhenItChanges) {
  Start("ticks 3\n");
  EXPECT_EQ(Headless().CaptionText(), ProgramName);
  EXPECT_EQ(Grundfenster->Caption(), ProgramName);
  // Creating the window has already set the caption, so the tests below count from this value and
  // not from zero.
  int writes = Headless().CaptionWrites();
  RunMessageLoop();
  EXPECT_EQ(Headless().CaptionWrites(), writes);  // idle ticks write nothing

  struct Step {
    const char* status;
    std::string caption;
  };
  // A status is joined to the program name by a colon and a blank and keeps its own leading
  // blanks, hence three blanks in the first caption. An empty status drops the colon as well.
  const Step steps[] = {
      {"  Eingabe der Parameter", ProgramName + ":   Eingabe der Parameter"},
      {"x", ProgramName + ": x"},
      {"y", ProgramName + ": y"},  // as long as the last one, other text
      {"", ProgramName},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.status);
    StatusText = step.status;
    // Four ticks follow a single change, so exactly one more write shows that the first tick to
    // notice it updates the caption and the others leave it alone.
    AppendScript("ticks 4\n");
    RunMessageLoop();
    EXPECT_EQ(Headless().CaptionText(), step.caption);
    EXPECT_EQ(Headless().CaptionWrites(), writes + 1);
    writes = Headless().CaptionWrites();
  }
}

// Ending the page does not swallow the key: Return and q end it and are still buffered, while a
// click ends it and buffers nothing. Arrows and function keys are buffered with the page left
// standing.
TEST_F(FensterGrafTest, TextPageEndsWithATypedCharacterOrAClickNotAnArrow) {
  struct Case {
    const char* script;
    bool pageStays;
    std::string buffered;
  };
  const Case cases[] = {
      {"key Left\nkey F1\nkey shift+F2", true, "\x0D\x01\x1D"},
      {"key Left\ntype q", false, "\x0Dq"},
      {"key Return", false, "\x17"},
      {"click 20 30", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Start(c.script);
    // The red pixel, the status text and the flag imitate a shown page without needing a text
    // file. The pixel serves as a probe, since clearing the screen wipes it out.
    GraphCanvas->SetPixel(5, 5, platform::MakeColor(255, 0, 0));
    StatusText = "page";
    PageShown = true;
    RunMessageLoop();
    EXPECT_EQ(PageShown, c.pageStays);
    EXPECT_EQ(KeyBuffer, c.buffered);
    // ClearScreen ran exactly when the page ended.
    EXPECT_EQ(GraphCanvas->GetPixel(5, 5) == platform::MakeColor(255, 0, 0), c.pageStays);
    EXPECT_EQ(StatusText.empty(), !c.pageStays);
  }
}

TEST_F(FensterGrafTest, ClickLeavesTheReleasePointAndNoButtons) {
  Start("click 123 45\n");
  RunMessageLoop();
  EXPECT_EQ(MouseX, 123);
  EXPECT_EQ(MouseY, 45);
  EXPECT_EQ(MouseButtons, 0);
}

// Left counts 1 and right counts 2, so both give 3. The middle button and the keyboard modifiers
// add nothing, as in the case of middle, right and Shift, which gives 2.
TEST_F(FensterGrafTest, MouseButtonsFromTheHeldSet) {
  Start("");
  struct Case {
    ShiftState held;
    int buttons;
  };
  const Case cases[] = {
      {0, 0},
      {platform::LeftButton, 1},
      {platform::RightButton, 2},
      {platform::LeftButton | platform::RightButton, 3},
      {platform::MiddleButton, 0},
      {platform::MiddleButton | platform::RightButton | S, 2},
      {platform::LeftButton | platform::RightButton | platform::MiddleButton | C, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    // The handlers are called directly, without the loop. Mind their different parameter order: a
    // move takes the position first and the held set last, a release takes the button, the held
    // set and then the position.
    Grundfenster->MouseMoveEvent(7, 9, c.held);
    EXPECT_EQ(MouseButtons, c.buttons);
    EXPECT_EQ(MouseX, 7);
    EXPECT_EQ(MouseY, 9);
    // A release over the image areas counts as a press with the buttons still held.
    Grundfenster->MouseUpEvent(platform::LeftButton, c.held, 11, 13);
    EXPECT_EQ(MouseButtons, c.buttons);
    EXPECT_EQ(MouseX, 11);
    EXPECT_EQ(MouseY, 13);
    // A press lands on an image area, which passes no press on.
    Grundfenster->MouseDownEvent(platform::LeftButton, c.held | platform::LeftButton, 2, 3);
    // Still 11 from the release; had the press been passed on, it would be 2.
    EXPECT_EQ(MouseX, 11);
  }
}

// Width and height differ clearly, so swapped values would show. The character size is compared
// with a separate canvas set to the same font, which avoids fixed numbers that depend on the font.
// The text cursor starts one character in and one line down.
TEST_F(FensterGrafTest, CreationMeasuresScreenAndFontAndSetsTheCaption) {
  Start("", 640, 200);
  EXPECT_EQ(ScreenWidth, 640);
  EXPECT_EQ(ScreenHeight, 200);
  // This must stop the test on failure, because the lines below dereference GraphCanvas.
  ASSERT_EQ(GraphCanvas, &Grundfenster->GetCanvas());
  EXPECT_EQ(GraphCanvas->Width(), 640);
  EXPECT_EQ(GraphCanvas->Height(), 200);
  EXPECT_EQ(GraphCanvas->FontName(), "System");
  EXPECT_EQ(GraphCanvas->FontSize(), 10);
  EXPECT_FALSE(GraphCanvas->FontBold());
  platform::Canvas probe(10, 10);
  probe.SetFontName("System");
  probe.SetFontSize(10);
  EXPECT_EQ(CharWidth, probe.TextWidth("T"));
  EXPECT_EQ(CharHeight, probe.TextHeight("T"));
  EXPECT_GT(CharWidth, 0);
  EXPECT_EQ(TextCursorX, CharWidth);
  EXPECT_EQ(TextCursorY, CharHeight);
  EXPECT_EQ(Grundfenster->Caption(), ProgramName);
  EXPECT_EQ(platform::MainWindow(), Grundfenster);
}

// The variables are first given values other than their start values, so that a reset LibraryStart
// leaves out cannot pass unnoticed. RecordCaption serves here merely as a procedure different from
// EmptyProc; no tick runs it.
TEST_F(FensterGrafTest, LibraryStartSetsTheStartValues) {
  Start("");
  StartProc = RecordCaption;
  TimerProc = RecordCaption;
  KeyBuffer = "abc";
  StartDone = PageShown = true;
  StatusText = "busy";
  Language = 2;
  ColorMode = 0;
  MouseX = 5;
  TextAlignH = 2;
  const std::string sep(1, platform::PathSeparator);
  // ProgramName keeps the value set here after the test, since TearDown does not restore it. The
  // caption tests therefore compare with ProgramName itself and not with a fixed text.
  LibraryStart(sep + "opt" + sep + "lehre" + sep + "Demo.exe");
  EXPECT_EQ(StartProc, &EmptyProc);
  EXPECT_EQ(TimerProc, &EmptyProc);
  EXPECT_TRUE(KeyBuffer.empty());
  EXPECT_FALSE(StartDone);
  EXPECT_FALSE(PageShown);
  EXPECT_TRUE(StatusText.empty());
  EXPECT_EQ(Language, 1);
  EXPECT_EQ(ColorMode, 1);
  EXPECT_EQ(MouseX, 0);
  EXPECT_EQ(TextAlignH, 0);
  EXPECT_EQ(ProgramName, "Demo");
  EXPECT_EQ(TextFileName, sep + "opt" + sep + "lehre" + sep + "Demo.txt");
  EXPECT_EQ(PictureFileName, sep + "opt" + sep + "lehre" + sep + "Demo.bmp");
}

// A program renamed with non-ASCII letters: the caption and messages show them as text,
// its own files keep the name the file system gives it.
TEST_F(FensterGrafTest, ProgramNameIsTextTheFileStemKeepsTheBytes) {
  Start("");
  const std::string sep(1, platform::PathSeparator);
  const struct {
    const char* base;  // the executable's base name, as the file system spells it
    const char* name;  // ProgramName, Windows-1252
  } cases[] = {
      {"zeitgleichung", "zeitgleichung"}, {"zeitgleichung-\xC3\xA4", "zeitgleichung-\xE4"},  // UTF-8 a umlaut
      {"Zeit\xE2\x82\xAC", "Zeit\x80"},                                                      // the euro sign
      {"Zeit\xE6\x97\xA5", "Zeit?"},  // a letter Windows-1252 lacks
      {"Zeit\xE4", "Zeit\xE4"},       // not UTF-8: the bytes as they are
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    LibraryStart(sep + "opt" + sep + c.base);
    EXPECT_EQ(ProgramName, c.name);
    EXPECT_EQ(ProgramFileStem, c.base);
    // The file name must come from the stem and not from ProgramName: in the third case the shown
    // name is "Zeit?", which has lost the letter and would point to another file.
    EXPECT_EQ(TextFileName, sep + "opt" + sep + c.base + ".txt");
  }
}

// The ending is cut at the last dot of the base name, so demo.tar.gz keeps demo.tar. A dot in a
// folder name such as v1.2 does not count, and neither does a dot that starts the base name, so
// .hidden stays whole. A bare name without a folder gives file names without a folder.
TEST(FileNamesTest, FromTheExecutablePath) {
  struct Case {
    const char* path;
    const char* program;
    const char* text;
    const char* picture;
  };
  const Case cases[] = {
      {"/usr/local/bin/zeitgleichung", "zeitgleichung", "/usr/local/bin/zeitgleichung.txt",
       "/usr/local/bin/zeitgleichung.bmp"},
      {"/home/a/Demo.exe", "Demo", "/home/a/Demo.txt", "/home/a/Demo.bmp"},
      {"/home/a/Demo.x", "Demo", "/home/a/Demo.txt", "/home/a/Demo.bmp"},
      {"/home/a/demo.tar.gz", "demo.tar", "/home/a/demo.tar.txt", "/home/a/demo.tar.bmp"},
      {"/home/v1.2/prog", "prog", "/home/v1.2/prog.txt", "/home/v1.2/prog.bmp"},
      {"/home/a/.hidden", ".hidden", "/home/a/.hidden.txt", "/home/a/.hidden.bmp"},
      {"prog", "prog", "prog.txt", "prog.bmp"},
      {"./prog.bin", "prog", "./prog.txt", "./prog.bmp"},
  };
  // The same paths with the system's own separator ("\\" on Windows, where a "/" is
  // part of no folder name the rule knows).
  const auto sys = [](std::string p) {
    // Works on a copy of the path. Where the separator already is a slash, nothing changes.
    for (char& ch : p)
      if (ch == '/') ch = platform::PathSeparator;
    return p;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string program, text, picture;
    DeriveFileNames(sys(c.path), program, text, picture);
    EXPECT_EQ(program, c.program);
    EXPECT_EQ(text, sys(c.text));
    EXPECT_EQ(picture, sys(c.picture));
  }
#ifdef _WIN32
  // The rule's own example.
  std::string program, text, picture;
  DeriveFileNames("C:\\Lehre\\Demo.exe", program, text, picture);
  EXPECT_EQ(program, "Demo");
  EXPECT_EQ(text, "C:\\Lehre\\Demo.txt");
  EXPECT_EQ(picture, "C:\\Lehre\\Demo.bmp");
#endif
}

TEST_F(FensterGrafTest, CommandLine) {
  const TempFolder folder("zg-cmdline-");
  const std::string scriptName = folder.Name("skript.txt");
  const std::string badName = folder.Name("falsch.txt");
  {
    // The stream is a temporary that closes at the end of the statement, so the script is
    // completely on disk before InitPlatform opens it.
    std::ofstream(scriptName) << "ticks 2\n";
    std::ofstream(badName) << "ticks 2\n\nkey NoSuchKey\n";
  }
  struct Case {
    std::vector<std::string> args;
    bool ok;
    int width, height;
    const char* message;
    bool wrong = false;  // a wrong command line (exit status 2), not a failure
  };
  // Two kinds of refusal are kept apart. Arguments that break the rules, such as a size with a
  // leading zero or a zoom mixed with headless options, are a wrong command line. An unreadable
  // script, a bad script line or a missing window backend is a failure of a well-formed one. The
  // sizes 1023x768 and 1024x767 each lie one pixel below the limit for the note, and the default
  // 1024x768 gives none.
  const Case cases[] = {
      {{"--headless", "--script", scriptName}, true, 1024, 768, ""},
      // A screen smaller than the one the program draws works, with a note.
      {{"--headless", "--size", "640x480", "--script", scriptName},
       true,
       640,
       480,
       "zeitgleichung: note: the screen is drawn for 1024 x 768 pixels or more; at 640 x 480 the sphere and the "
       "help line are cut off\n"},
      {{"--headless", "--script", scriptName, "--size", "1023x768"}, true, 1023, 768, "at 1023 x 768 the sphere"},
      {{"--headless", "--script", scriptName, "--size", "1024x767"}, true, 1024, 767, "at 1024 x 767 the sphere"},
      {{"--headless", "--script", scriptName, "--size", "1280x800"}, true, 1280, 800, ""},
      {{"--headless"}, false, 0, 0, "usage", true},
      {{"--script", scriptName}, false, 0, 0, "usage", true},
      {{"--headless", "--script"}, false, 0, 0, "usage", true},
      {{"--headless", "--script", scriptName, "--extra"}, false, 0, 0, "usage", true},
      {{"--headless", "--size", "640", "--script", scriptName}, false, 0, 0, "--size", true},
      {{"--headless", "--size", "0x480", "--script", scriptName}, false, 0, 0, "--size", true},
      {{"--headless", "--size", "640x-1", "--script", scriptName}, false, 0, 0, "--size", true},
      {{"--headless", "--size", "000010x10", "--script", scriptName}, false, 0, 0, "--size", true},
      {{"--headless", "--size", "0640x480", "--script", scriptName}, false, 0, 0, "--size", true},
      {{"--headless", "--size", "640x0480", "--script", scriptName}, false, 0, 0, "--size", true},
      {{"--headless", "--size", "16384x16384", "--script", scriptName}, true, 16384, 16384, ""},
      {{"--headless", "--script", scriptName + ".missing"},
       false,
       0,
       0,
       ".missing: das Skript kann nicht gelesen werden: Datei oder Ordner nicht gefunden"},
      {{"--headless", "--script", badName}, false, 0, 0, "line 3"},
      {{}, false, 0, 0, "--headless"},  // this test program has no window backend
      {{"--zoom", "2"}, false, 0, 0, "--headless"},
      {{"--zoom", "1.5"}, false, 0, 0, "--headless"},
      {{"--zoom", "5"}, false, 0, 0, "--zoom needs", true},
      {{"--zoom", "0.5"}, false, 0, 0, "--zoom needs", true},
      {{"--zoom", "2x"}, false, 0, 0, "--zoom needs", true},
      {{"--zoom", "00002"}, false, 0, 0, "--zoom needs", true},
      {{"--zoom", "01.5"}, false, 0, 0, "--zoom needs", true},
      {{"--zoom"}, false, 0, 0, "usage", true},
      {{"--zoom", "2", "--headless"}, false, 0, 0, "usage", true},
      {{"--headless", "--zoom", "2", "--script", scriptName}, false, 0, 0, "usage", true},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    // Removes the screen of the previous successful case; otherwise the check for no screen after
    // a refusal would find the old one.
    platform::InitScreen(nullptr);
    std::vector<std::string> storage = {"zeitgleichung"};
    storage.insert(storage.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // The pointers are taken once storage is complete. Adding a string later could move the others
    // and leave argv pointing at freed memory.
    for (auto& s : storage) argv.push_back(s.data());
    ::testing::internal::CaptureStderr();
    const bool ok = InitPlatform(static_cast<int>(argv.size()), argv.data());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ok, c.ok);
    if (ok) {
      ASSERT_NE(platform::CurrentHeadless(), nullptr);
      EXPECT_EQ(platform::CurrentScreen()->Width(), c.width);
      EXPECT_EQ(platform::CurrentScreen()->Height(), c.height);
      if (*c.message) {
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // A single line break means that the note is one line and nothing else was printed.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
      } else {
        EXPECT_TRUE(err.empty()) << err;
      }
    } else {
      EXPECT_EQ(platform::CurrentScreen(), nullptr);
      EXPECT_NE(err.find(c.message), std::string::npos) << err;
      EXPECT_EQ(CommandLineWrong(), c.wrong);
      // Only a wrong command line shows the usage text, and it names every option.
      EXPECT_EQ(err.find("usage: zeitgleichung") != std::string::npos, c.wrong) << err;
      if (c.wrong) {
        // The two blanks before and the one after make sure that the option is found as an entry
        // of its own and not as part of a longer word.
        for (const UsageRow& row : UsageOptions)
          EXPECT_NE(err.find("  " + row.option + " "), std::string::npos) << row.option;
      }
    }
  }
  std::remove(scriptName.c_str());
  std::remove(badName.c_str());
}

// Tick 1 throws and opens the box, so ticks 2 to 4 see it open, and ticks go on running behind it.
// Tick 3 throws while the box is still open, yet a single Return is enough: ticks 5 and 6 find no
// box. That gives the expected list of false, three times true, and twice false.
TEST_F(FensterGrafTest, ErrorInTimerProcIsShownAndTheNextTickRunsNormally) {
  Start("ticks 1\nticks 3\nkey Return\nticks 2\n");
  // Both records belong to the whole file and are cleared so that the count and the list start
  // with this run.
  throwingTicks = 0;
  errorBoxAtTick.clear();
  TimerProc = ThrowOnFirstAndThirdTick;
  ::testing::internal::CaptureStderr();
  RunMessageLoop();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(platform::ExitRequested());
  EXPECT_EQ(throwingTicks, 6);
  const std::vector<bool> expected = {false, true, true, true, false, false};
  EXPECT_EQ(errorBoxAtTick, expected);
  EXPECT_NE(err.find("Picture cannot be written"), std::string::npos) << err;
  EXPECT_NE(err.find("Another failure"), std::string::npos) << err;
  EXPECT_TRUE(KeyBuffer.empty());  // the Return closed the box, it did not reach the buffer
}
