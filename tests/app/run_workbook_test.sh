#!/usr/bin/env bash
# The year table as a workbook and as CSV, read back as a teacher's spreadsheet would:
#   1. for single answers, --answers all and --reference: the workbook against the CSV of
#      the same answers (values, dates, empty cells, decimals, frozen header, charts and
#      their curves, the analemma's points, the information sheet; workbook_check.py,
#      with Debian's python3-openpyxl);
#   2. LibreOffice Calc (headless, a profile of its own) opens the workbook, and the CSV
#      with the text import's default separators (tab, comma and semicolon) in a German
#      locale: the numbers it reads are the table's;
#   3. the workbook goes through the file writer (a link to stdout, permission bits);
#   4. the file type follows the name: .xlsx in any case, .csv, none for a stream; any
#      other extension is a wrong command line.
# Usage: run_workbook_test.sh PROGRAM
set -euo pipefail
program="$1"
checker="$(dirname "${BASH_SOURCE[0]}")/workbook_check.py"
python=/usr/bin/python3  # Debian's, with python3-openpyxl
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$work"
for answers in jjn nJn all; do
  for reference in "" --reference; do
    name="t-$answers${reference:+-ref}"
    "$program" --table "$name.csv" --answers "$answers" $reference || fail "$name.csv was not written"
    "$program" --table "$name.xlsx" --answers "$answers" $reference 2>"$name.err" || fail "$name.xlsx: $(cat "$name.err")"
    [ ! -s "$name.err" ] || fail "$name.xlsx: messages: $(cat "$name.err")"
    "$python" "$checker" "$name.xlsx" "$name.csv" || fail "$name.xlsx does not hold the table"
  done
done

# The spreadsheet program itself.
soffice_run() {
  HOME="$work/home" timeout 180 soffice --headless --norestore -env:UserInstallation="file://$work/profile" "$@" \
    >>"$work/soffice.log" 2>&1 || { cat "$work/soffice.log" >&2; fail "soffice $*"; }
}
mkdir -p "$work/home" calc-csv calc-xlsx
# The dialog's defaults: tab, comma and semicolon as separators, " around text, UTF-8,
# from line 1, in a German locale (1031), quoted fields not taken as text.
soffice_run --infilter="CSV:9/44/59,34,76,1,,1031" --convert-to xlsx --outdir calc-csv t-jjn.csv t-all-ref.csv
soffice_run --convert-to "xlsx:Calc MS Excel 2007 XML" --outdir calc-xlsx t-jjn.xlsx t-all-ref.xlsx
for name in t-jjn t-all-ref; do
  "$python" "$checker" --opened-by-calc "calc-csv/$name.xlsx" "$name.csv" || fail "Calc read $name.csv otherwise"
  "$python" "$checker" --opened-by-calc "calc-xlsx/$name.xlsx" "$name.csv" || fail "Calc read $name.xlsx otherwise"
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
"$python" "$checker" gestreamt-aus.xlsx t-jjn.csv >/dev/null || fail "the streamed workbook does not hold the table"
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
