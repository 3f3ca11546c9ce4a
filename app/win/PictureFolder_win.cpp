// The pictures folder of a start from the menu on Windows: the user's own pictures
// folder (the known folder "Pictures"), followed by "\Zeitgleichung".
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <filesystem>
#include <string>

#include "app/Files.h"

std::string MenuPictureFolder() {
  PWSTR path = nullptr;
  std::string folder;
  if (SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &path) == S_OK && path) {
    const std::u8string utf8 = (std::filesystem::path(path) / L"Zeitgleichung").u8string();
    folder.assign(utf8.begin(), utf8.end());
  }
  CoTaskMemFree(path);
  return folder;
}
