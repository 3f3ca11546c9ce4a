// Dialog widgets: label, edit field, button, hint window and the dialog that holds them.
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// A horizontal or vertical run of pixels as a filled rectangle.
void Fill(Canvas& c, int left, int top, int right, int bottom, ColorRef color) {
  // Set on each call because DrawTextAt leaves the canvas brush on Clear.
  c.SetBrushStyle(BrushStyle::Solid);
  c.SetBrushColor(color);
  c.FillRect(Rect{left, top, right, bottom});
}

// A one-pixel rectangle outline: top and left edges in tl, bottom and right edges in br.
void Bevel(Canvas& c, int left, int top, int right, int bottom, ColorRef tl, ColorRef br) {
  // The bottom and right edges are filled last, so br also takes the top-right and bottom-left
  // corner pixels.
  Fill(c, left, top, right, top + 1, tl);
  Fill(c, left, top, left + 1, bottom, tl);
  Fill(c, left, bottom - 1, right, bottom, br);
  Fill(c, right - 1, top, right, bottom, br);
}

// Draws a picture; pixels of its bottom-left pixel's colour are left out.
void DrawGlyph(Canvas& c, int x, int y, const Bitmap& glyph) {
  if (glyph.Width() <= 0 || glyph.Height() <= 0) return;
  // The colour key is the bottom-left pixel, so a picture has to keep that corner free of its
  // drawing. GreyedGlyph follows the same convention.
  const ColorRef transparent = glyph.Pixel(0, glyph.Height() - 1);
  for (int gy = 0; gy < glyph.Height(); ++gy)
    for (int gx = 0; gx < glyph.Width(); ++gx) {
      const ColorRef p = glyph.Pixel(gx, gy);
      if (p != transparent) c.SetPixel(x + gx, y + gy, p);
    }
}

// A canvas for measuring text when a widget has no dialog yet.
Canvas& ScratchCanvas() {
  static Canvas scratch(1, 1);
  return scratch;
}

// Measures on the owning dialog's canvas, or on the one shared scratch canvas before Add. The font
// stays selected there afterwards, so painting code has to apply its own font rather than rely on
// the one left behind.
Canvas& MeasureCanvas(const Widget& w, const FontSpec& font) {
  Canvas& c = w.Owner() ? w.Owner()->GetCanvas() : ScratchCanvas();
  ApplyFont(c, font);
  return c;
}

void DrawTextAt(Canvas& c, int x, int y, const std::string& text) {
  if (text.empty()) return;
  c.SetBrushStyle(BrushStyle::Clear);
  c.TextOut(x, y, text);
}

}  // namespace

// Sets all four attributes, so nothing of a previously used font, such as bold or a greyed colour,
// carries over.
void ApplyFont(Canvas& canvas, const FontSpec& font) {
  canvas.SetFontName(font.name);
  canvas.SetFontSize(font.size);
  canvas.SetFontBold(font.bold);
  canvas.SetFontColor(font.color);
}

// Widget

void Widget::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Changed();
}

bool Widget::Contains(int x, int y) const {
  // The right and bottom edges are exclusive: left 10 with width 5 covers 10 to 14. A widget with
  // zero width or height contains no point.
  return x >= left_ && x < left_ + width_ && y >= top_ && y < top_ + height_;
}

void Widget::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Changed();
}

bool Widget::KeyDown(Key, ShiftState) { return false; }
void Widget::Char(char) {}
void Widget::MouseDown(int, int) {}
void Widget::MouseUp(int, int, bool) {}

void Widget::Changed() {
  // Without an owner there is nothing to redraw, so widgets can be set up before they are added;
  // Dialog::Add invalidates for them.
  if (owner_) owner_->Invalidate();
}

// Label

void Label::SetCaption(const std::string& caption) {
  caption_ = caption;
  // Only a caption change triggers this. Font and AutoSize are plain fields, so after changing
  // them FitToCaption has to be called for the size to follow.
  if (AutoSize) FitToCaption();
  Changed();
}

