#!/usr/bin/env python3
# Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
"""Reads back a picture that `veltrane --listen FILE --picture OUT` drew.

  check_picture.py OUT.png CENTS   the pitch curve lies at CENTS from Sa,
                                   measured between the Sa and Tar Sa lines
  check_picture.py OUT.svg TEXT    a well-formed SVG whose text holds TEXT

Prints what it found, and exits 1 where the picture is not so. Python's own
modules only: the PNG is decoded here.
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zlib


def read_png(path):
    """(width, height, rows of (r, g, b)) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as png:
        data = png.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"a PNG of depth {depth}, colour type {colour}: not read here")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        previous = line
    return width, height, rows


def is_curve(pixel):
    r, g, b = pixel
    return r > 120 and g < 150 and b < 90


def check_png(path, cents):
    width, height, rows = read_png(path)
    print(f"{path}: {width}x{height}")
    if not (600 <= width <= 5000 and 200 <= height <= 3000):
        print("FAIL: not a sane size")
        return 1
    curve = [(x, y) for y in range(height) for x in range(width) if is_curve(rows[y][x])]
    if not curve:
        print("FAIL: no pitch curve")
        return 1
    first = min(x for x, _ in curve)
    last = max(x for x, _ in curve)
    # The held note's middle half, past its onset and before its end.
    middle = [y for x, y in curve if first + (last - first) / 4 <= x <= last - (last - first) / 4]
    curve_y = sorted(middle)[len(middle) // 2]
    # Where nothing is sung, right of the curve, the solid lines across (the
    # dotted ones, and a line's edges shared between two rows, are told
    # apart by how much ink each has over forty columns), top down: the
    # plot's frame, Tar Sa's line, Sa's line and the frame again.
    columns = range(min(last + 20, width - 110), min(last + 60, width - 70))
    darkness = [sum(255 - sum(rows[y][x]) / 3 for x in columns) / len(columns)
                for y in range(height)]
    dark, ink, weighted = [], 0.0, 0.0
    for y in range(height):
        if darkness[y] > 3:
            ink += darkness[y]
            weighted += darkness[y] * y
        elif ink:
            if ink > 80:
                dark.append(weighted / ink)
            ink, weighted = 0.0, 0.0
    if len(dark) < 4:
        print(f"FAIL: the Sa lines not found in columns {columns}: solid lines at {dark}")
        return 1
    _, tar_sa, sa, _ = dark[:4]
    expected = sa - (sa - tar_sa) * cents / 1200.0
    print(f"Sa at y {sa}, Tar Sa at y {tar_sa}; the pitch at y {curve_y}, "
          f"{cents} cents at y {expected:.1f}")
    if abs(curve_y - expected) > 2.0:
        print("FAIL: the pitch is not at its swara's height")
        return 1
    return 0


def check_svg(path, text):
    root = ElementTree.parse(path).getroot()
    if root.tag != "{http://www.w3.org/2000/svg}svg":
        print(f"FAIL: the root is {root.tag}")
        return 1
    words = " ".join("".join(element.itertext()) for element in root.iter()
                     if element.tag.endswith("}text"))
    print(f"{path}: an SVG of {root.get('width')} by {root.get('height')}")
    if text not in words:
        print(f"FAIL: no {text!r} in its text: {words[:300]}")
        return 1
    return 0


if __name__ == "__main__":
    if sys.argv[1].endswith(".svg"):
        sys.exit(check_svg(sys.argv[1], sys.argv[2]))
    sys.exit(check_png(sys.argv[1], float(sys.argv[2])))
