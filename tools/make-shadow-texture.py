#!/usr/bin/env python3
"""Writes the blob shadow's picture to content/textures/fx/blob-shadow.png (RGBA): white, with an alpha that is full
in the middle and falls off smoothly to nothing at the edge of the inscribed circle, so a tinted translucent plane
reads as a soft contact shadow. Original art; deterministic; run from the repository root."""
import os
import struct
import zlib

OUT = os.path.join("content", "textures", "fx")
SIZE = 64
# Radii (as shares of the half width) where the falloff starts and where it reaches nothing.
INNER, OUTER = 0.35, 0.98


def smoothstep(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def alpha(x, y):
    c = SIZE / 2
    r = ((x - c) ** 2 + (y - c) ** 2) ** 0.5 / c
    # Raised to a power above 1 so the rim fades long while the core stays dark, as under a round body.
    return (1 - smoothstep(INNER, OUTER, r)) ** 1.3


def main():
    os.makedirs(OUT, exist_ok=True)
    rows = []
    for y in range(SIZE):
        row = bytearray(b"\x00")
        for x in range(SIZE):
            row.extend((255, 255, 255, int(round(alpha(x + 0.5, y + 0.5) * 255))))
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    path = os.path.join(OUT, "blob-shadow.png")
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
                + chunk(b"IEND", b""))
    print(path)


if __name__ == "__main__":
    main()
