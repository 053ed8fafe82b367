#!/usr/bin/env python3
"""Compares two screenshots of the game pixel by pixel and prints how far apart they are.

    tools/compare-screenshots.py BEFORE.png AFTER.png [--diff DIFF.png] [--threshold N]

Prints the share of pixels that differ at all, the share that differ by more than the threshold (default 8 of 255
in some channel), the mean and the largest channel difference, and the bounding box of the differing pixels.
With --diff writes a picture of the differences (black where equal, brighter where farther apart). Exits 0 when
the pictures have the same size, 1 when they cannot be compared. Reads 8-bit RGB and RGBA PNGs without interlacing
(what `racer play --screenshot` writes) with nothing but the standard library.
"""
import argparse
import struct
import sys
import zlib


def read_png(path):
    """Returns (width, height, channels, rows) with rows a list of bytearrays, top row first."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, [], None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path}: no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlacing is read")
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1 : start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        elif kind != 0:
            raise ValueError(f"{path}: unknown filter {kind} on row {y}")
        rows.append(line)
        previous = line
    return width, height, channels, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description="Compares two screenshots pixel by pixel.")
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--diff", help="write a picture of the differences here")
    parser.add_argument("--threshold", type=int, default=8, help="channel difference counted as visible (0-255)")
    args = parser.parse_args()
    try:
        w1, h1, c1, a = read_png(args.before)
        w2, h2, c2, b = read_png(args.after)
    except (OSError, ValueError, zlib.error) as e:
        print(f"compare-screenshots: {e}", file=sys.stderr)
        return 1
    if (w1, h1) != (w2, h2):
        print(f"compare-screenshots: sizes differ: {w1}x{h1} and {w2}x{h2}", file=sys.stderr)
        return 1
    differing = visible = 0
    total = largest = 0
    box = [w1, h1, -1, -1]
    diff_rows = []
    for y in range(h1):
        ra, rb = a[y], b[y]
        out = bytearray(w1 * 3)
        for x in range(w1):
            d = max(abs(ra[x * c1 + k] - rb[x * c2 + k]) for k in range(3))
            if d:
                differing += 1
                total += d
                largest = max(largest, d)
                box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
                if d > args.threshold:
                    visible += 1
                out[x * 3] = out[x * 3 + 1] = out[x * 3 + 2] = min(255, 32 + d * 4)
        diff_rows.append(out)
    pixels = w1 * h1
    print(f"pixels: {pixels} ({w1}x{h1})")
    print(f"differing: {differing} ({100.0 * differing / pixels:.3f}%)")
    print(f"differing by more than {args.threshold}: {visible} ({100.0 * visible / pixels:.3f}%)")
    print(f"mean difference over all pixels: {total / pixels:.4f}; largest: {largest}")
    if differing:
        print(f"differences within x {box[0]}..{box[2]}, y {box[1]}..{box[3]} (top row 0)")
    if args.diff:
        write_png(args.diff, w1, h1, diff_rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
