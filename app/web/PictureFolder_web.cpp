// The pictures folder of a start from the menu in the browser: there is none, the page
// hands every picture to the browser as a download.
#include <string>

#include "app/Files.h"

std::string MenuPictureFolder() { return std::string(); }
