// A fresh folder of its own under the system's temporary folder, for one test.
#pragma once

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

// Creates and returns a new, empty folder named prefix plus a random part.
inline std::filesystem::path MakeTempDir(const std::string& prefix) {
  static std::mt19937_64 random(static_cast<std::uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count()) ^ std::random_device{}());
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    const std::filesystem::path dir = base / (prefix + std::to_string(random()));
    if (std::filesystem::create_directory(dir)) return dir;
  }
}
