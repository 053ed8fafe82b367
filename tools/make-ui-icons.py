#!/usr/bin/env python3
"""Writes the interface's small pictures to content/textures/ui/*.png (RGBA): a gold coin and a gear, drawn from
distance fields with soft edges so they stay smooth when scaled. Original art; run from the repository root."""
import math
import os
import struct
import zlib

OUT = os.path.join("content", "textures", "ui")


def png(path, size, pixel):
    rows = []
    for y in range(size):
        row = bytearray(b"\x00")
        for x in range(size):
            row.extend(max(0, min(255, int(round(c * 255)))) for c in pixel(x + 0.5, y + 0.5))
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
                + chunk(b"IEND", b""))
    print(path)


def coverage(d):
    """Signed distance (negative inside, in pixels) to an anti-aliased alpha."""
    return max(0.0, min(1.0, 0.5 - d))


def coin(x, y, size=96):
    c = size / 2
    r = math.hypot(x - c, y - c)
    outer = size * 0.46
    a = coverage(r - outer)
    if a == 0:
        return (0, 0, 0, 0)
    # Rim darker, face lighter, a raised inner ring, light from the upper left.
    light = 0.5 + 0.5 * ((c - x) + (c - y)) / (size * 0.7)
    if r > outer * 0.82:
        base = (0.80, 0.52, 0.05)
    elif r > outer * 0.72:
        base = (1.0, 0.86, 0.30)
    else:
        base = (0.98, 0.74, 0.12)
    # An embossed vertical bar in the middle, like a stamped coin.
    if abs(x - c) < size * 0.06 and abs(y - c) < size * 0.22:
        base = (1.0, 0.90, 0.45)
    shade = 0.75 + 0.35 * light
    return (base[0] * shade, base[1] * shade, base[2] * shade, a)


def gear(x, y, size=96):
    c = size / 2
    dx, dy = x - c, y - c
    r = math.hypot(dx, dy)
    ang = math.atan2(dy, dx)
    teeth = 8
    tooth = 0.5 + 0.5 * math.cos(ang * teeth)
    outer = size * (0.34 + 0.09 * (1 if tooth > 0.5 else 0))
    a = coverage(r - outer) * (1 - coverage(r - size * 0.13))
    return (1, 1, 1, a)


def finger(x, y, size=128):
    # A fingertip seen from above: a rounded white pad with a soft shadow ring, for the swipe hints.
    c = size / 2
    r = math.hypot(x - c, y - c)
    pad = coverage(r - size * 0.30)
    ring = coverage(abs(r - size * 0.40) - size * 0.035)
    if pad > 0:
        return (1, 1, 1, 0.95 * pad)
    return (1, 1, 1, 0.45 * ring)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "coin.png"), 96, coin)
    png(os.path.join(OUT, "gear.png"), 96, gear)
    png(os.path.join(OUT, "finger.png"), 128, finger)
