#!/usr/bin/env python3
"""Writes the modulation matrix of the panel (its modulation section, "panel/modulation.xml") from the parameter XML ("Lumo V.xml").

Every route of the engine has its amount parameter "Modulations_<dst>_<src>_Amount", named
"Mod: <source> > <destination>" for the user. The matrix shows them a page of four sources at a
time: a row of tabs chooses the page and shows its sources' short names over the columns; below, a
list that scrolls with the wheel holds one row per destination (captioned with the destination's
name as the parameters give it) with one bipolar knob per column. The knobs are shared by the
pages: each ("Matrix Cell <column> <destination>") binds its cell's amount of every page, in the
order of the tabs, and a tab switches every knob to its page's route. One grid of 232 knobs opens
the editor far faster than a grid per page would (1624 knobs).

The routes' on/off switches ("..._Activated", on from the start) are left out: a bound button
takes a single parameter, so a shared switch could not follow the pages.

A column's header is its source: its short name is a drag source ("modulation_drag_source", its
index the source's place in the matrix, which the parameters' order gives) that drops the source
onto a knob the matrix reaches, and its Show switch beneath (a column is too narrow for the
section's "Routes") chooses the source whose amounts the knobs' rings show (the modulation
manager's source buttons, bound to "CurrentModSrc").

The section's file keeps everything else by hand: only the text between the matrix's markers (the
components, and the tabs' group and its connection among the actions) is written here.

  generate_matrix.py PARAMS GUI          rewrite the matrix in GUI
  generate_matrix.py PARAMS GUI --check  exit 1 when GUI's matrix is not what would be written
"""

import argparse
import re
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import quoteattr

ROUTE = re.compile(r"Modulations_(Control|Audio)Dst(\d+)_(Control|Audio)Src(\d+)_Amount$")
DISPLAY = re.compile(r"Mod: (.+) > (.+)$")

# The source pages: the tab's text and its four sources (as the parameters name them) with the
# short names their columns show. The player's controllers, the modulators, the macros, what the
# voice itself gives (its key, its brightness, its lines' outputs), the combinators (with the
# expression pedal, the fifth controller), and the envelopes of each line.
PAGES = [
    ("Play", [("Velocity", "Velo"), ("Mod Wheel", "Wheel"), ("Pitch Bend", "Bend"), ("Aftertouch", "Touch")]),
    ("LFO", [("LFO 1", "LFO 1"), ("LFO 2", "LFO 2"), ("S&H", "S&H"), ("Noise", "Noise")]),
    ("Macro", [("Macro 1", "M 1"), ("Macro 2", "M 2"), ("Macro 3", "M 3"), ("Macro 4", "M 4")]),
    ("Voice", [("Key", "Key"), ("Brightness", "Bright"), ("Line 1 Out", "Out 1"), ("Line 2 Out", "Out 2")]),
    ("Comb", [("Combinator 1", "C 1"), ("Combinator 2", "C 2"), ("Combinator 3", "C 3"),
              ("Expression", "Expr")]),
    ("EG 1", [("Line 1 Pitch EG", "Pitch"), ("Line 1 DCW EG", "DCW"), ("Line 1 Amp EG", "Amp"),
              ("Line 1 Mod EG", "Mod")]),
    ("EG 2", [("Line 2 Pitch EG", "Pitch"), ("Line 2 DCW EG", "DCW"), ("Line 2 Amp EG", "Amp"),
              ("Line 2 Mod EG", "Mod")]),
]
COLUMNS = 4

# The rows of every page, top to bottom: the lines first, then what shapes the voice, the
# modulators, the envelopes, the combinators, the arpeggiator and the effects.
DESTINATIONS = [
    "Line 1 Pitch", "Line 1 DCW", "Line 1 Level", "Line 1 Pan",
    "Line 2 Pitch", "Line 2 DCW", "Line 2 Level", "Line 2 Pan",
    "Volume", "Fine Tune", "Detune Octave", "Detune Semi", "Detune Fine", "Unison Detune",
    "Ring Amount", "Noise Level", "Noise Mod",
    "Vibrato Depth", "Vibrato Rate", "LFO 1 Rate", "LFO 1 Amount", "LFO 2 Rate", "LFO 2 Amount",
    "S&H Rate", "S&H Input",
    "Line 1 Pitch EG Depth", "Line 1 DCW EG Depth", "Line 1 Mod EG Depth",
    "Line 2 Pitch EG Depth", "Line 2 DCW EG Depth", "Line 2 Mod EG Depth",
    "Line 1 Pitch EG Rate", "Line 1 DCW EG Rate", "Line 1 Amp EG Rate", "Line 1 Mod EG Rate",
    "Line 2 Pitch EG Rate", "Line 2 DCW EG Rate", "Line 2 Amp EG Rate", "Line 2 Mod EG Rate",
    "Combinator 1 Amount", "Combinator 1 Source", "Combinator 1 Mod",
    "Combinator 2 Amount", "Combinator 2 Source", "Combinator 2 Mod",
    "Combinator 3 Amount", "Combinator 3 Source", "Combinator 3 Mod",
    "Arp Rate", "Arp Gate",
    "FX 1 Mod A", "FX 1 Mod B", "FX 2 Mod A", "FX 2 Mod B", "FX 3 Mod A", "FX 3 Mod B", "FX 4 Mod A", "FX 4 Mod B",
]

