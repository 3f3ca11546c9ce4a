// Program entry of zeitgleichung in the browser (and under node): the real window is
// the page's screen, the rest is the application.
#include "app/AppMain.h"
#include "platform/screens/browser/BrowserScreen.h"

int main(int argc, char** argv) {
  platform::RegisterBrowserScreen();
  return AppMain(argc, argv);
}
