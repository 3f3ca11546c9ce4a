// What the program tells the host it runs in: in the browser the page, which offers the
// year table of the run's answers; elsewhere nobody listens (Host.cpp, web/Host_web.cpp).
#pragma once

// The answers of the run that the questions just began, as --answers takes them: each j
// (yes) or n (no).
void TellHostAnswers(char eccentricity, char obliquity, char inside);
