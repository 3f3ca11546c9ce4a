// Shared set-up for the diagram and sphere tests: a canvas attached as the main window's
// surface with the palette loaded and the Courier 10 font, plus pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diagram/Diagram.h"
#include "graphwin/FensterGraf.h"
#include "graphwin/Graph.h"
#include "platform/Canvas.h"

namespace drawingtest {

using platform::ColorRef;
using platform::MakeColor;
using platform::Rect;

constexpr ColorRef kWhite = MakeColor(255, 255, 255);

class DrawingTest : public ::testing::Test {
 protected:
  // A fresh white canvas of w x h as the main window's surface, the palette loaded, the
  // font Courier 10, pen width 1 and the mapping back at its start values.
  void Attach(int w, int h) {
    canvas_ = std::make_unique<platform::Canvas>(w, h);
    GraphCanvas = canvas_.get();
    ScreenWidth = w;
    ScreenHeight = h;
    ColorMode = 1;
    ResetDrawingState();
    InitPalette();
    SetFont("Courier", 10, 0);
    SetPenWidth(1);
    SetTextAlign(0, 0);
    ResetDiagram();
  }

  void SetUp() override { Attach(1024, 768); }
  void TearDown() override { GraphCanvas = nullptr; }

  platform::Canvas& C() { return *canvas_; }
  ColorRef Colour(int index) const { return ColorTable[static_cast<std::size_t>(index)]; }
  ColorRef Pixel(int x, int y) const { return canvas_->GetPixel(x, y); }

  std::vector<ColorRef> Snapshot() const {
    return std::vector<ColorRef>(canvas_->Pixels(),
                                 canvas_->Pixels() + static_cast<std::size_t>(canvas_->Width()) * canvas_->Height());
  }

  void Restore(const std::vector<ColorRef>& before) {
    for (int y = 0; y < canvas_->Height(); ++y)
      for (int x = 0; x < canvas_->Width(); ++x)
        canvas_->SetPixel(x, y, before[static_cast<std::size_t>(y) * canvas_->Width() + x]);
  }

  // Whether drawing text at (x, y) with alignment (h, v) in the current font leaves the
  // canvas as it is, that is whether exactly this text stands there already. The
  // alignment in force is put back.
  bool TextStandsThere(int x, int y, const std::string& text, int colour, std::uint8_t h, std::uint8_t v) {
    const std::uint8_t oldH = TextAlignH, oldV = TextAlignV;
    const auto before = Snapshot();
    SetTextAlign(h, v);
    DrawText(x, y, text, colour);
    SetTextAlign(oldH, oldV);
    const bool same = Snapshot() == before;
    if (!same) Restore(before);
    return same;
  }

  // The number of pixels in r (clipped to the canvas) that are not white.
  int InkIn(Rect r) const {
    int n = 0;
    for (int y = std::max(0, r.top); y < std::min(canvas_->Height(), r.bottom); ++y)
      for (int x = std::max(0, r.left); x < std::min(canvas_->Width(), r.right); ++x)
        if (canvas_->GetPixel(x, y) != kWhite) ++n;
    return n;
  }

  // The number of pixels of colour c in r (clipped to the canvas).
  int CountIn(Rect r, ColorRef c) const {
    int n = 0;
    for (int y = std::max(0, r.top); y < std::min(canvas_->Height(), r.bottom); ++y)
      for (int x = std::max(0, r.left); x < std::min(canvas_->Width(), r.right); ++x)
        if (canvas_->GetPixel(x, y) == c) ++n;
    return n;
  }

  Rect Whole() const { return Rect{0, 0, canvas_->Width(), canvas_->Height()}; }

  std::unique_ptr<platform::Canvas> canvas_;
};

}  // namespace drawingtest