void Label::FitToCaption() {
  Canvas& c = MeasureCanvas(*this, Font);
  // An empty caption gets width 0 but is measured with "T" for the height, so the label keeps the
  // height of a text line.
  SetBounds(Left(), Top(), c.TextWidth(caption_), c.TextHeight(caption_.empty() ? "T" : caption_));
}

void Label::Paint(Canvas& canvas, int ox, int oy, bool) {
  ApplyFont(canvas, Font);
  int x = ox + Left();
  // A caption wider than the label sticks out equally on both sides: width 40 and text 60 shift x
  // by -10.
  if (Centered) x += (Width() - canvas.TextWidth(caption_)) / 2;
  DrawTextAt(canvas, x, oy + Top(), caption_);
}

// Edit

namespace {
constexpr int EditInset = 3;  // from the edge to the first character
}

void Edit::SetText(const std::string& text) {
  text_ = text;
  anchor_ = caret_ = static_cast<int>(text_.size());
  // Scrolling restarts at the beginning, since the old offset belonged to the old text; MoveCaret
  // then scrolls right just far enough to show the end.
  scroll_ = 0;
  MoveCaret(caret_, false);
}

void Edit::SelectAll() {
  anchor_ = 0;
  caret_ = static_cast<int>(text_.size());
  scroll_ = 0;
  MoveCaret(caret_, true);
}

int Edit::SelStart() const { return std::min(anchor_, caret_); }
int Edit::SelLength() const { return std::abs(anchor_ - caret_); }
std::string Edit::SelText() const {
  return text_.substr(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelLength()));
}

// With nothing selected this erases zero characters and leaves the caret where it is, so Char can
// call it unconditionally. It neither scrolls nor repaints; callers finish with MoveCaret for
// that.
void Edit::DeleteSelection() {
  const int start = SelStart();
  text_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(SelLength()));
  anchor_ = caret_ = start;
}

// Caret movements end here. The position is clamped to 0 ... length, so callers may pass caret_ -
// 1 or caret_ + 1 without checking the ends. Unless extend is set, the anchor follows the caret
// and the selection disappears.
void Edit::MoveCaret(int pos, bool extend) {
  caret_ = std::clamp(pos, 0, static_cast<int>(text_.size()));
  if (!extend) anchor_ = caret_;
  // Keep the caret inside the visible part of the text.
  if (caret_ < scroll_) scroll_ = caret_;
  // The extra pixel is room for the caret line itself: a width of 100 leaves 93 for the text
  // before the caret, while Paint has 94 to draw in. At a width of 7 or less nothing is measured.
  const int inner = Width() - 2 * EditInset - 1;
  if (inner > 0) {
    Canvas& c = MeasureCanvas(*this, Font);
    // Drops characters on the left one at a time until the text between scroll_ and the caret
    // fits.
    while (scroll_ < caret_ && c.TextWidth(text_.substr(static_cast<std::size_t>(scroll_),
                                                        static_cast<std::size_t>(caret_ - scroll_))) > inner)
      ++scroll_;
  }
  Changed();
}

bool Edit::KeyDown(Key key, ShiftState shift) {
  const bool extend = (shift & ShiftKey) != 0;
  switch (key) {
    case Key::Left:
      // Without Shift, an existing selection collapses to its left end instead of the caret moving
      // one further; Right does the same with the right end.
      if (!extend && SelLength() > 0)
        MoveCaret(SelStart(), false);
      else
        MoveCaret(caret_ - 1, extend);
      return true;
    case Key::Right:
      if (!extend && SelLength() > 0)
        MoveCaret(SelStart() + SelLength(), false);
      else
        MoveCaret(caret_ + 1, extend);
      return true;
    case Key::Home: MoveCaret(0, extend); return true;
    case Key::End: MoveCaret(static_cast<int>(text_.size()), extend); return true;
    case Key::Delete:
      if (SelLength() > 0) {
        DeleteSelection();
      } else if (caret_ < static_cast<int>(text_.size())) {
        text_.erase(static_cast<std::size_t>(caret_), 1);
      }
      // Also needed when nothing was erased further up: it collapses the anchor, checks the scroll
      // position and asks for the repaint.
      MoveCaret(caret_, false);
      return true;
    default: return false;
  }
}

