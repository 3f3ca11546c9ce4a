// FensterGraf: the main window, its handlers, the library start and the program's entry
// into the platform.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphwin/FensterGraf.h"
#include "graphwin/Graph.h"
#include "platform/files/Files.h"
#include "platform/os/Process.h"
#include "platform/screens/headless/Headless.h"
#include "platform/screens/headless/Script.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Translate.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Screen.h"

TGrundfenster* Grundfenster = nullptr;

namespace {

using platform::Key;
using platform::ShiftState;

// The two image areas are 2280 pixels high each, one below the other; they cover the
// window to this height and take its mouse releases.
constexpr int ImageAreasHeight = 2 * 2280;

int ScreenSide(bool width) {
  platform::Screen* screen = platform::CurrentScreen();
  if (!screen) throw std::logic_error("the main window needs a screen: InitPlatform or InitHeadless first");
  return width ? screen->Width() : screen->Height();
}

}  // namespace

TGrundfenster::TGrundfenster() : platform::Window(ScreenSide(true), ScreenSide(false)) {
  platform::SetMainWindow(this);
  OnCreate();
}

void TGrundfenster::OnCreate() {
  ScreenWidth = ScreenSide(true);
  ScreenHeight = ScreenSide(false);
  GraphCanvas = &GetCanvas();
  // The window's font: "System", 13 pixels high (10 points), fixed pitch, black.
  GraphCanvas->SetFontName("System");
  GraphCanvas->SetFontSize(10);
  GraphCanvas->SetFontBold(false);
  GraphCanvas->SetFontColor(platform::MakeColor(0, 0, 0));
  CharHeight = GraphCanvas->TextHeight("T");
  CharWidth = GraphCanvas->TextWidth("T");
  SetCaption(ProgramName);
  SetTextPos(CharWidth, CharHeight);
  SetDefaultColors();
}

namespace {

// Whether caption is the window's title: ProgramName, followed by ": " and StatusText
// when StatusText is not empty. Compared in place, so that the tick builds no string.
bool IsTitle(const std::string& caption) {
  if (StatusText.empty()) return caption == ProgramName;
  const std::size_t n = ProgramName.size();
  return caption.size() == n + 2 + StatusText.size() && caption.compare(0, n, ProgramName) == 0 &&
         caption.compare(n, 2, ": ") == 0 && caption.compare(n + 2, StatusText.size(), StatusText) == 0;
}

}  // namespace

void TGrundfenster::OnTimer() {
  if (!IsTitle(Caption())) SetCaption(StatusText.empty() ? ProgramName : ProgramName + ": " + StatusText);
  TimerProc();
}

bool TGrundfenster::TimerIdle() const { return IsTitle(Caption()) && TimerIdleProc(); }

int KeyCodeOf(Key key, ShiftState shift) {
  const ShiftState mods = shift & platform::ModifierKeys;
  const int k = static_cast<int>(key);
  if (k >= static_cast<int>(Key::F1) && k <= static_cast<int>(Key::F12)) {
    const int n = k - static_cast<int>(Key::F1) + 1;
    if (mods == 0) return n;
    if (mods == platform::ShiftKey) return 27 + n;
    return 0;
  }
  switch (key) {
    case Key::Left: return 13;
    case Key::Right: return 14;
    case Key::Up: return 15;
    case Key::Down: return 16;
    case Key::Home: return 17;
    case Key::End: return 18;
    case Key::PageUp: return 19;
    case Key::PageDown: return 20;
    case Key::Insert: return 21;
    case Key::Delete: return 22;
    default: return 0;
  }
}

void TGrundfenster::OnKeyDown(Key key, ShiftState shift) {
  if ((shift & platform::ModifierKeys) == platform::CtrlKey && key == platform::KeyOfChar('C'))
    platform::ExitProgram();
  const int code = KeyCodeOf(key, shift);
  if (code != 0 && KeyBuffer.size() < 255) KeyBuffer.push_back(static_cast<char>(code));
}

void TGrundfenster::OnKeyPressed(char& ch) {
  if (ch == 13) ch = 23;
  if (KeyBuffer.size() < 255) KeyBuffer.push_back(ch);
  if (PageShown) {
    ClearScreen();
    PageShown = false;
  }
}

void TGrundfenster::OnMouseMove(ShiftState shift, int x, int y) {
  MouseX = x;
  MouseY = y;
  const bool left = (shift & platform::LeftButton) != 0;
  const bool right = (shift & platform::RightButton) != 0;
  MouseButtons = left && right ? 3 : left ? 1 : right ? 2 : 0;
}

