// The pictures folder of a start from the desktop menu on POSIX desktops (the Windows
// one is in win/PictureFolder_win.cpp).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Files.h"
#include "platform/files/TextFile.h"

namespace fs = std::filesystem;

namespace {

// The first line that the command writes, without its line end; empty on a failure.
std::string FirstLineOf(const char* command) {
  std::FILE* pipe = ::popen(command, "r");
  if (!pipe) return "";
  std::string line;
  for (int c; (c = std::fgetc(pipe)) != EOF && c != '\n';) line.push_back(static_cast<char>(c));
  while (std::fgetc(pipe) != EOF) {
  }
  const int status = ::pclose(pipe);
  return status == 0 ? line : "";
}

// The pictures folder as the user-dirs settings name it, read as xdg-user-dir reads them:
// the line XDG_PICTURES_DIR="$HOME/..." or an absolute path; empty when there is none.
std::string PicturesFromUserDirs(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const fs::path base = config && config[0] == '/' ? fs::path(config) : fs::path(home) / ".config";
  std::vector<std::string> lines;
  if (!platform::ReadTextLines((base / "user-dirs.dirs").string(), lines)) return "";
  const std::string key = "XDG_PICTURES_DIR=\"";
  std::string found;
  for (const std::string& line : lines) {
    if (line.compare(0, key.size(), key) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
      value = home + value.substr(5);
    if (!value.empty() && value[0] == '/') found = value;  // the last such line counts
  }
  return found;
}

}  // namespace

std::string MenuPictureFolder() {
  const char* homeVariable = std::getenv("HOME");
  const std::string home = homeVariable ? homeVariable : "";
  // The desktop's own tool first; without it, its settings file; else the home folder.
  std::string pictures = FirstLineOf("xdg-user-dir PICTURES 2>/dev/null");
  if (pictures.empty() || pictures[0] != '/') pictures = PicturesFromUserDirs(home);
  if (pictures.empty() || pictures[0] != '/') pictures = home;
  if (pictures.empty() || pictures[0] != '/') return "";
  return (fs::path(pictures) / "Zeitgleichung").lexically_normal().string();
}
