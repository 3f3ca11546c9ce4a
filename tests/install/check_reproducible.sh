#!/usr/bin/env bash
# Checks that the Debian package is reproducible: the source archive of this tree
# (scripts/source_archive.sh) is unpacked into a temporary folder, another path than the
# checkout's, and its package is built there, later than the first; the two packages
# must be the same bytes. Where they differ, diffoscope says where.
#   check_reproducible.sh DEB
set -euo pipefail
deb="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
fail() { echo "reproducibility check: $*" >&2; exit 1; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
bash "$root/scripts/source_archive.sh" "$tmp/source.tar.gz"
mkdir "$tmp/elsewhere"
tar -C "$tmp/elsewhere" -xzf "$tmp/source.tar.gz"
second="$(echo "$tmp"/elsewhere/zeitgleichung-*)"
# The second build knows its time only from the archive, as a build of a release would.
(unset SOURCE_DATE_EPOCH; ZG_PACKAGE_DIR="$tmp/out" bash "$second/scripts/package.sh" >"$tmp/build.log" 2>&1) ||
  { tail -n 40 "$tmp/build.log" >&2; fail "the package did not build from the source archive"; }
again="$(echo "$tmp"/out/*.deb)"
if ! cmp -s "$deb" "$again"; then
  if command -v diffoscope >/dev/null 2>&1; then diffoscope --text - "$deb" "$again" | head -n 80 >&2 || true; fi
  fail "$(basename "$deb") built in $second differs from the one built in $root"
fi
echo "reproducibility check: $(basename "$deb") built again from the source archive in another folder: the same $(stat -c %s "$deb") bytes"
