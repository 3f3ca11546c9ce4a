// Small widgets for dialogs: label, one-line edit field, push button with a picture,
// hint; and the dialog window that holds them.
//
// A dialog draws its frame, caption bar and widgets on its own canvas in a plain desktop
// look. Widget positions are client coordinates: relative to the top-left corner of the
// area inside the frame and below the caption bar.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/raster/Bitmap.h"
#include "platform/raster/Canvas.h"
#include "platform/ui/EventLoop.h"

namespace platform {

// The dialog frame: width of each side, and height of the caption bar below the top side.
inline constexpr int DialogFrameWidth = 4;
inline constexpr int DialogCaptionHeight = 19;

// The colours of the desktop look.
inline constexpr ColorRef FaceColor = MakeColor(212, 208, 200);
inline constexpr ColorRef ShadowColor = MakeColor(128, 128, 128);
inline constexpr ColorRef DarkShadowColor = MakeColor(64, 64, 64);
inline constexpr ColorRef HighlightColor = MakeColor(255, 255, 255);
inline constexpr ColorRef CaptionColor = MakeColor(10, 36, 106);
inline constexpr ColorRef SelectionColor = MakeColor(10, 36, 106);
inline constexpr ColorRef HintColor = MakeColor(255, 255, 225);

// A font as a widget uses it.
struct FontSpec {
  std::string name = "MS Sans Serif";
  int size = 8;  // points at 96 dpi: 8 points are 11 pixels
  bool bold = true;
  ColorRef color = 0;
};

// Puts the font on the canvas.
void ApplyFont(Canvas& canvas, const FontSpec& font);

class Dialog;

// The common part of the widgets: bounds in client coordinates, hint, visibility.
class Widget {
 public:
  virtual ~Widget() = default;

  // Position in client coordinates and size.
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Moves and sizes the widget.
  void SetBounds(int left, int top, int width, int height);
  // Moves the widget sideways, or changes its width only.
  void SetLeft(int left) { SetBounds(left, top_, width_, height_); }
  void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
  // Whether the client point lies on the widget.
  bool Contains(int x, int y) const;

  // The hint shown while the mouse rests on the widget; ShowHint says whether it is
  // shown at all (ParentShowHint: follow the dialog's setting).
  std::string Hint;
  bool ShowHint = false;
  bool ParentShowHint = true;

  // Whether the widget takes input; a disabled one is drawn greyed.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Whether the widget takes the keyboard focus.
  virtual bool CanFocus() const { return false; }
  // Draws the widget at its place; (ox, oy) is the canvas position of the client origin.
  virtual void Paint(Canvas& canvas, int ox, int oy, bool focused) = 0;
  // A key went down while the widget has the focus; returns true when consumed.
  virtual bool KeyDown(Key key, ShiftState shift);
  // A typed character while the widget has the focus.
  virtual void Char(char ch);
  // The left button went down on the widget, or was released after a press on it
  // (inside tells whether the release was over the widget); client coordinates.
  virtual void MouseDown(int x, int y);
  virtual void MouseUp(int x, int y, bool inside);

  // The dialog that holds the widget, once added.
  Dialog* Owner() const { return owner_; }

 protected:
  // Asks the owning dialog to draw itself again.
  void Changed();

 private:
  friend class Dialog;
  Dialog* owner_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool enabled_ = true;
};

// A text label; with AutoSize it takes the size of its caption.
class Label : public Widget {
 public:
  FontSpec Font{"MS Sans Serif", 11, true, 0};
  bool AutoSize = true;
  bool Centered = false;

  // The text shown.
  const std::string& Caption() const { return caption_; }
  // Sets the caption (and with AutoSize the width and height to the caption's extent).
  void SetCaption(const std::string& caption);
  // Sizes the label to its caption in its font.
  void FitToCaption();

  // Draws the caption, centred in the label's width when Centered.
  void Paint(Canvas& canvas, int ox, int oy, bool focused) override;

 private:
  std::string caption_;
};

// A one-line edit field with a caret and a selection.
class Edit : public Widget {
 public:
  FontSpec Font;

  // The text in the field.
  const std::string& Text() const { return text_; }
  // Sets the text; the caret goes to its end, nothing selected.
  void SetText(const std::string& text);
  // Selects the whole text, the caret at its end.
  void SelectAll();
  // Empties the field.
  void Clear() { SetText(""); }
  // The caret position (0 ... length) and the selection: SelStart() ... SelStart()+SelLength()-1.
  int CaretPos() const { return caret_; }
  int SelStart() const;
  int SelLength() const;
  std::string SelText() const;

  bool CanFocus() const override { return Enabled(); }
  // Draws the sunken field, the visible part of the text, the selection and the caret
  // (selection and caret only while focused).
  void Paint(Canvas& canvas, int ox, int oy, bool focused) override;
  // Left, Right, Home, End move the caret (with Shift they extend the selection);
  // Delete removes the selection or the character after the caret.
  bool KeyDown(Key key, ShiftState shift) override;
  // Backspace removes the selection or the character before the caret; a printable
  // character replaces the selection or is inserted at the caret.
  void Char(char ch) override;
  // Puts the caret at the character boundary nearest to the point.
  void MouseDown(int x, int y) override;

