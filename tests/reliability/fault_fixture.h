// Headless runs of the whole program under faults: what the error box showed, what the
// nested ticks saw, which files the run left in its folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/text/Cp1252.h"
#include "platform/ui/MessageBox.h"
#include "tests/app/app_fixture.h"

// What the ticks observed while the program ran.
struct TickLog {
  // The texts of the error boxes, once for each box that a tick found open.
  std::vector<std::string> boxes;
  // The main canvas as it was in the first tick that found a question open.
  std::vector<platform::ColorRef> underQuestion;
  bool questionSeen = false;
  const void* lastBox = nullptr;
};

inline TickLog& Ticks() {
  static TickLog log;
  return log;
}

// The timer procedure of the program with an observer in front: ticks keep arriving
// while a modal dialog is open, so this sees the dialogs from inside their loops.
inline void ObservingTimerStep() {
  TickLog& log = Ticks();
  const platform::MessageBoxDialog* box = platform::OpenErrorBox();
  if (box && box != log.lastBox) log.boxes.push_back(box->Text());
  log.lastBox = box;
  if (!log.questionSeen && EingabeDialog && EingabeDialog->Modal() && GraphCanvas) {
    log.questionSeen = true;
    for (int y = 0; y < GraphCanvas->Height(); ++y)
      log.underQuestion.insert(log.underQuestion.end(), GraphCanvas->Row(y),
                               GraphCanvas->Row(y) + GraphCanvas->Width());
  }
  AppTimerStep();
}

class FaultRun : public AppRun {
 public:
  // Every path below the run's folder, relative to it.
  std::set<std::string> Tree() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir_))
      names.insert(std::filesystem::relative(e.path(), dir_).string());
    return names;
  }

  // Writes a file of the given bytes into the run's folder.
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 protected:
  void SetUp() override {
    AppRun::SetUp();
    Ticks() = TickLog{};
  }

  // Starts the program as AppRun::Start does, with the observer in the timer hook.
  void StartObserved(const std::string& script, int w = 1024, int h = 768) {
    Start(script, w, h, ObservingTimerStep);
  }

  // Plays more script and returns what the program wrote to stderr meanwhile.
  std::string PlayCapturingErrors(const std::string& script) {
    ::testing::internal::CaptureStderr();
    Play(script);
    return ::testing::internal::GetCapturedStderr();
  }
};

// The lines of the program's stderr that report an error: "<program name>: <text>",
// turned back from the terminal's UTF-8 into the program's Windows-1252.
inline std::vector<std::string> Reports(const std::string& err) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < err.size()) {
    std::size_t end = err.find('\n', start);
    if (end == std::string::npos) end = err.size();
    const std::string line = err.substr(start, end - start);
    if (line.rfind(ProgramName + ": ", 0) == 0) {
      std::string text;
      if (!platform::Utf8ToWindows1252(line.substr(ProgramName.size() + 2), text)) text = line;
      lines.push_back(text);
    }
    start = end + 1;
  }
  return lines;
}
