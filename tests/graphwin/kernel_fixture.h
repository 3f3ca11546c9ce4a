// Shared set-up for the drawing-kernel tests: a canvas attached as the main window's
// surface, the library state at its start values, and small pixel helpers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphwin/FensterGraf.h"
#include "graphwin/Graph.h"
#include "platform/raster/Canvas.h"
#include "tests/support/canvas_check.h"
#include "tests/support/temp_dir.h"

namespace kerneltest {

// Width and height of "T" in a font, measured on a canvas of its own.
inline std::pair<int, int> MetricsOf(const std::string& name, int size, bool bold) {
  platform::Canvas c(4, 4);
  c.SetFontName(name);
  c.SetFontSize(size);
  c.SetFontBold(bold);
  return {c.TextWidth("T"), c.TextHeight("T")};
}

using platform::ColorRef;
using platform::MakeColor;

constexpr ColorRef kWhite = MakeColor(255, 255, 255);

// A canvas of w x h that stands in for the freshly created main window: library start
// values, "System" 10 pt as the window font, cursor at (CharWidth, CharHeight) and the
// colour-table defaults of window creation.
class KernelTest : public ::testing::Test {
 protected:
  void Attach(int w, int h) {
    canvas_ = testsupport::AttachMainCanvas(w, h);
    canvas_->SetFontName("System");
    canvas_->SetFontSize(10);
    canvas_->SetFontBold(false);
    CharWidth = canvas_->TextWidth("T");
    CharHeight = canvas_->TextHeight("T");
    SetTextPos(CharWidth, CharHeight);
    SetDefaultColors();
  }

  void SetUp() override { Attach(64, 48); }

  void TearDown() override {
    GraphCanvas = nullptr;
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  platform::Canvas& C() { return *canvas_; }

  // Fills the whole canvas with one colour, bypassing the kernel.
  void Paint(ColorRef c) {
    const ColorRef brush = canvas_->BrushColor();
    canvas_->SetBrushColor(c);
    canvas_->FillRect(platform::Rect{0, 0, canvas_->Width(), canvas_->Height()});
    canvas_->SetBrushColor(brush);
  }

  // The smallest rectangle holding every pixel of colour c (empty when there is none).
  platform::Rect BoundsOf(ColorRef c) const {
    platform::Rect r{canvas_->Width(), canvas_->Height(), 0, 0};
    for (int y = 0; y < canvas_->Height(); ++y)
      for (int x = 0; x < canvas_->Width(); ++x)
        if (canvas_->GetPixel(x, y) == c) {
          r.left = std::min(r.left, x);
          r.top = std::min(r.top, y);
          r.right = std::max(r.right, x + 1);
          r.bottom = std::max(r.bottom, y + 1);
        }
    return r.Empty() ? platform::Rect{} : r;
  }

  // Counts the pixels of colour c inside r (clipped to the canvas).
  int CountIn(const platform::Rect& r, ColorRef c) const { return testsupport::CountIn(*canvas_, r, c); }

  // A folder of its own for this test's files, removed afterwards.
  std::filesystem::path Dir() {
    if (dir_.empty()) dir_ = MakeTempDir("zg-kernel-");
    return dir_;
  }

  // Writes bytes to a file in Dir() and returns its path.
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path p = Dir() / name;
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    return p.string();
  }

  std::unique_ptr<platform::Canvas> canvas_;
  std::filesystem::path dir_;
};

}  // namespace kerneltest
