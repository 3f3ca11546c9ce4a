// The program's entry and its command line: the window, the batch run or the table.
#pragma once

// The program entry: --help, --version and the table mode; otherwise the windows, start
// screen, procedure hooks and message loop. Exit status 0, 1 on a failure, 2 on a wrong
// command line.
int AppMain(int argc, char** argv);

// Chooses the texts' language, once: option (--lang's value, one of the available
// languages) or, for nullptr, the environment's; then starts the translations and the
// yes letter of the answers.
void StartLanguage(const char* option);

// Whether the command line asks for the table mode (its first argument is --table,
// --answers or --reference).
bool IsTableCommand(int argc, char** argv);

// The table mode of the program: `--table FILE --answers XYZ [--reference]` (FILE a
// .csv or an .xlsx name, or - for the standard output), the three
// answers to the questions as three characters (j or J is yes; the third, the view of
// the sphere, changes no value), or `--answers all` for the four cases side by side;
// --reference adds the real sun's columns. Needs no display. Returns the exit status:
// 0; 1 on a failure, 2 on a wrong command line, each with a message on stderr.
int TableMain(int argc, char** argv);