 private:
  void DeleteSelection();
  void MoveCaret(int pos, bool extend);
  std::string text_;
  int anchor_ = 0;
  int caret_ = 0;
  int scroll_ = 0;
};

// A push button with a caption and a small picture left of it.
class Button : public Widget {
 public:
  FontSpec Font;

  std::string Caption;
  // The picture; pixels of the colour of its bottom-left pixel are transparent. The greyed
  // version is drawn while the button is disabled.
  Bitmap Glyph;
  Bitmap GlyphDisabled;
  // Distance of the picture from the left edge; -1 centres picture and caption together.
  int GlyphMargin = -1;
  // The result with which a click closes the dialog (None: the dialog stays open).
  ModalResult Result = ModalResult::None;
  // Called on a click, before the dialog closes.
  std::function<void()> OnClick;

  // Presses the button: OnClick, then closes the dialog when Result is set.
  void Click();

  bool CanFocus() const override { return Enabled(); }
  // Draws the raised (or, while pressed, sunken) button with picture and caption.
  void Paint(Canvas& canvas, int ox, int oy, bool focused) override;
  // Space clicks the button.
  bool KeyDown(Key key, ShiftState shift) override;
  // A press shows the button sunken; the release over it clicks it.
  void MouseDown(int x, int y) override;
  void MouseUp(int x, int y, bool inside) override;
  // Whether the button is held down with the mouse.
  bool Pressed() const { return pressed_; }

 private:
  bool pressed_ = false;
};

// A greyed version of a picture: its outline in grey, transparent pixels kept.
Bitmap GreyedGlyph(const Bitmap& glyph);

// A picture from rows of characters and a legend: row strings of equal length, each
// character looked up in the legend (chars[i] has colour colours[i]).
Bitmap GlyphFromRows(const std::vector<std::string>& rows, const std::string& chars,
                     const std::vector<ColorRef>& colors);

// A small window with a hint text, shown over everything else.
class HintWindow : public Window {
 public:
  HintWindow();
  // Shows the text with the window's top-left corner at the screen position.
  void ShowAt(const std::string& text, int screenX, int screenY);
  // The text shown last.
  const std::string& Text() const { return text_; }
  void PaintEvent() override;

 private:
  std::string text_;
  FontSpec font_{"MS Sans Serif", 8, false, 0};
};

// A dialog window: frame, caption bar, white or grey client area and its widgets in tab
// order; Return presses the focused button or else the default button, Escape the cancel
// button, Tab and Shift+Tab move the focus.
class Dialog : public Window {
 public:
  // A dialog of the given client size.
  Dialog(int clientWidth, int clientHeight);

  // Size of the client area.
  int ClientWidth() const { return Width() - 2 * DialogFrameWidth; }
  int ClientHeight() const { return Height() - 2 * DialogFrameWidth - DialogCaptionHeight; }
  // Screen position of the client origin.
  int ClientLeft() const { return Left() + DialogFrameWidth; }
  int ClientTop() const { return Top() + DialogFrameWidth + DialogCaptionHeight; }

  ColorRef Color = MakeColor(255, 255, 255);
  FontSpec Font;

  // The dialog's own hint and whether hints are shown (the widgets follow it through
  // ParentShowHint).
  std::string Hint;
  bool ShowHint = false;

  // Adds a widget at the end of the tab order; the dialog does not own it.
  void Add(Widget& widget);

  // Gives the widget the keyboard focus.
  void SetFocus(Widget* widget);
  // The widget with the keyboard focus, or nullptr.
  Widget* Focused() const { return focused_; }

  // The buttons that Return and Escape press.
  Button* DefaultButton = nullptr;
  Button* CancelButton = nullptr;

  // Called when the dialog becomes active.
  std::function<void()> OnActivate;

  // The hint window while a hint is shown.
  const HintWindow& HintPopup() const { return hint_; }

  void PaintEvent() override;
  bool KeyDownEvent(Key key, ShiftState shift) override;
  void CharEvent(char& ch) override;
  void MouseMoveEvent(int x, int y, ShiftState shift) override;
  void MouseDownEvent(ShiftState button, ShiftState shift, int x, int y) override;
  void MouseUpEvent(ShiftState button, ShiftState shift, int x, int y) override;
  void ActivateEvent() override;
  void HiddenEvent() override;

 private:
  Widget* WidgetAt(int clientX, int clientY) const;
  void MoveFocus(int step);
  void UpdateHint(int clientX, int clientY);
  std::vector<Widget*> widgets_;
  Widget* focused_ = nullptr;
  Widget* captured_ = nullptr;
  Widget* hintOwner_ = nullptr;
  bool hintOnDialog_ = false;
  HintWindow hint_;
};

}  // namespace platform
