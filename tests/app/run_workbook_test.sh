#!/usr/bin/env bash
# The year table as a workbook and as CSV, read back as a teacher's spreadsheet would:
#   1. for single answers, --answers all and --reference, in German and in English: the
#      workbook against the CSV of the same answers and language (the CSV's dialect,
#      values, dates, empty cells, decimals, frozen header, page setup, charts with their
#      curves, colours and case, the analemma's points in degrees, the information
#      sheet; workbook_check.py, with Debian's python3-openpyxl); yyn is jjn, the table
#      with both causes, in every language;
#   2. LibreOffice Calc (headless, a profile of its own) opens each workbook, and each
#      CSV with the text import's default dialog (tab, comma and semicolon) in an office
#      of its language (German 1031, English 1033): every number it reads is the table's;
#      the workbooks printed to PDF: values landscape with their header and first columns
#      on every page, a chart a page, the analemma with square degrees
#      (workbook_pdf_check.py);
#   3. the workbook goes through the file writer (a link to stdout, permission bits);
#   4. the file type follows the name: .xlsx in any case, .csv, none for a stream; any
#      other extension is a wrong command line.
# Usage: run_workbook_test.sh PROGRAM
set -euo pipefail
program="$1"
checker="$(dirname "${BASH_SOURCE[0]}")/workbook_check.py"
pdf_checker="$(dirname "${BASH_SOURCE[0]}")/workbook_pdf_check.py"
python=/usr/bin/python3  # Debian's, with python3-openpyxl
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$work"
# The program's language from LANG alone: German unless a run says otherwise.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=de_DE.UTF-8
# In German (the program's own texts) and in English: ANSWERS CASE, the case each chart
# title names.
german=(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8)
english=(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=en_US.UTF-8)
while read -r lang answers case; do
  [ "$lang" = de ] && run=("${german[@]}") || run=("${english[@]}")
  for reference in "" --reference; do
    name="t-$lang-$answers${reference:+-ref}"
    "${run[@]}" "$program" --table "$name.csv" --answers "$answers" $reference || fail "$name.csv was not written"
    "${run[@]}" "$program" --table "$name.xlsx" --answers "$answers" $reference 2>"$name.err" ||
      fail "$name.xlsx: $(cat "$name.err")"
    [ ! -s "$name.err" ] || fail "$name.xlsx: messages: $(cat "$name.err")"
    "$python" "$checker" --case "$case" "$name.xlsx" "$name.csv" || fail "$name.xlsx does not hold the table"
  done
done <<'CASES'
de jjn mit Exzentrizität, mit Ekliptikschiefe
de nJn ohne Exzentrizität, mit Ekliptikschiefe
de all alle vier Fälle
en yyn with eccentricity, with obliquity of the ecliptic
en Nyn without eccentricity, with obliquity of the ecliptic
en all all four cases
CASES
# The German table is the one of the program's own texts.
env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C "$program" --table t-c-jjn.csv --answers jjn
cmp -s t-c-jjn.csv t-de-jjn.csv || fail "the table under LANG=C is not the German one"
# yyn is jjn, both causes, in every language; nnn is another table.
for lang in C de_DE.UTF-8 en_US.UTF-8; do
  for answers in yyn jjn YJN nnn; do
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$lang" "$program" --table "a-$answers.csv" --answers "$answers" ||
      fail "--answers $answers under $lang"
  done
  cmp -s a-yyn.csv a-jjn.csv && cmp -s a-YJN.csv a-jjn.csv || fail "under $lang, yyn or YJN is not jjn"
  ! cmp -s a-nnn.csv a-jjn.csv || fail "under $lang, nnn is jjn"
done

# The spreadsheet program itself.
soffice_run() {
  HOME="$work/home" timeout 180 soffice --headless --norestore -env:UserInstallation="file://$work/profile" "$@" \
    >>"$work/soffice.log" 2>&1 || { cat "$work/soffice.log" >&2; fail "soffice $*"; }
}
mkdir -p "$work/home" calc-csv calc-xlsx pdf
# The dialog's defaults: tab, comma and semicolon as separators, " around text, UTF-8,
# from line 1, in the office's language (German 1031, English 1033), quoted fields not
# taken as text.
soffice_run --infilter="CSV:9/44/59,34,76,1,,1031" --convert-to xlsx --outdir calc-csv t-de-jjn.csv t-de-all-ref.csv
soffice_run --infilter="CSV:9/44/59,34,76,1,,1033" --convert-to xlsx --outdir calc-csv t-en-yyn-ref.csv \
  t-en-all-ref.csv
