// Data files and the pictures folder.
#include "app/Files.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/files/TextFile.h"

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

void MakePictureFolder(const std::string& folder) {
  if (folder.empty()) return;
  std::error_code error;
  fs::create_directories(folder, error);
}