void Edit::Char(char ch) {
  // Where char is signed, a byte such as 0xE4 would be -28 and be dropped by the test for codes
  // below 32; as unsigned it is 228 and gets inserted.
  const auto code = static_cast<unsigned char>(ch);
  if (code == 8) {
    if (SelLength() > 0) {
      DeleteSelection();
    } else if (caret_ > 0) {
      text_.erase(static_cast<std::size_t>(caret_ - 1), 1);
      --caret_;
      anchor_ = caret_;
    }
    MoveCaret(caret_, false);
    return;
  }
  if (code < 32 || code == 127) return;  // other control characters type nothing
  // Has to come before the insertion, because it moves caret_ to the start of the removed range.
  DeleteSelection();
  text_.insert(text_.begin() + caret_, ch);
  MoveCaret(caret_ + 1, false);
}

void Edit::MouseDown(int x, int) {
  Canvas& c = MeasureCanvas(*this, Font);
  const int target = x - (Left() + EditInset);
  int best = scroll_;
  // Walks the character boundaries from the first visible one. With characters 6 pixels wide and
  // target 8, boundary 2 lies at 12 and boundary 1 at 6; 2 is less than 4, so the caret goes to 1.
  // Left of the text the result is scroll_, beyond its end the text length.
  for (int i = scroll_; i <= static_cast<int>(text_.size()); ++i) {
    const int w =
        c.TextWidth(text_.substr(static_cast<std::size_t>(scroll_), static_cast<std::size_t>(i - scroll_)));
    if (w > target) {
      // Past the point: the caret goes to the nearer side of this character.
      const int prev = c.TextWidth(
          text_.substr(static_cast<std::size_t>(scroll_), static_cast<std::size_t>(std::max(0, i - 1 - scroll_))));
      best = (i > scroll_ && target - prev < w - target) ? i - 1 : i;
      break;
    }
    best = i;
  }
  MoveCaret(best, false);
}

void Edit::Paint(Canvas& canvas, int ox, int oy, bool focused) {
  const int l = ox + Left(), t = oy + Top(), r = l + Width(), b = t + Height();
  Bevel(canvas, l, t, r, b, ShadowColor, HighlightColor);
  Bevel(canvas, l + 1, t + 1, r - 1, b - 1, DarkShadowColor, FaceColor);
  Fill(canvas, l + 2, t + 2, r - 2, b - 2, Enabled() ? MakeColor(255, 255, 255) : FaceColor);
  ApplyFont(canvas, Font);
  const int inner = Width() - 2 * EditInset;
  const int th = canvas.TextHeight("T");
  const int ty = t + (Height() - th) / 2;
  // The visible characters: from the scroll position as far as they fit.
  int end = scroll_;
  while (end < static_cast<int>(text_.size()) &&
         canvas.TextWidth(text_.substr(static_cast<std::size_t>(scroll_),
                                       static_cast<std::size_t>(end + 1 - scroll_))) <= inner)
    ++end;
  // Cuts a range down to the visible characters. With scroll_ 2, end 8 and a selection from 0 to
  // 5, the three parts become 2-2 (empty), 2-5 and 5-8.
  auto part = [&](int from, int to) {
    from = std::clamp(from, scroll_, end);
    to = std::clamp(to, scroll_, end);
    return std::pair<int, int>(from, to);
  };
  auto xOf = [&](int index) {
    return l + EditInset +
           canvas.TextWidth(
               text_.substr(static_cast<std::size_t>(scroll_), static_cast<std::size_t>(index - scroll_)));
  };
  const bool showSel = focused && SelLength() > 0;
  // Without a visible selection both limits are end, so the first part holds all the visible text
  // and the other two are empty.
  const int s0 = showSel ? SelStart() : end;
  const int s1 = showSel ? SelStart() + SelLength() : end;
  const auto before = part(scroll_, s0);
  const auto sel = part(s0, s1);
  const auto after = part(s1, end);
  DrawTextAt(canvas, xOf(before.first), ty,
             text_.substr(static_cast<std::size_t>(before.first),
                          static_cast<std::size_t>(before.second - before.first)));
  if (sel.second > sel.first) {
    Fill(canvas, xOf(sel.first), ty, xOf(sel.second), ty + th, SelectionColor);
    canvas.SetFontColor(MakeColor(255, 255, 255));
    DrawTextAt(
        canvas, xOf(sel.first), ty,
        text_.substr(static_cast<std::size_t>(sel.first), static_cast<std::size_t>(sel.second - sel.first)));
    // The part after the selection is drawn next and needs the normal colour back.
    canvas.SetFontColor(Font.color);
  }
  DrawTextAt(
      canvas, xOf(after.first), ty,
      text_.substr(static_cast<std::size_t>(after.first), static_cast<std::size_t>(after.second - after.first)));
  // caret_ may equal end, which puts it behind the last visible character.
  if (focused && caret_ >= scroll_ && caret_ <= end) {
    const int cx = xOf(caret_);
    Fill(canvas, cx, ty, cx + 1, ty + th, MakeColor(0, 0, 0));
  }
}

