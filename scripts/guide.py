#!/usr/bin/env python3
"""The teachers' guides of docs/guides.txt (docs/Anleitung.md German, docs/Guide.md
English) in their other forms.

    guide.py html GUIDE OUT.html     the guide as one HTML page (its pictures beside it, in
                                     the folder docs/guides.txt gives, as the guide names it)
    guide.py text GUIDE OUT.txt      the guide as plain text for Windows (LIESMICH.txt,
                                     README.txt): without the parts marked for Linux, wrapped
                                     at 78 columns
    guide.py commands GUIDE          every command line of the guide's sh and bat blocks, one a
                                     line as "linux<TAB>LINE" or "windows<TAB>LINE"
    guide.py script GUIDE            the guide's headless script (its one text block)
    guide.py check GUIDE             every link to a heading names one, every picture exists

A guide's language comes from its file name as docs/guides.txt lists it (Anleitung.md
German, Guide.md English), or from --lang LANG before the command; it sets the page's lang
attribute and the quotation marks of the plain text.

The guide is written in a small part of Markdown: headings, paragraphs, lists (one level
of nesting), tables, fenced code blocks, pictures on a line of their own, and inline code,
bold, emphasis and links. "<!-- linux -->" ... "<!-- /linux -->" (and the same for
windows) mark what concerns one system only; the page shows it with the system's name.
"""
import html
import os
import re
import sys
import textwrap

SYSTEMS = ("linux", "windows")


