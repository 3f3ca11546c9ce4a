#!/usr/bin/env bash
# Prints the time every artefact of a build carries (SOURCE_DATE_EPOCH, seconds since
# 1970): the variable where it is set; else the last commit's time in a git checkout;
# else the time a source archive of scripts/release.sh records in .source-date-epoch.
# Two builds of the same source at different times and places give the same files.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "$SOURCE_DATE_EPOCH"
elif [ -d "$root/.git" ] || [ -f "$root/.git" ]; then
  git -C "$root" log -1 --format=%ct
elif [ -f "$root/.source-date-epoch" ]; then
  tr -d '[:space:]' <"$root/.source-date-epoch"
  echo
else
  echo "source_date.sh: neither a git checkout nor a release's source archive (.source-date-epoch): set SOURCE_DATE_EPOCH" >&2
  exit 1
fi
