// Data files and the pictures folder.
#include "app/Files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/TextFile.h"

#ifndef ZG_DATA_FROM_BIN
#define ZG_DATA_FROM_BIN "../share/zeitgleichung"
#endif

namespace fs = std::filesystem;

std::string InstalledDataFolder(const std::string& exePath) {
  if (exePath.empty()) return "";
  return (fs::path(exePath).parent_path() / ZG_DATA_FROM_BIN).lexically_normal().string();
}

std::string FindDataFile(const std::string& name, const std::string& exePath) {
  if (platform::CanOpenForReading(name)) return name;
  const std::string folder = InstalledDataFolder(exePath);
  if (!folder.empty()) {
    const std::string installed = (fs::path(folder) / name).string();
    if (platform::CanOpenForReading(installed)) return installed;
  }
  return name;
}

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

}  // namespace

std::string MenuPictureFolder() {
  std::string pictures = FirstLineOf("xdg-user-dir PICTURES 2>/dev/null");
  if (pictures.empty() || pictures[0] != '/') {
    const char* home = std::getenv("HOME");
    pictures = home ? home : "";
  }
  if (pictures.empty() || pictures[0] != '/') return "";
  return (fs::path(pictures) / "Zeitgleichung").lexically_normal().string();
}

void MakePictureFolder(const std::string& folder) {
  if (folder.empty()) return;
  std::error_code error;
  fs::create_directories(folder, error);
}
