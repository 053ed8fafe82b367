#!/usr/bin/env python3
"""Writes the opponents' flag pictures to content/textures/flags/*.png: small original designs (stripes, a disc,
a chevron) drawn pixel by pixel, so the game ships no third-party art. Run from the repository root."""
import os
import struct
import zlib

W, H = 96, 64
OUT = os.path.join("content", "textures", "flags")


def png(path, pixels):
    """pixels: rows of (r, g, b) tuples, top row first."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def draw(colour_at):
    return [[colour_at(x, y) for x in range(W)] for y in range(H)]


def sunrise(x, y):
    # An orange disc rising over a deep blue band on a pale sky.
    if y > H * 0.62:
        return (30, 60, 140)
    if (x - W / 2) ** 2 + (y - H * 0.62) ** 2 < (H * 0.36) ** 2:
        return (250, 150, 30)
    return (250, 235, 200)


def meadow(x, y):
    # Three horizontal stripes: green, white, green, with a yellow square in the middle.
    if abs(x - W / 2) < 10 and abs(y - H / 2) < 10:
        return (245, 200, 40)
    return (40, 150, 70) if y < H / 3 or y >= 2 * H / 3 else (245, 245, 240)


def harbor(x, y):
    # A white chevron pointing right on navy, with a red tip band.
    if abs(y - H / 2) < 6 and x > W * 0.55:
        return (200, 40, 50)
    if abs(y - H / 2) < (x * H / W) * 0.5 and abs(y - H / 2) > (x * H / W) * 0.5 - 9:
        return (245, 245, 245)
    return (20, 40, 90)


def ember(x, y):
    # Diagonal halves, red over black, split by a thin gold line.
    d = x / W - y / H
    if abs(d) < 0.05:
        return (230, 190, 60)
    return (200, 30, 30) if d > 0 else (25, 25, 25)


def glacier(x, y):
    # Vertical bands of ice blue and white with a dark blue star-like diamond.
    if abs(x - W / 2) / 14 + abs(y - H / 2) / 20 < 1:
        return (20, 50, 110)
    return (150, 210, 240) if (x // (W // 6)) % 2 == 0 else (250, 250, 255)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, design in [("Sunrise", sunrise), ("Meadow", meadow), ("Harbor", harbor), ("Ember", ember),
                         ("Glacier", glacier)]:
        png(os.path.join(OUT, name + ".png"), draw(design))
        print("wrote", os.path.join(OUT, name + ".png"))


if __name__ == "__main__":
    main()
