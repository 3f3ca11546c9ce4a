#!/usr/bin/env bash
# Runs a Windows program under Wine in the build's own Wine prefix (build/windows/wine),
# without Wine's debug output: the emulator of the Windows build's tests.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$root/build/windows/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# Wine turns Windows file names into the Unix locale's character set: without a UTF-8
# locale (a fresh system's root shell has none set) a name beyond ASCII
# cannot be made at all. C.UTF-8 is built into the C library.
# Only the character set is set, so that LANG and LC_MESSAGES still choose the program's
# language.
case "$(locale charmap 2>/dev/null)" in
  UTF-8) ;;
  *) if [ -n "${LC_ALL:-}" ]; then export LC_ALL=C.UTF-8; else export LC_CTYPE=C.UTF-8; fi ;;
esac
exec wine "$@"
