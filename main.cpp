// Program entry of zeitgleichung: the real window needs the SDL screen, the rest is the application.
#include <string>
#include <vector>

#include "app/AppMain.h"
#include "platform/files/Files.h"
#include "platform/screens/sdl/SdlScreen.h"

int main(int argc, char** argv) {
  platform::RegisterSdlScreen();
  // The arguments as the file functions take them (UTF-8 on Windows).
  std::vector<std::string> args = platform::CommandLineArguments(argc, argv);
  std::vector<char*> pointers;
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  return AppMain(static_cast<int>(args.size()), pointers.data());
}
