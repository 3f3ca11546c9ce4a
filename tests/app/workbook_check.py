"""Checks a year workbook (xlsx) against the year table (CSV) that the program wrote
for the same answers in the same language (German or English): the CSV's dialect is the
language's (semicolons and decimal commas in German, commas and decimal points in
English); the values sheet holds the CSV's columns, header texts and rows, numbers as
numbers equal to the CSV's to the 16 significant digits the library writes, dates as
dates, empty cells where the CSV has empty fields, each column with its decimals, the
header row frozen, columns wide enough for the header's longest word, printed landscape
with the header row and the day and date columns on every page; the chart sheets hold the
curves of the right columns, each in its own colour, landscape, every title naming the
case; the analemma's points are the table's (equation of time in degrees, declination)
pairs, on axes in degrees whose degree is about as long across as up; the information
sheet is there.

Usage: workbook_check.py [--case CASE] WORKBOOK CSV
       workbook_check.py --opened-by-calc [--absolute TOLERANCE] WORKBOOK CSV
CASE: the text in parentheses that every chart title ends with.
The second form checks a workbook that LibreOffice wrote after reading the program's
file (the workbook itself, or the CSV with the import dialog's default separators):
only its first sheet's numbers, which must be the CSV's to 1e-14 (Calc writes 15
significant digits), or differ by at most TOLERANCE (for another build's table).
Exit status 0 when everything holds; each fault is printed."""

import csv
import datetime
import math
import os
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

import openpyxl
import openpyxl.utils.cell

faults = []


def fault(text):
    faults.append(text)
    if len(faults) <= 40:
        print("FAIL: " + text)


# The workbook's names in each language, as po/en.po translates them.
NAMES = {
    "de": {
        "values": "Werte", "analemma sheet": "Analemma", "eot": "Zeitgleichung in min",
        "real eot": "Zeitgleichung genau", "day length": "(Tagesl\u00e4nge-24h) in s",
        "difference": "Modell - genau in s", "declination": "Deklination delta in \u00b0",
        "eot chart": "Zeitgleichung", "day length chart": "Abweichung der Tagesl\u00e4nge von 24 h",
        "difference chart": "Modell minus wirkliche Sonne",
        "analemma chart": "Analemma",
        "info": ("Programm", "Antworten", "Start (Tag 0)", "Zeitpunkt der Zeilen", "Vorzeichen", "Spalte"),
        "separator": ";", "decimal": ",",
    },
    "en": {
        "values": "Values", "analemma sheet": "Analemma", "eot": "Equation of time in min",
        "real eot": "Equation of time exact", "day length": "(Day length-24h) in s",
        "difference": "Model - exact in s", "declination": "Declination delta in \u00b0",
        "eot chart": "Equation of time", "day length chart": "Deviation of the day length from 24 h",
        "difference chart": "Model minus real sun",
        "analemma chart": "Analemma",
        "info": ("Program", "Answers", "Start (day 0)", "Instant of the rows", "Sign", "Column"),
        "separator": ",", "decimal": ".",
    },
}
names = NAMES["de"]

# The colours meant for the curves, by their roles in diagram/ColorRoles.h: the model's
# equation of time (and the four cases' own), its day length, the real sun.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from color_roles import DAY_LENGTH_CASES, EOT_CASES, WORKBOOK_COLORS  # noqa: E402

EOT = WORKBOOK_COLORS["EotCurve"]
DAY_LENGTH = WORKBOOK_COLORS["DayLengthCurve"]
ANALEMMA = WORKBOOK_COLORS["Analemma"]
REAL_SUN = WORKBOOK_COLORS["RealSun"]


def read_csv(name):
    """The header and rows of a CSV of either language; sets names by its first column."""
    global names
    with open(name, encoding="utf-8-sig", newline="") as f:
        text = f.read()
    lines = text.split("\r\n")
    if lines[-1] != "":
        fault("the CSV does not end in CRLF")
    names = NAMES["en"] if lines[0].startswith("Day") else NAMES["de"]
    rows = list(csv.reader(lines[:-1], delimiter=names["separator"]))
    if any(len(r) != len(rows[0]) for r in rows):
        fault("the CSV's lines do not all have %d fields" % len(rows[0]))
    wrong = "," if names["decimal"] == "." else "."
    for r in rows[1:]:
        for field in r[2:]:
            if wrong in field:
                fault("%r: not a number in the language's dialect" % field)
                break
    return rows[0], rows[1:]


