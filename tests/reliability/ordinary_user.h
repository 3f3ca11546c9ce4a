// Running a test's code as an ordinary user where permissions matter.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

// The user id the tests take as another, ordinary user (nobody).
inline constexpr uid_t kOtherUser = 65534;

// Runs the program as an ordinary user for a while, when it runs as root.
class OrdinaryUser {
 public:
  explicit OrdinaryUser(bool wanted) {
    if (!wanted || geteuid() != 0) return;
    active_ = seteuid(kOtherUser) == 0;
  }
  ~OrdinaryUser() {
    if (active_) {
      EXPECT_EQ(seteuid(0), 0);
    }
  }
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;
  bool Failed(bool wanted) const { return wanted && geteuid() == 0; }

 private:
  bool active_ = false;
};
