#!/usr/bin/env python3
"""Draws the installed pictures from their sources beside this script.

keys.txt: the keys of the image keyboards, a released ("up") and a pressed ("down") picture per
note, named as the keyboards read them: key_<state>_<note>_bounds_<x start>_<x end>.png, where x
is the key's left and right edge on the keyboard. White keys stand side by side; a black key sits
over the gap between its two white neighbours, every picture as high as a white key. The pictures go to keyboard/200/ under OUTPUT.

eightkeys.txt: the eight-position keyboard under eight-keys/200/: "info.txt" marks the folder, and a
folder key_<note> per key holds its pictures at each position 1..8 (1 + key down + 2 x black key on
the left down + 4 x white key on the left down): upper_pos_<n>_x_<x>.png and lower_pos_<n>_x_<x>.png
for a white key, pos_<n>_x_<x>.png (positions 1 and 2) for a black key.

pedals.txt: the cables of the pedalboard, under pedals/: the input cable "in_1.png", the link
cables "link_<gap>.png" (gap 1: neighbouring positions), the normal and direct output cables
"out_<n>.png" and "directout_<n>.png", and "nostomp.png" and "nostomp_direct.png".

  make_images.py OUTPUT
"""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
BLACK = {1, 3, 6, 8, 10}


def read_settings(path):
    settings = {}
    with open(path, encoding="utf-8") as source:
        for line in source:
            line = line.strip()
            if line and not line.startswith("#"):
                name, *values = line.split()
                settings[name] = values
    return settings


def colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\0" + b"".join(struct.pack("BBBB", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def key_picture(width, height, top, bottom, border, corner, shape):
    """A key: a vertical gradient inside a one-pixel border, its lower corners rounded; pixels
    outside the shape (a function of x and y) stay transparent."""
    rows = []
    for y in range(height):
        t = y / max(height - 1, 1)
        fill = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        row = []
        for x in range(width):
            dx = max(corner - x, x - (width - 1 - corner), 0)
            dy = max(y - (height - 1 - corner), 0)
            distance = (dx * dx + dy * dy) ** 0.5 if dx and dy else 0.0
            if distance > corner + 0.5 or not shape(x, y):
                row.append((0, 0, 0, 0))
            elif x == 0 or x == width - 1 or y == height - 1 or distance > corner - 0.5 or not shape(x, y + 1) \
                    or not shape(x - 1, y) or not shape(x + 1, y):
                row.append(border + (255,))
            else:
                row.append(fill + (255,))
        rows.append(row)
    return rows


def make_keys(settings, output):
    """Every picture is as high as a white key, so that the keys stand on one line: a white key
    leaves out the corners where its black neighbours lie, a black key is transparent below its
    body; the keyboards' hit test goes by the pictures' opacity."""
    folder = os.path.join(output, "keyboard", "200")
    os.makedirs(folder, exist_ok=True)
    first = int(settings["first-note"][0])
    count = int(settings["key-count"][0])
    white_w, white_h = (int(v) for v in settings["white-size"])
    black_w, black_h = (int(v) for v in settings["black-size"])
    corner = int(settings["corner"][0])
    border = colour(settings["border"][0])
    notch = black_w // 2
    whites = 0
    for note in range(first, first + count):
        black = note % 12 in BLACK
        if black:
            x, w = whites * white_w - notch, black_w
            shape = lambda px, py: 0 <= px < black_w and 0 <= py < black_h
        else:
            x, w = whites * white_w, white_w
            whites += 1
            left = note > first and (note - 1) % 12 in BLACK
            right = note < first + count - 1 and (note + 1) % 12 in BLACK
            shape = (lambda left, right: lambda px, py: 0 <= px < white_w and 0 <= py < white_h and not (
                py < black_h and ((left and px < black_w - notch) or (right and px >= white_w - notch))))(left, right)
        for state in ("up", "down"):
            top, bottom = (colour(v) for v in settings["%s-%s" % ("black" if black else "white", state)])
            height = white_h
            rows = key_picture(w, height, top, bottom, border, 0 if black else corner, shape)
            write_png(os.path.join(folder, "key_%s_%d_bounds_%d_%d.png" % (state, note, x, x + w)), w, height, rows)


def part_picture(width, height, shape, top, bottom, lip_from, lip, side, side_colour, border):
    """A key part: opaque where shape(x, y) holds, a vertical gradient down to the front edge (rows
    from lip_from), a side strip of the given width along its left edge, a one-pixel border."""
    rows = []
    for y in range(height):
        t = y / max(height - 1, 1)
        fill = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        left = next((x for x in range(width) if shape(x, y)), width)
        row = []
        for x in range(width):
            if not shape(x, y):
                row.append((0, 0, 0, 0))
            elif not shape(x - 1, y) or not shape(x + 1, y) or not shape(x, y + 1) or y == lip_from:
                row.append(border + (255,))
            elif y > lip_from:
                row.append(lip + (255,))
            elif x < left + side:
                row.append(side_colour + (255,))
            else:
                row.append(fill + (255,))
        rows.append(row)
    return rows


