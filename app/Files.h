// Where the program finds its data and puts its pictures: the current folder first, the
// installed data folder beside the program's own folder, and the user's pictures folder
// for a start from the desktop menu.
#pragma once

#include <string>

// The installed data folder (title page, examples) of the program at exePath: the
// program's folder followed by the path from the installed program folder to the data
// folder (../share/zeitgleichung), made lexically normal; empty for an empty exePath.
std::string InstalledDataFolder(const std::string& exePath);

// The file to read for the data file name: name itself when it is readable (the current
// folder), else the file of that name in the installed data folder when that is
// readable, else name.
std::string FindDataFile(const std::string& name, const std::string& exePath);

// The title page for the texts' language: NAME.LANG.txt (zeitgleichung.en.txt) in the
// current folder, then NAME.txt there, then the same two in the installed data folder;
// without a language FindDataFile(name). language "" or a code such as "en".
std::string FindTitlePage(const std::string& name, const std::string& exePath, const std::string& language);

// The folder of the catalogues (LANG/LC_MESSAGES/zeitgleichung.mo): the installed one
// beside the program's folder (../share/locale) when it exists, else locale/ in the
// program's folder (the build folder, the Windows zip, the web program); "" without the
// program's path (then no catalogue is read: never one of the current folder).
std::string LocaleFolder(const std::string& exePath);

// The folder for pictures saved after a start from the menu: the user's pictures folder
// (as `xdg-user-dir PICTURES` names it; without that tool, as its settings file
// user-dirs.dirs names it; else $HOME) followed by "/Zeitgleichung"; empty
// when neither gives an absolute path.
std::string MenuPictureFolder();

// Creates folder and the folders above it when they are missing; an empty name is the
// current folder. A failure shows when the picture is written there.
void MakePictureFolder(const std::string& folder);
