// The application: one-time set-up, the start and timer procedures, the day step and
// the first screen of a run. The program's entry and its command line are in AppMain.h.
#pragma once

#include <string>

#include "graphwin/FensterGraf.h"

// Texts for the moments of a run (a pause begins, Esc starts a new input, a pause
// ends); kept in the library text, which nothing displays.
extern std::string LibraryText;
extern const char* const PauseStartText;
extern const char* const AbortText;
extern const char* const PauseEndText;

// The folder that saved pictures go to, set by AppMain: empty for the current folder,
// the user's pictures folder (MenuPictureFolder) for a start from the desktop menu.
extern std::string PictureFolder;

// Whether a batch run numbers its pictures from 01 and replaces files of those names
// (--replace, set by AppMain); otherwise each picture takes the next free number, as in
// the window.
extern bool ReplacePictures;

// One-time set-up: file names, palette, picture counter, default answers, orbit constants.
void InitAppState();

// The start procedure: title page, the three questions and the first screen; acts
// only while the main window is the active window.
void AskParameters();

// The timer procedure: starts the program, takes at most one key and performs one day step.
void AppTimerStep();

// Whether AppTimerStep would do nothing: the run waits for a key in single step or in
// the pause, with none in the buffer, and no question is open. The main window's ticks
// rest meanwhile (TimerIdleProc).
bool AppTimerIdle();

// Enters and leaves the pause.
void PauseOn();
void PauseOff();

// The name of saved picture number n: the base name, two digits (more from 100 on), and
// the extension (".bmp", or ".png" with --format png).
std::string PictureName(const std::string& baseName, int n, const std::string& extension = ".bmp");

// One day of the demonstration: the curves' next segments, the text lines, the sphere.
void DayStep();

// Starts a run: cleared screen, title line, sphere panel for day 0, axes, help line.
void FirstScreen();

// The two mappings of the diagram, both on its area from x = 250 to ScreenMaxX - 50 and
// from y = 50 to ScreenMaxY - 50: the equation of time (x 0 ... 366 days, y -20 ... 20
// minutes, the red curve and the left axis) and the day length (x 0 ... 366 days,
// y -30 ... 30 seconds, the blue curve and the right axis).
void SetEotMapping();
void SetDayLengthMapping();

// Draws again the labels of the minutes axis that reach into the sphere panel's
// rectangle (on a screen 768 pixels high the minus signs of -10 and -15), as the first
// screen drew them; the day step calls it after each new panel. The panel's mapping
// stays in force.
void RedrawLabelsOverPanel();

// The program's start on the screen that InitPlatform or InitHeadless made: the state
// at its start values, the main window and the question dialog, the start screen's font
// (Courier 10), AskParameters as the start procedure and timer as the timer procedure;
// RunMessageLoop then runs the program. Throws std::bad_alloc when the screen's memory
// cannot be had.
void StartApp(Proc timer = AppTimerStep);

// The first screen of a run with the given switches on the screen that InitHeadless
// made, without the questions and the dialog: the state at its start values, the main
// window, the start screen's font, InitAppState, the switches and FirstScreen.
void StartRunWithSwitches(bool eccentricity, bool obliquity, bool inside);
