#!/usr/bin/env python3
"""Draws the program's icon (48 x 48) and logo (120 x 185, with transparency)
and writes them as RGBA PNG files into res/, and the same icon drawn at each
size of the desktop's icon theme into res/icons/zor-config-<N>.png (N x N
pixels, installed as share/icons/hicolor/<N>x<N>/apps/zor-config.png). Only
the standard library is used; the PNG files are committed, so a build never
needs Python."""

import math
import os
import struct
import zlib

FONT = {  # 5 x 7 pixel letters
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
}


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(sum((list(p) for p in pixels[y * w:(y + 1) * w]), []))
                   for y in range(h))

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data
                + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def blend(dst, src):
    a = src[3] / 255.0
    out_a = a + dst[3] / 255.0 * (1 - a)
    if out_a == 0:
        return (0, 0, 0, 0)
    rgb = [int((src[i] * a + dst[i] * dst[3] / 255.0 * (1 - a)) / out_a) for i in range(3)]
    return (rgb[0], rgb[1], rgb[2], int(out_a * 255))


def motor(pixels, w, cx, cy, r, colour, hub):
    """A motor seen from the front: a ring with six stator teeth and a hub,
    drawn with anti-aliased edges."""
    for y in range(int(cy - r - 2), int(cy + r + 3)):
        for x in range(int(cx - r - 2), int(cx + r + 3)):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            ang = math.atan2(dy, dx)
            tooth = 0.5 + 0.5 * math.cos(6 * ang)
            inner = r * (0.55 - 0.12 * tooth)
            cov = max(0.0, min(1.0, r - d + 0.5)) * max(0.0, min(1.0, d - inner + 0.5))
            c = colour
            if d < r * 0.22:
                cov, c = max(0.0, min(1.0, r * 0.22 - d + 0.5)), hub
            if cov > 0 and 0 <= x < w and 0 <= y:
                i = y * w + x
                if i < len(pixels):
                    pixels[i] = blend(pixels[i], (c[0], c[1], c[2], int(255 * cov)))


def bolt(pixels, w, h, pts, colour):
    """Fills a polygon (a lightning bolt) with 4 x 4 supersampling."""
    def inside(px, py):
        n, c = len(pts), False
        for i in range(n):
            x1, y1 = pts[i]
            x2, y2 = pts[(i + 1) % n]
            if (y1 > py) != (y2 > py) and px < (x2 - x1) * (py - y1) / (y2 - y1) + x1:
                c = not c
        return c
    for y in range(h):
        for x in range(w):
            hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
            if hits:
                pixels[y * w + x] = blend(pixels[y * w + x], colour[:3] + (int(255 * hits / 16),))


def text(pixels, w, s, x0, y0, scale, colour):
    for n, ch in enumerate(s):
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    for yy in range(scale):
                        for xx in range(scale):
                            x = x0 + n * 6 * scale + col * scale + xx
                            y = y0 + row * scale + yy
                            pixels[y * w + x] = colour


# The sizes of the desktop's icon theme the program is installed with.
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def draw_icon(size):
    """The program's icon, drawn for size x size pixels (designed at 48)."""
    k = size / 48
    icon = [(0, 0, 0, 0)] * (size * size)
    motor(icon, size, 24 * k, 24 * k, 22 * k, (20, 90, 170), (230, 240, 255))
    bolt(icon, size, size, [(x * k, y * k) for x, y in
                            [(27, 6), (14, 27), (23, 27), (19, 42), (34, 20), (25, 20)]], (255, 200, 0, 255))
    return icon


def main():
    res = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res")
    os.makedirs(res, exist_ok=True)

    png(os.path.join(res, "frame_icon.png"), 48, 48, draw_icon(48))
    os.makedirs(os.path.join(res, "icons"), exist_ok=True)
    for size in ICON_SIZES:
        png(os.path.join(res, "icons", "zor-config-%d.png" % size), size, size, draw_icon(size))

    w, h = 120, 185
    logo = [(0, 0, 0, 0)] * (w * h)
    motor(logo, w, 60, 62, 50, (40, 120, 210), (209, 235, 255))
    bolt(logo, w, h, [(66, 22), (40, 68), (57, 68), (49, 104), (82, 54), (64, 54)], (255, 200, 0, 255))
    text(logo, w, "ZOR", 60 - (17 * 4) // 2 - 1, 130, 4, (209, 235, 255, 255))
    png(os.path.join(res, "logo.png"), w, h, logo)


if __name__ == "__main__":
    main()