void TGrundfenster::OnMouseDown(ShiftState, ShiftState shift, int x, int y) {
  OnMouseMove(shift, x, y);
  if (PageShown) {
    ClearScreen();
    PageShown = false;
  }
}

void TGrundfenster::OnMouseUp(ShiftState, ShiftState, int, int) {}
void TGrundfenster::OnPaint() {}
void TGrundfenster::OnDestroy() {}

bool TGrundfenster::KeyDownEvent(Key key, ShiftState shift) {
  OnKeyDown(key, shift);
  return false;  // the key goes on to type its character
}

void TGrundfenster::MouseMoveEvent(int x, int y, ShiftState shift) { OnMouseMove(shift, x, y); }

void TGrundfenster::MouseDownEvent(ShiftState button, ShiftState shift, int x, int y) {
  // A press over the image areas goes to them, and they pass on no press; only the
  // window itself, below them, takes one.
  if (y >= ImageAreasHeight) OnMouseDown(button, shift, x, y);
}

void TGrundfenster::MouseUpEvent(ShiftState button, ShiftState shift, int x, int y) {
  // A release over the image areas is handled as a press on the window.
  if (y < ImageAreasHeight) OnMouseDown(button, shift, x, y);
}

void DeriveFileNames(const std::string& exePath, std::string& programName, std::string& textFileName,
                     std::string& pictureFileName) {
  const auto slash = exePath.rfind(platform::PathSeparator);
  const std::size_t baseStart = slash == std::string::npos ? 0 : slash + 1;
  const auto dot = exePath.rfind('.');
  // An extension is a dot inside the base name, not at its start (a hidden file's name).
  const bool hasExtension = dot != std::string::npos && dot > baseStart;
  const std::size_t stemEnd = hasExtension ? dot : exePath.size();
  programName = exePath.substr(baseStart, stemEnd - baseStart);
  textFileName = exePath.substr(0, stemEnd) + ".txt";
  pictureFileName = exePath.substr(0, stemEnd) + ".bmp";
}

void LibraryStart(const std::string& exePath) {
  StartProc = EmptyProc;
  TimerProc = EmptyProc;
  TimerIdleProc = NeverIdle;
  KeyBuffer.clear();
  StartDone = false;
  PageShown = false;
  MouseX = MouseY = MouseButtons = 0;
  DeriveFileNames(exePath, ProgramFileStem, TextFileName, PictureFileName);
  ProgramName = platform::IsValidUtf8(ProgramFileStem) ? platform::Utf8ToWindows1252Replacing(ProgramFileStem)
                                                       : ProgramFileStem;
  StatusText.clear();
  // German captions, unless the texts are in another language.
  Language = platform::CurrentLanguage().empty() || platform::CurrentLanguage() == "de" ? 1 : 0;
  ColorMode = 1;
  PictureExtension = ".bmp";
  BatchRun = false;
  platform::ReportErrorsWithoutBox(false);
  platform::UseErrorBox();
  ResetDrawingState();
  ForgetReportedPages();
  platform::SetApplicationTitle(ProgramName);
}

std::vector<std::string> UsageForms = {
    "[--zoom F|max] [--format png|bmp]",
    "--headless [--size WxH] --script FILE [--format png|bmp]",
};

std::vector<UsageRow> UsageOptions = {
    {"--zoom F|max",
     TrTerminalNoop("the window enlarges the screen F times, 1 ... 4, or as far as the screen keeps "
                    "1024x768 (max; default: the desktop's scale, as far as it fits)")},
    {"--headless", TrTerminalNoop("a batch run on an offscreen screen, with the keys of a script")},
    {"--size WxH", TrTerminalNoop("the offscreen screen's size, each side 1 ... 16384 (default 1024x768)")},
    {"--script FILE", TrTerminalNoop("the batch run's script: type, key, ticks, click, one a line")},
    {"--format png|bmp", TrTerminalNoop("the file type of the saved pictures (default bmp)")},
};

namespace {

// The usage text's placeholders, translated where they stand as words of their own
// ("--table FILE" is "--table DATEI" in German).
std::string WithPlaceholders(std::string text) {
  // TRANSLATORS: the placeholders of the usage text (ASCII capitals, as the man page writes them).
  for (const char* word : {TrTerminalNoop("FILE"), TrTerminalNoop("WxH"), TrTerminalNoop("LANG"),
                           TrTerminalNoop("LAT"), TrTerminalNoop("LON")}) {
    const std::string own = word, translated = platform::TrTerminal(word);
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    for (std::size_t at = text.find(own); at != std::string::npos; at = text.find(own, at)) {
      const bool whole =
          (at == 0 || !letter(text[at - 1])) && (at + own.size() == text.size() || !letter(text[at + own.size()]));
      if (whole) text.replace(at, own.size(), translated);
      at += whole ? translated.size() : own.size();
    }
  }
  return text;
}

}  // namespace

