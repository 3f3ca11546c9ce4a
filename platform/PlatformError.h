// The error type of the platform layer.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A platform failure: a file that cannot be read or written, a broken picture.
class PlatformError : public std::runtime_error {
 public:
  explicit PlatformError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace platform
