#!/usr/bin/env bash
# The include check against copies of the tree with one fault each: it passes the tree
# as it is and fails every copy, naming the file, the line and the include (or the
# link) that make the fault.
#   run_include_check_test.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/zg-includes.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
failures=0

# A copy of what the check reads: the CMake files and the program's folders.
copy_tree() {
  local to="$1"
  mkdir -p "$to"
  tar -C "$source_dir" --exclude=./.git --exclude=./build --exclude=./tests --exclude=./bench \
    --exclude=./fuzz --exclude=./docs --exclude=./dist --exclude=./share --exclude=./examples \
    --exclude=./node_modules -cf - . | tar -C "$to" -xf -
}

# check NAME EXPECTED_STATUS EXPECTED_TEXT: runs the check on the copy NAME.
check() {
  local name="$1" expected="$2" text="$3" status=0 out
  out="$(python3 "$source_dir/scripts/check_includes.py" "$scratch/$name" 2>&1)" || status=$?
  if [ "$status" != "$expected" ]; then
    echo "FAIL $name: exit status $status, expected $expected"
    echo "$out"
    failures=$((failures + 1))
  elif ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL $name: the output does not say: $text"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

# The line number that an appended include gets in file.
next_line() { echo $(($(wc -l <"$1") + 1)); }

copy_tree "$scratch/as-is"
check as-is 0 "include only what their libraries link, in no circle"

# The raster includes the application: a header of a higher layer.
copy_tree "$scratch/higher"
line="$(next_line "$scratch/higher/platform/raster/Canvas.cpp")"
echo '#include "app/App.h"' >>"$scratch/higher/platform/raster/Canvas.cpp"
check higher 1 "platform/raster/Canvas.cpp:$line: includes app/App.h of zg_app, which zg_platform_raster does not link"

# The same fault in other spellings that the compiler takes: through the include folder
# in angle brackets, from the file's own folder up with "..", and with "." and ".." in a
# header of a lower layer. Each case: copy, file, the include as written, the file it
# reaches and that file's library, the library of the file.
while IFS='|' read -r name file spelling header other lib; do
  copy_tree "$scratch/$name"
  line="$(next_line "$scratch/$name/$file")"
  printf '%s\n' "$spelling" >>"$scratch/$name/$file"
  written="${spelling#*include}"
  written="${written# }"
  check "$name" 1 "$file:$line: includes $header (written $written) of $other, which $lib does not link"
done <<'CASES'
angle|platform/raster/Bitmap.cpp|#include <app/App.h>|app/App.h|zg_app|zg_platform_raster
up|platform/raster/Bitmap.cpp|#include "../ui/Screen.h"|platform/ui/Screen.h|zg_platform_ui|zg_platform_raster
dots|platform/text/Translate.h|#  include "./../raster/Canvas.h"|platform/raster/Canvas.h|zg_platform_raster|zg_platform_text
CASES

# A header of the system, and a name in quotes that no file of the tree has, are the
# system's: not checked.
copy_tree "$scratch/system"
printf '#include <vector>\n#include "erfa.h"\n#include <SDL2/SDL.h>\n' >>"$scratch/system/platform/raster/Bitmap.cpp"
check system 0 "include only what their libraries link, in no circle"

# The files use the user interface: a folder beside them that their library does not link.
copy_tree "$scratch/unlinked"
line="$(next_line "$scratch/unlinked/platform/files/FileWrite.h")"
echo '#include "platform/ui/Screen.h"' >>"$scratch/unlinked/platform/files/FileWrite.h"
check unlinked 1 "platform/files/FileWrite.h:$line: includes platform/ui/Screen.h of zg_platform_ui, which zg_platform_files does not link"

# The control loop includes the command line, which calls it: a circle inside a library.
copy_tree "$scratch/circle"
line="$(next_line "$scratch/circle/app/Control.cpp")"
echo '#include "app/AppMain.h"' >>"$scratch/circle/app/Control.cpp"
check circle 1 "a circle of includes: app/Control.cpp:$line includes app/AppMain.h; app/AppMain.cpp:"

# Two libraries that link each other.
copy_tree "$scratch/links"
sed -i 's|^zg_module(zg_platform_text platform/text |zg_module(zg_platform_text platform/text zg_platform_files |' \
  "$scratch/links/CMakeLists.txt"
check links 1 "the libraries link each other in a circle: zg_platform_files -> zg_platform_text -> zg_platform_files"

# A link that no include uses.
copy_tree "$scratch/unused"
sed -i 's|^zg_module(zg_platform_os platform/os)|zg_module(zg_platform_os platform/os zg_math)|' \
  "$scratch/unused/CMakeLists.txt"
check unused 1 "zg_platform_os links zg_math, but none of its files includes a header of zg_math"

# A file outside every library's folder.
copy_tree "$scratch/stray"
cp "$scratch/stray/platform/os/Process.cpp" "$scratch/stray/platform/Process.cpp"
check stray 1 "platform/Process.cpp: belongs to no library"

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