void WriteUsage(std::FILE* out, const std::string& program) {
  std::string text;
  for (std::size_t i = 0; i < UsageForms.size(); ++i) {
    const std::string head = platform::TrTerminal("usage: ");
    text += i == 0 ? head : std::string(head.size(), ' ');
    text += program;
    if (!UsageForms[i].empty()) text += " " + WithPlaceholders(UsageForms[i]);
    text += "\n";
  }
  std::vector<std::string> options;
  // The places a text takes on the terminal: its characters, not the bytes of UTF-8.
  const auto places = [](const std::string& s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  };
  std::size_t width = 0;
  for (const UsageRow& row : UsageOptions) {
    options.push_back(WithPlaceholders(row.option));
    width = std::max(width, places(options.back()));
  }
  if (!UsageOptions.empty()) text += platform::TrTerminal("options:\n");
  for (std::size_t i = 0; i < UsageOptions.size(); ++i) {
    const UsageRow& row = UsageOptions[i];
    const char* meaning = platform::TrTerminal(row.meaning.c_str());
    text += "  " + options[i] + std::string(width + 3 - places(options[i]), ' ') +
            (row.filling.empty() ? std::string(meaning) : platform::Formatted(meaning, row.filling.c_str())) +
            "\n";
  }
  std::fputs(text.c_str(), out);
}

namespace {

bool commandLineWrong = false;

// A wrong command line: the usage text goes to stderr.
void Usage(const char* program) {
  commandLineWrong = true;
  WriteUsage(stderr, program);
}

// An argument that no form of the command line takes there, named, then the usage text.
void WrongArgument(const char* program, const char* argument) {
  std::fprintf(stderr, platform::TrTerminal("%s: unknown or misplaced argument '%s'\n"), program, argument);
  Usage(program);
}

// Reads "WxH" with both sides 1 ... 16384, written without leading zeros.
bool ParseSize(const std::string& s, int& w, int& h) {
  const auto x = s.find('x');
  if (x == std::string::npos || x == 0 || x + 1 == s.size() || x > 5 || s.size() - x - 1 > 5) return false;
  int v[2] = {0, 0};
  const std::string parts[2] = {s.substr(0, x), s.substr(x + 1)};
  for (int i = 0; i < 2; ++i) {
    if (parts[i][0] == '0') return false;
    for (char c : parts[i]) {
      if (c < '0' || c > '9') return false;
      v[i] = v[i] * 10 + (c - '0');
    }
  }
  if (v[0] < 1 || v[0] > 16384 || v[1] < 1 || v[1] > 16384) return false;
  w = v[0];
  h = v[1];
  return true;
}

std::string ExePathOr(const char* argv0) {
  std::string path = platform::ExecutablePath();
  if (path.empty() && argv0) path = argv0;
  return path;
}

}  // namespace

