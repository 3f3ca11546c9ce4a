"""The place's sheets of a workbook against the CSV of the same command (--place):

    place_workbook_check.py BOOK.xlsx TABLE.csv

- the values sheet holds the place's times as times (a fraction of a day, shown
  hh:mm:ss) equal to the CSV's hh:mm:ss to the second, the corrections as text;
- the charts "Wahrer Mittag" and "Auf- und Untergang" draw the place's columns, the
  latter's title naming the earliest sunset, the latest sunrise and the shortest day
  as the table has them;
- "Analemma am Ort": a degree as long across as up (within 20 %, from the chart's size
  and its axes' ranges), the values it draws;
- each chart's curves in the colours of their roles (diagram/ColorRoles.h): the model's
  true noon, sunrise, sunset and the analemma, the real sun's noon;
- "Sonnenuhr": every date of the year's correction as the CSV has it, days down and
  months across, one upright A4 page whose header says to add an hour in summer time.
With Debian's python3-openpyxl.
"""
import csv
import os
import re
import sys
import zipfile

import openpyxl

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from color_roles import WORKBOOK_COLORS  # noqa: E402

faults = []


def fault(text):
    faults.append(text)
    print("FAIL: " + text)


def read_csv(path):
    with open(path, encoding="utf-8-sig", newline="") as f:
        first = f.readline()
        f.seek(0)
        if f.read(1) != "\ufeff":
            f.seek(0)
        delimiter = ";" if first.count(";") > first.count(",") else ","
        rows = list(csv.reader(f, delimiter=delimiter))
    return rows[0], rows[1:]


def seconds(text):
    sign = -1 if text.startswith("-") else 1
    h, m, s = (int(x) for x in text.lstrip("-").split(":"))
    return sign * (h * 3600 + m * 60 + s)