// Button

void Button::Click() {
  // Mouse, Space and the dialog's Return and Escape all arrive here, so this one test keeps a
  // disabled button from acting.
  if (!Enabled()) return;
  if (OnClick) OnClick();
  // Result is read after OnClick has run, so a handler can still change it, for example to None to
  // keep the dialog open.
  if (Result != ModalResult::None && Owner()) Owner()->Close(Result);
}

bool Button::KeyDown(Key key, ShiftState shift) {
  if (key == Key::Space && (shift & (CtrlKey | AltKey)) == 0) {
    Click();
    return true;
  }
  return false;
}

void Button::MouseDown(int, int) {
  pressed_ = true;
  Changed();
}

void Button::MouseUp(int, int, bool inside) {
  // The pressed state is cleared before Click, so a repaint while OnClick runs already shows the
  // button raised. A release outside only raises it.
  const bool wasPressed = pressed_;
  pressed_ = false;
  Changed();
  if (wasPressed && inside) Click();
}

void Button::Paint(Canvas& canvas, int ox, int oy, bool focused) {
  const int l = ox + Left(), t = oy + Top(), r = l + Width(), b = t + Height();
  Fill(canvas, l, t, r, b, FaceColor);
  int inset = 0;
  if (focused) {
    Bevel(canvas, l, t, r, b, MakeColor(0, 0, 0), MakeColor(0, 0, 0));
    // The black focus border takes the outermost pixel, so the bevels move in by one.
    inset = 1;
  }
  if (pressed_) {
    Bevel(canvas, l + inset, t + inset, r - inset, b - inset, ShadowColor, ShadowColor);
  } else {
    Bevel(canvas, l + inset, t + inset, r - inset, b - inset, HighlightColor, DarkShadowColor);
    Bevel(canvas, l + inset + 1, t + inset + 1, r - inset - 1, b - inset - 1, FaceColor, ShadowColor);
  }
  const int shift = pressed_ ? 1 : 0;
  // GlyphDisabled is not derived from Glyph here; it has to be filled separately, for instance
  // with GreyedGlyph. If it has no width, a disabled button shows only its caption.
  const Bitmap& glyph = Enabled() ? Glyph : GlyphDisabled;
  ApplyFont(canvas, Font);
  if (!Enabled()) canvas.SetFontColor(ShadowColor);
  const int tw = canvas.TextWidth(Caption);
  const int th = canvas.TextHeight("T");
  const int gw = glyph.Width() > 0 ? glyph.Width() : 0;
  int gx = 0, tx = 0;
  if (GlyphMargin >= 0) {
    // The picture at the margin, the caption centred in the space right of it.
    gx = l + GlyphMargin;
    const int textLeft = gx + gw;
    // With l 0, r 100, margin 4, a picture 16 wide and a caption 30 wide, textLeft is 20 and the
    // caption starts at 20 + (80 - 30) / 2 = 45.
    tx = textLeft + (r - textLeft - tw) / 2;
  } else {
    // Picture and caption centred together, 4 pixels apart.
    const int total = gw + (gw > 0 && tw > 0 ? 4 : 0) + tw;
    // For a button 100 wide, a picture of 16 and a caption of 30 make total 50: the picture starts
    // at 25 and the caption at 25 + 50 - 30 = 45. The gap is left out when either one is missing.
    gx = l + (Width() - total) / 2;
    tx = gx + total - tw;
  }
  if (gw > 0) DrawGlyph(canvas, gx + shift, t + (Height() - glyph.Height()) / 2 + shift, glyph);
  tx += shift;
  const int ty = t + (Height() - th) / 2 + shift;
  ApplyFont(canvas, Font);
  if (!Enabled()) canvas.SetFontColor(ShadowColor);
  DrawTextAt(canvas, tx, ty, Caption);
  if (focused) {
    // A dotted focus rectangle around the caption.
    const int fl = tx - 2, ft = ty - 1, fr = tx + tw + 2, fb = ty + th + 1;
    for (int x = fl; x < fr; x += 2) {
      canvas.SetPixel(x, ft, MakeColor(0, 0, 0));
      canvas.SetPixel(x, fb - 1, MakeColor(0, 0, 0));
    }
    for (int y = ft; y < fb; y += 2) {
      canvas.SetPixel(fl, y, MakeColor(0, 0, 0));
      canvas.SetPixel(fr - 1, y, MakeColor(0, 0, 0));
    }
  }
}