bool InitPlatform(int argc, char** argv) {
  const char* program = argc > 0 && argv[0] ? argv[0] : "zeitgleichung";
  LibraryStart(ExePathOr(argc > 0 ? argv[0] : nullptr));
  platform::SetExitHandler(nullptr);
  commandLineWrong = false;
  // SIGTERM, SIGINT and SIGHUP end the program in every phase, from here on.
  platform::WatchTerminationSignals();
  // --format png|bmp, for the window and the batch mode alike: the file type of the
  // numbered pictures. The other arguments go on without it.
  std::vector<char*> rest;
  bool haveFormat = false;
  for (int i = 0; i < argc; ++i) {
    if (i == 0 || std::strcmp(argv[i], "--format") != 0) {
      rest.push_back(argv[i]);
      continue;
    }
    const std::string format = i + 1 < argc ? argv[++i] : "";
    if ((format != "png" && format != "bmp") || haveFormat) {
      std::fprintf(stderr, platform::TrTerminal("%s: --format needs png or bmp, once\n"), program);
      Usage(program);
      return false;
    }
    PictureExtension = "." + format;
    haveFormat = true;
  }
  argc = static_cast<int>(rest.size());
  argv = rest.data();
  // The window: no arguments, or --zoom F (0: the desktop's scale setting).
  double zoom = 0;
  const bool zoomed = argc == 3 && std::strcmp(argv[1], "--zoom") == 0;
  if (zoomed && !platform::ParseZoom(argv[2], zoom)) {
    std::fprintf(
        stderr,
        platform::TrTerminal("%s: --zoom needs a factor from 1 to 4 (such as 2 or 1.5) or max, not '%s'\n"),
        program, argv[2]);
    Usage(program);
    return false;
  }
  if (argc <= 1 || zoomed) {
    platform::ScreenFactory factory = platform::WindowScreenFactory();
    if (!factory) {
      std::fprintf(stderr,
                   platform::TrTerminal("%s: this build has no window; run it with --headless --script FILE\n"),
                   program);
      return false;
    }
    std::string error;
    std::unique_ptr<platform::Screen> screen = factory(zoom, error);
    if (!screen) {
      std::fprintf(stderr, platform::TrTerminal("%s: cannot open a window: %s\n"), program, error.c_str());
      std::fprintf(
          stderr,
          platform::TrTerminal("%s: without a display, run it as: %s --headless [--size WxH] --script FILE\n"),
          program, program);
      return false;
    }
    platform::InitScreen(std::move(screen));
    return true;
  }
  if (std::strcmp(argv[1], "--headless") != 0) {
    WrongArgument(program, argv[1]);
    return false;
  }
  // SIGTERM ends a batch run like a closed window: at the next wait, with status 0.
  platform::QuitOnTerminationSignals();
  BatchRun = true;
  platform::ReportErrorsWithoutBox(true);
  int width = 1024, height = 768;
  std::string scriptFile;
  bool haveSize = false, haveScript = false;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--size" && i + 1 < argc && !haveSize) {
      if (!ParseSize(argv[++i], width, height)) {
        std::fprintf(stderr,
                     platform::TrTerminal(
                         "%s: --size needs WxH with both sides 1 ... 16384 (no leading zeros), not '%s'\n"),
                     program, argv[i]);
        Usage(program);
        return false;
      }
      haveSize = true;
    } else if (arg == "--script" && i + 1 < argc && !haveScript) {
      scriptFile = argv[++i];
      haveScript = true;
    } else {
      WrongArgument(program, argv[i]);
      return false;
    }
  }
  if (!haveScript) {
    std::fprintf(stderr, platform::TrTerminal("%s: the batch mode needs --script FILE\n"), program);
    Usage(program);
    return false;
  }
  std::vector<platform::ScriptAction> actions;
  std::string error;
  // Reading the script (from a pipe, perhaps) is a wait that no event loop watches.
  platform::EndAtOnceOnTermination(true);
  const bool loaded = platform::LoadScript(scriptFile, actions, error);
  platform::EndAtOnceOnTermination(false);
  if (!loaded) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return false;
  }
  platform::TickBeforeFirstInput(actions);
  if (width < 1024 || height < 768)
    std::fprintf(
        stderr,
        platform::TrTerminal("%s: note: the screen is drawn for 1024 x 768 pixels or more; at %d x %d the "
                             "sphere and the help line are cut off\n"),
        program, width, height);
  // The batch mode saves pictures of the main canvas; it needs no picture of the screen.
  auto headless = std::make_unique<platform::HeadlessScreen>(width, height, std::move(actions), false);
  // The keys typed last are read before the run ends.
  headless->SetKeysWaiting([] { return KeyBuffer.size(); });
  platform::InitScreen(std::move(headless));
  return true;
}

bool CommandLineWrong() { return commandLineWrong; }

void CreateGrundfenster() {
  delete Grundfenster;
  Grundfenster = nullptr;
  Grundfenster = new TGrundfenster();
}

void RunMessageLoop() {
  if (!Grundfenster) throw std::logic_error("RunMessageLoop: CreateGrundfenster first");
  platform::RunLoop();
  const platform::Screen* screen = platform::CurrentScreen();
  if (screen && screen->KeysLeftUnread() > 0) {
    std::fprintf(stderr, platform::TrTerminal("%s: the script ended with %d typed keys that were never read\n"),
                 platform::Windows1252ToUtf8(ProgramName).c_str(), static_cast<int>(screen->KeysLeftUnread()));
    std::fflush(stderr);
    platform::MarkRunFailed();
  }
}

void InitHeadless(int w, int h, const std::string& script) {
  std::vector<platform::ScriptAction> actions = platform::ParseScript(script);
  delete Grundfenster;
  Grundfenster = nullptr;
  GraphCanvas = nullptr;
  LibraryStart(ExePathOr(nullptr));
  platform::InitScreen(std::make_unique<platform::HeadlessScreen>(w, h, std::move(actions)));
  platform::SetExitHandler(platform::ThrowProgramExit);
}

void AppendScript(const std::string& script) {
  // The tests' own entry: it needs the script of the headless screen InitHeadless made.
  platform::HeadlessScreen* headless = platform::CurrentHeadless();
  if (!headless) throw std::logic_error("AppendScript: no headless screen");
  headless->Append(platform::ParseScript(script));
}