def csv_number(field):
    return float(field.replace(names["decimal"], "."))


def close(a, b, rel):
    if a == b:
        return True
    return abs(a - b) <= rel * max(abs(a), abs(b)) or abs(a - b) <= math.ulp(max(abs(a), abs(b)))


def expected_format(i, header):
    if i == 0:
        return "0"
    if i == 1:
        return None  # the date's format is the language's
    if "\u00b0/d" in header:
        return "0.0000"
    if "in \u00b0" in header or " in min" in header:
        return "0.000"
    if " in s" in header:
        return "0.00"
    return None


def check_values(book, header, rows):
    if book.sheetnames[0] != names["values"]:
        fault("the first sheet is %r, not %s" % (book.sheetnames[0], names["values"]))
    sheet = book.worksheets[0]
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
            want_format = expected_format(i, header[i])
            if field == "":
                if cell.value is not None:
                    fault("%s: %r where the CSV is empty" % (where, cell.value))
                continue
            if want_format and cell.number_format != want_format:
                fault("%s: number format %r, not %r" % (where, cell.number_format, want_format))
            if i == 1:
                if not isinstance(cell.value, datetime.datetime) or cell.value.date().isoformat() != field:
                    fault("%s: %r is not the date %s" % (where, cell.value, field))
                continue
            if i == 0:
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
    "s": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "xdr": "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
}
REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"


def column_letter(i):
    s = ""
    i += 1
    while i:
        i, r = divmod(i - 1, 26)
        s = chr(65 + r) + s
    return s


def quoted_sheet(name):
    return "'%s'" % name if re.search(r"[^A-Za-z0-9_]", name) else name