Bitmap GreyedGlyph(const Bitmap& glyph) {
  Bitmap out(glyph.Width(), glyph.Height());
  if (glyph.Width() <= 0 || glyph.Height() <= 0) return out;
  // The result keeps this key colour in its bottom-left pixel: white is only written from column 1
  // on, and grey only where the source is not transparent. DrawGlyph can therefore draw it like
  // any other picture.
  const ColorRef transparent = glyph.Pixel(0, glyph.Height() - 1);
  for (int y = 0; y < glyph.Height(); ++y)
    for (int x = 0; x < glyph.Width(); ++x) out.SetPixel(x, y, transparent);
  // An embossed look: each drawn pixel grey, with a white one below and to the right.
  for (int y = 0; y < glyph.Height(); ++y)
    for (int x = 0; x < glyph.Width(); ++x)
      if (glyph.Pixel(x, y) != transparent && x + 1 < glyph.Width() && y + 1 < glyph.Height() &&
          glyph.Pixel(x + 1, y + 1) == transparent)
        out.SetPixel(x + 1, y + 1, HighlightColor);
  for (int y = 0; y < glyph.Height(); ++y)
    for (int x = 0; x < glyph.Width(); ++x)
      if (glyph.Pixel(x, y) != transparent) out.SetPixel(x, y, ShadowColor);
  return out;
}

Bitmap GlyphFromRows(const std::vector<std::string>& rows, const std::string& chars,
                     const std::vector<ColorRef>& colors) {
  const int h = static_cast<int>(rows.size());
  // The first row sets the width: longer rows are cut off, shorter ones are filled up with
  // chars[0].
  const int w = h > 0 ? static_cast<int>(rows[0].size()) : 0;
  Bitmap out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::string& row = rows[static_cast<std::size_t>(y)];
      const auto at = static_cast<std::size_t>(x);
      const char ch = at < row.size() ? row[at] : chars[0];
      const std::size_t k = chars.find(ch);
      // A character not in the legend gives npos and so falls back to colors[0]; colors therefore
      // needs at least one entry as soon as there is a pixel to set.
      out.SetPixel(x, y, k < colors.size() ? colors[k] : colors[0]);
    }
  return out;
}

// HintWindow

HintWindow::HintWindow() : Window(1, 1) {}

