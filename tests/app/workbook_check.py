"""Checks a year workbook (xlsx) against the year table (CSV) that the program wrote
for the same answers: the values sheet holds the CSV's columns, header texts and rows,
numbers as numbers equal to the CSV's to the 16 significant digits the library writes, dates as dates, empty
cells where the CSV has empty fields, each column with its decimals, the header row
frozen; the chart sheets hold the curves of the right columns; the analemma's points are
the table's (equation of time, declination) pairs; the information sheet is there.

Usage: workbook_check.py WORKBOOK CSV
       workbook_check.py --opened-by-calc [--absolute TOLERANCE] WORKBOOK CSV
The second form checks a workbook that LibreOffice wrote after reading the program's
file (the workbook itself, or the CSV with the import dialog's default separators):
only its first sheet's numbers, which must be the CSV's to 1e-14 (Calc writes 15
significant digits), or differ by at most TOLERANCE (for another build's table).
Exit status 0 when everything holds; each fault is printed."""

import datetime
import math
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

import openpyxl

faults = []


def fault(text):
    faults.append(text)
    if len(faults) <= 40:
        print("FAIL: " + text)


def read_csv(name):
    with open(name, encoding="utf-8-sig", newline="") as f:
        text = f.read()
    lines = text.split("\r\n")
    if lines[-1] != "":
        fault("the CSV does not end in CRLF")
    rows = []
    for line in lines[:-1]:
        fields = []
        for field in line.split(";"):
            if len(field) >= 2 and field[0] == '"' and field[-1] == '"':
                field = field[1:-1]
            fields.append(field)
        rows.append(fields)
    return rows[0], rows[1:]


def csv_number(field):
    return float(field.replace(",", "."))


def close(a, b, rel):
    if a == b:
        return True
    return abs(a - b) <= rel * max(abs(a), abs(b)) or abs(a - b) <= math.ulp(max(abs(a), abs(b)))


def expected_format(header):
    if header == "Tag":
        return "0"
    if header == "Datum":
        return "DD.MM."
    if "\u00b0/d" in header:
        return "0.0000"
    if "in \u00b0" in header or " in min" in header:
        return "0.000"
    if " in s" in header:
        return "0.00"
    return None


def check_values(book, header, rows):
    if book.sheetnames[0] != "Werte":
        fault("the first sheet is %r, not Werte" % book.sheetnames[0])
    sheet = book["Werte"]
    got_header = [c.value for c in sheet[1]]
    if got_header != header:
        fault("header %r, not %r" % (got_header, header))
    if sheet.freeze_panes != "A2":
        fault("the header row is not frozen (%r)" % sheet.freeze_panes)
    if sheet.max_row != len(rows) + 1:
        fault("%d rows, not %d" % (sheet.max_row - 1, len(rows)))
    ulps = 0
    for d, fields in enumerate(rows):
        cells = sheet[d + 2]
        for i, field in enumerate(fields):
            cell = cells[i]
            where = "row %d, %s" % (d + 2, header[i])
            want_format = expected_format(header[i])
            if field == "":
                if cell.value is not None:
                    fault("%s: %r where the CSV is empty" % (where, cell.value))
                continue
            if want_format and cell.number_format != want_format:
                fault("%s: number format %r, not %r" % (where, cell.number_format, want_format))
            if header[i] == "Datum":
                if not isinstance(cell.value, datetime.datetime) or cell.value.date().isoformat() != field:
                    fault("%s: %r is not the date %s" % (where, cell.value, field))
                continue
            if header[i] == "Tag":
                if cell.value != int(field):
                    fault("%s: %r, not %s" % (where, cell.value, field))
                continue
            value = cell.value
            want = csv_number(field)
            if not isinstance(value, (int, float)) or isinstance(value, bool):
                fault("%s: %r is no number" % (where, value))
            elif value != want:
                # The CSV's 21 digits give the long double, and want is its double. The
                # library writes a number with 16 significant digits (Debian's
                # libxlsxwriter 1.1.4 is built without its shortest-round-trip
                # formatting): the cell is the double to half a unit of the 16th digit.
                if abs(value - want) > 5e-16 * abs(want) + math.ulp(want):
                    fault("%s: %r, not %r" % (where, value, want))
                ulps += 1
    return ulps


NS = {
    "c": "http://schemas.openxmlformats.org/drawingml/2006/chart",
    "a": "http://schemas.openxmlformats.org/drawingml/2006/main",
}


def column_letter(i):
    s = ""
    i += 1
    while i:
        i, r = divmod(i - 1, 26)
        s = chr(65 + r) + s
    return s


