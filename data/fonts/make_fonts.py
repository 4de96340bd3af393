#!/usr/bin/python3
"""Makes the fonts of the installed content in OUT_DIR (the resources' "fonts/" folder).

Text fonts are the Debian packages' files under the names the look-and-feel and the GUI XML use;
the icon font "Corvane.ttf" is made from the Material Design icon font: the icons listed in
icons.txt, each at our own code point. Usage: make_fonts.py OUT_DIR
"""
import os
import re
import shutil
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
MATERIAL = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"
MATERIAL_NAMES = "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"
COPIES = {
    "Inter-Regular.ttf": "/usr/share/fonts/opentype/inter/Inter-Regular.otf",
    "Inter-SemiBold.ttf": "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf",
    "fontawesome-webfont.ttf": "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf",
}
FAMILY = "Corvane Icons"


def material_code_points():
    points = {}
    with open(MATERIAL_NAMES, encoding="utf-8") as f:
        for name, code in re.findall(r'"([a-z0-9_]+)":\s*([0-9a-f]+)', f.read()):
            points.setdefault(name, int(code, 16))
    return points


def wanted_icons():
    icons = {}
    with open(os.path.join(HERE, "icons.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                code, name = line.split()
                icons[int(code, 16)] = name
    return icons


def make_icon_font(out_path):
    font = TTFont(MATERIAL)
    source_cmap = font.getBestCmap()
    points = material_code_points()
    glyphs = {}
    for code, name in wanted_icons().items():
        if name not in points or points[name] not in source_cmap:
            sys.exit("make_fonts: icon %s not in the Material Design font" % name)
        glyphs[code] = source_cmap[points[name]]

    options = subset.Options()
    options.layout_features = []
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(glyphs=sorted(set(glyphs.values())))
    subsetter.subset(font)

    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap = dict(glyphs)
    for record in font["name"].names:
        if record.nameID in (1, 16):
            record.string = FAMILY
        elif record.nameID == 4:
            record.string = FAMILY + " Regular"
        elif record.nameID == 6:
            record.string = FAMILY.replace(" ", "") + "-Regular"
    font.save(out_path)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for name, source in COPIES.items():
        shutil.copyfile(source, os.path.join(out_dir, name))
    make_icon_font(os.path.join(out_dir, "Corvane.ttf"))


if __name__ == "__main__":
    main()