void HintWindow::ShowAt(const std::string& text, int screenX, int screenY) {
  text_ = text;
  // The font has to be on the canvas before measuring. The 8 and 4 added below are twice the text
  // offset (4, 2) used in PaintEvent, so a text of 50 by 11 gives a window of 58 by 15.
  ApplyFont(GetCanvas(), font_);
  const int w = GetCanvas().TextWidth(text_) + 8;
  const int h = GetCanvas().TextHeight(text_) + 4;
  SetSize(w, h);
  SetPosition(screenX, screenY);
  Invalidate();
  Show();
}

void HintWindow::PaintEvent() {
  Canvas& c = GetCanvas();
  Fill(c, 0, 0, Width(), Height(), HintColor);
  Bevel(c, 0, 0, Width(), Height(), MakeColor(0, 0, 0), MakeColor(0, 0, 0));
  ApplyFont(c, font_);
  DrawTextAt(c, 4, 2, text_);
}

// Dialog

Dialog::Dialog(int clientWidth, int clientHeight)
    : Window(clientWidth + 2 * DialogFrameWidth, clientHeight + 2 * DialogFrameWidth + DialogCaptionHeight) {}

void Dialog::Add(Widget& widget) {
  // Both sides keep plain pointers, so the widget has to stay alive as long as the dialog uses it,
  // and the dialog as long as the widget may call it. The order of adding is also the painting
  // order.
  widget.owner_ = this;
  widgets_.push_back(&widget);
  Invalidate();
}

void Dialog::SetFocus(Widget* widget) {
  focused_ = widget;
  Invalidate();
}

Widget* Dialog::WidgetAt(int x, int y) const {
  // Searched from the back, so where widgets overlap, the one painted last, on top, is found.
  for (auto it = widgets_.rbegin(); it != widgets_.rend(); ++it)
    if ((*it)->Contains(x, y)) return *it;
  return nullptr;
}

void Dialog::MoveFocus(int step) {
  std::vector<Widget*> order;
  for (Widget* w : widgets_)
    if (w->CanFocus()) order.push_back(w);
  if (order.empty()) return;
  auto it = std::find(order.begin(), order.end(), focused_);
  // If the focused widget is not in the list (none, or disabled meanwhile), Tab starts at -1 and
  // reaches the first, Shift+Tab starts at 0 and wraps to the last.
  int index = it == order.end() ? (step > 0 ? -1 : 0) : static_cast<int>(it - order.begin());
  const int n = static_cast<int>(order.size());
  // The second modulo handles negative values: with n 3, index 0 and step -1, -1 % 3 is -1, plus 3
  // gives 2.
  index = ((index + step) % n + n) % n;
  Widget* next = order[static_cast<std::size_t>(index)];
  SetFocus(next);
  // An edit field entered with the keyboard has its whole text selected.
  if (auto* edit = dynamic_cast<Edit*>(next)) edit->SelectAll();
}

void Dialog::UpdateHint(int x, int y) {
  Widget* w = WidgetAt(x, y);
  const bool onDialog = w == nullptr;
  // Mouse moves over the same target leave a visible hint where it is. Once a key or a press has
  // hidden it, the next move shows it again.
  if (w == hintOwner_ && onDialog == hintOnDialog_ && hint_.Visible()) return;
  hintOwner_ = w;
  hintOnDialog_ = onDialog;
  bool show = ShowHint;
  std::string text = Hint;
  if (w) {
    // A widget without its own text falls back to the dialog's Hint, even when its own ShowHint
    // decides.
    show = w->ParentShowHint ? ShowHint : w->ShowHint;
    if (!w->Hint.empty()) text = w->Hint;
  }
  if (show && !text.empty())
    hint_.ShowAt(text, ClientLeft() + x, ClientTop() + y + 20);
  else
    hint_.Hide();
}

