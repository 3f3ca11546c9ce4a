// Fuzz target: the headless script parser accepts a script or names its malformed line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    for (const platform::ScriptAction& action : platform::ParseScript(text)) platform::EventsOfAction(action);
  } catch (const platform::ScriptError& e) {
    if (e.Line() < 1) __builtin_trap();
  }
  return 0;
}
