// Fuzz target: the headless script parser accepts a script or names its malformed line;
// loading the same bytes from a file gives the same script (runs of ticks joined) or
// the same error.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screens/headless/Script.h"

namespace {

using platform::ScriptAction;

// The script as the loader keeps it: the actions other than ticks, and the ticks that
// pass before each of them and at the end.
struct Shape {
  std::vector<std::int64_t> ticks{0};
  std::vector<const ScriptAction*> others;
};

Shape ShapeOf(const std::vector<ScriptAction>& actions) {
  Shape s;
  for (const ScriptAction& a : actions) {
    if (a.kind == ScriptAction::Kind::Ticks) {
      s.ticks.back() += a.count;
    } else {
      s.others.push_back(&a);
      s.ticks.push_back(0);
    }
  }
  return s;
}

bool SameAction(const ScriptAction& a, const ScriptAction& b) {
  return a.kind == b.kind && a.text == b.text && a.key == b.key && a.shift == b.shift && a.x == b.x &&
         a.y == b.y && a.line == b.line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Lines end at LF, CR LF or a lone CR.
  long lineCount = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n' || text[i] == '\r') ++lineCount;
  }
  std::vector<ScriptAction> parsed;
  std::string parseError;
  try {
    parsed = platform::ParseScript(text);
    for (const ScriptAction& action : parsed) {
      if (action.line < 1 || action.line > lineCount) __builtin_trap();
      if (action.kind == ScriptAction::Kind::Ticks && action.count < 0) __builtin_trap();
      platform::EventsOfAction(action);
    }
  } catch (const platform::ScriptError& e) {
    if (e.Line() < 1 || e.Line() > lineCount) __builtin_trap();
    parseError = e.what();
  }

  // The loading path: the same bytes as a file.
  static const int fd = memfd_create("script", 0);
  if (fd < 0) return 0;
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
  const std::string name = "/proc/self/fd/" + std::to_string(fd);
  std::vector<ScriptAction> loaded;
  std::string error;
  const bool ok = platform::LoadScript(name, loaded, error);
  if (!parseError.empty()) {
    if (ok || error != name + ": " + parseError) __builtin_trap();
    return 0;
  }
  if (!ok) __builtin_trap();
  const Shape a = ShapeOf(parsed), b = ShapeOf(loaded);
  if (a.ticks != b.ticks || a.others.size() != b.others.size()) __builtin_trap();
  for (std::size_t i = 0; i < a.others.size(); ++i)
    if (!SameAction(*a.others[i], *b.others[i])) __builtin_trap();
  for (const ScriptAction& action : loaded)
    if (action.kind == ScriptAction::Kind::Ticks && action.count <= 0) __builtin_trap();
  return 0;
}