void Dialog::PaintEvent() {
  Canvas& c = GetCanvas();
  const int w = Width(), h = Height();
  // The raised frame.
  Fill(c, 0, 0, w, h, FaceColor);
  Bevel(c, 0, 0, w, h, FaceColor, DarkShadowColor);
  Bevel(c, 1, 1, w - 1, h - 1, HighlightColor, ShadowColor);
  // The caption bar.
  const int ct = DialogFrameWidth - 1;
  Fill(c, DialogFrameWidth - 1, ct, w - DialogFrameWidth + 1, ct + DialogCaptionHeight, CaptionColor);
  // A copy, so that white and bold do not change the dialog's own Font.
  FontSpec captionFont = Font;
  captionFont.color = MakeColor(255, 255, 255);
  captionFont.bold = true;
  ApplyFont(c, captionFont);
  DrawTextAt(c, DialogFrameWidth + 3, ct + (DialogCaptionHeight - c.TextHeight("T")) / 2, Caption());
  // The client area and the widgets.
  const int ox = DialogFrameWidth, oy = DialogFrameWidth + DialogCaptionHeight;
  Fill(c, ox, oy, ox + ClientWidth(), oy + ClientHeight(), Color);
  for (Widget* widget : widgets_) widget->Paint(c, ox, oy, widget == focused_);
  c.MarkDirty(Rect{0, 0, w, h});
}

bool Dialog::KeyDownEvent(Key key, ShiftState shift) {
  hint_.Hide();
  Invalidate();
  // Keeps only the modifier bits, so that other bits in shift cannot defeat the mods == 0 test for
  // Escape.
  const ShiftState mods = shift & ModifierKeys;
  if (key == Key::Tab && (mods & (CtrlKey | AltKey)) == 0) {
    MoveFocus((mods & ShiftKey) ? -1 : 1);
    return true;
  }
  if (key == Key::Return && (mods & AltKey) == 0) {
    // A focused button takes precedence over DefaultButton even when it is disabled and its Click
    // does nothing. Return counts as consumed in either case.
    if (auto* b = dynamic_cast<Button*>(focused_))
      b->Click();
    else if (DefaultButton)
      DefaultButton->Click();
    return true;
  }
  if (key == Key::Escape && mods == 0) {
    if (CancelButton) CancelButton->Click();
    return true;
  }
  return focused_ ? focused_->KeyDown(key, shift) : false;
}

void Dialog::CharEvent(char& ch) {
  if (focused_) focused_->Char(ch);
  Invalidate();
}

void Dialog::MouseMoveEvent(int x, int y, ShiftState) {
  // Events come in window coordinates, widgets use client ones: window point (4, 23) is client (0,
  // 0). The mouse handlers below convert the same way.
  UpdateHint(x - DialogFrameWidth, y - DialogFrameWidth - DialogCaptionHeight);
}

void Dialog::MouseDownEvent(ShiftState button, ShiftState, int x, int y) {
  hint_.Hide();
  if (button != LeftButton) return;
  const int cx = x - DialogFrameWidth, cy = y - DialogFrameWidth - DialogCaptionHeight;
  Widget* w = WidgetAt(cx, cy);
  if (!w || !w->Enabled()) return;
  if (w->CanFocus()) SetFocus(w);
  // Remembered so that the release reaches this widget even when the mouse has left it by then;
  // otherwise a button would stay sunken.
  captured_ = w;
  w->MouseDown(cx, cy);
  Invalidate();
}

void Dialog::MouseUpEvent(ShiftState button, ShiftState, int x, int y) {
  if (button != LeftButton || !captured_) return;
  Widget* w = captured_;
  // Cleared before the widget is told, because its click may run OnClick and close the dialog, and
  // these should find no press still pending.
  captured_ = nullptr;
  const int cx = x - DialogFrameWidth, cy = y - DialogFrameWidth - DialogCaptionHeight;
  Invalidate();
  w->MouseUp(cx, cy, w->Contains(cx, cy));
}

void Dialog::ActivateEvent() {
  hintOwner_ = nullptr;
  // A release belonging to a press from before the activation is then ignored.
  captured_ = nullptr;
  if (OnActivate) OnActivate();
  Invalidate();
}

void Dialog::HiddenEvent() {
  // The hint is a window of its own and would otherwise remain on the screen without its dialog.
  hint_.Hide();
  captured_ = nullptr;
}

}  // namespace platform
