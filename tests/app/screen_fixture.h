// The application's drawing on a headless screen, without the questions: the answers are set directly.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/App.h"
#include "astro/TrueSun.h"
#include "diagram/Diagram.h"
#include "graphwin/FensterGraf.h"
#include "graphwin/Graph.h"
#include "platform/ui/EventLoop.h"
#include "state/AppState.h"
#include "tests/support/canvas_check.h"

class AppScreen : public ::testing::Test {
 protected:
  // A 1024x768 screen with the start screen's font and the palette, then the first screen.
  void Begin(bool ecc, bool obl, bool inside, int w = 1024, int h = 768) {
    InitHeadless(w, h, "");
    StartRunWithSwitches(ecc, obl, inside);
  }

  std::vector<platform::ColorRef> Snapshot() const { return testsupport::Snapshot(*GraphCanvas); }

  // The bounding box of the pixels that differ from the snapshot within x0 <= x < x1.
  struct Changes {
    int count = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int red = 0, blue = 0, other = 0;
  };
  Changes Diff(const std::vector<platform::ColorRef>& before, int x0, int x1) const {
    Changes ch;
    const platform::Canvas& c = *GraphCanvas;
    for (int y = 0; y < c.Height(); ++y) {
      for (int x = x0; x < x1 && x < c.Width(); ++x) {
        const platform::ColorRef now = c.GetPixel(x, y);
        if (now == before[testsupport::PixelIndex(x, y, c.Width())]) continue;
        ++ch.count;
        ch.left = std::min(ch.left, x);
        ch.right = std::max(ch.right, x);
        ch.top = std::min(ch.top, y);
        ch.bottom = std::max(ch.bottom, y);
        if (now == ColorAt(LightRed)) {
          ++ch.red;
        } else if (now == ColorAt(Blue)) {
          ++ch.blue;
        } else {
          ++ch.other;
        }
      }
    }
    return ch;
  }

  // Whether drawing text at (x, y) with the current font and alignment leaves the screen
  // as it is, that is whether exactly this text stands there already.
  bool TextStandsThere(int x, int y, const std::string& text, int color) {
    return testsupport::LeavesCanvasUnchanged(*GraphCanvas, [&] { DrawText(x, y, text, color); });
  }

  void Restore(const std::vector<platform::ColorRef>& before) { testsupport::Restore(*GraphCanvas, before); }
};
