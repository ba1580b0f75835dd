#!/usr/bin/env python3
"""Writes the match-three sample data: the picture descriptions read by
imagegen (data/pictures/match3.txt) and the level files (data/games/*.mtg).

    python3 tools/match3data.py

Everything drawn here is original: flat shapes in the sample's colours.
"""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
CELL = 56          # cell spacing and cell picture size
ITEM = 48          # item frame size
FRAMES = 4         # frames of an item's animation
BLAST_FRAMES = 12  # frames of a blast; the last eight sweep one cell each
REACH = 8          # cells a blast picture reaches beyond its own

# Six kinds: (name, colour, light colour, shape).
KINDS = [
    ("moon", "#f4d35e", "#fff3b0", "moon"),
    ("star", "#4ea8de", "#bde0fe", "star"),
    ("shell", "#ef8354", "#ffd6c2", "shell"),
    ("leaf", "#52b788", "#b7e4c7", "leaf"),
    ("gem", "#b5179e", "#f4acb7", "gem"),
    ("drop", "#48cae4", "#caf0f8", "drop"),
]


def shape(kind, ox, oy, scale, colour, light):
    """Drawing commands of one item shape in a 48 by 48 box at (ox, oy)."""
    c = ox + 24
    m = oy + 24
    s = scale
    out = []
    if kind == "moon":
        out.append(f"circle {c} {m} {int(18 * s)} {colour}")
        out.append(f"circle {c - int(4 * s)} {m - int(3 * s)} {int(6 * s)} {light}")
        out.append(f"hole {c + int(9 * s)} {m - int(6 * s)} {int(13 * s)}")
    elif kind == "star":
        pts = []
        import math
        for i in range(10):
            r = (19 if i % 2 == 0 else 8) * s
            a = -math.pi / 2 + i * math.pi / 5
            pts += [round(c + r * math.cos(a), 1), round(m + r * math.sin(a), 1)]
        out.append(f"poly {colour} " + " ".join(str(p) for p in pts))
        out.append(f"circle {c} {m} {int(4 * s)} {light}")
    elif kind == "shell":
        out.append(f"poly {colour} {c} {m + 18 * s:.1f} {c - 19 * s:.1f} {m - 6 * s:.1f} {c - 10 * s:.1f} {m - 17 * s:.1f} "
                   f"{c + 10 * s:.1f} {m - 17 * s:.1f} {c + 19 * s:.1f} {m - 6 * s:.1f}")
        for dx in (-8, 0, 8):
            out.append(f"poly {light} {c} {m + 14 * s:.1f} {c + dx * s - 2:.1f} {m - 13 * s:.1f} {c + dx * s + 2:.1f} {m - 13 * s:.1f}")
    elif kind == "leaf":
        out.append(f"poly {colour} {c} {m - 20 * s:.1f} {c + 15 * s:.1f} {m - 4 * s:.1f} {c + 10 * s:.1f} {m + 12 * s:.1f} "
                   f"{c} {m + 20 * s:.1f} {c - 10 * s:.1f} {m + 12 * s:.1f} {c - 15 * s:.1f} {m - 4 * s:.1f}")
        out.append(f"rect {c - 1} {oy + int(24 - 16 * s)} 2 {int(34 * s)} {light}")
    elif kind == "gem":
        out.append(f"poly {colour} {c - 18 * s:.1f} {m - 6 * s:.1f} {c - 9 * s:.1f} {m - 16 * s:.1f} {c + 9 * s:.1f} {m - 16 * s:.1f} "
                   f"{c + 18 * s:.1f} {m - 6 * s:.1f} {c} {m + 19 * s:.1f}")
        out.append(f"poly {light} {c - 9 * s:.1f} {m - 6 * s:.1f} {c + 9 * s:.1f} {m - 6 * s:.1f} {c} {m + 12 * s:.1f}")
    elif kind == "drop":
        out.append(f"circle {c} {m + int(6 * s)} {int(13 * s)} {colour}")
        out.append(f"poly {colour} {c} {m - 20 * s:.1f} {c - 12 * s:.1f} {m + 2 * s:.1f} {c + 12 * s:.1f} {m + 2 * s:.1f}")
        out.append(f"circle {c - int(5 * s)} {m + int(4 * s)} {int(4 * s)} {light}")
    return out