soffice_run --convert-to "xlsx:Calc MS Excel 2007 XML" --outdir calc-xlsx t-de-jjn.xlsx t-de-all-ref.xlsx \
  t-en-yyn-ref.xlsx t-en-all-ref.xlsx
for name in t-de-jjn t-de-all-ref t-en-yyn-ref t-en-all-ref; do
  "$python" "$checker" --opened-by-calc "calc-csv/$name.xlsx" "$name.csv" || fail "Calc read $name.csv otherwise"
  "$python" "$checker" --opened-by-calc "calc-xlsx/$name.xlsx" "$name.csv" || fail "Calc read $name.xlsx otherwise"
done
# Printed: the pages of a single case's workbook in each language.
soffice_run --convert-to pdf --outdir pdf t-de-jjn-ref.xlsx t-en-yyn-ref.xlsx
de_case="mit Exzentrizität, mit Ekliptikschiefe"
"$python" "$pdf_checker" pdf/t-de-jjn-ref.pdf "Tag Datum (23 Uhr UT)" "Zeitgleichung ($de_case)" \
  "Abweichung der Tageslänge von 24 h ($de_case)" "Modell minus wirkliche Sonne ($de_case)" \
  --analemma "Analemma ($de_case)" || fail "the German workbook does not print as a worksheet"
en_case="with eccentricity, with obliquity of the ecliptic"
"$python" "$pdf_checker" pdf/t-en-yyn-ref.pdf "Day Date (23:00 UT)" "Equation of time ($en_case)" \
  "Deviation of the day length from 24 h ($en_case)" "Model minus real sun ($en_case)" \
  --analemma "Analemma ($en_case)" || fail "the English workbook does not print as a worksheet"

# A place's sheets (--place): its times, charts, analemma and plaque against its CSV;
# in the south the camera faces north, and at 70 N the polar days leave times empty.
place_checker="$(dirname "${BASH_SOURCE[0]}")/place_workbook_check.py"
for place in "49.01,8.40 --zone +1 --reference" "33.9S,18.4E --zone +2" "70N,20E --zone +1"; do
  "$program" --table ort.xlsx --answers jjn --place $place || fail "the workbook for --place $place"
  "$program" --table ort.csv --answers jjn --place $place || fail "the table for --place $place"
  "$python" "$place_checker" ort.xlsx ort.csv || fail "ort.xlsx (--place $place) does not hold the place"
done

# The name gives the file type.
"$program" --table GROSS.XLSX --answers jjn || fail "GROSS.XLSX was not written"
"$python" -c 'import zipfile, sys; zipfile.ZipFile(sys.argv[1]).getinfo("xl/workbook.xml")' GROSS.XLSX ||
  fail "GROSS.XLSX is no workbook"
"$program" --table - --answers jjn | head -c 3 | od -An -tx1 | grep -q 'ef bb bf' || fail "- is no CSV"
# The workbook goes through the file writer: a link to the standard output is written
# as a stream (and stays a link), a file's permission bits stay.
ln -s /dev/stdout strom.xlsx
"$program" --table strom.xlsx --answers jjn >gestreamt-aus.xlsx || fail "a workbook through a link to stdout"
[ -L strom.xlsx ] || fail "the link strom.xlsx was replaced"
"$python" "$checker" --case "$de_case" gestreamt-aus.xlsx t-de-jjn.csv >/dev/null || fail "the streamed workbook does not hold the table"
"$program" --table rechte.xlsx --answers jjn && chmod 640 rechte.xlsx
"$program" --table rechte.xlsx --answers nnn || fail "rechte.xlsx was not replaced"
[ "$(stat -c %a rechte.xlsx)" = 640 ] || fail "rechte.xlsx has mode $(stat -c %a rechte.xlsx), not 640"
for bad in jahr.ods jahr.xls jahr.txt; do
  status=0
  "$program" --table "$bad" --answers jjn 2>err.txt || status=$?
  [ "$status" -eq 2 ] || fail "--table $bad ended with status $status, not 2"
  grep -q 'NAME.csv' err.txt && grep -q 'NAME.xlsx' err.txt || fail "--table $bad: $(cat err.txt)"
  [ ! -e "$bad" ] || fail "--table $bad wrote a file"
done
echo "workbook test passed"
