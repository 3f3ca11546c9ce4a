// System services for files and the process, one implementation per system (Files.cpp
// for POSIX systems, win/Files_win.cpp for Windows): reading whole files, what a name
// names, the command line, the executable's path, the folder separator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The separator between folders and file names in the system's paths.
#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
#else
inline constexpr char PathSeparator = '/';
#endif

// How reading a whole regular file ended.
enum class ReadStatus {
  Ok,
  SystemError,  // the system refused; reason holds its German text
  Directory,    // the name is a folder
  NotRegular,   // a pipe, a device or anything else that is not a regular file
  TooLarge,     // longer than the limit; nothing was read
};

// Reads the regular file fileName whole into data when it is at most maxSize bytes
// long. A pipe without a writer does not block the call. On SystemError, errno holds
// the system's error (on Windows the errno value nearest to it) and reason its German
// text; data is empty on every failure. File names are UTF-8 on
// Windows, the bytes as given elsewhere.
ReadStatus ReadRegularFile(const std::string& fileName, std::uint64_t maxSize, std::vector<unsigned char>& data,
                           std::string& reason);

// Whether fileName is a regular file that can be opened for reading.
bool RegularFileReadable(const std::string& fileName);

// Reads the standard input to its end into data, at most maxSize bytes (TooLarge
// beyond); SystemError with reason as for ReadRegularFile.
ReadStatus ReadStandardInput(std::uint64_t maxSize, std::vector<unsigned char>& data, std::string& reason);

// What a name names for writing, links followed.
enum class FileKind { Missing, Regular, Directory, Other };

// The kind of the file fileName names; target := the file a link leads to (or, for a
// dangling link and for every name without a link, fileName itself).
FileKind ResolveForWriting(const std::string& fileName, std::string& target);

// The program's arguments as the file functions here take them: UTF-8 on Windows
// (from the system's wide-character command line), argv's own bytes elsewhere.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// The full path of the running executable.
std::string ExecutablePath();

}  // namespace platform
