// The SDL2 backend: one borderless window covering the desktop.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Screen.h"

namespace platform {

// Opens the window at the desktop's size; on failure (no display) returns nullptr and
// sets error. The program's screen is the desktop's size divided by zoom (1 ... 4; 0
// follows the desktop's scale setting), shown enlarged to the whole window.
std::unique_ptr<Screen> CreateSdlScreen(double zoom, std::string& error);

// Registers CreateSdlScreen as the backend of a real window (see RegisterWindowScreen);
// the program's main calls it before InitPlatform.
void RegisterSdlScreen();

}  // namespace platform
