// The built program for a test that runs it as another user. That user may not be able
// to reach the build tree at all (a checkout in a private folder, such as root's home of
// mode 700), so it runs a copy of its own: the executable and the catalogues beside it,
// in a folder of the test that every user may enter.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

// Every folder from the root down to this one may be entered by any user.
inline bool EveryoneMayEnter(const std::filesystem::path& folder) {
  for (std::filesystem::path p = std::filesystem::absolute(folder);; p = p.parent_path()) {
    struct stat st {};
    if (stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
    if (p == p.root_path()) return true;
  }
}

// Copies the program into folder/name (made here, mode 755) with the locale folder that
// lies beside it, and returns the copy's path. Throws where the copy fails.
inline std::filesystem::path CopyProgramForAnyUser(const std::filesystem::path& program,
                                                   const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                         fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(folder, open);
  const fs::path copy = folder / program.filename();
  fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
  fs::permissions(copy, open);
  const fs::path locale = program.parent_path() / "locale";
  if (fs::is_directory(locale)) {
    fs::copy(locale, folder / "locale", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const auto& e : fs::recursive_directory_iterator(folder / "locale")) {
      fs::permissions(e.path(), e.is_directory() ? open
                                                 : open & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                                            fs::perms::others_exec));
    }
    fs::permissions(folder / "locale", open);
  }
  return copy;
}