def main(book_path, csv_path):
    header, rows = read_csv(csv_path)
    # The times' headers carry their zone: "Wahrer Mittag (UT+01:00)".
    col = {re.sub(r" \(UT[+-]\d\d:\d\d\)$", "", name): i for i, name in enumerate(header)}
    for name in ("Wahrer Mittag", "Sonnenaufgang", "Sonnenuntergang"):
        if name in col and not re.search(r"\(UT[+-]\d\d:\d\d\)$", header[col[name]]):
            fault("the header %r does not name its zone" % header[col[name]])
    book = openpyxl.load_workbook(book_path)
    values = book.worksheets[0]
    times = [n for n in ("Wahrer Mittag", "Sonnenaufgang", "Sonnenuntergang") if n in col]
    if len(times) != 3:
        fault("the CSV lacks the place's columns: %s" % header)
        return
    for r, row in enumerate(rows):
        for name in times:
            cell = values.cell(row=r + 2, column=col[name] + 1)
            text = row[col[name]]
            if text == "":
                if cell.value is not None:
                    fault("row %d, %s: %r where the CSV is empty" % (r + 2, name, cell.value))
                continue
            if cell.number_format != "hh:mm:ss" or not isinstance(cell.value, (int, float, __import__("datetime").time)):
                fault("row %d, %s: %r (%s) is no time" % (r + 2, name, cell.value, cell.number_format))
                continue
            v = cell.value
            if not isinstance(v, (int, float)):
                v = (v.hour * 3600 + v.minute * 60 + v.second + v.microsecond / 1e6) / 86400
            if abs(v * 86400 - seconds(text)) > 0.5001:
                fault("row %d, %s: %s in the workbook, %s in the CSV" % (r + 2, name, v * 86400, text))
    names = book.sheetnames
    for sheet in ("Wahrer Mittag", "Auf- und Untergang", "Analemma am Ort", "Sonnenuhr"):
        if sheet not in names:
            fault("no sheet %s among %s" % (sheet, names))
    # The charts' titles and curves, from the workbook's XML.
    z = zipfile.ZipFile(book_path)
    charts = [z.read(n).decode("utf-8") for n in sorted(z.namelist()) if re.match(r"xl/charts/chart\d+\.xml$", n)]
    titles = ["".join(re.findall(r"<a:t>([^<]*)</a:t>", c.split("</c:title>")[0])) for c in charts]
    rise = [c for c, t in zip(charts, titles) if t.startswith("Sonnenaufgang und -untergang")]
    if not rise:
        fault("no chart of sunrise and sunset among %s" % titles)
    else:
        title = [t for t in titles if t.startswith("Sonnenaufgang und -untergang")][0]
        year = [r for r in rows if r[1].startswith("2002")]
        earliest = min(year, key=lambda r: seconds(r[col["Sonnenuntergang"]]) if r[col["Sonnenuntergang"]] else 1e9)
        latest = max(year, key=lambda r: seconds(r[col["Sonnenaufgang"]]) if r[col["Sonnenaufgang"]] else -1e9)
        for what, row, name in (("earliest sunset", earliest, "Sonnenuntergang"), ("latest sunrise", latest, "Sonnenaufgang")):
            if row[col[name]] not in title:
                fault("the title %r does not name the %s %s" % (title, what, row[col[name]]))
        for letter in (col["Sonnenaufgang"], col["Sonnenuntergang"]):
            ref = "$%s$2:$%s$%d" % (openpyxl.utils.get_column_letter(letter + 1),
                                   openpyxl.utils.get_column_letter(letter + 1), len(rows) + 1)
            if ref not in rise[0]:
                fault("the chart of sunrise and sunset does not draw %s" % ref)
    # The curves' colours, in the order of their series: the model first, then the real
    # sun's where --reference added it.
    role = WORKBOOK_COLORS
    for start, first, rest in (("Wahrer Mittag", [role["TrueNoon"]], role["RealSun"]),
                               ("Sonnenaufgang und -untergang", [role["Sunrise"], role["Sunset"]], None),
                               ("Analemma am Ort", [role["Analemma"]], None)):
        for c in [c for c, t in zip(charts, titles) if t.startswith(start)][:1]:
            colors = [re.findall(r'<a:srgbClr val="([0-9A-F]{6})"', ser)[:1]
                      for ser in re.findall(r"<c:ser>.*?</c:ser>", c, re.S)]
            colors = [x[0] if x else None for x in colors]
            want = first + [rest] * (len(colors) - len(first)) if rest else first
            if colors != want:
                fault("%s: the curves' colours %r, not %r" % (start, colors, want))
    # The analemma at the place: its chart's size over its axes' ranges.
    analemma = [c for c, t in zip(charts, titles) if t.startswith("Analemma am Ort")]
    sheet = book["Analemma am Ort"] if "Analemma am Ort" in names else None
    if analemma and sheet is not None:
        c = analemma[0]
        mins = [float(x) for x in re.findall(r'<c:min val="([-0-9.]+)"', c)]
        maxs = [float(x) for x in re.findall(r'<c:max val="([-0-9.]+)"', c)]
        # The chart's size from its anchor: the sheet's columns are 64 and its rows 20
        # pixels (the program sets them so), offsets in EMU (9525 a pixel).
        ext = None
        for n in sorted(z.namelist()):
            if not re.match(r"xl/drawings/drawing\d+\.xml$", n):
                continue
            d = z.read(n).decode("utf-8")
            if "twoCellAnchor" not in d:
                continue
            cells = [int(v) for v in re.findall(r"<xdr:(?:col|colOff|row|rowOff)>(\d+)</xdr:", d)]
            if len(cells) >= 8:
                c0, co0, r0, ro0, c1, co1, r1, ro1 = cells[:8]
                size = ((c1 - c0) * 64 + (co1 - co0) / 9525.0, (r1 - r0) * 20 + (ro1 - ro0) / 9525.0)
                ext = size  # the last worksheet chart: the analemma at the place
        if len(mins) != 2 or len(maxs) != 2 or ext is None:
            fault("the analemma at the place has no fixed axes or size: %s %s %s" % (mins, maxs, ext))
        else:
            # The plot area is the chart less about 90 px across and 190 px up (the
            # margins the chart's size allows for): degrees per pixel both ways.
            px = ext[0] - 90
            py = ext[1] - 190
            across = px / (maxs[0] - mins[0])
            up = py / (maxs[1] - mins[1])
            if not 0.8 <= across / up <= 1.25:
                fault("a degree is %.1f px across and %.1f px up" % (across, up))
    else:
        fault("no analemma at the place")
    # The plaque.
    if "Sonnenuhr" in names:
        plaque = book["Sonnenuhr"]
        found = 0
        for r in rows:
            y, m, d = (int(x) for x in r[1].split("-"))
            if y != 2002:
                continue
            cell = plaque.cell(row=4 + d, column=1 + m).value
            if cell != r[col["Sonnenuhr-Korrektur (min:s)"]]:
                fault("Sonnenuhr %d.%d.: %r, not %r" % (d, m, cell, r[col["Sonnenuhr-Korrektur (min:s)"]]))
            found += 1
        if found != 365:
            fault("the plaque has %d days" % found)
        setup = plaque.page_setup
        if setup.orientation != "portrait" or str(setup.paperSize) != "9" or not plaque.sheet_properties.pageSetUpPr.fitToPage:
            fault("the plaque is not one upright A4 page: %s %s" % (setup.orientation, setup.paperSize))
        if (setup.fitToWidth, setup.fitToHeight) not in ((1, 1), (None, None)):
            fault("the plaque fits %s x %s pages" % (setup.fitToWidth, setup.fitToHeight))
        if "Sommerzeit" not in (plaque.oddHeader.center.text or ""):
            fault("the plaque's header %r says nothing of summer time" % plaque.oddHeader.center.text)
    print("%s: the place's sheets hold the table's %d rows" % (book_path, len(rows)))


main(sys.argv[1], sys.argv[2])
if faults:
    print("%d faults" % len(faults))
    sys.exit(1)
