// The title page of a teaching program, read from a plain text file.
#pragma once

#include <string>

// Draws the title page from a Windows-1252 text file: line 1 as a bold 16-point heading
// and line 2 as a subheading, both centred, then "(Version: " + version + ")" in 12
// points, then every further line at the left edge, one 12-point line below the other.
// Does nothing when the file cannot be read; otherwise leaves the text cursor one line
// below the last line drawn (or where it started, for fewer than two lines).
void ShowTitlePage(const std::string& fileName, const std::string& fontName, const std::string& version,
                   int color);
