"""Finds the game's buttons in a binary PPM screenshot by their fill colours and checks that each lies
wholly inside the picture.

buttons.py <ppm> <palette[,palette...]> [--min N]: prints one line "x0 y0 x1 y1 cx cy" per button, top to
bottom, then left to right; exits 1 when a button touches the picture's edge (cut off), 2 when fewer than
N buttons (default 1) are found. Palettes: purple, blue, grey, gold (the button colours of the menus).
"""
import colorsys
import sys

from pixel import read_ppm

# hue in degrees, saturation and value ranges of each button family's body.
PALETTES = {
    "purple": ((250, 275), (0.25, 0.65), (0.75, 1.0)),
    "blue": ((200, 216), (0.45, 0.85), (0.75, 1.0)),
    "grey": ((215, 235), (0.04, 0.2), (0.7, 0.86)),
    "gold": ((35, 50), (0.4, 0.8), (0.85, 1.0)),
}
STEP = 2      # every second pixel across and down: fast enough in plain Python
MIN_CELLS = 60  # smaller patches are art, not buttons


def matches(rgb, palettes):
    h, s, v = colorsys.rgb_to_hsv(*(c / 255 for c in rgb))
    h *= 360
    return any(hr[0] <= h <= hr[1] and sr[0] <= s <= sr[1] and vr[0] <= v <= vr[1] for hr, sr, vr in palettes)


def find(path, names):
    width, height, data, start = read_ppm(path)
    palettes = [PALETTES[n] for n in names]
    cols, rows = width // STEP, height // STEP
    mask = bytearray(cols * rows)
    cache = {}
    for r in range(rows):
        base = start + (r * STEP * width) * 3
        for c in range(cols):
            i = base + c * STEP * 3
            rgb = (data[i], data[i + 1], data[i + 2])
            hit = cache.get(rgb)
            if hit is None:
                hit = cache[rgb] = matches(rgb, palettes)
            if hit:
                mask[r * cols + c] = 1
    boxes = []
    for seed in range(len(mask)):
        if mask[seed] != 1:
            continue
        mask[seed] = 2
        stack, cells = [seed], 0
        x0, y0, x1, y1 = cols, rows, -1, -1
        while stack:
            at = stack.pop()
            cells += 1
            r, c = divmod(at, cols)
            x0, x1, y0, y1 = min(x0, c), max(x1, c), min(y0, r), max(y1, r)
            for n in (at - 1 if c > 0 else -1, at + 1 if c + 1 < cols else -1, at - cols, at + cols):
                if 0 <= n < len(mask) and mask[n] == 1:
                    mask[n] = 2
                    stack.append(n)
        if cells >= MIN_CELLS and x1 - x0 >= 8 and y1 - y0 >= 6:
            boxes.append((x0 * STEP, y0 * STEP, x1 * STEP + STEP - 1, y1 * STEP + STEP - 1))
    boxes.sort(key=lambda b: (round(b[1] / 40), b[0]))
    return width, height, boxes


def main(args):
    minimum = int(args[args.index("--min") + 1]) if "--min" in args else 1
    width, height, boxes = find(args[0], args[1].split(","))
    cut = False
    for x0, y0, x1, y1 in boxes:
        print(x0, y0, x1, y1, (x0 + x1) // 2, (y0 + y1) // 2)
        if x0 <= 1 or y0 <= 1 or x1 >= width - 2 or y1 >= height - 2:
            print(f"button at {x0},{y0}-{x1},{y1} touches the edge of the {width}x{height} picture",
                  file=sys.stderr)
            cut = True
    if cut:
        return 1
    if len(boxes) < minimum:
        print(f"{len(boxes)} buttons found, {minimum} expected", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
