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
#include "platform/raster/Canvas.h"
#include "tests/support/canvas_check.h"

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
    canvas_ = testsupport::AttachMainCanvas(w, h);
    InitPalette();
    SetFont("Courier", 10, 0);
    SetPenWidth(1);
    SetTextAlign(0, 0);
    ResetDiagram();
  }

  void SetUp() override { Attach(1024, 768); }
  void TearDown() override { GraphCanvas = nullptr; }

  platform::Canvas& C() { return *canvas_; }
  ColorRef Color(int index) const { return ColorTable[static_cast<std::size_t>(index)]; }
  ColorRef Pixel(int x, int y) const { return canvas_->GetPixel(x, y); }

  std::vector<ColorRef> Snapshot() const { return testsupport::Snapshot(*canvas_); }
  void Restore(const std::vector<ColorRef>& before) { testsupport::Restore(*canvas_, before); }

  // Whether drawing text at (x, y) with alignment (h, v) in the current font leaves the
  // canvas as it is, that is whether exactly this text stands there already. The
  // alignment in force is put back.
  bool TextStandsThere(int x, int y, const std::string& text, int color, std::uint8_t h, std::uint8_t v) {
    const std::uint8_t oldH = TextAlignH, oldV = TextAlignV;
    return testsupport::LeavesCanvasUnchanged(*canvas_, [&] {
      SetTextAlign(h, v);
      DrawText(x, y, text, color);
      SetTextAlign(oldH, oldV);
    });
  }

  // The number of pixels in r (clipped to the canvas) that are not white.
  int InkIn(Rect r) const { return testsupport::CountOtherThan(*canvas_, r, kWhite); }

  // The number of pixels of colour c in r (clipped to the canvas).
  int CountIn(Rect r, ColorRef c) const { return testsupport::CountIn(*canvas_, r, c); }

  Rect Whole() const { return Rect{0, 0, canvas_->Width(), canvas_->Height()}; }

  std::unique_ptr<platform::Canvas> canvas_;
};

}  // namespace drawingtest
