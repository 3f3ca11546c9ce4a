#!/bin/sh
# Makes a catalogue in Windows-1252, the program's text encoding: po_to_mo.sh LANG.po OUT.mo
# The message ids are the program's German texts, so the gettext tools' warning about
# message ids beyond ASCII, which the conversion brings, is left out with the id it names; every other message
# stays, and a text that Windows-1252 cannot hold fails.
set -e
tmp="$2.cp1252.po"
# The warning is a line and its indented continuation, the message id (in Windows-1252,
# which a terminal would show garbled) the last of them.
quiet() {
  awk '/contains non-ASCII characters/ { skip = 1; next } skip && /^[ \t]/ { next } { skip = 0; print }' \
    "$tmp.log" >&2 || true
}
if ! msgconv --to-code=CP1252 -o "$tmp" "$1" 2>"$tmp.log"; then quiet; rm -f "$tmp" "$tmp.log"; exit 1; fi
quiet
if ! msgfmt --check -o "$2" "$tmp" 2>"$tmp.log"; then quiet; rm -f "$tmp" "$tmp.log"; exit 1; fi
quiet
rm -f "$tmp" "$tmp.log"
