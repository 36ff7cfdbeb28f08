#!/usr/bin/python3
"""Counts the white pixels (each channel 250 or more: the compositor's copy may round) of an
8-bit RGB or RGBA PNG file, as weston-screenshooter writes them: the notice's client area is
white, weston's desktop nowhere is. With LEVEL, the pixels whose every channel is LEVEL or more.

  whitepixels.py FILE [LEVEL]
"""
import struct
import sys
import zlib

data = open(sys.argv[1], "rb").read()
level = int(sys.argv[2]) if len(sys.argv) > 2 else 250
chunks, at = {}, 8
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    chunks.setdefault(kind, []).append(data[at + 8:at + 8 + length])
    at += 12 + length
width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][0][:10])
assert depth == 8 and colour in (2, 6), "an 8-bit RGB or RGBA picture"
size = 3 if colour == 2 else 4
raw = zlib.decompress(b"".join(chunks[b"IDAT"]))
stride = width * size
previous, white, at = bytearray(stride), 0, 0
for _ in range(height):
    kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
    at += 1 + stride
    for i in range(stride):  # undo the row's filter
        left = line[i - size] if i >= size else 0
        up, corner = previous[i], previous[i - size] if i >= size else 0
        if kind == 1:
            line[i] = (line[i] + left) & 0xFF
        elif kind == 2:
            line[i] = (line[i] + up) & 0xFF
        elif kind == 3:
            line[i] = (line[i] + (left + up) // 2) & 0xFF
        elif kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
    white += sum(1 for x in range(0, stride, size) if min(line[x:x + 3]) >= level)
    previous = line
print(white)
