// A headless run of the whole application, driven by a script.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/App.h"
#include "astro/TrueSun.h"
#include "graphwin/Eingabe.h"
#include "graphwin/FensterGraf.h"
#include "graphwin/Graph.h"
#include "platform/screens/headless/Headless.h"
#include "platform/ui/EventLoop.h"
#include "state/AppState.h"
#include "tests/support/temp_dir.h"

// Runs each test in a fresh temporary folder, so pictures and title files stay apart.
class AppRun : public ::testing::Test {
 protected:
  void SetUp() override {
    oldDir_ = std::filesystem::current_path();
    dir_ = MakeTempDir("zg-app-");
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    ReplacePictures = false;  // a test of the batch mode's --replace sets it
    std::filesystem::current_path(oldDir_);
    std::filesystem::remove_all(dir_);
  }

  // Starts the program on a headless screen as its entry does and plays the script; a
  // test may put its own procedure in the timer hook in place of AppTimerStep.
  void Start(const std::string& script, int w = 1024, int h = 768, Proc timer = AppTimerStep) {
    InitHeadless(w, h, script);
    StartApp(timer);
    RunMessageLoop();
  }

  // Plays more script on the running program.
  void Play(const std::string& script) {
    AppendScript(script);
    RunMessageLoop();
  }

  // The script lines that answer the three questions.
  static std::string Answers(const std::string& ecc, const std::string& obl, const std::string& inside) {
    return "type " + ecc + "\nkey Return\ntype " + obl + "\nkey Return\ntype " + inside + "\nkey Return\n";
  }

  std::filesystem::path dir_;
  std::filesystem::path oldDir_;
};