def pictures():
    lines = ["# Match-three: items of six kinds (still, animated, bomb), the cells, the",
             "# power-ups, the blasts, the selections and each level's picture.", ""]
    for i, (name, colour, light, kind) in enumerate(KINDS):
        lines.append(f"picture match3/item{i}_still.png {ITEM} {ITEM}")
        lines += shape(kind, 0, 0, 1.0, colour, light)
        lines.append("")
        lines.append(f"picture match3/item{i}_anim.png {ITEM * FRAMES} {ITEM}")
        for f, s in enumerate((1.0, 1.08, 1.14, 1.08)):
            lines.append(f"circle {f * ITEM + 24} 24 {20 + 2 * f % 4} {light}40")
            lines += shape(kind, f * ITEM, 0, s, colour, light)
        lines.append("")
        lines.append(f"picture match3/item{i}_bomb.png {ITEM} {ITEM}")
        lines.append(f"circle 24 24 23 #fff1e6")
        lines.append(f"ring 24 24 22 3 #e63946")
        lines += shape(kind, 0, 0, 0.8, colour, light)
        lines.append("")
    lines += [
        "# A cell still to clear: a glazed tile that hides the picture below.",
        f"picture match3/cell_normal.png {CELL} {CELL}",
        f"rrect 1 1 {CELL - 2} {CELL - 2} 8 #23395b",
        f"gradient 4 4 {CELL - 8} {CELL - 8} #3e5c8aff #1b2a47ff v",
        f"ring {CELL // 2} {CELL // 2} 16 2 #5c7aa840",
        "",
        "# The flash over a cell as it is cleared.",
        f"picture match3/cell_flash.png {CELL} {CELL}",
        f"rrect 1 1 {CELL - 2} {CELL - 2} 8 #fff3b0c0",
        f"circle {CELL // 2} {CELL // 2} 18 #ffffffc0",
        "",
        f"picture match3/cell_shadow.png {CELL} {CELL}",
        f"rrect 3 4 {CELL - 2} {CELL - 2} 8 #00000050",
        "",
        "# The grid's faint squares, which go once the level is won.",
        f"picture match3/cell_grid.png {CELL} {CELL}",
        f"frame 0 0 {CELL} {CELL} 1 #f1faee50",
        "",
        f"picture match3/select1.png {CELL} {CELL}",
        f"frame 0 0 {CELL} {CELL} 4 #ffd60a",
        "",
        f"picture match3/select2.png {CELL} {CELL}",
        f"frame 0 0 {CELL} {CELL} 3 #f1faee",
        "",
    ]
    # The help bubbles' panel: low enough that its arrow reaches the pair it
    # points at.
    lines += ["picture match3/bubble.png 440 170", "rrect 0 0 440 170 18 #e0b04a", "rrect 4 4 432 162 15 #1b1640",
              "gradient 8 8 424 154 #2c2466f0 #140f33f0 v", ""]
    # Power-ups: four frames of arrows, pulsing.
    for name, dirs in (("powerup_v", "v"), ("powerup_h", "h"), ("powerup_vh", "vh")):
        lines.append(f"picture match3/{name}.png {CELL * 4} {CELL}")
        for f in range(4):
            x0 = f * CELL
            c = x0 + CELL // 2
            a = ["60", "90", "c0", "90"][f]
            lines.append(f"ring {c} {CELL // 2} 25 2 #ffd60a{a}")
            if "v" in dirs:
                lines.append(f"poly #ffd60a{a} {c} 2 {c - 6} 10 {c + 6} 10")
                lines.append(f"poly #ffd60a{a} {c} {CELL - 2} {c - 6} {CELL - 10} {c + 6} {CELL - 10}")
            if "h" in dirs:
                lines.append(f"poly #ffd60a{a} {x0 + 2} {CELL // 2} {x0 + 10} {CELL // 2 - 6} {x0 + 10} {CELL // 2 + 6}")
                lines.append(f"poly #ffd60a{a} {x0 + CELL - 2} {CELL // 2} {x0 + CELL - 10} {CELL // 2 - 6} "
                             f"{x0 + CELL - 10} {CELL // 2 + 6}")
        lines.append("")
    # Blasts: the first frames glow on the bomb's cell, then the beam grows
    # one cell a frame.
    long = CELL * (REACH + 1)
    for name in ("up", "down", "left", "right"):
        vertical = name in ("up", "down")
        w, h = (CELL * BLAST_FRAMES, long) if vertical else (long, CELL * BLAST_FRAMES)
        lines.append(f"picture match3/blast_{name}.png {w} {h}")
        for f in range(BLAST_FRAMES):
            reach = max(0, f - (BLAST_FRAMES - REACH - 1))
            glow = 10 + 3 * min(f, 4)
            if vertical:
                x0 = f * CELL
                cy = long - CELL // 2 if name == "up" else CELL // 2
                lines.append(f"circle {x0 + CELL // 2} {cy} {glow} #ffd60ac0")
                if reach:
                    y = long - CELL - reach * CELL if name == "up" else CELL
                    lines.append(f"rect {x0 + 18} {y} 20 {reach * CELL} #ffd60ab0")
                    lines.append(f"rect {x0 + 24} {y} 8 {reach * CELL} #fffffff0")
            else:
                y0 = f * CELL
                cx = long - CELL // 2 if name == "left" else CELL // 2
                lines.append(f"circle {cx} {y0 + CELL // 2} {glow} #ffd60ac0")
                if reach:
                    x = long - CELL - reach * CELL if name == "left" else CELL
                    lines.append(f"rect {x} {y0 + 18} {reach * CELL} 20 #ffd60ab0")
                    lines.append(f"rect {x} {y0 + 24} {reach * CELL} 8 #fffffff0")
        lines.append("")
    # The levels' pictures, uncovered cell by cell.
    for level, (w, h) in LEVEL_PICTURES.items():
        lines.append(f"picture match3/{level}.png {w} {h}")
        if level.endswith("harbor"):
            lines += [f"gradient 0 0 {w} {h} #0d1b2a #415a77 v", f"circle {w * 3 // 4} {h // 4} 46 #fff3b0",
                      f"circle {w * 3 // 4 - 14} {h // 4 - 10} 40 #0d1b2a", f"rect 0 {h * 2 // 3} {w} {h // 3} #1b263b",
                      f"stripes 0 {h * 2 // 3} {w} {h // 3} 12 #778da930",
                      f"poly #e0e1dd {w // 5} {h * 2 // 3} {w // 5 + 60} {h * 2 // 3} {w // 5 + 30} {h // 3}",
                      f"rect {w // 5 - 20} {h * 2 // 3} 120 18 #7f5539"]
        elif level.endswith("lantern"):
            lines += [f"gradient 0 0 {w} {h} #240046 #7b2cbf v", f"circle {w // 2} {h // 2} 90 #ffb703a0",
                      f"rrect {w // 2 - 40} {h // 2 - 60} 80 120 16 #fb8500", f"rect {w // 2 - 6} {h // 2 - 90} 12 30 #3c096c",
                      f"circle {w // 5} {h // 5} 6 #ffffff", f"circle {w * 4 // 5} {h // 6} 4 #ffffff",
                      f"circle {w // 3} {h * 4 // 5} 5 #ffffff"]
        else:
            lines += [f"gradient 0 0 {w} {h} #1b4332 #74c69d v", f"circle {w // 2} {h // 2} 70 #f4d35e",
                      f"ctext {h - 40} 3 #f1faee MATCH THREE"]
        lines.append("")
    # The border that fades away once the level is won.
    for level, (w, h) in LEVEL_PICTURES.items():
        lines.append(f"picture match3/{level}_frame.png {w + 32} {h + 32}")
        lines.append(f"frame 0 0 {w + 32} {h + 32} 12 #e0b04a")
        lines.append(f"frame 6 6 {w + 20} {h + 20} 2 #1b1640")
        lines.append("")
    return "\n".join(lines)


