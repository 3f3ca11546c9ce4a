"""Checks a year workbook as LibreOffice prints it (its PDF): every page of values is
landscape and carries the header row with the day and date columns; every chart is on a
page of its own, landscape, the analemma upright; the analemma's degree is about as long
across as up (within 20 %), measured on the printed page between its grid lines.

Usage: workbook_pdf_check.py PDF VALUES_HEADER CHART_TITLE... --analemma ANALEMMA_TITLE
VALUES_HEADER: a text of the header row every page of values shows (the date's column).
Needs pdfinfo, pdftotext and pdftoppm (poppler-utils). Exit status 0 when all holds."""

import re
import subprocess
import sys
import tempfile

faults = []


def fault(text):
    faults.append(text)
    print("FAIL: " + text)


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def pages(pdf):
    """Each page's (width, height) in points and its text."""
    info = run("pdfinfo", "-f", "1", "-l", "9999", pdf)
    sizes = [(float(w), float(h)) for w, h in re.findall(r"Page +\d+ size: +([\d.]+) x ([\d.]+)", info)]
    texts = run("pdftotext", "-layout", pdf, "-").split("\f")
    return [(sizes[i], texts[i] if i < len(texts) else "") for i in range(len(sizes))]


def flat(text):
    return " ".join(text.split())


def grid_spacing(pdf, page):
    """The distances in pixels between the analemma's vertical grid lines and between
    its horizontal ones (the plot's thin grey lines, each long across the plot)."""
    with tempfile.TemporaryDirectory() as tmp:
        run("pdftoppm", "-r", "96", "-f", str(page), "-l", str(page), "-singlefile", pdf, tmp + "/p")
        with open(tmp + "/p.ppm", "rb") as f:
            data = f.read()
    parts = data.split(maxsplit=4)
    width, height, pixels = int(parts[1]), int(parts[2]), parts[4]

    def grey(x, y):
        i = 3 * (y * width + x)
        r, g, b = pixels[i], pixels[i + 1], pixels[i + 2]
        return abs(r - g) < 12 and abs(g - b) < 12 and 60 <= r <= 200

    def lines(count, length, at):
        counts = [sum(1 for t in range(length) if at(i, t)) for i in range(count)]
        longest = max(counts)
        found = [i for i, c in enumerate(counts) if c > 0.6 * longest]
        # One position a line (a line may be two pixels wide).
        merged = []
        for i in found:
            if not merged or i - merged[-1][-1] > 2:
                merged.append([i])
            else:
                merged[-1].append(i)
        return [sum(m) / len(m) for m in merged]

    xs = lines(width, height, lambda x, y: grey(x, y))
    ys = lines(height, width, lambda y, x: grey(x, y))
    return xs, ys


def main():
    args = sys.argv[1:]
    pdf, header = args[0], args[1]
    cut = args.index("--analemma")
    titles, analemma = args[2:cut], args[cut + 1]
    found = pages(pdf)
    values = 0
    for n, ((w, h), text) in enumerate(found, start=1):
        t = flat(text)
        on_page = [title for title in titles + [analemma] if flat(title) in t]
        if on_page:
            if len(on_page) > 1:
                fault("page %d holds the charts %r" % (n, on_page))
            portrait = on_page[0] == analemma
            if (h > w) != portrait:
                fault("page %d (%s) is %s" % (n, on_page[0], "landscape" if w > h else "upright"))
            continue
        # A page of values: rows that begin with a day number and a date (30.12. in
        # German, 30 Dec in English).
        if re.search(r"^\s*\d+\s+\d\d(\.\d\d\.| [A-Z][a-z]{2})\s", text, re.M):
            values += 1
            if w <= h:
                fault("page %d of values is upright" % n)
            # The header wraps inside its cell: its words, each.
            missing = [word for word in header.split() if word not in t.split()]
            if missing:
                fault("page %d of values lacks the header %r (%r)" % (n, header, missing))
    if values == 0:
        fault("no page of values")
    for title in titles + [analemma]:
        if not any(flat(title) in flat(text) for _, text in found):
            fault("no page shows the chart %r" % title)
    analemma_pages = [n for n, (_, text) in enumerate(found, start=1) if flat(analemma) in flat(text)]
    if analemma_pages:
        xs, ys = grid_spacing(pdf, analemma_pages[0])
        # The grid: a line every 2 degrees across, every 5 up.
        if len(xs) < 5 or len(ys) < 5:
            fault("the analemma's grid was not found: %r, %r" % (xs, ys))
        else:
            across = (xs[-1] - xs[0]) / (len(xs) - 1) / 2
            up = (ys[-1] - ys[0]) / (len(ys) - 1) / 5
            print("%s: %d pages, %d of values; analemma printed at %.2f px a degree across, %.2f up (ratio %.3f)"
                  % (pdf, len(found), values, across, up, across / up))
            if not 0.8 <= across / up <= 1.2:
                fault("the printed analemma's degree is %.2f px across, %.2f up" % (across, up))
    if faults:
        sys.exit(1)


main()