# Geometry of the matrix (310 x 300 in the modulation section), in the panel's pixels.
WIDTH, HEIGHT = 310, 300
TAB_Y, TAB_H, TAB_X, TAB_W, TAB_GAP = 0, 18, 12, 39, 2
HEADER_Y, SOURCE_H, ROUTES_Y, ROUTES_H = 22, 16, 18, 13
HEADER_H = ROUTES_Y + ROUTES_H
LIST_Y = HEADER_Y + HEADER_H + 2
LIST_H = HEIGHT - LIST_Y - 4
CAPTION_X, CAPTION_W = 10, 138
CELLS_X, CELLS_RIGHT = 150, 304
ROW_H, KNOB = 28, 24

BEGIN = "<!-- modulation matrix: written by tools/panel/generate_matrix.py -->"
END = "<!-- end of the modulation matrix -->"
BEGIN_ACTIONS = "<!-- modulation matrix pages: written by tools/panel/generate_matrix.py -->"
END_ACTIONS = "<!-- end of the modulation matrix pages -->"


def read_routes(path):
    """{(source, destination): amount parameter name} from the parameter XML's display names, and
    {source: index}: a destination's routes follow one another in the order of the sources."""
    routes = {}
    indices = {}
    for param in ET.parse(path).getroot().iter("param"):
        name = param.get("name", "")
        if not ROUTE.match(name):
            continue
        shown = DISPLAY.match(param.get("display_name", ""))
        if shown is None:
            raise SystemExit("%s: display name %r is not 'Mod: <source> > <destination>'" %
                             (name, param.get("display_name")))
        routes[(shown.group(1), shown.group(2))] = name
        indices.setdefault(shown.group(1), len(indices))
    return routes, indices


def check_coverage(routes):
    if any(len(columns) != COLUMNS for _, columns in PAGES):
        raise SystemExit("every page has %d sources" % COLUMNS)
    sources = [source for _, columns in PAGES for source, _ in columns]
    for listed, kind in ((sources, "source"), (DESTINATIONS, "destination")):
        if len(set(listed)) != len(listed):
            raise SystemExit("a %s is listed twice" % kind)
    wanted = {(s, d) for s in sources for d in DESTINATIONS}
    missing = sorted(set(routes) - wanted)
    if missing:
        raise SystemExit("routes without a knob: %s" % ", ".join("%s > %s" % route for route in missing))
    unknown = sorted(wanted - set(routes))
    if unknown:
        raise SystemExit("knobs without a route: %s" % ", ".join("%s > %s" % route for route in unknown))


UNDERSCORED = {"attached_comp"}


def element(tag, **attributes):
    # XML names with a dash are written with an underscore here.
    text = " ".join("%s=%s" % (key if key in UNDERSCORED else key.replace("_", "-"), quoteattr(str(value)))
                    for key, value in attributes.items())
    return "<%s %s/>" % (tag, text)


def page_name(page):
    return "Matrix %s" % page


def cell_name(column, destination):
    return "Matrix Cell %d %s" % (column + 1, destination)


def bindings(routes, column, destination):
    """The route amounts of a cell, one per page in the pages' order: the first on the element, the
    others as its further parameters."""
    names = [routes[(columns[column][0], destination)] for _, columns in PAGES]
    return names[0], ['<multiple_params param=%s/>' % quoteattr(name) for name in names[1:]]


