#!/usr/bin/env python3
"""Writes the game's small pictures as PNG files under content/resources.

Surfaces (Textures/): wood, brick, roof, grass, road, a fur pattern per skin and the skills'
beam, drawn in light greys and soft colours so that a material's colour still tints them. Icons
(Sprites/): the display's buttons, chests, coins, experience bar and tutorial hints, and the
faces of the chat lines, mostly white shapes on transparency, tinted by their images; the
skills' pictures in colour (the icon, the cast button and the greyed ad button of each); the
shop's skins (a cat head) and hats in their materials' colours. Uses the standard library only;
run it again after changing a drawing.
"""
import math
import os
import random
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "resources")


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255, y from the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b, a = pixel(x, y)
            rows += bytes((clamp(r), clamp(g), clamp(b), clamp(a)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def clamp(v):
    return max(0, min(255, int(round(v))))


def noise(seed, size):
    rnd = random.Random(seed)
    return [[rnd.random() for _ in range(size)] for _ in range(size)]


# Surfaces: 64x64, repeating.
def wood(x, y):
    grain = 0.5 + 0.5 * math.sin((x + 3 * math.sin(y / 9.0)) * 0.9)
    plank = 0.82 if (y // 16) % 2 else 1.0
    seam = 0.6 if y % 16 == 0 else 1.0
    v = (200 + 40 * grain) * plank * seam
    return v, v * 0.92, v * 0.84, 255


def brick(x, y):
    row = y // 8
    off = 8 if row % 2 else 0
    mortar = y % 8 == 0 or (x + off) % 16 == 0
    if mortar:
        return 235, 235, 230, 255
    shade = 200 + 30 * ((row * 7 + (x + off) // 16 * 3) % 5) / 4
    return shade, shade * 0.96, shade * 0.94, 255


def roof(x, y):
    row = y // 8
    tile = (x + (4 if row % 2 else 0)) % 8
    v = 235 - 6 * (y % 8) - (25 if tile == 0 else 0)
    return v, v, v, 255


GRASS = noise(7, 64)


def grass(x, y):
    v = 215 + 40 * GRASS[y][x]
    blade = 0.9 if (x * 7 + y * 3) % 11 == 0 else 1.0
    return v * 0.95 * blade, v * blade, v * 0.9 * blade, 255


ROAD = noise(11, 64)


def road(x, y):
    v = 205 + 35 * ROAD[y][x]
    stripe = 30 <= x < 34 and (y // 8) % 2 == 0
    return (250, 250, 240, 255) if stripe else (v, v, v, 255)


def fur(pattern):
    def draw(x, y):
        if pattern == "stripes":
            v = 255 if (x + y // 2) % 16 < 9 else 185
        elif pattern == "spots":
            cx, cy = (x // 16) * 16 + 8, (y // 16) * 16 + 8
            v = 175 if (x - cx) ** 2 + (y - cy) ** 2 < 20 else 255
        elif pattern == "patches":
            v = 255 if (x // 24 + y // 20) % 2 else 200
        else:  # soft
            v = 240 + 15 * math.sin(x * 0.8) * math.sin(y * 0.5)
        return v, v, v, 255
    return draw


def beam(x, y):
    """A bright core across the strip, dashed along it so its tiling with the length shows."""
    core = max(0.0, 1.0 - abs(y + 0.5 - 32) / 32)
    dash = 1.0 if (x // 8) % 2 == 0 else 0.8
    v = 255 * dash
    return v, v, v, 255 * core


# Icons: 64x64 white shapes on transparency (the images tint them).
def disc(cx, cy, r, soft=1.5):
    def a(x, y):
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        return max(0.0, min(1.0, (r - d) / soft + 0.5))
    return a


def icon(shape, inner=None, rim=0.78):
    """A shape's alpha with an optional darker inner mark."""
    def draw(x, y):
        a = shape(x, y)
        v = 255
        if inner and inner(x, y) > 0.5:
            v = 255 * rim
        return v, v, v, 255 * a
    return draw


def rounded_rect(x0, y0, x1, y1, r):
    def a(x, y):
        px, py = x + 0.5, y + 0.5
        dx = max(x0 + r - px, 0, px - (x1 - r))
        dy = max(y0 + r - py, 0, py - (y1 - r))
        d = math.hypot(dx, dy)
        return max(0.0, min(1.0, r - d + 0.5))
    return a


def union(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def ring(cx, cy, r0, r1):
    outer, inner = disc(cx, cy, r1), disc(cx, cy, r0)
    return lambda x, y: outer(x, y) * (1 - inner(x, y))


def gear(x, y):
    px, py = x + 0.5 - 32, y + 0.5 - 32
    ang = math.atan2(py, px)
    r = 22 + (5 if math.cos(ang * 8) > 0.3 else 0)
    d = math.hypot(px, py)
    return max(0.0, min(1.0, r - d + 0.5)) * (0.0 if d < 8 else 1.0)


def cart(x, y):
    body = rounded_rect(14, 18, 52, 40, 4)(x, y)
    handle = rounded_rect(6, 14, 18, 19, 2)(x, y)
    wheels = max(disc(22, 50, 5)(x, y), disc(44, 50, 5)(x, y))
    return max(body, handle, wheels)


def chest(x, y):
    return rounded_rect(8, 18, 56, 54, 5)(x, y)


def chest_band(x, y):
    return 1.0 if 32 <= y < 36 or (28 <= x < 36 and 30 <= y < 42) else 0.0


def star(x, y):
    px, py = x + 0.5 - 32, 32 - (y + 0.5)
    ang = math.atan2(py, px) - math.pi / 2
    k = (ang % (2 * math.pi / 5)) / (2 * math.pi / 5)
    r = 12 + 16 * abs(1 - 2 * k) ** 1.8
    return max(0.0, min(1.0, r - math.hypot(px, py) + 0.5))


def hand(x, y):
    return max(disc(32, 40, 14)(x, y), rounded_rect(26, 8, 38, 40, 6)(x, y))


def arrows(x, y):
    px, py = x + 0.5 - 32, y + 0.5 - 32
    cross = (abs(px) < 4 and abs(py) < 24) or (abs(py) < 4 and abs(px) < 24)
    tips = any(abs(px - sx * 18) + abs(py - sy * 18) < 8 for sx, sy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
    return 1.0 if cross or tips else 0.0


def bubble(x, y):
    body = rounded_rect(4, 6, 60, 46, 10)(x, y)
    tail = 1.0 if 46 <= y < 58 and 14 <= x < 14 + (58 - y) else 0.0
    return max(body, tail)


def face(kind):
    """A round face with ears or hat by kind, for the chat lines."""
    head = disc(32, 36, 20)
    extras = {
        "Dog": union(rounded_rect(8, 16, 18, 40, 5), rounded_rect(46, 16, 56, 40, 5)),
        "DogPolice": union(rounded_rect(14, 6, 50, 18, 3), rounded_rect(8, 18, 18, 40, 5), rounded_rect(46, 18, 56, 40, 5)),
        "Cow": union(disc(12, 20, 6), disc(52, 20, 6)),
        "Chef": union(disc(24, 10, 8), disc(40, 10, 8), rounded_rect(20, 10, 44, 20, 2)),
        "Clown": union(disc(12, 30, 8), disc(52, 30, 8)),
        "Owner": rounded_rect(12, 12, 52, 22, 4),
    }.get(kind)
    shape = union(head, extras) if extras else head
    eyes = union(disc(25, 34, 3), disc(39, 34, 3), rounded_rect(26, 44, 38, 47, 1.5))
    return icon(shape, eyes, rim=0.35)


# Skill pictures, in colour: the mark of each skill.
def grenade(x, y):
    return max(disc(32, 38, 17)(x, y), rounded_rect(27, 12, 37, 22, 2)(x, y), rounded_rect(36, 10, 46, 14, 2)(x, y))


def black_hole(x, y):
    return max(ring(32, 32, 8, 12)(x, y), ring(32, 32, 17, 20)(x, y) * 0.7, ring(32, 32, 24, 26)(x, y) * 0.45)


def laze(x, y):
    px, py = x + 0.5, y + 0.5
    beam = max(0.0, min(1.0, 5 - abs((px - py)) / 1.4))
    return max(beam * (1.0 if 10 < px < 56 else 0.0), disc(14, 14, 7)(x, y))


def flame(x, y):
    px, py = x + 0.5 - 32, y + 0.5
    half = 18 * math.sin(math.pi * min(1.0, max(0.0, (py - 6) / 52))) ** 0.8 * (0.35 + 0.65 * (py - 6) / 52)
    return max(0.0, min(1.0, half - abs(px) + 0.5)) if 6 <= py <= 58 else 0.0


def tornado(x, y):
    py = y + 0.5
    band = int((py - 8) // 9)
    if py < 8 or band > 5 or (py - 8) % 9 > 6:
        return 0.0
    half = 24 - band * 3.6
    shift = 4 * math.sin(band * 1.3)
    return max(0.0, min(1.0, half - abs(x + 0.5 - 32 - shift) + 0.5))


def bug(x, y):
    body = disc(32, 36, 15)(x, y)
    head = disc(32, 16, 8)(x, y)
    px, py = x + 0.5, y + 0.5
    legs = 1.0 if any(abs(py - ly) < 1.6 and 8 < px < 56 for ly in (30, 38, 46)) else 0.0
    return max(body, head, legs)


def skill_icon(shape, colour):
    def draw(x, y):
        a = shape(x, y)
        return colour[0], colour[1], colour[2], 255 * a
    return draw


def skill_button(shape, colour, grey=False):
    """The mark in white on a round button in the skill's colour (greyed, with a play mark, for the ad button)."""
    back, mark = disc(32, 32, 30), shape
    play = lambda x, y: 1.0 if 40 <= x < 58 and abs((y + 0.5) - 50) < (58 - (x + 0.5)) * 0.55 and y >= 40 else 0.0
    def draw(x, y):
        a = back(x, y)
        if a <= 0:
            return 0, 0, 0, 0
        base = (120, 120, 128) if grey else colour
        m = mark(x, y)
        r, g, b = (base[i] * (1 - m) + (200 if grey else 255) * m for i in range(3))
        if grey and play(x, y):
            r, g, b = 90, 200, 110
        return r, g, b, 255 * a
    return draw


SKILLS = {
    "Grenade": (grenade, (96, 160, 72)),
    "Black_hole": (black_hole, (120, 80, 200)),
    "Laze": (laze, (230, 60, 70)),
    "Fire": (flame, (245, 140, 40)),
    "Tornado": (tornado, (90, 170, 220)),
    "Bug": (bug, (150, 110, 60)),
}


# Shop pictures, in colour: each skin's cat head and each hat, in its material's colour.
def material_colour(name):
    import json
    with open(os.path.join(ROOT, "Materials", name + ".json")) as f:
        text = json.load(f)["color"].lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def triangle(ax, ay, bx, by, cx, cy):
    def a(x, y):
        px, py = x + 0.5, y + 0.5
        d1 = (px - bx) * (ay - by) - (ax - bx) * (py - by)
        d2 = (px - cx) * (by - cy) - (bx - cx) * (py - cy)
        d3 = (px - ax) * (cy - ay) - (cx - ax) * (py - ay)
        neg = d1 < 0 or d2 < 0 or d3 < 0
        pos = d1 > 0 or d2 > 0 or d3 > 0
        return 0.0 if neg and pos else 1.0
    return a


def cat_head(x, y):
    return max(disc(32, 36, 22)(x, y), triangle(10, 30, 14, 4, 28, 16)(x, y), triangle(36, 16, 50, 4, 54, 30)(x, y))


def cat_eyes(x, y):
    return max(disc(24, 34, 3.5)(x, y), disc(40, 34, 3.5)(x, y), disc(32, 43, 2.5)(x, y))


def hat_shape(x, y):
    return max(rounded_rect(6, 44, 58, 54, 4)(x, y), rounded_rect(16, 14, 48, 46, 6)(x, y))


def hat_band(x, y):
    return rounded_rect(16, 36, 48, 42, 1)(x, y)


def coloured(shape, mark, colour, mark_factor):
    def draw(x, y):
        a = shape(x, y)
        f = mark_factor if mark(x, y) > 0.5 else 1.0
        return colour[0] * f, colour[1] * f, colour[2] * f, 255 * a
    return draw


def arrow(direction):
    """A chevron pointing right (1) or left (-1)."""
    def a(x, y):
        px, py = (x + 0.5 - 32) * direction, y + 0.5 - 32
        return 1.0 if abs(abs(py) + px - 6) < 5 and abs(py) < 20 else 0.0
    return a


def up_arrow(x, y):
    px, py = x + 0.5 - 32, y + 0.5 - 32
    return 1.0 if (abs(px) < 5 and -6 < py < 18) or (py <= -6 and abs(px) < (py + 22) * 0.9 and py > -22) else 0.0


def swap(x, y):
    px, py = x + 0.5 - 32, y + 0.5 - 32
    d = math.hypot(px, py)
    arc = 1.0 if 13 < d < 19 and abs(py) > 4 else 0.0
    tips = 1.0 if (abs(py - 10) < 7 and 8 < px < 26 and abs(px - 17) < 7 - abs(py - 10) * 0.4) else 0.0
    return max(arc, tips, 1.0 if (abs(py + 10) < 7 and -26 < px < -8 and abs(px + 17) < 7 - abs(py + 10) * 0.4) else 0.0)


def note(x, y):
    return max(disc(24, 46, 9)(x, y), rounded_rect(29, 10, 35, 46, 1)(x, y), rounded_rect(29, 10, 48, 18, 2)(x, y))


def speaker(x, y):
    cone = 1.0 if 22 <= x < 44 and abs(y + 0.5 - 32) < 6 + (x - 22) * 0.7 else 0.0
    return max(rounded_rect(10, 24, 24, 40, 2)(x, y), cone)


def phone(x, y):
    waves = 1.0 if (6 <= x < 10 or 54 <= x < 58) and 22 <= y < 42 else 0.0
    return max(rounded_rect(20, 8, 44, 56, 5)(x, y), waves)


def slash(x, y):
    return 1.0 if abs(x - y) < 3.5 and 6 <= x < 58 else 0.0


def crossed(shape):
    return lambda x, y: max(shape(x, y) * (0.0 if abs(x - y) < 6 else 1.0), slash(x, y))


def cross(x, y):
    return 1.0 if (abs(x - y) < 4 or abs(x + y - 63) < 4) and 12 <= x < 52 and 12 <= y < 52 else 0.0


def tick(x, y):
    px, py = x + 0.5, y + 0.5
    short = abs((px - 12) - (py - 32)) < 5 and 12 <= px < 28
    long = abs((px - 26) + (py - 48)) < 5 and 24 <= px < 54
    return 1.0 if short or long else 0.0


def wifi(x, y):
    d = math.hypot(x + 0.5 - 32, y + 0.5 - 52)
    up = y < 52 and abs(x + 0.5 - 32) < (52 - y) * 1.1
    arcs = up and any(r0 <= d < r0 + 6 for r0 in (14, 26, 38))
    return 1.0 if arcs or d < 6 else 0.0


def transparent(x, y):
    return 0, 0, 0, 0


def main():
    surfaces = {
        "Textures/Wood": wood,
        "Textures/Brick": brick,
        "Textures/Roof": roof,
        "Textures/Grass": grass,
        "Textures/Road": road,
        "Textures/Fur_Default": fur("soft"),
        "Textures/Fur_Stripes": fur("stripes"),
        "Textures/Fur_Spots": fur("spots"),
        "Textures/Fur_Patches": fur("patches"),
        "Textures/Skill_Beam": beam,
    }
    icons = {
        "Sprites/HUD/coin": icon(disc(32, 32, 28), ring(32, 32, 18, 22)),
        "Sprites/HUD/btn_shop": icon(cart),
        "Sprites/HUD/btn_setting": icon(gear),
        "Sprites/HUD/chest_normal": icon(chest, chest_band),
        "Sprites/HUD/chest_silver": icon(chest, chest_band, rim=0.65),
        "Sprites/HUD/chest_gold": icon(chest, chest_band, rim=0.55),
        "Sprites/HUD/star_exp": icon(star),
        "Sprites/HUD/level_badge": icon(disc(32, 32, 29), ring(32, 32, 24, 27)),
        "Sprites/HUD/exp_back": icon(rounded_rect(0, 8, 64, 56, 10)),
        "Sprites/HUD/exp_fill": icon(rounded_rect(0, 12, 64, 52, 8)),
        "Sprites/HUD/chat_bubble": icon(bubble),
        "Sprites/HUD/tut_drag": icon(arrows),
        "Sprites/HUD/tut_attack": icon(hand),
        "Sprites/HUD/stick_base": icon(union(ring(32, 32, 26, 31), lambda x, y: disc(32, 32, 27)(x, y) * 0.35)),
        "Sprites/HUD/stick_knob": icon(disc(32, 32, 30)),
        "Sprites/HUD/btn_attack": icon(disc(32, 32, 30), hand, rim=0.45),
        "Sprites/HUD/btn_jump": icon(disc(32, 32, 30), up_arrow, rim=0.45),
        "Sprites/HUD/btn_switch": icon(disc(32, 32, 30), swap, rim=0.45),
        "Sprites/HUD/arrow_next": icon(arrow(1)),
        "Sprites/HUD/arrow_back": icon(arrow(-1)),
        "Sprites/HUD/panel": icon(rounded_rect(0, 0, 64, 64, 4)),
        "Sprites/Talk/Null": transparent,
        "Sprites/Popup/panel": icon(rounded_rect(0, 0, 64, 64, 10)),
        "Sprites/Popup/button": icon(rounded_rect(0, 8, 64, 56, 14)),
        "Sprites/Popup/music_on": icon(note),
        "Sprites/Popup/music_off": icon(crossed(note)),
        "Sprites/Popup/sound_on": icon(speaker),
        "Sprites/Popup/sound_off": icon(crossed(speaker)),
        "Sprites/Popup/vibration_on": icon(phone),
        "Sprites/Popup/vibration_off": icon(crossed(phone)),
        "Sprites/Popup/close": icon(cross),
        "Sprites/Popup/star_on": icon(star),
        "Sprites/Popup/star_off": icon(star, star, rim=0.35),
        "Sprites/Popup/no_internet": icon(crossed(wifi)),
        "Sprites/Daily/gift": icon(chest, chest_band, rim=0.6),
        "Sprites/Daily/cell": icon(rounded_rect(2, 2, 62, 62, 8)),
        "Sprites/Daily/cell_claimed": icon(rounded_rect(2, 2, 62, 62, 8), rounded_rect(6, 6, 58, 58, 6), rim=0.55),
        "Sprites/Daily/cell_claimed7": icon(rounded_rect(2, 2, 62, 62, 8), rounded_rect(6, 6, 58, 58, 6), rim=0.45),
        "Sprites/Daily/cell_today": icon(rounded_rect(2, 2, 62, 62, 8), ring(32, 32, 26, 30)),
        "Sprites/Daily/cell_tomorrow": icon(rounded_rect(2, 2, 62, 62, 8), ring(32, 32, 27, 29), rim=0.9),
        "Sprites/Daily/tick": icon(tick),
        "Sprites/Daily/btn_claim": icon(rounded_rect(0, 8, 64, 56, 14)),
        "Sprites/Daily/btn_claimed": icon(rounded_rect(0, 8, 64, 56, 14), rounded_rect(4, 12, 60, 52, 12), rim=0.5),
    }
    icons["Sprites/Packs/banner_starter"] = icon(rounded_rect(0, 12, 64, 52, 10), star)
    icons["Sprites/Packs/banner_cat"] = icon(rounded_rect(0, 12, 64, 52, 10), cat_head)
    icons["Sprites/Packs/header_starter"] = icon(rounded_rect(0, 16, 64, 48, 8), star, rim=0.6)
    icons["Sprites/Packs/header_cat"] = icon(rounded_rect(0, 16, 64, 48, 8), cat_head, rim=0.6)
    icons["Sprites/Packs/glow"] = lambda x, y: (255, 255, 255, 200 * max(0.0, 1.0 - math.hypot(x + 0.5 - 32, y + 0.5 - 32) / 32))
    for kind in ("Owner", "Dog", "DogPolice", "Cow", "Clown", "Chef"):
        icons["Sprites/Talk/" + kind] = face(kind)
    for name, (shape, colour) in SKILLS.items():
        icons["Sprites/Skills/" + name] = skill_icon(shape, colour)
        icons["Sprites/Skills/" + name + "_btn"] = skill_button(shape, colour)
        icons["Sprites/Skills/" + name + "_disable"] = skill_button(shape, colour, grey=True)
    for n in ["Skin_Default"] + ["Skin_%d" % i for i in range(1, 16)]:
        icons["Sprites/Shop/" + n] = coloured(cat_head, cat_eyes, material_colour(n), 0.25)
    for n in ["HAT_%d" % i for i in range(1, 19)]:
        icons["Sprites/Shop/" + n] = coloured(hat_shape, hat_band, material_colour(n), 0.6)
    icons["Sprites/Shop/tab_on"] = icon(rounded_rect(0, 0, 64, 64, 10))
    icons["Sprites/Shop/tab_off"] = lambda x, y: (120, 120, 135, 170 * rounded_rect(0, 0, 64, 64, 10)(x, y))
    for name, draw in {**surfaces, **icons}.items():
        write_png(os.path.join(ROOT, name + ".png"), 64, 64, draw)
        print("wrote", name + ".png")


if __name__ == "__main__":
    main()
