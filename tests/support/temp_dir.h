// A fresh folder of its own under the system's temporary folder, for one test. Every
// test that writes a file writes it into such a folder: two test runs on one machine
// never share a name.
#pragma once

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

// A path from UTF-8 text, and the UTF-8 text of a path (file names as the program takes them).
inline std::filesystem::path PathOfUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string Utf8OfPath(const std::filesystem::path& path) {
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

// Creates and returns a new, empty folder named prefix plus a random part. Creating it
// is the test of the name: a folder that exists already (another run's) is never taken.
inline std::filesystem::path MakeTempDir(const std::string& prefix) {
  static std::mt19937_64 random(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      std::random_device{}());
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    const std::filesystem::path dir = base / (prefix + std::to_string(random()));
    if (std::filesystem::create_directory(dir)) return dir;
  }
}

// A folder of MakeTempDir that is removed with everything in it when this ends.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) : path_(MakeTempDir(prefix)) {}
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The name of a file in the folder.
  std::string Name(const std::string& file) const { return (path_ / file).string(); }

 private:
  std::filesystem::path path_;
};