def read_guides():
    """docs/guides.txt: per language its guide's name, the first two fields of each line."""
    table = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "docs", "guides.txt")
    guides = {}
    with open(table, encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if fields and not fields[0].startswith("#"):
                guides[fields[0]] = fields[1]
    return guides


GUIDES = read_guides()  # language -> the guide's name ("de" -> "Anleitung")
LANGUAGES = {f"{guide}.md": lang for lang, guide in GUIDES.items()}
# The quotation marks around a link's label in the plain text (English ones for a
# language without its own here).
QUOTES = {"de": ("\u201e", "\u201c"), "en": ("\u201c", "\u201d")}
SYSTEM_NAMES = {"linux": "Linux", "windows": "Windows"}
# A picture in the plain text: where to see it (the HTML guide beside the text).
PICTURE_NOTES = {"de": "[Bild: {alt}; zu sehen in {page}]", "en": "[Picture: {alt}; see {page}]"}
WIDTH = 78


class Block:
    def __init__(self, kind, system, **fields):
        self.kind = kind  # heading, para, list, table, code, image
        self.system = system  # None, "linux" or "windows"
        self.__dict__.update(fields)


def parse(text):
    """The guide's blocks, in order."""
    lines = text.split("\n")
    blocks = []
    system = None
    i = 0

    def fail(message):
        sys.exit(f"guide.py: line {i + 1}: {message}")

    while i < len(lines):
        line = lines[i]
        stripped = line.strip()
        marker = re.fullmatch(r"<!--\s*(/?)(\w+)\s*-->", stripped)
        if marker:
            closing, name = marker.groups()
            if name not in SYSTEMS:
                fail(f"unknown marker {stripped}")
            if closing and system != name:
                fail(f"{stripped} closes no {name} part")
            if not closing and system is not None:
                fail(f"{stripped} inside the {system} part")
            system = None if closing else name
            i += 1
        elif not stripped:
            i += 1
        elif line.startswith("```"):
            lang = line[3:].strip()
            body = []
            i += 1
            while i < len(lines) and not lines[i].startswith("```"):
                body.append(lines[i])
                i += 1
            if i == len(lines):
                fail("a code block is not closed")
            i += 1
            blocks.append(Block("code", system, lang=lang, lines=body))
        elif re.match(r"#{1,4} ", line):
            level = len(line) - len(line.lstrip("#"))
            blocks.append(Block("heading", system, level=level, text=line[level:].strip()))
            i += 1
        elif re.fullmatch(r"!\[[^\]]*\]\([^)]+\)", stripped):
            alt, src = re.fullmatch(r"!\[([^\]]*)\]\(([^)]+)\)", stripped).groups()
            blocks.append(Block("image", system, alt=alt, src=src))
            i += 1
        elif stripped.startswith("|"):
            rows = []
            while i < len(lines) and lines[i].strip().startswith("|"):
                cells = [c.strip() for c in lines[i].strip().strip("|").split("|")]
                if not all(re.fullmatch(r":?-+:?", c) for c in cells):
                    rows.append(cells)
                i += 1
            blocks.append(Block("table", system, header=rows[0], rows=rows[1:]))
        elif re.match(r"(- |\d+\. )", line):
            ordered = not line.startswith("- ")
            items = []  # (depth, text)
            while i < len(lines) and lines[i].strip():
                item = re.match(r"( *)(- |\d+\. )(.*)", lines[i])
                if item:
                    items.append([1 if item.group(1) else 0, item.group(3)])
                elif lines[i].startswith(" ") and items:
                    items[-1][1] += " " + lines[i].strip()
                else:
                    break
                i += 1
            blocks.append(Block("list", system, ordered=ordered, items=items))
        else:
            para = []
            while i < len(lines) and lines[i].strip() and not re.match(r"(```|#{1,4} |\||- |\d+\. |<!--)", lines[i]):
                para.append(lines[i].strip())
                i += 1
            blocks.append(Block("para", system, text=" ".join(para)))
    if system is not None:
        fail(f"the {system} part is not closed")
    return blocks


def slug(heading):
    """The anchor of a heading, as GitHub makes it."""
    text = re.sub(r"[`*]", "", heading).lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


# Inline markup: code spans first, so that nothing inside them is read as markup.
INLINE = re.compile(r"`([^`]+)`|\*\*(.+?)\*\*|\*([^*]+)\*|\[([^\]]+)\]\(([^)]+)\)")


def inline_html(text):
    out = []
    pos = 0
    for m in INLINE.finditer(text):
        out.append(html.escape(text[pos:m.start()], quote=False))
        code, bold, em, label, href = m.groups()
        if code is not None:
            out.append(f"<code>{html.escape(code, quote=False)}</code>")
        elif bold is not None:
            out.append(f"<strong>{inline_html(bold)}</strong>")
        elif em is not None:
            out.append(f"<em>{inline_html(em)}</em>")
        else:
            out.append(f'<a href="{html.escape(href)}">{inline_html(label)}</a>')
        pos = m.end()
    out.append(html.escape(text[pos:], quote=False))
    return "".join(out)


def inline_text(text, lang="de"):
    def plain(m):
        code, bold, em, label, _ = m.groups()
        if code is not None:
            return code
        if label is not None and m.group(5).startswith("#"):
            opening, closing = QUOTES.get(lang, QUOTES["en"])
            return opening + inline_text(label, lang) + closing
        return inline_text(bold if bold is not None else em if em is not None else label, lang)

    return INLINE.sub(plain, text)


STYLE = """
body { font-family: "Liberation Sans", Arial, sans-serif; max-width: 52rem; margin: 2rem auto;
       padding: 0 1rem; line-height: 1.5; color: #111; }
h1 { font-size: 1.8rem; } h2 { margin-top: 2.5rem; border-bottom: 1px solid #ccc; }
code, pre { font-family: "Liberation Mono", Consolas, monospace; font-size: 0.95em; }
pre { background: #f4f4f4; padding: 0.6rem 0.8rem; overflow-x: auto; }
table { border-collapse: collapse; margin: 1rem 0; }
th, td { border: 1px solid #bbb; padding: 0.3rem 0.6rem; text-align: left; vertical-align: top; }
th { background: #eee; }
img { max-width: 100%; border: 1px solid #999; }
.system { border-left: 4px solid #9bb; padding-left: 0.8rem; margin: 1rem 0; }
.system > .name { font-size: 0.85rem; font-weight: bold; color: #466; margin: 0; }
"""


def to_html(blocks, lang):
    title = next(b.text for b in blocks if b.kind == "heading")
    out = ['<!DOCTYPE html>', f'<html lang="{lang}">', '<head>', '<meta charset="utf-8">',
           f"<title>{html.escape(inline_text(title, lang))}</title>", f"<style>{STYLE}</style>", "</head>", "<body>"]
    current = None
    for b in blocks:
        if b.system != current:
            if current is not None:
                out.append("</div>")
            if b.system is not None:
                out.append(f'<div class="system"><p class="name">{SYSTEM_NAMES[b.system]}</p>')
            current = b.system
        if b.kind == "heading":
            out.append(f'<h{b.level} id="{html.escape(slug(b.text))}">{inline_html(b.text)}</h{b.level}>')
        elif b.kind == "para":
            out.append(f"<p>{inline_html(b.text)}</p>")
        elif b.kind == "image":
            out.append(f'<p><img src="{html.escape(b.src)}" alt="{html.escape(b.alt)}" title="{html.escape(b.alt)}"></p>')
        elif b.kind == "code":
            out.append("<pre><code>" + html.escape("\n".join(b.lines), quote=False) + "</code></pre>")
        elif b.kind == "table":
            out.append("<table>")
            out.append("<tr>" + "".join(f"<th>{inline_html(c)}</th>" for c in b.header) + "</tr>")
            for row in b.rows:
                out.append("<tr>" + "".join(f"<td>{inline_html(c)}</td>" for c in row) + "</tr>")
            out.append("</table>")
        elif b.kind == "list":
            tag = "ol" if b.ordered else "ul"
            out.append(f"<{tag}>")
            depth = 0
            for n, (d, text) in enumerate(b.items):
                if d > depth:
                    out.append("<ul>")
                elif d < depth:
                    out.append("</ul></li>")
                elif n > 0:
                    out.append("</li>")
                depth = d
                out.append(f"<li>{inline_html(text)}")
            out.append("</li></ul></li>" if depth else "</li>")
            out.append(f"</{tag}>")
    if current is not None:
        out.append("</div>")
    out += ["</body>", "</html>", ""]
    return "\n".join(out)


def wrap(text, first, rest):
    return textwrap.wrap(text, WIDTH, initial_indent=first, subsequent_indent=rest,
                         break_long_words=False, break_on_hyphens=False) or [first.rstrip()]


def to_text(blocks, system, lang):
    out = []
    for b in blocks:
        if b.system not in (None, system):
            continue
        if b.kind == "image":
            # The text carries no picture: it says what the picture shows and where it is,
            # so that a sentence that ends in a colon before it still leads somewhere.
            note = PICTURE_NOTES.get(lang, PICTURE_NOTES["en"])
            out += wrap(note.format(alt=b.alt, page=f"{GUIDES.get(lang, 'Guide')}.html"), "", "")
        if b.kind == "heading":
            text = inline_text(b.text, lang)
            out += [text, "=-~~"[b.level - 1] * len(text)] if b.level < 4 else [text]
        elif b.kind == "para":
            out += wrap(inline_text(b.text, lang), "", "")
        elif b.kind == "code":
            out += ["    " + line if line else "" for line in b.lines]
        elif b.kind == "list":
            number = 0
            for depth, text in b.items:
                if depth == 0:
                    number += 1
                bullet = f"{number}. " if b.ordered and depth == 0 else "- "
                indent = "  " * (depth * 2)
                out += wrap(inline_text(text, lang), indent + bullet, indent + " " * len(bullet))
        elif b.kind == "table":
            # A row for another system only ("aus dem Men\u00fc (Linux)") is left out.
            others = ["(%s)" % SYSTEM_NAMES[o] for o in SYSTEMS if o != system]
            kept = [row for row in b.rows if not any(row[0].rstrip().endswith(o) for o in others)]
            rows = [[inline_text(c, lang) for c in row] for row in [b.header] + kept]
            widths = [max(len(row[k]) for row in rows) for k in range(len(b.header))]
            if sum(widths) + 2 * (len(widths) - 1) <= WIDTH:
                for n, row in enumerate(rows):
                    out.append("  ".join(c.ljust(w) for c, w in zip(row, widths)).rstrip())
                    if n == 0:
                        out.append("  ".join("-" * w for w in widths))
            else:
                # Too wide for columns: each row as its first cell, the others below it.
                for row in rows[1:]:
                    out.append(row[0])
                    for k in range(1, len(row)):
                        label = rows[0][k] + ": " if len(row) > 2 else ""
                        out += wrap(label + row[k], "    ", "    ")
        out.append("")
    while out and not out[-1]:
        out.pop()
    return "\n".join(out) + "\n"


def commands(blocks):
    """The guide's command lines: those of its sh and bat blocks, and the program's lines
    quoted in its text (`zeitgleichung --help`)."""
    for b in blocks:
        texts = [getattr(b, "text", "")] + [t for _, t in getattr(b, "items", [])]
        texts += [c for row in ([b.header] + b.rows if b.kind == "table" else []) for c in row]
        for text in texts:
            for code in re.findall(r"`(zeitgleichung(?:\.exe)? --[^`]*)`", text):
                yield b.system or ("windows" if code.startswith("zeitgleichung.exe") else "linux"), code
        if b.kind == "code" and b.lang in ("sh", "bat"):
            system = b.system or ("windows" if b.lang == "bat" else "linux")
            for line in b.lines:
                line = line.strip()
                if line and not line.startswith("#"):
                    yield system, line


def check(blocks, folder):
    problems = []
    anchors = {slug(b.text) for b in blocks if b.kind == "heading"}
    for b in blocks:
        texts = [getattr(b, "text", "")] + [t for _, t in getattr(b, "items", [])]
        texts += [c for row in ([b.header] + b.rows if b.kind == "table" else []) for c in row]
        for text in texts:
            for href in re.findall(r"\]\(([^)]+)\)", text):
                if href.startswith("#") and href[1:] not in anchors:
                    problems.append(f"the link {href} names no heading")
        if b.kind == "image" and not os.path.isfile(os.path.join(folder, b.src)):
            problems.append(f"the picture {b.src} does not exist")
    return problems


def main(argv):
    argv = list(argv)
    lang = None
    if len(argv) > 2 and argv[1] == "--lang":
        lang = argv[2]
        del argv[1:3]
        if lang not in GUIDES and lang not in QUOTES:
            sys.exit(f"guide.py: --lang needs one of {', '.join(GUIDES)}, not '{lang}'")
    if len(argv) < 3 or argv[1] not in ("html", "text", "commands", "script", "check"):
        sys.exit(__doc__)
    what = argv[1]
    if (what in ("html", "text") and len(argv) != 4) or (what not in ("html", "text") and len(argv) != 3):
        sys.exit(__doc__)
    if lang is None:
        lang = LANGUAGES.get(os.path.basename(argv[2]))
    if lang is None and what in ("html", "text"):
        sys.exit(f"guide.py: the language of {argv[2]} is not known from its name; give --lang LANG")
    with open(argv[2], encoding="utf-8") as f:
        blocks = parse(f.read())
    if what in ("html", "text"):
        result = to_html(blocks, lang) if what == "html" else to_text(blocks, "windows", lang)
        os.makedirs(os.path.dirname(os.path.abspath(argv[3])), exist_ok=True)
        with open(argv[3], "w", encoding="utf-8", newline="\n") as f:
            f.write(result)
    elif what == "commands":
        for system, line in commands(blocks):
            print(f"{system}\t{line}")
    elif what == "script":
        scripts = [b for b in blocks if b.kind == "code" and b.lang == "text"]
        if len(scripts) != 1:
            sys.exit(f"guide.py: the guide holds {len(scripts)} text blocks, not one script")
        print("\n".join(scripts[0].lines))
    else:
        problems = check(blocks, os.path.dirname(os.path.abspath(argv[2])))
        for p in problems:
            print(f"{argv[2]}: {p}", file=sys.stderr)
        sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main(sys.argv)
