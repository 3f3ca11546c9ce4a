// The table mode as the program's entry runs it, for the tests of its command line.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppMain.h"

// Runs TableMain with "zeitgleichung" and args as its command line; err receives what
// it wrote to the standard error. Returns its status.
inline int RunTableMain(std::vector<std::string> args, std::string& err) {
  args.insert(args.begin(), "zeitgleichung");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::testing::internal::CaptureStderr();
  const int status = TableMain(static_cast<int>(args.size()), argv.data());
  err = ::testing::internal::GetCapturedStderr();
  return status;
}
