#!/usr/bin/env bash
# Formats the program's own C++ sources (every *.cpp and *.h file below the repository's
# folder, but for build/, where the third-party sources of the Windows build are unpacked,
# hidden folders and npm's node_modules) in place with clang-format 14 and the
# repository's .clang-format. The files come from the folder itself, so a copy without
# git (an unpacked archive, a machine without git) is checked as a checkout is:
#   bash scripts/format.sh           formats them
#   bash scripts/format.sh --check   changes nothing; lists the files that are not formatted
#                                    and exits 1, or exits 0 when all of them are
# clang-format 14 is taken as clang-format-14 or as a clang-format of major version 14;
# another version formats differently, so it is refused (bash scripts/setup.sh test
# installs the right one).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

mode=format
case "${1:-}" in
  "") ;;
  --check) mode=check ;;
  *) echo "usage: bash scripts/format.sh [--check]" >&2; exit 2 ;;
esac
if [ $# -gt 1 ]; then
  echo "usage: bash scripts/format.sh [--check]" >&2
  exit 2
fi

# The major version of a clang-format binary, empty when it does not say.
major_of() {
  "$1" --version 2>/dev/null | sed -n 's/.*clang-format version \([0-9][0-9]*\)\..*/\1/p' | head -n 1
}

tool=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null 2>&1 && [ "$(major_of "$candidate")" = 14 ]; then
    tool="$candidate"
    break
  fi
done
if [ -z "$tool" ]; then
  if command -v clang-format >/dev/null 2>&1; then
    echo "format: clang-format 14 is needed; $(command -v clang-format) is version $(major_of clang-format)," \
      "which formats differently. Install it: bash scripts/setup.sh test" >&2
  else
    echo "format: clang-format 14 is not installed. Install it: bash scripts/setup.sh test" >&2
  fi
  exit 1
fi

# Always the repository's own configuration, whatever else lies in the folders.
if [ ! -f "$root/.clang-format" ]; then
  echo "format: $root/.clang-format is missing." >&2
  exit 1
fi
style="--style=file:$root/.clang-format"

files=()
while IFS= read -r -d '' f; do
  files+=("$f")
done < <(find . \( -path ./build -o -name node_modules -o \( -name '.?*' -a ! -name . \) \) -prune \
  -o -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%P\0' | LC_ALL=C sort -z)
if [ ${#files[@]} -eq 0 ]; then
  echo "format: there are no C++ sources below $root (a *.cpp or *.h file outside build/)." >&2
  exit 1
fi

if [ "$mode" = format ]; then
  if ! "$tool" -i "$style" -- "${files[@]}"; then
    echo "format: $tool failed; the files it reached before are formatted" >&2
    exit 1
  fi
  exit 0
fi

# All files at once first (the usual case: nothing to do); when that fails, file by file
# to name them. --dry-run -Werror exits 1 for a file that formatting would change; any
# other failure (a crash, a file it cannot read) is a failure of its own.
if "$tool" --dry-run -Werror "$style" -- "${files[@]}" >/dev/null 2>&1; then
  echo "format: all ${#files[@]} files are formatted"
  exit 0
fi
err="$(mktemp)"
trap 'rm -f "$err"' EXIT
unformatted=()
broken=0
for f in "${files[@]}"; do
  rc=0
  "$tool" --dry-run -Werror "$style" -- "$f" >/dev/null 2>"$err" || rc=$?
  if [ "$rc" -eq 1 ] && grep -q 'code should be clang-formatted' "$err"; then
    unformatted+=("$f")
  elif [ "$rc" -ne 0 ]; then
    echo "format: $tool failed on $f (exit status $rc):" >&2
    tail -n 5 "$err" >&2
    broken=1
  fi
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "format: ${#unformatted[@]} of ${#files[@]} files are not formatted (bash scripts/format.sh formats them):" >&2
  printf '%s\n' "${unformatted[@]}"
fi
if [ ${#unformatted[@]} -gt 0 ] || [ "$broken" -ne 0 ]; then
  exit 1
fi
echo "format: all ${#files[@]} files are formatted"
