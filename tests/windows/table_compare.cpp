// Compares two year tables (either dialect: German semicolons and decimal commas, English
// commas and decimal points) value by value: the text fields must be equal, the numbers
// may differ by at most a tolerance. Prints the largest difference of each column.
// Usage: table_compare A.csv B.csv [TOLERANCE]; exit status 0 when they agree.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/csv_fields.h"

namespace {

// The table's rows. Its dialect is the first separator of its header: a semicolon (German:
// decimal commas) or a comma (English: decimal points); decimal is set to its decimal mark.
std::vector<std::vector<std::string>> ReadTable(const char* fileName, bool& ok, char& decimal) {
  std::ifstream in(fileName, std::ios::binary);
  ok = static_cast<bool>(in);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  char sep = ';';
  decimal = ',';
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (rows.empty()) {
      const std::size_t first = line.find_first_of(";,");
      if (first != std::string::npos && line[first] == ',') {
        sep = ',';
        decimal = '.';
      }
    }
    rows.push_back(testsupport::CsvFields(line, sep));
  }
  return rows;
}

// A number with the table's decimal mark, read to the full 64-bit significand; false for
// text.
bool Number(std::string f, char decimal, long double& v) {
  for (char& c : f)
    if (c == decimal)
      c = '.';
    else if (c == '.' || c == ',')
      return false;
  if (f.empty()) return false;
  char* end = nullptr;
  v = std::strtold(f.c_str(), &end);
  return end && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s A.csv B.csv [TOLERANCE]\n", argv[0]);
    return 2;
  }
  const long double tolerance = argc > 3 ? std::strtold(argv[3], nullptr) : 0.0L;
  bool okA = false, okB = false;
  char decimalA = ',', decimalB = ',';
  const auto a = ReadTable(argv[1], okA, decimalA);
  const auto b = ReadTable(argv[2], okB, decimalB);
  if (!okA || !okB || a.empty()) {
    std::fprintf(stderr, "table_compare: cannot read %s\n", okA ? argv[2] : argv[1]);
    return 2;
  }
  if (a.size() != b.size()) {
    std::printf("different number of rows: %zu and %zu\n", a.size(), b.size());
    return 1;
  }
  const std::size_t columns = a[0].size();
  std::vector<long double> largest(columns, 0.0L);
  std::vector<int> differing(columns, 0);
  bool same = true;
  for (std::size_t r = 0; r < a.size(); ++r) {
    if (a[r].size() != b[r].size() || a[r].size() != columns) {
      std::printf("row %zu: different number of fields\n", r);
      return 1;
    }
    for (std::size_t c = 0; c < columns; ++c) {
      long double x = 0, y = 0;
      if (r > 0 && Number(a[r][c], decimalA, x) && Number(b[r][c], decimalB, y)) {
        const long double d = std::fabs(x - y);
        if (d > largest[c]) largest[c] = d;
        if (d != 0) ++differing[c];
        if (d > tolerance) same = false;
      } else if (a[r][c] != b[r][c]) {
        std::printf("row %zu column %zu: '%s' and '%s'\n", r, c + 1, a[r][c].c_str(), b[r][c].c_str());
        same = false;
      }
    }
  }
  long double all = 0;
  for (std::size_t c = 0; c < columns; ++c) {
    if (largest[c] > all) all = largest[c];
    if (differing[c] > 0)
      std::printf("column %zu (%s): %d values differ, largest difference %.3Lg\n", c + 1, a[0][c].c_str(),
                  differing[c], largest[c]);
  }
  std::printf("largest difference %.3Lg (tolerance %.3Lg)\n", all, tolerance);
  return same ? 0 : 1;
}
