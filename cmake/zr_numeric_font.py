"""Makes a numeric font file of the family "MiNum" from a freely licensed font.

    zr_numeric_font.py SOURCE.ttf OUTPUT.ttf STYLE WEIGHT

The source font's licence allows modified versions under another name; the
family, style and full names are replaced and the weight class set.
"""
import sys

from fontTools.ttLib import TTFont

source, output, style, weight = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
font = TTFont(source)
family = "MiNum"
names = {
    1: family,
    2: "Regular",
    3: f"{family}-{style}",
    4: f"{family} {style}",
    6: f"{family}-{style}",
    16: family,
    17: style,
}
table = font["name"]
for record in list(table.names):
    if record.nameID in (1, 2, 3, 4, 6, 16, 17, 21, 22):
        table.removeNames(nameID=record.nameID)
for name_id, text in names.items():
    table.setName(text, name_id, 3, 1, 0x409)
    table.setName(text, name_id, 1, 0, 0)
font["OS/2"].usWeightClass = weight
font.save(output)
