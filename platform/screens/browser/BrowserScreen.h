// The browser's page as the program's screen: the screen buffer drawn into an HTML
// canvas, keys and mouse from the page's events, the wait for the next event given back
// to the browser.
#pragma once

namespace platform {

// Registers the page's screen as the backend of a real window (see RegisterWindowScreen).
void RegisterBrowserScreen();

}  // namespace platform