def charts(name):
    """The charts of the workbook by title: their series as (name, x ref, y ref, colour,
    x points, y points)."""
    found = {}
    with zipfile.ZipFile(name) as z:
        for entry in z.namelist():
            if not re.match(r"xl/charts/chart\d+\.xml$", entry):
                continue
            root = ET.fromstring(z.read(entry))
            title = "".join(t.text or "" for t in root.findall("c:chart/c:title//a:t", NS))
            series = []
            for ser in root.iter("{%s}ser" % NS["c"]):
                sname = "".join(v.text or "" for v in ser.findall("c:tx//c:v", NS))
                refs, points = [], []
                for axis in ("c:xVal", "c:yVal"):
                    ref = ser.find(axis + "/c:numRef", NS)
                    refs.append(ref.find("c:f", NS).text if ref is not None else None)
                    pts = {}
                    if ref is not None:
                        for pt in ref.findall("c:numCache/c:pt", NS):
                            pts[int(pt.get("idx"))] = float(pt.find("c:v", NS).text)
                    points.append(pts)
                color = ser.find("c:spPr/a:ln/a:solidFill/a:srgbClr", NS)
                series.append((sname, refs[0], refs[1], color.get("val") if color is not None else None,
                               points[0], points[1]))
            found[title] = series
    return found


def check_charts(name, sheet, header, rows):
    found = charts(name)
    last = len(rows) + 1

    def ref(i):
        return "Werte!$%s$2:$%s$%d" % (column_letter(i), column_letter(i), last)

    def columns(prefix):
        return [i for i, h in enumerate(header) if h.startswith(prefix)]

    single = "Deklination delta in \u00b0" in header
    reference = "Zeitgleichung genau in min" in header
    expect = {
        "Zeitgleichung": (0, columns("Zeitgleichung in min") + columns("Zeitgleichung genau"), "FF0000"),
        "Abweichung der Tagesl\u00e4nge von 24 h": (0, columns("(Tagesl\u00e4nge-24h) in s"), "0000FF"),
    }
    if reference:
        expect["Modell minus wirkliche Sonne"] = (0, columns("Modell - genau in s"), "FF0000")
    if single:
        expect["Analemma: Deklination \u00fcber der Zeitgleichung"] = (
            header.index("Zeitgleichung in min"), [header.index("Deklination delta in \u00b0")], "FF0000")
    if set(found) != set(expect):
        fault("charts %r, not %r" % (sorted(found), sorted(expect)))
    for title, (x, ys, first_color) in expect.items():
        series = found.get(title, [])
        if [s[2] for s in series] != [ref(y) for y in ys]:
            fault("%s: curves of %r, not %r" % (title, [s[2] for s in series], [ref(y) for y in ys]))
            continue
        for s in series:
            if s[1] != ref(x):
                fault("%s: %s over %r, not %r" % (title, s[0], s[1], ref(x)))
        if series and series[0][3] != first_color:
            fault("%s: the first curve is %r, not %s" % (title, series[0][3], first_color))
    # The analemma's points are the table's pairs, day by day, as the values sheet holds
    # them.
    if single:
        title = "Analemma: Deklination \u00fcber der Zeitgleichung"
        eot, decl = header.index("Zeitgleichung in min"), header.index("Deklination delta in \u00b0")
        for s in found.get(title, [])[:1]:
            for d, fields in enumerate(rows):
                px, py = s[4].get(d), s[5].get(d)
                cells = sheet[d + 2]
                if (px, py) != (cells[eot].value, cells[decl].value):
                    fault("analemma, day %d: (%r, %r), not (%r, %r)" % (d, px, py, cells[eot].value, cells[decl].value))
                    break


def check_info(book):
    if "Info" not in book.sheetnames:
        fault("no information sheet")
        return
    sheet = book["Info"]
    keys = [sheet.cell(row=r, column=1).value for r in range(1, sheet.max_row + 1)]
    for key in ("Programm", "Antworten", "Startdatum", "Spalte"):
        if key not in keys:
            fault("the information sheet says nothing under %r" % key)


def check_opened_by_calc(name, header, rows, absolute=0.0):
    sheet = openpyxl.load_workbook(name, data_only=True).worksheets[0]
    got_header = [c.value for c in sheet[1]][: len(header)]
    if got_header != header:
        fault("header %r, not %r" % (got_header, header))
    numbers = 0
    for d, fields in enumerate(rows):
        cells = sheet[d + 2]
        for i, field in enumerate(fields):
            if field == "" or header[i] in ("Tag", "Datum"):
                continue
            value = cells[i].value
            want = csv_number(field)
            if not isinstance(value, (int, float)) or not (close(value, want, 1e-14) or abs(value - want) <= absolute):
                fault("row %d, %s: %r, not %r" % (d + 2, header[i], value, want))
            else:
                numbers += 1
    return numbers


def main():
    args = sys.argv[1:]
    if args and args[0] == "--opened-by-calc":
        absolute = 0.0
        if args[1] == "--absolute":
            absolute = float(args[2])
            args = args[2:]
        header, rows = read_csv(args[2])
        numbers = check_opened_by_calc(args[1], header, rows, absolute)
        print("%s: %d numbers as the table's" % (args[1], numbers))
    else:
        header, rows = read_csv(args[1])
        book = openpyxl.load_workbook(args[0])
        ulps = check_values(book, header, rows)
        check_charts(args[0], book["Werte"], header, rows)
        check_info(book)
        print("%s: %d rows; %d numbers not the very double of the CSV's decimal, each within its 16th digit"
              % (args[0], len(rows), ulps))
    if faults:
        print("%d faults" % len(faults))
        sys.exit(1)


main()