def render_components(routes, indices, indent):
    lines = []
    add = lambda depth, text: lines.append(indent + "\t" * depth + text)
    add(0, '<smartcomponent title="Modulation Matrix" x="0" y="30" w="%d" h="%d">' % (WIDTH, HEIGHT))
    for index, (page, _) in enumerate(PAGES):
        add(1, element("button", title=page_name(page) + " Tab", x=TAB_X + index * (TAB_W + TAB_GAP), y=TAB_Y,
                       w=TAB_W, h=TAB_H, text=page, predefined_style="Matrix Tab"))
    pitch = (CELLS_RIGHT - CELLS_X) / COLUMNS
    lefts = [round(CELLS_X + pitch * i) for i in range(COLUMNS)]
    knob_dx = round((pitch - KNOB) / 2)
    # A header keeps clear of its neighbours' (they take the pointer): a gap between them.
    header_w = int(pitch) - 2
    for page, columns in PAGES:
        name = page_name(page)
        add(1, '<smartcomponent title=%s x="0" y="%d" w="%d" h="%d">' %
            (quoteattr(name + " Page"), HEADER_Y, WIDTH, HEADER_H))
        for (source, short), left in zip(columns, lefts):
            add(2, element("modulation_drag_source", title="%s %s Caption" % (name, source),
                           source_index=indices[source], destination_editor_name="Mod Destination Editor",
                           x=left + 1, y=0, w=header_w, h=SOURCE_H, text=short, predefined_style="Matrix Source",
                           tooltip="Drag %s onto a knob to modulate it" % source))
            add(2, element("buttoncontrolled", title="%s %s Routes" % (name, source), param="CurrentModSrc",
                           toggle=1, x=left + 1, y=ROUTES_Y, w=header_w, h=ROUTES_H, text="Show",
                           predefined_style="Matrix Routes", tooltip="Show the routes of %s on the knobs" % source))
        add(1, "</smartcomponent>")
    add(1, element("zoomablecomponent", title="Matrix List", x=0, y=LIST_Y, w=WIDTH, h=LIST_H,
                   attached_comp="Matrix Rows", predefined_style="Matrix List")[:-2] + ">")
    add(2, '<smartcomponent title="Matrix Rows" x="0" y="0" w="%d" h="%d" check-bounds="0">' %
        (WIDTH, ROW_H * len(DESTINATIONS)))
    for row, destination in enumerate(DESTINATIONS):
        y = row * ROW_H
        # The effects' rows are captioned by what their slot's effect modulates (the effects
        # section's actions write the names into them); a long name takes the row's two lines.
        target = destination.startswith("FX ")
        add(3, element("button" if target else "label", title="Matrix %s Caption" % destination, x=CAPTION_X,
                       y=y, w=CAPTION_W, h=ROW_H, text=destination,
                       predefined_style="Matrix Target" if target else "Matrix Row"))
        for column, left in enumerate(lefts):
            first, others = bindings(routes, column, destination)
            add(3, element("softknob", title=cell_name(column, destination), param=first, x=left + knob_dx,
                           y=y + (ROW_H - KNOB) // 2, w=KNOB, h=KNOB, predefined_style="Mod Knob")[:-2] + ">")
            add(4, "".join(others))
            add(3, "</softknob>")
    add(2, "</smartcomponent>")
    add(1, "</zoomablecomponent>")
    add(0, "</smartcomponent>")
    return lines


def render_actions(indent):
    lines = [indent + '<tabbed_group title="Matrix Source Pages">']
    for page, _ in PAGES:
        name = page_name(page)
        lines.append(indent + "\t" + element("controller", control=name + " Tab", component=name + " Page"))
    lines.append(indent + "</tabbed_group>")
    # A page's tab switches every cell to the page's routes.
    lines.append(indent + element("connect", src="Matrix Source Pages", signal="SwitchVisible", dest="Matrix Cell ",
                                  subname=1, slot="SwitchParam"))
    return lines


def replace_between(text, begin, end, render):
    """The text with the lines between the marker lines begin and end rendered anew (at the
    markers' indentation)."""
    match = re.search(r"^([ \t]*)%s\n(.*?)^[ \t]*%s$" % (re.escape(begin), re.escape(end)), text, re.M | re.S)
    if match is None:
        raise SystemExit("the panel lacks the markers %s ... %s" % (begin, end))
    indent = match.group(1)
    body = "".join(line + "\n" for line in render(indent))
    return text[:match.start(2)] + body + text[match.end(2):]


def render(routes, indices, gui):
    check_coverage(routes)
    gui = replace_between(gui, BEGIN, END, lambda indent: render_components(routes, indices, indent))
    return replace_between(gui, BEGIN_ACTIONS, END_ACTIONS, render_actions)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("params")
    parser.add_argument("gui")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    with open(args.gui, encoding="utf-8") as current:
        gui = current.read()
    text = render(*read_routes(args.params), gui)
    if args.check:
        if text != gui:
            print("the matrix of %s is out of date: run %s" % (args.gui, " ".join(sys.argv[:3])), file=sys.stderr)
            return 1
        return 0
    with open(args.gui, "w", encoding="utf-8") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
