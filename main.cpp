// Program entry of zeitgleichung: the real window needs the SDL screen, the rest is the application.
#include "app/App.h"
#include "platform/sdl/SdlScreen.h"

int main(int argc, char** argv) {
  platform::RegisterSdlScreen();
  return AppMain(argc, argv);
}
