// What the program tells the host it runs in: in the browser the page, which offers the
// year table of the run's answers; elsewhere nobody listens (Host.cpp, web/Host_web.cpp).
#pragma once

// The answers of the run that the questions just began, as --answers takes them: each j
// (yes) or n (no).
void TellHostAnswers(char eccentricity, char obliquity, char inside);

// What the run does now: a question (or the title page) is open, the run goes a day per
// key (single step) and is paused. Told after every tick; the host hears only changes.
void TellHostRunState(bool question, bool singleStep, bool paused);
