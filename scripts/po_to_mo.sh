#!/bin/sh
# Makes a catalogue in Windows-1252, the program's text encoding: po_to_mo.sh LANG.po OUT.mo
# The message ids are the program's German texts, so the gettext tools' warning about
# message ids beyond ASCII, which the conversion brings, is left out; every other message
# stays, and a text that Windows-1252 cannot hold fails.
set -e
tmp="$2.cp1252.po"
quiet() {
  grep -a -v -e 'contains non-ASCII characters' -e 'a character encoding$' -e 'Consider using a pure ASCII msgid' \
    "$tmp.log" >&2 || true
}
if ! msgconv --to-code=CP1252 -o "$tmp" "$1" 2>"$tmp.log"; then quiet; rm -f "$tmp" "$tmp.log"; exit 1; fi
quiet
if ! msgfmt --check -o "$2" "$tmp" 2>"$tmp.log"; then quiet; rm -f "$tmp" "$tmp.log"; exit 1; fi
quiet
rm -f "$tmp" "$tmp.log"
