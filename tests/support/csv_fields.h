// The fields of one line of the program's CSV, for the tests that read its tables.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// A CSV line split at sep outside quotes, each field without its quotes ("" is a quote).
inline std::vector<std::string> CsvFields(const std::string& line, char sep) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == sep && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace testsupport
