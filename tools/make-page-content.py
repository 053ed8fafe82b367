#!/usr/bin/env python3
"""Makes the browser page's copy of the game's content, smaller to download and read the same by the game.

usage: make-page-content.py CONTENT_DIR OUT_DIR

- JSON files lose their indentation (same keys in the same order, same numbers: floats are written back in their
  shortest exact form, so the game parses the very same doubles);
- 16-bit WAVs of 22050 Hz or more drop to half their rate after a low-pass filter (sound effects on a phone's
  speaker keep what they have below a quarter of the old rate);
- everything else is copied as it is; so is a file that does not parse, which the game then reports as natively.
OUT_DIR is replaced as a whole, so files removed from CONTENT_DIR leave it too. Deterministic.
"""
import array
import json
import math
import os
import shutil
import sys
import wave

MIN_RATE_TO_HALVE = 22050
TAPS = 31  # odd: a half-band low-pass centred on the kept sample


def minify_json(src, dst):
    try:
        with open(src, encoding="utf-8") as f:
            data = json.load(f)
        text = json.dumps(data, ensure_ascii=False, separators=(",", ":"), allow_nan=False)
    except (ValueError, UnicodeDecodeError):
        shutil.copyfile(src, dst)
        return
    with open(dst, "w", encoding="utf-8") as f:
        f.write(text)


def half_band_kernel():
    # Windowed sinc with its cut-off at a quarter of the source rate (Blackman window).
    mid = TAPS // 2
    kernel = []
    for i in range(TAPS):
        n = i - mid
        sinc = 0.5 if n == 0 else math.sin(math.pi * n / 2) / (math.pi * n)
        window = 0.42 - 0.5 * math.cos(2 * math.pi * i / (TAPS - 1)) + 0.08 * math.cos(4 * math.pi * i / (TAPS - 1))
        kernel.append(sinc * window)
    total = sum(kernel)
    return [k / total for k in kernel]


def halve_wav(src, dst):
    try:
        with wave.open(src, "rb") as w:
            channels, width, rate, count = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
            frames = w.readframes(count)
    except (wave.Error, EOFError):
        shutil.copyfile(src, dst)
        return
    if width != 2 or rate < MIN_RATE_TO_HALVE or sys.byteorder != "little":
        shutil.copyfile(src, dst)
        return
    samples = array.array("h", frames)
    kernel = half_band_kernel()
    mid = TAPS // 2
    out = array.array("h")
    for frame in range(0, count, 2):
        for c in range(channels):
            acc = 0.0
            for k, weight in enumerate(kernel):
                j = frame + k - mid
                if 0 <= j < count:
                    acc += weight * samples[j * channels + c]
            out.append(max(-32768, min(32767, int(round(acc)))))
    with wave.open(dst, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate // 2)
        w.writeframes(out.tobytes())


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make-page-content.py CONTENT_DIR OUT_DIR")
    src_root, out_root = sys.argv[1], sys.argv[2]
    if not os.path.isdir(src_root):
        sys.exit(f"make-page-content.py: {src_root}: not a directory")
    if os.path.exists(out_root):
        shutil.rmtree(out_root)
    for folder, dirs, files in os.walk(src_root):
        dirs.sort()
        target = os.path.join(out_root, os.path.relpath(folder, src_root))
        os.makedirs(target, exist_ok=True)
        for name in sorted(files):
            src, dst = os.path.join(folder, name), os.path.join(target, name)
            if name.endswith(".json"):
                minify_json(src, dst)
            elif name.endswith(".wav"):
                halve_wav(src, dst)
            else:
                shutil.copyfile(src, dst)


if __name__ == "__main__":
    main()
