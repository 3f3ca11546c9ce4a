// The browser's page as the program's screen.
#include "platform/screens/web/WebScreen.h"

namespace platform {

void RegisterWebScreen() {}

}  // namespace platform