def sheet_parts(z):
    """The workbook's sheets in order: (name, part path)."""
    book = ET.fromstring(z.read("xl/workbook.xml"))
    rels = ET.fromstring(z.read("xl/_rels/workbook.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in rels}
    return [(sh.get("name"), "xl/" + targets[sh.get(REL)]) for sh in book.find("s:sheets", NS)]


def related(z, part, kind):
    """The parts that part refers to by relations of kind (drawing, chart)."""
    folder, base = part.rsplit("/", 1)
    rels = folder + "/_rels/" + base + ".rels"
    if rels not in z.namelist():
        return []
    found = []
    for r in ET.fromstring(z.read(rels)):
        if r.get("Type").endswith("/" + kind):
            found.append(os.path.normpath(folder + "/" + r.get("Target")))
    return found


def charts(name):
    """The charts of the workbook by title: their sheet, its part, the chart's size in
    cells (from and to: column, offset, row, offset; None on a chart sheet), its axes'
    scaling and its series as (name, x ref,
    y ref, colour, x points, y points)."""
    found = {}
    with zipfile.ZipFile(name) as z:
        for sheet, part in sheet_parts(z):
            for drawing in related(z, part, "drawing"):
                size = None
                # A chart on a worksheet spans cells from one corner to the other: its size
                # in pixels over columns of the default 64 and rows of 20 pixels (the
                # cells under the chart keep the default size).
                anchor = ET.fromstring(z.read(drawing)).find("xdr:twoCellAnchor", NS)
                if anchor is not None:
                    corner = [[int(anchor.find("xdr:%s/xdr:%s" % (end, f), NS).text)
                               for f in ("col", "colOff", "row", "rowOff")] for end in ("from", "to")]
                    size = corner
                for entry in related(z, drawing, "chart"):
                    root = ET.fromstring(z.read(entry))
                    title = "".join(t.text or "" for t in root.findall("c:chart/c:title//a:t", NS))
                    axes = []
                    for ax in root.iter("{%s}valAx" % NS["c"]):
                        scaling = ax.find("c:scaling", NS)
                        lo, hi = scaling.find("c:min", NS), scaling.find("c:max", NS)
                        axes.append((float(lo.get("val")) if lo is not None else None,
                                     float(hi.get("val")) if hi is not None else None))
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
                    found[title] = (sheet, part, size, axes, series)
    return found


def title(base, case):
    return base + " (" + case + ")" if case else base


def check_charts(name, sheet, header, rows, case):
    found = charts(name)
    last = len(rows) + 1
    values = quoted_sheet(names["values"])

    def ref(i, where=values):
        return "%s!$%s$2:$%s$%d" % (where, column_letter(i), column_letter(i), last)

    def columns(prefix):
        return [i for i, h in enumerate(header) if h.startswith(prefix)]

    single = names["declination"] in header
    reference = any(h.startswith(names["real eot"]) for h in header)
    cases = len(columns(names["eot"])) > 1
    eots, lengths, diffs = columns(names["eot"]), columns(names["day length"]), columns(names["difference"])
    # Per chart: the x column and the y columns and colours of its curves.
    expect = {
        title(names["eot chart"], case): (
            0, eots + columns(names["real eot"]),
            (EOT_CASES if cases else [EOT])[:len(eots)] + [REAL_SUN] * len(columns(names["real eot"]))),
        title(names["day length chart"], case): (
            0, lengths, (DAY_LENGTH_CASES if cases else [DAY_LENGTH])[:len(lengths)]),
    }
    if reference:
        expect[title(names["difference chart"], case)] = (0, diffs, (EOT_CASES if cases else [EOT])[:len(diffs)])
    analemma_title = title(names["analemma chart"], case)
    if set(found) - {analemma_title} != set(expect):
        fault("charts %r, not %r" % (sorted(found), sorted(expect)))
    for t, (x, ys, colors) in expect.items():
        where, part, size, axes, series = found.get(t, (None, None, None, [], []))
        if [s[2] for s in series] != [ref(y) for y in ys]:
            fault("%s: curves of %r, not %r" % (t, [s[2] for s in series], [ref(y) for y in ys]))
            continue
        for s in series:
            if s[1] != ref(x):
                fault("%s: %s over %r, not %r" % (t, s[0], s[1], ref(x)))
        if [s[3] for s in series] != colors:
            fault("%s: the curves' colours %r, not %r" % (t, [s[3] for s in series], colors))
    # The analemma: its own sheet's values, the table's equation of time as an angle
    # (a quarter degree a minute) over its declination, on axes in degrees with a degree
    # about as long across as up.
    if single != (analemma_title in found):
        fault("an analemma %s" % ("missing" if single else "in a table of several cases"))
    if single and analemma_title in found:
        where, part, size, axes, series = found[analemma_title]
        book = openpyxl.load_workbook(name)
        own = book[where]
        if size:
            # The chart's size in pixels: the columns under it of the default 64 pixels,
            # the rows of theirs (20 pixels, 4/3 of a row's points).
            (c0, dc0, r0, dr0), (c1, dc1, r1, dr1) = size

            def row_pixels(r):
                height = own.row_dimensions[r + 1].height
                return height * 4 / 3 if height else 20

            size = ((c1 - c0) * 64 + (dc1 - dc0) / 9525,
                    sum(row_pixels(r) for r in range(r0, r1)) + (dr1 - dr0) / 9525)
        eot, decl = header.index(names["eot"]), header.index(names["declination"])
        if len(series) != 1 or series[0][3] != ANALEMMA:
            fault("analemma: %d curves, colour %r" % (len(series), series[0][3] if series else None))
        for s in series[:1]:
            cols = [openpyxl.utils.cell.column_index_from_string(r.split("$")[1]) for r in s[1:3]]
            for d in range(len(rows)):
                px, py = s[4].get(d), s[5].get(d)
                cx, cy = own.cell(row=d + 2, column=cols[0]).value, own.cell(row=d + 2, column=cols[1]).value
                want = (sheet[d + 2][eot].value * 0.25, sheet[d + 2][decl].value)
                if (px, py) != (cx, cy) or not (close(cx, want[0], 1e-15) and cy == want[1]):
                    fault("analemma, day %d: (%r, %r) on the sheet (%r, %r), not %r" % (d, px, py, cx, cy, want))
                    break
            xs, ys = list(s[4].values()), list(s[5].values())
            if len(axes) != 2 or None in axes[0] + axes[1]:
                fault("analemma: axes without a fixed range: %r" % axes)
            elif not size:
                fault("analemma: the chart has no size of its own")
            else:
                (x0, x1), (y0, y1) = axes
                if not (x0 <= min(xs) and max(xs) <= x1 and y0 <= min(ys) and max(ys) <= y1):
                    fault("analemma: the curve leaves the axes %r" % axes)
                # The plot area: the chart less about 90 px across (the axis's numbers
                # and name) and 190 px up (title, numbers, name), as LibreOffice draws it.
                across, up = (size[0] - 90) / (x1 - x0), (size[1] - 190) / (y1 - y0)
                if not 0.8 <= across / up <= 1.2:
                    fault("analemma: a degree %.1f px across, %.1f px up" % (across, up))
                print("analemma: %.0f x %.0f px, x %g..%g, y %g..%g degrees: %.1f px a degree across, %.1f up"
                      % (size[0], size[1], x0, x1, y0, y1, across, up))
    for t in found:
        if case and not t.endswith(" (" + case + ")"):
            fault("the chart %r does not name the case %r" % (t, case))


def check_pages(name, book, header):
    """The page setup: landscape values with the header row and the day and date
    columns on every page, chart sheets landscape, the analemma on one upright page."""
    with zipfile.ZipFile(name) as z:
        workbook = ET.fromstring(z.read("xl/workbook.xml"))
        defined = {(d.get("name"), d.get("localSheetId")): d.text for d in workbook.iter("{%s}definedName" % NS["s"])}
        values = quoted_sheet(names["values"])
        titles = defined.get(("_xlnm.Print_Titles", "0"))
        if titles != "%s!$A:$B,%s!$1:$1" % (values, values):
            fault("the values do not repeat the header row and the columns A:B on every page: %r" % titles)
        for sheet, part in sheet_parts(z):
            root = ET.fromstring(z.read(part))
            setup = root.find("s:pageSetup", NS)
            orientation = setup.get("orientation") if setup is not None else None
            want = "portrait" if sheet == names["analemma sheet"] else "landscape"
            if orientation != want:
                fault("%s prints %s, not %s" % (sheet, orientation, want))
            if sheet == names["values"]:
                fit = root.find("s:sheetPr/s:pageSetUpPr", NS)
                if fit is not None and fit.get("fitToPage") == "1":
                    fault("the values are shrunk to fit the page")
    # A header's longest word fits its column (bold letters about 1.1 of the unit).
    sheet = book.worksheets[0]
    for i, h in enumerate(header):
        width = sheet.column_dimensions[column_letter(i)].width
        longest = max(len(w) for w in h.split(" "))
        if width < longest * 1.1 + 1:
            fault("column %s (%r) is %.1f wide, its word of %d letters is cut" % (column_letter(i), h, width, longest))


def check_info(book):
    info = book.sheetnames[-1]
    sheet = book[info]
    keys = [sheet.cell(row=r, column=1).value for r in range(1, sheet.max_row + 1)]
    for key in names["info"]:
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
            if field == "" or i < 2:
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
        case = None
        if args and args[0] == "--case":
            case = args[1]
            args = args[2:]
        header, rows = read_csv(args[1])
        book = openpyxl.load_workbook(args[0])
        ulps = check_values(book, header, rows)
        check_charts(args[0], book.worksheets[0], header, rows, case)
        check_pages(args[0], book, header)
        check_info(book)
        print("%s: %d rows; %d numbers not the very double of the CSV's decimal, each within its 16th digit"
              % (args[0], len(rows), ulps))
    if faults:
        print("%d faults" % len(faults))
        sys.exit(1)


main()
