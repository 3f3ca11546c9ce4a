// The catalogues' files in the browser and under node. The C library's gettext reads a
// catalogue through __map_file, which emscripten 3.1.6 replaces with a stub that fails
// with -1 instead of a null pointer; gettext takes that for a catalogue in memory and
// reads outside it. This is the C library's own __map_file again: the whole file in
// memory (a private mapping, which the file system fills with a copy), or null.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>

extern "C" const unsigned char* __map_file(const char* pathname, std::size_t* size) {
  const int fd = open(pathname, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  void* map = MAP_FAILED;
  struct stat st;
  if (fstat(fd, &st) == 0) {
    map = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    *size = static_cast<std::size_t>(st.st_size);
  }
  close(fd);
  return map == MAP_FAILED ? nullptr : static_cast<const unsigned char*>(map);
}
