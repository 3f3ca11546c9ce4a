// The SDL2 backend: one borderless window covering the desktop.
#pragma once

#include <memory>
#include <string>

#include "platform/Screen.h"

namespace platform {

// Opens the window at the desktop's size; on failure (no display) returns nullptr and
// sets error.
std::unique_ptr<Screen> CreateSdlScreen(std::string& error);

// Registers CreateSdlScreen as the backend of a real window (see RegisterWindowScreen);
// the program's main calls it before InitPlatform.
void RegisterSdlScreen();

}  // namespace platform
