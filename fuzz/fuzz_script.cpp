// Fuzz target: the headless script parser accepts a script or names its malformed line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const long lineCount = std::count(text.begin(), text.end(), '\n') + 1;
  try {
    for (const platform::ScriptAction& action : platform::ParseScript(text)) {
      if (action.line < 1 || action.line > lineCount) __builtin_trap();
      if (action.kind == platform::ScriptAction::Kind::Ticks && action.count < 0) __builtin_trap();
      platform::EventsOfAction(action);
    }
  } catch (const platform::ScriptError& e) {
    if (e.Line() < 1 || e.Line() > lineCount) __builtin_trap();
  }
  return 0;
}
