#!/usr/bin/env python3
"""Writes the three environment looks' textures to content/textures/zones/<zone>-<surface>.png: ground, road and
kerb for grass, desert and snow. Tileable value noise coloured per zone; deterministic and original. Run from the
repository root."""
import math
import os
import random
import struct
import zlib

N = 64
OUT = os.path.join("content", "textures", "zones")


def png(path, pixel):
    raw = b"".join(b"\x00" + bytes(max(0, min(255, int(c * 255))) for x in range(N) for c in pixel(x, y)) for y in range(N))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    print(path)


def noise(seed, cells):
    """Tileable smooth value noise in [0, 1] on an N x N image with `cells` lattice cells per side."""
    rng = random.Random(seed)
    grid = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        fx, fy = x * cells / N, y * cells / N
        x0, y0 = int(fx) % cells, int(fy) % cells
        x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
        tx, ty = fx - int(fx), fy - int(fy)
        sx, sy = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        top = grid[y0][x0] * (1 - sx) + grid[y0][x1] * sx
        bottom = grid[y1][x0] * (1 - sx) + grid[y1][x1] * sx
        return top * (1 - sy) + bottom * sy
    return at


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def surface(seed, dark, light, grain=0.08, cells=(4, 16)):
    coarse, fine = noise(seed, cells[0]), noise(seed + 1, cells[1])
    speck = random.Random(seed + 2)
    specks = {(speck.randrange(N), speck.randrange(N)) for _ in range(N * N // 40)}

    def pixel(x, y):
        t = 0.65 * coarse(x, y) + 0.35 * fine(x, y)
        c = mix(dark, light, t)
        if (x, y) in specks:
            c = tuple(v * (1 - grain) for v in c)
        return c
    return pixel


ZONES = {
    "grass": {
        "ground": surface(11, (0.24, 0.50, 0.19), (0.42, 0.70, 0.30)),
        "road": surface(12, (0.27, 0.27, 0.30), (0.38, 0.38, 0.41), 0.2),
        "kerb": surface(13, (0.88, 0.88, 0.88), (1.0, 1.0, 1.0)),
    },
    "desert": {
        "ground": surface(21, (0.80, 0.62, 0.36), (0.95, 0.80, 0.52), 0.12, (3, 12)),
        "road": surface(22, (0.50, 0.40, 0.30), (0.62, 0.52, 0.40), 0.15),
        "kerb": surface(23, (0.93, 0.84, 0.68), (1.0, 0.95, 0.82)),
    },
    "snow": {
        "ground": surface(31, (0.82, 0.87, 0.94), (0.98, 0.99, 1.0), 0.06, (3, 10)),
        "road": surface(32, (0.36, 0.40, 0.48), (0.50, 0.55, 0.63), 0.18),
        "kerb": surface(33, (0.80, 0.88, 0.98), (0.95, 0.98, 1.0)),
    },
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for zone, surfaces in ZONES.items():
        for name, pixel in surfaces.items():
            png(os.path.join(OUT, f"{zone}-{name}.png"), pixel)
