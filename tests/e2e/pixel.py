"""Reads one pixel of a binary PPM screenshot (as xwdtopnm writes it) and compares it.

pixel.py <ppm> <x> <y> <RRGGBB[,RRGGBB...]> [--print]: true when the pixel is within 24 of one colour.
pixel.py <ppm> <x> <y> --differs <other ppm>: true when the pixel differs between the two images.
pixel.py <ppm> --has <RRGGBB> <count>: true when at least count pixels are within 24 of the colour.
"""
import sys


def read_ppm(path):
    """Width, height, the bytes and where the pixels start."""
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:  # magic, width, height, maximum, each after blanks and comments
        while data[pos:pos + 1].isspace() or data[pos:pos + 1] == b"#":
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise SystemExit(f"{path}: expected an 8-bit binary PPM")
    return int(fields[1]), int(fields[2]), data, pos + 1


def pixel(path, x, y):
    width, _, data, start = read_ppm(path)
    at = start + (y * width + x) * 3
    return tuple(data[at:at + 3])


def count_near(path, rgb):
    width, height, data, start = read_ppm(path)
    want = tuple(int(rgb[i:i + 2], 16) for i in (0, 2, 4))
    pixels = data[start:start + width * height * 3]
    return sum(1 for i in range(0, len(pixels), 3)
               if all(abs(pixels[i + k] - want[k]) <= 24 for k in range(3)))


def main(args):
    if args[1] == "--has":
        return 0 if count_near(args[0], args[2]) >= int(args[3]) else 1
    path, x, y = args[0], int(args[1]), int(args[2])
    here = pixel(path, x, y)
    if args[3] == "--differs":
        return 0 if here != pixel(args[4], x, y) else 1
    if "--print" in args:
        print("pixel is %02X%02X%02X" % here)
    wanted = [tuple(int(c[i:i + 2], 16) for i in (0, 2, 4)) for c in args[3].split(",")]
    return 0 if any(all(abs(a - b) <= 24 for a, b in zip(here, w)) for w in wanted) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