def make_eight_position_keys(settings, output):
    folder = os.path.join(output, "eight-keys", "200")
    os.makedirs(folder, exist_ok=True)
    open(os.path.join(folder, "info.txt"), "w").close()
    first = int(settings["first-note"][0])
    count = int(settings["key-count"][0])
    white_w, white_h = (int(v) for v in settings["white-size"])
    black_w, black_h = (int(v) for v in settings["black-size"])
    lip_up, lip_down = (int(v) for v in settings["lip"])
    side = int(settings["side"][0])
    side_colour = colour(settings["side-colour"][0])
    border = colour(settings["border"][0])
    notch = black_w // 2
    whites = 0
    for note in range(first, first + count):
        key = os.path.join(folder, "key_%d" % note)
        os.makedirs(key, exist_ok=True)
        if note % 12 in BLACK:
            x = whites * white_w - notch
            for on in (0, 1):
                top, bottom = (colour(v) for v in settings["black-%s" % ("down" if on else "up")])
                body = black_h - (lip_down if on else 0)
                shape = lambda px, py, body=body: 0 <= px < black_w and 0 <= py < body
                rows = part_picture(black_w, white_h, shape, top, bottom, body - lip_up, colour(settings["black-lip"][0]),
                                    0, side_colour, border)
                write_png(os.path.join(key, "pos_%d_x_%d.png" % (on + 1, x)), black_w, white_h, rows)
            continue
        x = whites * white_w
        whites += 1
        left = note > first and (note - 1) % 12 in BLACK
        right = note < first + count - 1 and (note + 1) % 12 in BLACK
        for position in range(8):
            on, black_left, white_left = position & 1, position & 2, position & 4
            top, bottom = (colour(v) for v in settings["white-%s" % ("down" if on else "up")])
            front = white_h - (lip_down if on else lip_up)
            upper = (lambda left, right: lambda px, py: 0 <= px < white_w and 0 <= py < black_h and not (
                (left and px < black_w - notch) or (right and px >= white_w - notch)))(left, right)
            lower = (lambda front: lambda px, py: 0 <= px < white_w and black_h <= py < white_h)(front)
            strip = side if (black_left or white_left) else 0
            for name, shape, strip_width in (("upper", upper, strip), ("lower", lower, side if white_left else 0)):
                rows = part_picture(white_w, white_h, shape, top, bottom, front, colour(settings["white-lip"][0]),
                                    strip_width, side_colour, border)
                write_png(os.path.join(key, "%s_pos_%d_x_%d.png" % (name, position + 1, x)), white_w, white_h, rows)


def cable_picture(width, height, points, thickness, rgb):
    """A cable through the points (a polyline), antialiased by the distance of each pixel to it."""
    rows = []
    half = thickness / 2.0
    for y in range(height):
        row = []
        for x in range(width):
            best = 1e9
            for (x0, y0), (x1, y1) in zip(points, points[1:]):
                dx, dy = x1 - x0, y1 - y0
                length = dx * dx + dy * dy
                t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length))
                px, py = x0 + t * dx - x, y0 + t * dy - y
                best = min(best, (px * px + py * py) ** 0.5)
            alpha = max(0.0, min(1.0, half + 0.5 - best))
            row.append(rgb + (round(255 * alpha),))
        rows.append(row)
    return rows


def sag(width, height, steps=24):
    """A hanging cable from the top left to the top right, lowest in the middle."""
    margin = 4
    return [(margin + (width - 2 * margin) * i / steps,
             margin + (height - 2 * margin) * (1 - (2 * i / steps - 1) ** 2)) for i in range(steps + 1)]


def make_pedal_cables(settings, output):
    folder = os.path.join(output, "pedals")
    os.makedirs(folder, exist_ok=True)
    slots = int(settings["slots"][0])
    slot = int(settings["slot-width"][0])
    rgb = colour(settings["colour"][0])
    thickness = float(settings["thickness"][0])

    def write(name, width, height, points):
        write_png(os.path.join(folder, name), width, height, cable_picture(width, height, points, thickness, rgb))

    w, h = (int(v) for v in settings["in"])
    write("in_1.png", w, h, [(4, 4), (w / 2, h / 2), (w / 2, h - 4)])
    w, h = (int(v) for v in settings["link"])
    for gap in range(1, slots):
        width = w + (gap - 1) * slot
        write("link_%d.png" % gap, width, h, sag(width, h))
    w, h = (int(v) for v in settings["out"])
    for n in range(1, slots + 1):
        width = w + (n - 1) * slot
        write("out_%d.png" % n, width, h, sag(width, h))
        write("directout_%d.png" % n, width, h, [(4, h - 4), (width / 2, 4), (width - 4, 4)])
    w, h = (int(v) for v in settings["nostomp"])
    write("nostomp.png", w, h, sag(w, h))
    write("nostomp_direct.png", w, h, [(4, h - 4), (w - 4, h - 4)])


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    make_keys(read_settings(os.path.join(HERE, "keys.txt")), sys.argv[1])
    make_eight_position_keys(read_settings(os.path.join(HERE, "eightkeys.txt")), sys.argv[1])
    make_pedal_cables(read_settings(os.path.join(HERE, "pedals.txt")), sys.argv[1])
    # The build's record that the pictures are made.
    open(os.path.join(sys.argv[1], "images.stamp"), "w").close()


if __name__ == "__main__":
    main()
