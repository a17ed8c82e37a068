#!/usr/bin/env python3
"""Rewrites screenshots small for the README's gallery: RGBA PNGs (8 bits a
channel, as the runner writes them) are scaled down to `--width` pixels (the
height in proportion; each new pixel the average of the area it covers),
become RGB with the colours rounded to `--bits` bits a channel (default 5:
flat areas compress, gradients keep their look), each row filtered the way
that packs best, and zlib at its strongest.

    shrink_png.py [--width W] [--bits N] FILE...     (files are replaced)
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(path + ': not a PNG')
    pos, idat, width, height, channels = 8, b'', 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', chunk[:10])
            if depth != 8 or colour not in (2, 6) or chunk[12] != 0:
                raise ValueError(path + ': only 8-bit RGB or RGBA, not interlaced')
            channels = 4 if colour == 6 else 3
        elif kind == b'IDAT':
            idat += chunk
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def paeth(a, b, c):
    pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def write_png(path, width, height, rows):
    out, prev = bytearray(), bytearray(width * 3)
    for line in rows:
        # The filter whose bytes sum smallest (as signed), the usual heuristic.
        best = None
        for kind in range(5):
            f = bytearray(len(line))
            for x in range(len(line)):
                a = line[x - 3] if x >= 3 else 0
                b, c = prev[x], (prev[x - 3] if x >= 3 else 0)
                p = (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]
                f[x] = (line[x] - p) & 255
            cost = sum(v if v < 128 else 256 - v for v in f)
            if best is None or cost < best[0]:
                best = (cost, kind, f)
        out.append(best[1])
        out += best[2]
        prev = line

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(out), 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(png)


def scale_down(width, height, channels, rows, new_width):
    """Area average onto new_width x (height in proportion), RGB out."""
    new_height = max(1, round(height * new_width / width))
    fx, fy = width / new_width, height / new_height
    out = []
    for ny in range(new_height):
        y0, y1 = ny * fy, (ny + 1) * fy
        line = bytearray()
        for nx in range(new_width):
            x0, x1 = nx * fx, (nx + 1) * fx
            acc, area = [0.0, 0.0, 0.0], 0.0
            for y in range(int(y0), min(height, int(y1 + 0.999999))):
                wy = min(y + 1, y1) - max(y, y0)
                row = rows[y]
                for x in range(int(x0), min(width, int(x1 + 0.999999))):
                    w = wy * (min(x + 1, x1) - max(x, x0))
                    i = x * channels
                    acc[0] += w * row[i]
                    acc[1] += w * row[i + 1]
                    acc[2] += w * row[i + 2]
                    area += w
            line += bytes(min(255, int(v / area + 0.5)) for v in acc)
        out.append(line)
    return new_width, new_height, out


def main(argv):
    bits, width_out, files = 5, 0, []
    it = iter(argv)
    for arg in it:
        if arg == '--bits':
            bits = int(next(it))
        elif arg == '--width':
            width_out = int(next(it))
        else:
            files.append(arg)
    if not files or not 1 <= bits <= 8:
        print(__doc__)
        return 2
    drop = 8 - bits
    for path in files:
        width, height, channels, rows = read_png(path)
        if 0 < width_out < width:
            width, height, rows = scale_down(width, height, channels, rows, width_out)
            channels = 3
        rgb = []
        for line in rows:
            px = bytearray()
            for x in range(width):
                for k in range(3):
                    v = line[x * channels + k] >> drop << drop
                    px.append(v | (v >> bits) if drop else v)  # spread over 0..255
            rgb.append(px)
        write_png(path, width, height, rgb)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
