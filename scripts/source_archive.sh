#!/usr/bin/env bash
# Writes the source archive of the tree this script lies in:
#   source_archive.sh OUT.tar.gz
# The files are the tree's own: in a git checkout the tracked files and those that git
# does not ignore, as they are in the folder (uncommitted changes included); elsewhere
# (an unpacked archive) every file but build/, .git and npm's node_modules. Nothing from
# build/ goes in. The archive holds one folder zeitgleichung-VERSION with the file
# .source-date-epoch, the time every build from it carries (scripts/source_date.sh), and
# is the same bytes whenever and wherever it is made from the same files: names sorted,
# every time that time, owner root, modes without the umask's say, gzip without a name.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target="$1"
version="$(sed -n 's/^project(zeitgleichung VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")"
epoch="$("$root/scripts/source_date.sh")"
name="zeitgleichung-$version"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done) >"$stage/files"
else
  (cd "$root" && find . \( -path ./build -o -path ./.git -o -name node_modules \) -prune -o \
    \( -type f -o -type l \) ! -name .source-date-epoch -printf '%P\0') >"$stage/files"
fi
tar -C "$root" --null -T "$stage/files" -cf - | tar -C "$stage/$name" -xf -
echo "$epoch" >"$stage/$name/.source-date-epoch"
tar -C "$stage" --sort=name --format=gnu --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
  --mode='u+rw,go+r,go-w,a+X' -cf - "$name" | gzip -9n >"$target"
