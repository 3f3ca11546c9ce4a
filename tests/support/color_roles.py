"""The workbook's colour roles as the program has them: ZG_WORKBOOK_COLOR_ROLES of
diagram/ColorRoles.h, read from the source beside these tests.

    from color_roles import WORKBOOK_COLORS   # {"EotCurve": "FC2828", ...}
"""
import os
import re

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "diagram", "ColorRoles.h")


def workbook_colors(path=HEADER):
    """Role name -> "RRGGBB" as the workbook's XML writes it, from the table's lines."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    table = text.split("#define ZG_WORKBOOK_COLOR_ROLES(X)", 1)[1].split("\n\n", 1)[0]
    roles = {name: "%06X" % int(rgb, 16) for name, rgb in re.findall(r"X\((\w+), 0x([0-9A-Fa-f]{6})\)", table)}
    if not roles or "EotCurve" not in roles:
        raise SystemExit("no workbook colour roles in %s" % path)
    return roles


WORKBOOK_COLORS = workbook_colors()
# The four cases of --answers all, in the order of their columns (as EotCases and
# DayLengthCases in the header).
EOT_CASES = [WORKBOOK_COLORS[n] for n in ("EotCurve", "EotCase2", "EotCase3", "EotCase4")]
DAY_LENGTH_CASES = [WORKBOOK_COLORS[n] for n in ("DayLengthCurve", "DayLengthCase2", "DayLengthCase3",
                                                 "DayLengthCase4")]
