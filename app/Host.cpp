// The host of the desktop program: the desktop, which asks for nothing.
#include "app/Host.h"

void TellHostAnswers(char, char, char) {}
void TellHostRunState(bool, bool, bool) {}
