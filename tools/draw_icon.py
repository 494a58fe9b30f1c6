#!/usr/bin/env python3
"""Draws the wizard's icon, app/stereogram-wizard.ico: a random-dot
stereogram in miniature. A square floats over a field of dots: inside it each
dot repeats at a shorter period than outside, as in the program's own
pictures. 32 × 32 and 16 × 16, 24-bit with a mask, as the .ico format stores
them. Run it from the top of the tree; the result is committed."""
import random
import struct


def image(size):
    rng = random.Random(22695478)
    far, near = size // 4, size // 4 - max(1, size // 16)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            inside = size // 4 <= x < 3 * size // 4 and size // 4 <= y < 3 * size // 4
            period = near if inside else far
            if x >= period:
                row.append(row[x - period])
            else:
                row.append(rng.choice([(32, 32, 96), (240, 240, 255), (96, 160, 255)]))
        rows.append(row)
    return rows


def entry_bytes(size):
    pixels = image(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 24, 0, 0, 0, 0, 0, 0)
    xor = b""
    for row in reversed(pixels):  # bottom-up, blue, green, red
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        xor += line + b"\0" * (-len(line) % 4)
    mask_row = (size + 31) // 32 * 4
    return header + xor + b"\0" * (mask_row * size)  # every pixel opaque


def main():
    sizes = [32, 16]
    images = [entry_bytes(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 24, len(data), offset)
        offset += len(data)
    with open("app/stereogram-wizard.ico", "wb") as f:
        f.write(out + b"".join(images))


main()
