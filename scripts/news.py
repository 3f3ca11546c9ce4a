#!/usr/bin/env python3
"""NEWS.md in the forms the releases need.

    news.py date NEWS.md VERSION            the date of VERSION's section (YYYY-MM-DD)
    news.py notes NEWS.md VERSION           VERSION's section as Markdown (the release notes)
    news.py changelog NEWS.md PACKAGE MAINTAINER OUT
                                            every section as a Debian changelog, newest first

A section is headed "## VERSION (YYYY-MM-DD)"; its text is paragraphs and "- " items,
which the changelog makes "  * " entries wrapped at 78 columns, without the Markdown
marks. The changelog's time of each entry is midnight UT of its date, so the file is
the same whenever it is made.
"""
import datetime
import re
import sys
import textwrap

HEADING = re.compile(r"^## (\S+) \((\d{4}-\d{2}-\d{2})\)\s*$")


def sections(path):
    """(version, date, lines) for each section of the file, in its order."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    found = []
    for line in lines:
        m = HEADING.match(line)
        if m:
            datetime.date.fromisoformat(m.group(2))  # a wrong date fails here
            found.append((m.group(1), m.group(2), []))
        elif line.startswith("## "):
            sys.exit(f"{path}: a section's heading must read '## VERSION (YYYY-MM-DD)': {line}")
        elif found:
            found[-1][2].append(line)
    if not found:
        sys.exit(f"{path}: no section '## VERSION (YYYY-MM-DD)'")
    return found


def section(path, version):
    for v, date, lines in sections(path):
        if v == version:
            return date, lines
    sys.exit(f"{path}: no section for version {version} (a heading '## {version} (YYYY-MM-DD)')")


def entries(lines):
    """The section's paragraphs and items as plain one-line texts."""
    out, current = [], None
    for line in lines + [""]:
        stripped = line.strip()
        if not stripped:
            if current is not None:
                out.append(current)
            current = None
        elif stripped.startswith("- "):
            if current is not None:
                out.append(current)
            current = stripped[2:]
        else:
            current = stripped if current is None else current + " " + stripped
    return [re.sub(r"[`*]", "", e) for e in out]


def changelog(path, package, maintainer):
    text = []
    for version, date, lines in sections(path):
        when = datetime.datetime.fromisoformat(date).replace(tzinfo=datetime.timezone.utc)
        text.append(f"{package} ({version}) unstable; urgency=medium\n")
        for e in entries(lines):
            text.append(textwrap.fill(e, width=78, initial_indent="  * ", subsequent_indent="    ",
                                      break_on_hyphens=False))
        text.append("")
        text.append(f" -- {maintainer}  {when.strftime('%a, %d %b %Y %H:%M:%S +0000')}\n")
    return "\n".join(text)


def main(argv):
    if len(argv) == 4 and argv[1] == "date":
        print(section(argv[2], argv[3])[0])
    elif len(argv) == 4 and argv[1] == "notes":
        date, lines = section(argv[2], argv[3])
        body = "\n".join(lines).strip("\n")
        sys.stdout.write(f"# zeitgleichung {argv[3]} ({date})\n\n{body}\n")
    elif len(argv) == 6 and argv[1] == "changelog":
        with open(argv[5], "w", encoding="utf-8", newline="\n") as f:
            f.write(changelog(argv[2], argv[3], argv[4]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
