// Data files and the pictures folder.
#include "app/Files.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/files/TextFile.h"

#ifndef ZG_LOCALE_FROM_BIN
#define ZG_LOCALE_FROM_BIN "../share/locale"
#endif

#ifndef ZG_DATA_FROM_BIN
#define ZG_DATA_FROM_BIN "../share/zeitgleichung"
#endif

namespace fs = std::filesystem;

std::string InstalledDataFolder(const std::string& exePath) {
  if (exePath.empty()) return "";
  // The join and the clean-up work on the path's text alone, so the folder need not exist and
  // links are not followed: /opt/zg/bin/prog gives /opt/zg/share/zeitgleichung.
  return (fs::path(exePath).parent_path() / ZG_DATA_FROM_BIN).lexically_normal().string();
}

std::string FindDataFile(const std::string& name, const std::string& exePath) {
  if (platform::CanOpenForReading(name)) return name;
  const std::string folder = InstalledDataFolder(exePath);
  if (!folder.empty()) {
    // An absolute name replaces folder in this join, so the second try is then for the same file.
    const std::string installed = (fs::path(folder) / name).string();
    if (platform::CanOpenForReading(installed)) return installed;
  }
  return name;
}

std::string FindTitlePage(const std::string& name, const std::string& exePath, const std::string& language) {
  if (!language.empty()) {
    const fs::path plain(name);
    // The language goes between stem and extension: docs/title.txt with "en" becomes
    // docs/title.en.txt.
    const std::string translated =
        (plain.parent_path() / (plain.stem().string() + "." + language + plain.extension().string())).string();
    if (platform::CanOpenForReading(translated)) return translated;
    // A readable plain page in the current folder wins over an installed translation, so the
    // installed one is looked up only without it.
    if (!platform::CanOpenForReading(name)) {
      const std::string installed = FindDataFile(translated, exePath);
      // FindDataFile hands back its argument when it finds nothing; an unchanged name therefore
      // means going on to the plain page.
      if (installed != translated) return installed;
    }
  }
  return FindDataFile(name, exePath);
}

std::string LocaleFolder(const std::string& exePath) {
  // Without the executable's path (no /proc) there is no folder of the program's own:
  // the current folder is anybody's, and its catalogues are never read.
  if (exePath.empty()) return "";
  const fs::path folder = fs::path(exePath).parent_path();
  std::error_code error;
  const fs::path installed = (folder / ZG_LOCALE_FROM_BIN).lexically_normal();
  // With the error code a failed query counts as "no folder" instead of throwing.
  if (fs::is_directory(installed, error)) return installed.string();
  return (folder / "locale").string();
}

void MakePictureFolder(const std::string& folder) {
  if (folder.empty()) return;
  std::error_code error;
  fs::create_directories(folder, error);
}
