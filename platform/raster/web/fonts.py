#!/usr/bin/python3
# The web program's fonts: a Liberation font cut down to the characters that the program
# can draw (Windows-1252, its text encoding) with python3-fonttools, its outlines, hinting
# and metrics unchanged, and renamed, as the SIL Open Font License asks of a modified
# version (the name Liberation is reserved to the fonts as they are).
#
#   fonts.py IN.ttf OUT.ttf FAMILY      e.g. LiberationMono-Bold.ttf ZgMono-Bold.ttf "Zg Mono"
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

source, target, family = sys.argv[1:]
characters = {ord(c) for c in bytes(range(0x20, 0x100)).decode("cp1252", errors="ignore")}
options = subset.Options()
options.notdef_outline = True  # the box for a character the font lacks stays as it is
options.name_IDs = ["*"]
options.name_languages = ["*"]
options.legacy_kern = True
options.layout_features = ["*"]
# FontForge's time stamps (FFTM) go; the device metrics stay.
options.drop_tables = [t for t in options.drop_tables if t not in ("hdmx", "VDMX", "LTSH")] + ["FFTM"]
options.hinting_tables = ["*"]
# The source's own time stamp stays (no build time in the font: reproducible builds).
font = TTFont(source, recalcTimestamp=False)
subsetter = subset.Subsetter(options)
subsetter.populate(unicodes=characters)
subsetter.subset(font)
names = font["name"]
old = names.getDebugName(1)
style = names.getDebugName(2) or "Regular"
for record in names.names:
    if record.nameID in (1, 16):
        record.string = family
    elif record.nameID == 4:
        record.string = f"{family} {style}" if style != "Regular" else family
    elif record.nameID == 3:
        record.string = f"{family} {style}; subset of {old} for zeitgleichung"
    elif record.nameID == 6:
        record.string = f"{family.replace(' ', '')}-{style.replace(' ', '')}"
font.save(target)
