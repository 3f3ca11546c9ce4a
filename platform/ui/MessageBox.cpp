// The error message box.
#include "platform/ui/MessageBox.h"
#include "platform/text/Translate.h"

#include <algorithm>

namespace platform {

namespace {

// The box of the innermost running ShowErrorBox call, or null. It points at a local variable of
// that call and owns nothing.
MessageBoxDialog* openBox = nullptr;

constexpr int Margin = 12;
constexpr int IconSize = 32;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;

// The result has at least one element: empty text gives one empty line, and "a\n" gives "a" and
// "".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  while (true) {
    const auto end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

const FontSpec BoxFont{"MS Sans Serif", 8, false, 0};

}  // namespace

// The 100 x 100 passed to Dialog is provisional: the final size depends on the text, which can be
// measured only once the base class has a canvas.
MessageBoxDialog::MessageBoxDialog(const std::string& caption, const std::string& text)
    : Dialog(100, 100), lines_(SplitLines(text)), text_(text) {
  Font = BoxFont;
  Color = FaceColor;
  SetCaption(caption);
  ApplyFont(GetCanvas(), Font);
  int textWidth = 0;
  for (const auto& line : lines_) textWidth = std::max(textWidth, GetCanvas().TextWidth(line));
  const int lineHeight = GetCanvas().TextHeight("T");
  const int textHeight = lineHeight * static_cast<int>(lines_.size());
  // The second operand is a minimum of 75 + 24 + 60 = 159 pixels, so text wider than 91 pixels
  // (159 less 68 for icon and margins) widens the box.
  const int clientWidth = std::max(Margin + IconSize + Margin + textWidth + Margin, ButtonWidth + 2 * Margin + 60);
  const int clientHeight = Margin + std::max(IconSize, textHeight) + Margin + ButtonHeight + Margin;
  SetSize(clientWidth + 2 * DialogFrameWidth, clientHeight + 2 * DialogFrameWidth + DialogCaptionHeight);
  OkButton.Caption = Tr("OK");
  OkButton.Font = BoxFont;
  OkButton.Result = ModalResult::Ok;
  OkButton.SetBounds((clientWidth - ButtonWidth) / 2, clientHeight - Margin - ButtonHeight, ButtonWidth,
                     ButtonHeight);
  Add(OkButton);
  DefaultButton = &OkButton;
  CancelButton = &OkButton;
  // The focus is set when the box is activated, which for a modal window is when its loop starts.
  OnActivate = [this] { SetFocus(&OkButton); };
}

void MessageBoxDialog::PaintEvent() {
  Dialog::PaintEvent();
  Canvas& c = GetCanvas();
  const int ox = DialogFrameWidth, oy = DialogFrameWidth + DialogCaptionHeight;
  // The error sign: a red disc with a white cross.
  const int cx2 = 2 * (ox + Margin) + IconSize, cy2 = 2 * (oy + Margin) + IconSize;
  for (int y = oy + Margin; y < oy + Margin + IconSize; ++y)
    for (int x = ox + Margin; x < ox + Margin + IconSize; ++x) {
      // Doubled coordinates keep pixel centres and the disc's centre whole: dx runs over the odd
      // numbers -31 to 31, and the radius of 16 pixels becomes 32, which is IconSize.
      const int dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2;
      if (dx * dx + dy * dy > IconSize * IconSize) continue;
      const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
      // White where the pixel lies near either diagonal: offsets 19 and 15 differ by 4 and belong
      // to the cross, 19 and 13 differ by 6 and stay red.
      const bool cross = ax < 20 && ay < 20 && (ax - ay < 5 && ay - ax < 5);
      c.SetPixel(x, y, cross ? MakeColor(255, 255, 255) : MakeColor(220, 0, 0));
    }
  ApplyFont(c, Font);
  c.SetBrushStyle(BrushStyle::Clear);
  const int lineHeight = c.TextHeight("T");
  int y = oy + Margin;
  // Text lower than the icon is centred beside it; taller text starts level with the icon's top.
  if (static_cast<int>(lines_.size()) * lineHeight < IconSize)
    y += (IconSize - static_cast<int>(lines_.size()) * lineHeight) / 2;
  for (const auto& line : lines_) {
    if (!line.empty()) c.TextOut(ox + Margin + IconSize + Margin, y, line);
    y += lineHeight;
  }
}

void ShowErrorBox(const std::string& text) {
  Screen* screen = CurrentScreen();
  if (!screen) return;
  const std::string& title = ApplicationTitle();
  MessageBoxDialog box(title.empty() ? std::string("Error") : title, text);
  box.SetPosition((screen->Width() - box.Width()) / 2, (screen->Height() - box.Height()) / 2);
  MessageBoxDialog* previous = openBox;
  openBox = &box;
  // The destructor also runs when ProgramExit unwinds through RunModal. Being declared after box,
  // restore is destroyed first, so openBox never points at a destroyed dialog.
  struct Restore {
    MessageBoxDialog* previous;
    ~Restore() { openBox = previous; }
  } restore{previous};
  RunModal(box);
}

MessageBoxDialog* OpenErrorBox() { return openBox; }

void UseErrorBox() {
  SetErrorDisplay(ErrorDisplay{ShowErrorBox, [] { return openBox != nullptr; }});
}

}  // namespace platform
