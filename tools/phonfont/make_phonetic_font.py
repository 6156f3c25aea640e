#!/usr/bin/python3
"""Makes the phonetic font mlphon.ttf (family "RORozizer") from DejaVu Sans.

Dictionary transcriptions are ASCII codes, each standing for one KK symbol (the code table is
data/phonetic/kk-code.tsv). In this font each code draws the glyph of its symbol; every other
printable ASCII character (the brackets and dots around a transcription) draws itself. A symbol of
several characters becomes one composite glyph, its combining marks centred on the base before.

DejaVu's licence lets a modified font ship only under a name without "DejaVu", "Bitstream" or
"Vera", and wants its notices kept: the name records call the font RORozizer, the copyright record
stays, and the licence text is written beside the font.
"""

import argparse
import csv
import unicodedata

from fontTools import subset
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

FAMILY = "RORozizer"
PRINTABLE_ASCII = range(0x20, 0x7F)


def read_table(path):
    """The (code character, KK text) pairs of the code table."""
    with open(path, encoding="utf-8", newline="") as table:
        rows = csv.DictReader(table, delimiter="\t", quoting=csv.QUOTE_NONE)
        pairs = [(row["code"], row["kk"]) for row in rows]
    for code, kk in pairs:
        if len(code) != 1 or ord(code) not in PRINTABLE_ASCII or not kk:
            raise SystemExit(f"bad code table row: {code!r} {kk!r}")
    return pairs


def keep_only(font, characters):
    """Drops every glyph, table and feature that the given characters do not need."""
    options = subset.Options()
    options.layout_features = []
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = True
    options.drop_tables += ["MATH", "FFTM", "GSUB", "GPOS", "GDEF", "kern"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(characters))
    subsetter.subset(font)


def compose(font, name, text):
    """Adds one glyph that draws the text's characters in a row; a combining mark is centred
    under or over the base before it and takes no room."""
    cmap = font.getBestCmap()
    glyphs = font.getGlyphSet()
    pen = DecomposingRecordingPen(glyphs)
    x = 0
    base_x, base_width = 0, 0
    for char in text:
        glyph = cmap[ord(char)]
        advance = font["hmtx"][glyph][0]
        if unicodedata.combining(char):
            bounds = font["glyf"][glyph]
            mark_centre = (bounds.xMin + bounds.xMax) // 2
            offset = base_x + base_width // 2 - mark_centre
        else:
            offset = x
            base_x, base_width = x, advance
            x += advance
        glyphs[glyph].draw(TransformPen(pen, (1, 0, 0, 1, offset, 0)))
    outline = TTGlyphPen(None)
    pen.replay(outline)
    glyph = outline.glyph()
    glyph.recalcBounds(font["glyf"])
    font["glyf"][name] = glyph
    font["hmtx"][name] = (x, glyph.xMin if glyph.numberOfContours else 0)
    # The glyph table may share its order list with the font.
    if name not in font.getGlyphOrder():
        font.setGlyphOrder(font.getGlyphOrder() + [name])
    return name


def map_codes(font, pairs):
    """Points every ASCII code at its symbol's glyph and drops all other characters."""
    source = font.getBestCmap()
    mapping = {c: source[c] for c in PRINTABLE_ASCII if c in source}
    for code, kk in pairs:
        if len(kk) == 1:
            mapping[ord(code)] = source[ord(kk)]
        else:
            mapping[ord(code)] = compose(font, f"kk.{ord(code):02x}", kk)
    cmap = font["cmap"]
    cmap.tables = [t for t in cmap.tables if t.format == 4]
    for table in cmap.tables:
        table.cmap = dict(mapping)


def rename(font):
    """Names the font RORozizer everywhere a name is given; the copyright notice stays."""
    name = font["name"]
    notice = name.getDebugName(0)
    name.names = []
    for name_id, text in [
        (0, notice),
        (1, FAMILY),
        (2, "Regular"),
        (3, FAMILY),
        (4, FAMILY),
        (5, "Version 1.0"),
        (6, FAMILY),
    ]:
        name.setName(text, name_id, 3, 1, 0x409)
        name.setName(text, name_id, 1, 0, 0)
    font["OS/2"].achVendID = "    "


def write_licence(copyright_path, licence_path):
    with open(copyright_path, encoding="utf-8") as source:
        text = source.read()
    with open(licence_path, "w", encoding="utf-8") as licence:
        licence.write(
            "mlphon.ttf (font family RORozizer) is made from DejaVu Sans: its glyphs are\n"
            "DejaVu's, moved to the ASCII codes of the phonetic code table. They come under\n"
            "the licence below, taken from Debian's fonts-dejavu-core package.\n\n"
        )
        licence.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--table", required=True, help="the phonetic code table (tsv)")
    parser.add_argument("--source", required=True, help="DejaVuSans.ttf")
    parser.add_argument("--copyright", required=True, help="DejaVu's copyright file")
    parser.add_argument("--font", required=True, help="the font to write")
    parser.add_argument("--licence", required=True, help="the licence text to write")
    args = parser.parse_args()

    pairs = read_table(args.table)
    font = TTFont(args.source, recalcTimestamp=False)
    characters = set(PRINTABLE_ASCII)
    for _, kk in pairs:
        characters.update(ord(c) for c in kk)
    missing = sorted(c for c in characters if c not in font.getBestCmap())
    if missing:
        raise SystemExit("no glyph in the source font for " + ", ".join(f"U+{c:04X}" for c in missing))
    keep_only(font, characters)
    map_codes(font, pairs)
    rename(font)
    font.save(args.font)
    write_licence(args.copyright, args.licence)


if __name__ == "__main__":
    main()