# name: rows of the layout ("#" a hole, "." a cell).
LAYOUTS = {
    "match3_harbor": [
        "#......#",
        "........",
        "........",
        "........",
        "........",
        "...##...",
        "........",
        "#......#",
    ],
    "match3_lantern": [
        "##.....##",
        "#.......#",
        ".........",
        ".........",
        ".........",
        "....#....",
        "#.......#",
    ],
    "match3_tutorial": [
        "......",
        "......",
        "......",
        "......",
        "......",
        "......",
    ],
}
LEVEL_PICTURES = {name: (len(rows[0]) * CELL, len(rows) * CELL) for name, rows in LAYOUTS.items()}


def level(name, rows):
    nrows, ncols = len(rows), len(rows[0])
    w, h = ncols * CELL, nrows * CELL
    tilex = (1024 - w) // 2
    tiley = (620 - h) // 2
    cells = [(r, c) for r in range(nrows) for c in range(ncols) if rows[r][c] != "#"]
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           f"<!-- A match-three level: {nrows} rows, {ncols} columns, {len(cells)} cells. -->",
           '<xui xmlns:mir="urn:mirelune">']
    out.append('  <texture id="m3_backdrop" uri="screens/board.png"/>')
    tex = [("m3_normal", "cell_normal"), ("m3_flash", "cell_flash"), ("m3_shadow", "cell_shadow"),
           ("m3_grid", "cell_grid"), ("m3_select1", "select1"), ("m3_select2", "select2"),
           ("m3_powerupv", "powerup_v"), ("m3_poweruph", "powerup_h"), ("m3_powerupvh", "powerup_vh"),
           ("m3_picture", name), ("m3_frame", name + "_frame")]
    tex += [(f"m3_blast_{d}", f"blast_{d}") for d in ("up", "down", "left", "right")]
    for i in range(len(KINDS)):
        tex += [(f"m3_item{i}", f"item{i}_still"), (f"m3_item{i}_anim", f"item{i}_anim"), (f"m3_item{i}_bomb", f"item{i}_bomb")]
    for tid, file in tex:
        out.append(f'  <texture id="{tid}" uri="match3/{file}.png"/>')
    out.append(f'  <mir:matchthreegameboard id="matchthreegameboard" x="0" y="0" w="1024" h="620" rows="{nrows}" cols="{ncols}"'
               f' tilex="{tilex}" tiley="{tiley}" normal="m3_normal" cleared="m3_flash" clearedover="m3_flash"'
               f' powerupv="m3_powerupv" poweruph="m3_poweruph" powerupvh="m3_powerupvh"'
               f' powerupsizew="{CELL}" powerupsizeh="{CELL}">')
    out.append('    <image tex="m3_backdrop" x="0" y="0"/>')
    out.append(f'    <image id="minigame_{name}" tex="m3_picture" x="{tilex}" y="{tiley}" w="{w}" h="{h}" alpha="0.6" flags="traverse"/>')
    out.append('    <container id="backgroundtiles" x="0" y="0" w="1024" h="620">')
    out += [f'      <image tex="m3_grid" w="{CELL}" h="{CELL}"/>' for _ in cells]
    out.append("    </container>")
    out.append('    <container id="shadows" x="0" y="0" w="1024" h="620">')
    out += [f'      <image tex="m3_shadow" w="{CELL}" h="{CELL}"/>' for _ in cells]
    out.append("    </container>")
    out.append('    <container id="tiles" x="0" y="0" w="1024" h="620">')
    out += [f'      <mir:matchthreegametile row="{r}" col="{c}" w="{CELL}" h="{CELL}"/>' for r, c in cells]
    out.append("    </container>")
    out.append('    <container id="itemtypes" x="0" y="0" w="1024" h="620" flags="traverse">')
    for i in range(len(KINDS)):
        out.append(f'      <mir:matchthreegameitemtype id="item{i}" statictex="m3_item{i}" animatedtex="m3_item{i}_anim"'
                   f' bombtex="m3_item{i}_bomb" framew="{ITEM}" frameh="{ITEM}" framedur="0.12" ox="0" oy="0"'
                   f' w="{ITEM}" h="{ITEM}"/>')
    out.append("    </container>")
    out.append('    <container id="powerups" x="0" y="0" w="1024" h="620"/>')
    out.append('    <container id="items" x="0" y="0" w="1024" h="620"/>')
    out.append(f'    <image id="tile_select1" tex="m3_select1" w="{CELL}" h="{CELL}" flags="traverse"/>')
    out.append(f'    <image id="tile_select2" tex="m3_select2" w="{CELL}" h="{CELL}" flags="traverse"/>')
    out.append('    <container id="blasts" x="0" y="0" w="1024" h="620">')
    long = CELL * (REACH + 1)
    for d in ("up", "down"):
        out.append(f'      <image id="bombanim_{d}" tex="m3_blast_{d}" framew="{CELL}" frameh="{long}" w="{CELL}" h="{long}" flags="traverse"/>')
    for d in ("left", "right"):
        out.append(f'      <image id="bombanim_{d}" tex="m3_blast_{d}" framew="{long}" frameh="{CELL}" w="{long}" h="{CELL}" flags="traverse"/>')
    out.append("    </container>")
    out.append(f'    <image id="match3overlay" tex="m3_frame" x="{tilex - 16}" y="{tiley - 16}" w="{w + 32}" h="{h + 32}"/>')
    out.append("  </mir:matchthreegameboard>")
    out.append("</xui>")
    return "\n".join(out) + "\n"


def main():
    with open(os.path.join(ROOT, "pictures", "match3.txt"), "w") as f:
        f.write(pictures() + "\n")
    for name, rows in LAYOUTS.items():
        with open(os.path.join(ROOT, "games", name + ".mtg"), "w") as f:
            f.write(level(name, rows))


if __name__ == "__main__":
    main()
