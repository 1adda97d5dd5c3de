#!/usr/bin/env python3
"""Writes the picture fuzzer's seeds of the layouts and codings the older
seeds lack: BMP headers of OS/2, V4 and V5, top-down rows, run-length data
with moves and odd literals; JPEG files with restart markers, arithmetic
coding, and 4:1:1 and 4:4:0 sampling (through cjpeg, Debian's
libjpeg-turbo-progs); a progressive file with an empty comment (a marker of
length 0) after its first scan, and an arithmetic-coded file claiming a
larger picture than its data holds. Small pictures keep each fuzzing run
quick.

Usage: photo/fuzz/make_seeds.py [FOLDER]   (default: photo/fuzz/seeds)
"""

import os
import struct
import subprocess
import sys
import tempfile

W, H = 24, 16


def colour(x, y):
    """Four quadrants with a gradient, so every coding has something to code."""
    r = 220 if x < W // 2 else 20 + 8 * y
    g = 30 + 9 * x if y < H // 2 else 200
    b = 60 if (x + y) % 3 else 240
    return r, g, b


def bmp(info, pixels, palette=b"", offset_extra=b""):
    """A BMP with the given info header (its size first), palette and pixel data."""
    offset = 14 + len(info) + len(offset_extra) + len(palette)
    size = offset + len(pixels)
    return b"BM" + struct.pack("<IHHI", size, 0, 0, offset) + info + offset_extra + palette + pixels


def rows24(top_down=False, width=W, height=H):
    order = range(height) if top_down else range(height - 1, -1, -1)
    data = b""
    for y in order:
        row = b"".join(bytes((b, g, r)) for r, g, b in (colour(x, y) for x in range(width)))
        data += row + b"\0" * (-len(row) % 4)
    return data


def info40(width, height, bits, compression=0, colours=0):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, 0, 2835, 2835,
                       colours, 0)


def seeds():
    out = {}
    # OS/2 1.x: 12-byte header, 16-bit sizes, 3-byte palette entries.
    out["os2-24.bmp"] = bmp(struct.pack("<IHHHH", 12, W, H, 1, 24), rows24())
    palette3 = b"".join(bytes((i * 16, 255 - i * 16, i * 8)) for i in range(16))
    rows4 = b""
    for y in range(H - 1, -1, -1):
        row = bytes(((x % 16) << 4 | (y % 16)) for x in range(0, W, 2))
        rows4 += row + b"\0" * (-len(row) % 4)
    out["os2-4.bmp"] = bmp(struct.pack("<IHHHH", 12, W, H, 1, 4), rows4, palette3)
    # V4 (108 bytes) with bit fields in the header, 32 bits a pixel.
    masks = struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    v4 = struct.pack("<I", 108) + info40(W, H, 32, 3)[4:] + masks + b"BGRs" + b"\0" * 48
    rows32 = b"".join(bytes((b, g, r, 255)) for y in range(H - 1, -1, -1)
                      for r, g, b in (colour(x, y) for x in range(W)))
    out["v4-32.bmp"] = bmp(v4, rows32)
    # V5 (124 bytes), 24 bits a pixel, rows top-down.
    v5 = struct.pack("<I", 124) + info40(W, -H, 24)[4:] + b"\0" * 16 + b"BGRs" + b"\0" * 64
    out["v5-topdown.bmp"] = bmp(v5, rows24(top_down=True))
    out["topdown.bmp"] = bmp(info40(W, -H, 24), rows24(top_down=True))
    # Run-length data with a move, odd literals and both ends of row.
    palette4 = b"".join(bytes((i * 16 % 256, 128, 255 - i * 16 % 256, 0)) for i in range(256))
    rle8 = (b"\x05\x01" + b"\x00\x03\x02\x03\x04\x00" + b"\x00\x02\x03\x01" + b"\x04\x07" +
            b"\x00\x00" + b"\x18\x09\x00\x00" * (H - 2) + b"\x00\x01")
    out["rle8-moves.bmp"] = bmp(info40(W, H, 8, 1, 256), rle8, palette4)
    rle4 = (b"\x07\x12" + b"\x00\x05\x34\x56\x70\x00" + b"\x00\x02\x02\x01" + b"\x03\x9a" +
            b"\x00\x00" + b"\x18\xbc\x00\x00" * (H - 2) + b"\x00\x01")
    out["rle4-moves.bmp"] = bmp(info40(W, H, 4, 2, 16), rle4, palette4[:64])
    return out


JPEGS = {
    "restarts.jpg": ["-restart", "1"],
    "restarts-progressive.jpg": ["-restart", "1", "-progressive"],
    "arithmetic.jpg": ["-arithmetic"],
    "arithmetic-progressive.jpg": ["-arithmetic", "-progressive"],
    "sampling-411.jpg": ["-sample", "4x1,1x1,1x1"],
    "sampling-440.jpg": ["-sample", "1x2,1x1,1x1"],
    "optimized-grey.jpg": ["-optimize", "-grayscale"],
}


def first_scan_end(jpeg):
    """The offset of the first marker after the first scan's coded data."""
    i = jpeg.index(b"\xff\xda")
    i += 2 + struct.unpack(">H", jpeg[i + 2:i + 4])[0]
    while not (jpeg[i] == 0xFF and jpeg[i + 1] not in (0x00, 0xFF) and
               not 0xD0 <= jpeg[i + 1] <= 0xD7):
        i += 1
    return i


def with_size(jpeg, width, height):
    """The file claiming another size in its frame header (any coding)."""
    i = 2
    while not (jpeg[i] == 0xFF and jpeg[i + 1] & 0xF0 == 0xC0 and
               jpeg[i + 1] not in (0xC4, 0xC8, 0xCC)):
        i += 2 + struct.unpack(">H", jpeg[i + 2:i + 4])[0]
    return jpeg[:i + 5] + struct.pack(">HH", height, width) + jpeg[i + 9:]


def derived(folder):
    """Seeds made from cjpeg's files."""
    def read(name):
        with open(os.path.join(folder, name), "rb") as f:
            return f.read()
    progressive = read("progressive.jpg")
    end = first_scan_end(progressive)
    out = {"empty-comment.jpg": progressive[:end] + b"\xff\xfe\x00\x00" + progressive[end:]}
    # 2000 x 1500 from a few hundred bytes: loads with the page's limits, and
    # sits at the fuzzer's bound of what a file must hold.
    out["arithmetic-claim.jpg"] = with_size(read("arithmetic.jpg"), 2000, 1500)
    return out


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "seeds")
    for name, data in seeds().items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    with tempfile.NamedTemporaryFile(suffix=".ppm") as ppm:
        ppm.write(b"P6 %d %d 255\n" % (W * 2, H * 2))
        ppm.write(b"".join(bytes(colour(x // 2, y // 2)) for y in range(H * 2)
                           for x in range(W * 2)))
        ppm.flush()
        for name, options in JPEGS.items():
            subprocess.run(["cjpeg", "-quality", "90", *options, "-outfile",
                            os.path.join(folder, name), ppm.name], check=True)
    for name, data in derived(folder).items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
