#!/usr/bin/env python3
"""Draws the tutorials' pictures from pictures.json: make_pictures.py <pictures.json> <output folder>.

Each picture is a dark plot area with a centre line and its curves over one period, anti-aliased
by drawing each curve as a band of soft-edged dots. Written as 8-bit RGBA PNG with the standard
library only.
"""
import json
import math
import struct
import sys
import zlib


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def curve_points(curve, width, height):
    kind = curve["kind"]
    count = width * 4
    scale = curve.get("scale", 0.8)
    points = []
    for i in range(count + 1):
        t = i / count
        if kind == "sine":
            y = math.sin(2.0 * math.pi * t * curve.get("cycles", 1))
        elif kind == "bent-sine":
            # The phase runs fast up to the knee, then slowly: the sine leans into a saw.
            knee = 0.5 * (1.0 - curve["amount"])
            knee = max(knee, 0.02)
            phase = 0.5 * t / knee if t < knee else 0.5 + 0.5 * (t - knee) / (1.0 - knee)
            y = math.cos(2.0 * math.pi * phase)
        elif kind == "adsr":
            a, d, s, r = curve["attack"], curve["decay"], curve["sustain"], curve["release"]
            hold = 1.0 - a - d - r
            if t < a:
                level = t / a
            elif t < a + d:
                level = 1.0 - (1.0 - s) * (t - a) / d
            elif t < a + d + hold:
                level = s
            else:
                level = s * max(0.0, 1.0 - (t - a - d - hold) / r)
            y = 2.0 * level - 1.0
        else:
            raise ValueError("unknown curve kind " + kind)
        points.append((t * (width - 1), height / 2 - y * scale * (height / 2 - 8)))
    return points


def draw(picture, background, grid):
    width, height = picture["size"]
    pixels = [[list(background) for _ in range(width)] for _ in range(height)]
    for x in range(width):
        pixels[height // 2][x] = list(grid)
    for curve in picture["curves"]:
        colour = hex_colour(curve["colour"])
        for (px, py) in curve_points(curve, width, height):
            for y in range(int(py) - 2, int(py) + 3):
                for x in range(int(px) - 2, int(px) + 3):
                    if 0 <= x < width and 0 <= y < height:
                        distance = math.hypot(x + 0.5 - px, y + 0.5 - py)
                        cover = max(0.0, min(1.0, 2.0 - distance))
                        if cover > 0.0:
                            pixel = pixels[y][x]
                            for c in range(3):
                                pixel[c] = round(pixel[c] + (colour[c] - pixel[c]) * cover)
    return width, height, pixels


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in (p[0], p[1], p[2], 255)) for row in pixels)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_pictures.py <pictures.json> <output folder>")
    with open(sys.argv[1], encoding="utf-8") as source:
        description = json.load(source)
    background = hex_colour(description["background"])
    grid = hex_colour(description["grid"])
    for picture in description["pictures"]:
        width, height, pixels = draw(picture, background, grid)
        write_png(sys.argv[2] + "/" + picture["name"], width, height, pixels)


if __name__ == "__main__":
    main()
