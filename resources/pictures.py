#!/usr/bin/env python3
"""Drawings of the panel's icons, pictures and animations.

Every picture is described here as SVG.  `render.sh` runs this script, which
writes the SVG sources into a scratch folder and rasterises them with
rsvg-convert (PNG) and ImageMagick (animated GIF) into resources/icon and
resources/image.  The rendered files are kept in the repository, so building
the program needs none of these tools.

    python3 pictures.py OUTDIR [--svg-only] [--only NAME ...]
"""

import math
import os
import shutil
import subprocess
import sys
import tempfile

# ----------------------------------------------------------------- colours
ACCENT = '#7ebfff'          # rgba(126, 191, 255, 255)
ACCENT_DARK = '#2f78c4'
NAVY = '#0f2236'
OUTLINE = '#10202f'
BEIGE = '#eae6ca'           # rgb(234, 230, 202), background of the older pages
PRODUCT = '#f8d731'         # rgba(248, 215, 49, 255), product in the glass
STEEL_L = '#f2f4f6'
STEEL_D = '#8a949e'

PALETTES = {
    'blue':   ('#aad4ff', '#5aa6f0', '#1c5696'),
    'green':  ('#a6ef9c', '#4cc25a', '#1d7a2c'),
    'red':    ('#ff9d94', '#ef4a3c', '#a51c12'),
    'orange': ('#ffd08a', '#f89a1e', '#b65f00'),
    'grey':   ('#e6e6e6', '#a8a8a8', '#5c5c5c'),
    'gold':   ('#fff0a0', '#ffcc33', '#c78a00'),
    'white':  ('#ffffff', '#eef4fa', '#c4d3e2'),
}

FONT = "font-family='DejaVu Sans' font-weight='bold'"


def doc(w, h, body, defs='', bg=None):
    back = f"<rect width='{w}' height='{h}' fill='{bg}'/>" if bg else ''
    return (f"<svg xmlns='http://www.w3.org/2000/svg' width='{w}' height='{h}' "
            f"viewBox='0 0 {w} {h}'><defs>{defs}</defs>{back}{body}</svg>")


def lin_grad(gid, c1, c2, x1=0, y1=0, x2=1, y2=1):
    return (f"<linearGradient id='{gid}' x1='{x1}' y1='{y1}' x2='{x2}' y2='{y2}'>"
            f"<stop offset='0' stop-color='{c1}'/><stop offset='1' stop-color='{c2}'/>"
            f"</linearGradient>")


def rad_grad(gid, stops, cx=0.35, cy=0.3, r=0.8):
    s = ''.join(f"<stop offset='{o}' stop-color='{c}'/>" for o, c in stops)
    return f"<radialGradient id='{gid}' cx='{cx}' cy='{cy}' r='{r}'>{s}</radialGradient>"


def badge(cx, cy, r, pal='blue', gid=None):
    """A round, lit '3D' button face; returns (defs, body)."""
    light, mid, dark = PALETTES[pal]
    gid = gid or f'b_{pal}'
    defs = rad_grad(gid, [(0, light), (0.55, mid), (1, dark)], 0.38, 0.3, 0.85)
    body = (f"<circle cx='{cx + r * 0.05}' cy='{cy + r * 0.07}' r='{r}' fill='#000' opacity='0.35'/>"
            f"<circle cx='{cx}' cy='{cy}' r='{r}' fill='url(#{gid})' stroke='{OUTLINE}' "
            f"stroke-width='{r * 0.06:.2f}'/>"
            f"<ellipse cx='{cx}' cy='{cy - r * 0.5}' rx='{r * 0.62}' ry='{r * 0.3}' fill='#fff' opacity='0.28'/>")
    return defs, body


def place(glyph, cx, cy, size, shadow=True, fill='#fff', rot=0):
    """Places a glyph drawn in a 100 x 100 box, centred at (cx, cy), `size` wide."""
    s = size / 100.0
    tr = f"translate({cx - 50 * s:.2f},{cy - 50 * s:.2f}) scale({s:.4f})"
    if rot:
        tr += f" rotate({rot} 50 50)"
    out = ''
    if shadow:
        out += (f"<g transform='translate({size * 0.025:.2f},{size * 0.035:.2f}) {tr}' "
                f"fill='#000' stroke='#000' opacity='0.35'>{glyph('#000')}</g>")
    out += f"<g transform='{tr}' fill='{fill}' stroke='{fill}'>{glyph(fill)}</g>"
    return out


def icon(glyph, pal='blue', size=120, gsize=0.6, rot=0):
    c = size / 2
    r = size * 0.45
    d, b = badge(c, c - size * 0.01, r, pal)
    return doc(size, size, b + place(glyph, c, c - size * 0.01, size * gsize, rot=rot), d)


# --------------------------------------------------------------- glyphs
# Each glyph draws in a 100 x 100 box with the colour it is given.

def g_plus(c):
    return "<path stroke='none' d='M40 12h20v28h28v20h-28v28h-20v-28h-28v-20h28z'/>"


def g_cross(c):
    return "<path stroke='none' transform='rotate(45 50 50)' d='M41 8h18v33h33v18h-33v33h-18v-33h-33v-18h33z'/>"


def g_check(c):
    return f"<path fill='none' stroke='{c}' stroke-width='16' stroke-linecap='round' stroke-linejoin='round' d='M16 52 L40 76 L84 26'/>"


def g_arrow(c):  # pointing up
    return "<path stroke='none' d='M50 8 L88 48 L63 48 L63 92 L37 92 L37 48 L12 48 Z'/>"


def g_play(c):
    return "<path stroke='none' d='M28 12 L88 50 L28 88 Z'/>"


def g_pause(c):
    return "<rect stroke='none' x='20' y='14' width='22' height='72' rx='4'/><rect stroke='none' x='58' y='14' width='22' height='72' rx='4'/>"


def g_stop(c):
    return "<rect stroke='none' x='16' y='16' width='68' height='68' rx='9'/>"


def g_home(c):
    return ("<path stroke='none' d='M50 8 L94 48 L82 48 L82 90 L60 90 L60 64 L40 64 L40 90 L18 90 L18 48 L6 48 Z'/>"
            "<rect stroke='none' x='66' y='14' width='11' height='22'/>")


def g_info(c):
    return "<circle stroke='none' cx='50' cy='18' r='11'/><path stroke='none' d='M34 36h26v44h10v12h-36v-12h10v-32h-10z'/>"


def g_save(c):
    return ("<path stroke='none' fill-rule='evenodd' d='M10 10 H76 L90 24 V90 H10 Z "
            "M26 10 V36 H70 V10 Z M24 54 V90 H76 V54 Z'/>"
            "<rect stroke='none' x='55' y='14' width='10' height='18'/>"
            "<rect stroke='none' x='32' y='62' width='36' height='5' opacity='0.7'/>"
            "<rect stroke='none' x='32' y='73' width='36' height='5' opacity='0.7'/>")


def g_search(c):
    return (f"<circle cx='40' cy='40' r='26' fill='none' stroke='{c}' stroke-width='12'/>"
            f"<path stroke='{c}' stroke-width='17' stroke-linecap='round' d='M60 60 L86 86'/>")


def g_gear(c, teeth=8):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4) - math.pi / 2
        r = 46 if (i % 4) in (0, 1) else 34
        pts.append(f"{50 + r * math.cos(a):.1f},{50 + r * math.sin(a):.1f}")
    return (f"<path stroke='none' fill-rule='evenodd' d='M{' L'.join(pts)} Z "
            f"M50 35 A15 15 0 1 0 50.01 35 Z'/>")


def g_memory(c):
    return ("<path stroke='none' fill-rule='evenodd' d='M26 6 H80 Q86 6 86 12 V88 Q86 94 80 94 H20 Q14 94 14 88 V20 Z "
            "M30 14 h6 v20 h-6z M42 14 h6 v20 h-6z M54 14 h6 v20 h-6z M66 14 h6 v20 h-6z'/>"
            "<rect stroke='none' x='26' y='50' width='48' height='32' rx='4' opacity='0.55' fill='#000'/>"
            "<path stroke='none' fill='#fff' d='M38 58 h24 v6 h-24z M38 70 h16 v6 h-16z' opacity='0.9'/>")


def arc_arrow(cx, cy, r, a0, a1, width, head):
    """Clockwise arc from angle a0 to a1 (degrees) ending in an arrowhead."""
    def pt(a, rr=r):
        return cx + rr * math.cos(math.radians(a)), cy + rr * math.sin(math.radians(a))
    x0, y0 = pt(a0)
    x1, y1 = pt(a1)
    large = 1 if (a1 - a0) % 360 > 180 else 0
    s = (f"<path fill='none' stroke-width='{width}' stroke-linecap='round' "
         f"d='M{x0:.1f} {y0:.1f} A{r} {r} 0 {large} 1 {x1:.1f} {y1:.1f}'/>")
    a = math.radians(a1)
    dx, dy = -math.sin(a), math.cos(a)          # direction of travel
    nx, ny = math.cos(a), math.sin(a)           # outward
    tip = (x1 + dx * head * 1.1, y1 + dy * head * 1.1)
    b1 = (x1 + nx * head - dx * head * 0.2, y1 + ny * head - dy * head * 0.2)
    b2 = (x1 - nx * head - dx * head * 0.2, y1 - ny * head - dy * head * 0.2)
    s += (f"<path stroke='none' d='M{tip[0]:.1f} {tip[1]:.1f} L{b1[0]:.1f} {b1[1]:.1f} "
          f"L{b2[0]:.1f} {b2[1]:.1f} Z'/>")
    return s


def g_reload(c):
    return arc_arrow(50, 50, 32, 195, 320, 12, 15) + arc_arrow(50, 50, 32, 15, 140, 12, 15)


def g_caps(c):
    return (f"<path fill='none' stroke='{c}' stroke-width='9' stroke-linejoin='round' "
            "d='M50 8 L88 48 L66 48 L66 70 L34 70 L34 48 L12 48 Z'/>"
            "<rect stroke='none' x='30' y='80' width='40' height='12' rx='2'/>")


def g_backspace(c, hole='#2a6fb8'):
    return ("<path stroke='none' d='M30 16 H90 Q96 16 96 22 V78 Q96 84 90 84 H30 L4 50 Z'/>"
            f"<path stroke='{hole}' stroke-width='10' stroke-linecap='round' d='M44 34 L76 66 M76 34 L44 66'/>")


def g_text(t, size=56, y=70):
    def g(c):
        return (f"<text x='50' y='{y}' text-anchor='middle' {FONT} font-size='{size}' "
                f"stroke='none'>{t}</text>")
    return g


def g_cursor_left(c):
    return ("<path stroke='none' d='M8 50 L52 18 L52 82 Z'/>"
            "<rect stroke='none' x='64' y='14' width='10' height='72'/>"
            "<rect stroke='none' x='56' y='14' width='26' height='8'/><rect stroke='none' x='56' y='78' width='26' height='8'/>")


def g_cursor_right(c):
    return ("<path stroke='none' d='M92 50 L48 18 L48 82 Z'/>"
            "<rect stroke='none' x='26' y='14' width='10' height='72'/>"
            "<rect stroke='none' x='18' y='14' width='26' height='8'/><rect stroke='none' x='18' y='78' width='26' height='8'/>")


def star_points(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return ' '.join(pts)


def g_leaf(c):
    return ("<path stroke='none' d='M18 86 C10 40 40 12 90 10 C92 60 64 90 18 86 Z'/>"
            "<path fill='none' stroke='#1d7a2c' stroke-width='5' stroke-linecap='round' d='M22 82 C40 60 56 44 78 24'/>")


def g_drop(c):
    return "<path stroke='none' d='M50 6 C50 6 80 44 80 62 A30 30 0 0 1 20 62 C20 44 50 6 50 6 Z'/>"


def g_sparkle(c):
    return "<path stroke='none' d='M50 0 L58 42 L100 50 L58 58 L50 100 L42 58 L0 50 L42 42 Z'/>"


def g_clean(c):
    return (f"<g transform='translate(4 14) scale(0.8)'>{g_drop(c)}</g>"
            f"<g transform='translate(62 4) scale(0.34)'>{g_sparkle(c)}</g>"
            f"<g transform='translate(70 48) scale(0.22)'>{g_sparkle(c)}</g>"
            "<path stroke='none' fill='#2a6fb8' opacity='0.6' d='M30 70 A14 14 0 0 0 44 84 L44 78 A8 8 0 0 1 36 70 Z'/>")


def g_recipe(c):
    return ("<rect stroke='none' x='16' y='12' width='68' height='82' rx='6'/>"
            "<rect stroke='none' x='34' y='4' width='32' height='16' rx='4' fill='#5c5c5c'/>"
            "<g fill='#2a6fb8' stroke='none'>"
            "<circle cx='30' cy='38' r='5'/><rect x='40' y='34' width='34' height='8' rx='3'/>"
            "<circle cx='30' cy='56' r='5'/><rect x='40' y='52' width='34' height='8' rx='3'/>"
            "<circle cx='30' cy='74' r='5'/><rect x='40' y='70' width='26' height='8' rx='3'/></g>")


def g_whisk(c):
    return (f"<g fill='none' stroke='{c}' stroke-width='6'>"
            "<path d='M50 58 C22 40 24 6 50 6 C76 6 78 40 50 58'/>"
            "<path d='M50 58 C36 40 38 10 50 10 C62 10 64 40 50 58'/>"
            "<path d='M50 58 L50 10'/></g>"
            "<rect stroke='none' x='43' y='56' width='14' height='40' rx='6'/>")


def g_knife(c):
    return ("<path stroke='none' d='M8 66 L70 14 Q80 8 84 16 L40 74 Z'/>"
            "<rect stroke='none' x='6' y='62' width='40' height='14' rx='6' transform='rotate(-40 26 69)' fill='#5c5c5c'/>"
            "<g stroke='none'><rect x='54' y='62' width='16' height='16' rx='3'/>"
            "<rect x='74' y='62' width='16' height='16' rx='3'/><rect x='64' y='80' width='16' height='16' rx='3'/></g>")


def g_wifi(c, ko=False):
    col = '#9aa7b4' if ko else c
    s = (f"<g fill='none' stroke='{col}' stroke-width='10' stroke-linecap='round'>"
         "<path d='M10 40 A58 58 0 0 1 90 40'/><path d='M24 56 A38 38 0 0 1 76 56'/>"
         "<path d='M38 72 A18 18 0 0 1 62 72'/></g>"
         f"<circle cx='50' cy='86' r='8' stroke='none' fill='{col}'/>")
    return s


def g_warning(c):
    return ("<path stroke='#3a2a00' stroke-width='5' stroke-linejoin='round' fill='#ffcc33' d='M50 6 L96 90 L4 90 Z'/>"
            "<rect stroke='none' fill='#2a1c00' x='44' y='32' width='12' height='34' rx='4'/>"
            "<circle stroke='none' fill='#2a1c00' cx='50' cy='77' r='7'/>")


def g_blade_top(c, hub='#5c5c5c'):
    """Two-wing blade seen from above."""
    return ("<path stroke='none' d='M50 50 C60 30 80 18 96 22 C90 34 72 46 50 50 Z'/>"
            "<path stroke='none' d='M50 50 C40 70 20 82 4 78 C10 66 28 54 50 50 Z'/>"
            f"<circle stroke='none' cx='50' cy='50' r='11' fill='{hub}'/><circle stroke='none' cx='50' cy='50' r='4'/>")


# ---------------------------------------------------------- composed pictures

def voltage_tile(top, bottom, unit):
    """Tile picture offering the other supply value (visible part above the caption band)."""
    body = (f"<text x='62' y='27' text-anchor='middle' {FONT} font-size='22' fill='#fff' opacity='0.9'>{top}{unit}</text>"
            f"<path d='M62 33 v8 M54 37 l8 8 l8 -8' stroke='{ACCENT}' stroke-width='4' fill='none' "
            "stroke-linecap='round' stroke-linejoin='round'/>"
            f"<text x='62' y='68' text-anchor='middle' {FONT} font-size='25' fill='{ACCENT}' "
            f"stroke='{NAVY}' stroke-width='1'>{bottom}{unit}</text>")
    return doc(124, 124, body)


def tile_badge(glyph, pal='blue', gsize=40, size=70):
    """Square icon drawn small enough to sit above a tile's caption band unscaled."""
    c = size / 2
    d, b = badge(c, c, size * 0.45, pal)
    return doc(size, size, b + place(glyph, c, c, gsize * size / 70.0), d)


def top_tile(inner, defs=''):
    """A 124 x 124 picture scaled onto a tile: drawing kept in the upper 70 px."""
    return doc(124, 124, inner, defs)


def p_error_state():
    return top_tile(f"<g transform='translate(26 2) scale(0.72)'>{g_warning('#fff')}</g>")


def p_set_time():
    body = ("<rect x='20' y='10' width='58' height='54' rx='6' fill='#fff' stroke='#10202f' stroke-width='2'/>"
            f"<rect x='20' y='10' width='58' height='15' rx='6' fill='{ACCENT_DARK}'/>"
            "<rect x='28' y='4' width='6' height='12' rx='2' fill='#5c5c5c'/><rect x='64' y='4' width='6' height='12' rx='2' fill='#5c5c5c'/>"
            f"<text x='46' y='56' text-anchor='middle' {FONT} font-size='26' fill='#10202f'>31</text>"
            "<circle cx='84' cy='46' r='22' fill='#fff' stroke='#10202f' stroke-width='2'/>"
            f"<circle cx='84' cy='46' r='18' fill='none' stroke='{ACCENT}' stroke-width='3'/>"
            "<path d='M84 46 V32 M84 46 L95 52' stroke='#10202f' stroke-width='4' stroke-linecap='round'/>"
            "<circle cx='84' cy='46' r='3' fill='#10202f'/>")
    return top_tile(body)


def p_release():
    """RELEASE BLADE: the blade comes off the end of its shaft (drawing above the caption band)."""
    body = ("<rect x='50' y='0' width='24' height='10' rx='3' fill='#5c6670' stroke='#fff' stroke-width='1.5'/>"
            "<rect x='56' y='8' width='12' height='20' fill='#c8d0d8' stroke='#fff' stroke-width='1.5'/>")
    body += blade_side(62, 50, w=84, edge='#fff')
    body += ("<path d='M62 28 V36' stroke='#c8d0d8' stroke-width='3' stroke-dasharray='2 2'/>"
             f"<path d='M104 10 V46 M95 36 L104 48 L113 36' fill='none' stroke='{ACCENT}' stroke-width='6' "
             "stroke-linecap='round' stroke-linejoin='round'/>"
             f"<path d='M20 10 V46 M11 36 L20 48 L29 36' fill='none' stroke='{ACCENT}' stroke-width='6' "
             "stroke-linecap='round' stroke-linejoin='round'/>")
    return top_tile(body)


def p_tree():
    """CLEAN TREE: the shaft under a spray of water (70 x 70, unscaled on a tile)."""
    d, b = badge(35, 35, 31.5, 'blue')
    body = b + ("<rect x='31' y='12' width='8' height='44' rx='3' fill='#fff' stroke='#10202f' stroke-width='1.5'/>"
                "<rect x='23' y='50' width='24' height='7' rx='3' fill='#e0e6ec' stroke='#10202f' stroke-width='1.5'/>")
    for x, y in ((18, 22), (52, 22), (14, 36), (56, 36), (20, 48), (50, 48)):
        body += f"<g transform='translate({x - 4} {y - 5}) scale(0.08 0.1)' fill='#fff'>{g_drop('#fff')}</g>"
    return doc(70, 70, body, d)


def p_star_3d():
    defs = rad_grad('gs', [(0, '#fff6b0'), (0.5, '#ffcc33'), (1, '#c78a00')], 0.4, 0.3, 0.8)
    pts = star_points(62, 60, 56, 24)
    body = (f"<polygon points='{star_points(65, 64, 56, 24)}' fill='#000' opacity='0.35'/>"
            f"<polygon points='{pts}' fill='url(#gs)' stroke='#5a3b00' stroke-width='3' stroke-linejoin='round'/>")
    body += place(g_check, 62, 64, 40, shadow=False, fill='#fff')
    return doc(124, 124, body, defs)


def p_star_small():
    defs = rad_grad('gs', [(0, '#fff6b0'), (0.5, '#ffcc33'), (1, '#c78a00')], 0.4, 0.3, 0.8)
    body = (f"<polygon points='{star_points(60, 64, 56, 24)}' fill='url(#gs)' stroke='#5a3b00' "
            "stroke-width='4' stroke-linejoin='round'/>")
    return doc(120, 120, body, defs)


def small_arrow(rot):
    """Flat arrow for the plain buttons; reads on white keys and dark buttons."""
    defs = lin_grad('ga', '#a9d4ff', '#2a6fb8', 0, 0, 0, 1)
    g = (f"<path d='M60 10 L108 60 L78 60 L78 110 L42 110 L42 60 L12 60 Z' fill='url(#ga)' "
         f"stroke='{NAVY}' stroke-width='6' stroke-linejoin='round' transform='rotate({rot} 60 60)'/>")
    return doc(120, 120, g, defs)


def p_left_arrow():
    defs = lin_grad('ga', '#a9d4ff', '#2a6fb8', 0, 0, 0, 1)
    body = (f"<path d='M8 60 L58 14 L58 42 L112 42 L112 78 L58 78 L58 106 Z' fill='url(#ga)' "
            f"stroke='{NAVY}' stroke-width='6' stroke-linejoin='round'/>")
    return doc(120, 120, body, defs)


def p_search_flat():
    body = place(g_search, 60, 60, 104, shadow=False, fill=NAVY)
    body += place(g_search, 58, 58, 96, shadow=False, fill=ACCENT)
    return doc(120, 120, body)


def p_clean_custom_negative():
    defs = rad_grad('gw', [(0, '#ffffff'), (1, '#d6e6f5')], 0.4, 0.3, 0.8)
    body = (f"<circle cx='60' cy='60' r='54' fill='url(#gw)' stroke='{ACCENT_DARK}' stroke-width='5'/>"
            f"<g transform='translate(18 16) scale(0.66)' fill='{ACCENT_DARK}'>{g_drop(ACCENT_DARK)}</g>"
            f"<g transform='translate(58 58) scale(0.38)' fill='{NAVY}'>{g_gear(NAVY)}</g>")
    return doc(120, 120, body, defs)


def p_wifi(ko):
    size = 70
    body = f"<g transform='translate(3 2) scale(0.64)'>{g_wifi('#000', ko)}</g>".replace("stroke='#9aa7b4'", "stroke='#000'")
    body = f"<g opacity='0.45'>{body}</g>"
    body += f"<g transform='translate(2 0) scale(0.64)'>{g_wifi(ACCENT, ko)}</g>"
    if ko:
        body += ("<circle cx='52' cy='52' r='15' fill='#e53935' stroke='#fff' stroke-width='3'/>"
                 "<path d='M45 45 L59 59 M59 45 L45 59' stroke='#fff' stroke-width='5' stroke-linecap='round'/>")
    return doc(size, size, body)


def p_porzione(c_mid, c_edge):
    defs = (f"<linearGradient id='gp' x1='0' y1='0' x2='1' y2='0'><stop offset='0' stop-color='{c_edge}'/>"
            f"<stop offset='0.35' stop-color='{c_mid}'/><stop offset='0.65' stop-color='{c_mid}'/>"
            f"<stop offset='1' stop-color='{c_edge}'/></linearGradient>")
    return doc(99, 1, "<rect width='99' height='1' fill='url(#gp)'/>", defs)


def glass_outline(x0, x1, top, bottom, rim_top):
    """Glass drawn around an inner area x0..x1, top..bottom (the running screen's segments)."""
    return (f"<path d='M{x0 - 7} {rim_top} L{x0 - 3} {bottom + 4} Q{x0 - 2} {bottom + 10} {x0 + 6} {bottom + 10} "
            f"L{x1 - 6} {bottom + 10} Q{x1 + 2} {bottom + 10} {x1 + 3} {bottom + 4} L{x1 + 7} {rim_top}' "
            f"fill='#ffffff' fill-opacity='0.55' stroke='{ACCENT_DARK}' stroke-width='4' stroke-linejoin='round'/>"
            f"<rect x='{x0 - 11}' y='{rim_top - 5}' width='{x1 - x0 + 22}' height='7' rx='3' fill='{ACCENT}' "
            f"stroke='{ACCENT_DARK}' stroke-width='1.5'/>"
            f"<path d='M{x0 + 6} {rim_top + 12} L{x0 + 9} {bottom - 4}' stroke='#fff' stroke-width='4' "
            "stroke-linecap='round' opacity='0.8'/>")


def p_glass_small():
    # The running screen lays 1-pixel segments (x 31..130 of this 161-wide label,
    # centred in 15-pixel rows, so from label row 73) over the glass; the
    # standard glass holds 98 rows, the big one 160.
    return doc(161, 265, glass_outline(31, 130, 73, 171, 64))


def p_glass_big():
    return doc(161, 265, glass_outline(31, 130, 73, 233, 64))


def p_fullglass():
    body = ("<path d='M20 24 L30 196 Q31 204 40 204 L120 204 Q129 204 130 196 L140 24 Z' fill='#fff' "
            f"stroke='{ACCENT_DARK}' stroke-width='5' stroke-linejoin='round'/>"
            f"<path d='M26 50 Q50 42 80 50 T134 48 L130 196 Q129 200 120 200 L40 200 Q31 200 30 196 Z' fill='{PRODUCT}'/>"
            "<g fill='#fff' opacity='0.7'><circle cx='60' cy='90' r='5'/><circle cx='96' cy='120' r='4'/>"
            "<circle cx='70' cy='160' r='6'/><circle cx='108' cy='72' r='3'/></g>"
            f"<rect x='12' y='16' width='136' height='10' rx='4' fill='{ACCENT}' stroke='{ACCENT_DARK}' stroke-width='2'/>"
            "<path d='M34 40 L42 186' stroke='#fff' stroke-width='5' stroke-linecap='round' opacity='0.7'/>")
    return doc(160, 210, body)


def p_too_much():
    """Too much product: the glass is heaped above its rim and runs over."""
    body = (f"<path d='M22 44 Q28 26 46 30 Q58 16 74 28 Q92 24 96 44 Z' fill='{PRODUCT}' stroke='#c79a00' stroke-width='2'/>"
            "<path d='M24 44 L32 130 Q33 136 40 136 L78 136 Q85 136 86 130 L94 44 Z' fill='#fff' "
            f"stroke='{ACCENT_DARK}' stroke-width='4' stroke-linejoin='round'/>"
            f"<path d='M27 50 L33 130 Q34 133 40 133 L78 133 Q84 133 85 130 L91 50 Z' fill='{PRODUCT}'/>"
            f"<rect x='18' y='40' width='82' height='7' rx='3' fill='{ACCENT}' stroke='{ACCENT_DARK}' stroke-width='1.5'/>"
            f"<path d='M18 44 Q14 60 16 72 Q19 78 21 70 Q22 58 24 46 Z' fill='{PRODUCT}' stroke='#c79a00' stroke-width='1.5'/>"
            f"<path d='M100 44 Q104 66 102 86 Q99 92 97 84 Q96 64 94 46 Z' fill='{PRODUCT}' stroke='#c79a00' stroke-width='1.5'/>"
            "<circle cx='100' cy='16' r='14' fill='#ef4a3c' stroke='#fff' stroke-width='2'/>"
            f"<text x='100' y='23' text-anchor='middle' {FONT} font-size='20' fill='#fff'>!</text>")
    return doc(118, 143, body)


def p_ice_cube():
    body = ("<path d='M10 22 L32 10 L54 22 L54 46 L32 58 L10 46 Z' fill='#d8f0ff' stroke='#5aa6e0' stroke-width='2.5' stroke-linejoin='round'/>"
            "<path d='M10 22 L32 34 L54 22 M32 34 V58' stroke='#5aa6e0' stroke-width='2.5' fill='none'/>"
            "<path d='M18 24 L32 17' stroke='#fff' stroke-width='3' stroke-linecap='round'/>")
    return doc(64, 64, body)


def circle_arrow_ring(color, width=7):
    return (f"<path d='M50 12 A38 38 0 1 1 17 31' fill='none' stroke='{color}' stroke-width='{width}' stroke-linecap='round'/>"
            f"<path d='M4 24 L26 19 L21 44 Z' fill='{color}' stroke='{color}' stroke-width='2' stroke-linejoin='round'/>")


def p_circle_arrow():
    # The stroke counter is written over this picture in the accent colour: dark disc, light ring.
    body = (f"<circle cx='50' cy='50' r='46' fill='{NAVY}'/>" + circle_arrow_ring('#fff', 7))
    return doc(100, 100, body)


def p_circle_arrow_white():
    return doc(100, 100, f"<g transform='translate(6 6) scale(0.88)'>{circle_arrow_ring('#fff', 9)}</g>")


def p_black_arrow_circle():
    return doc(100, 100, circle_arrow_ring('#000', 7))


def p_weight():
    body = (f"<circle cx='42' cy='24' r='13' fill='none' stroke='{NAVY}' stroke-width='8'/>"
            f"<path d='M18 38 H66 L80 92 Q81 96 76 96 H8 Q3 96 4 92 Z' fill='{NAVY}'/>"
            f"<text x='42' y='82' text-anchor='middle' {FONT} font-size='30' fill='{ACCENT}'>g</text>")
    return doc(84, 100, body)


def p_arrow_speed():
    defs = lin_grad('gv', ACCENT, ACCENT_DARK, 0, 0, 0, 1)
    body = (f"<path d='M17.5 2 L33 24 L23 24 L23 96 L33 96 L17.5 118 L2 96 L12 96 L12 24 L2 24 Z' fill='url(#gv)' "
            f"stroke='{NAVY}' stroke-width='2' stroke-linejoin='round'/>"
            "<g stroke='#fff' stroke-width='2'><path d='M14 44 h7 M14 60 h7 M14 76 h7'/></g>")
    return doc(35, 120, body, defs)


def p_arrow_time():
    body = (f"<g transform='translate(0 0)'>{circle_arrow_ring('#fff', 8)}</g>"
            "<path d='M50 30 V52 L64 60' fill='none' stroke='#fff' stroke-width='8' stroke-linecap='round' stroke-linejoin='round'/>")
    return doc(100, 100, body)


def p_time():
    body = ("<rect x='33' y='2' width='14' height='8' rx='2' fill='#5c5c5c'/>"
            "<path d='M64 14 l6 -6 l5 5 l-6 6 z' fill='#5c5c5c'/>"
            f"<circle cx='40' cy='40' r='28' fill='#fff' stroke='{NAVY}' stroke-width='5'/>"
            f"<path d='M40 40 L40 18 A22 22 0 0 1 59 29 Z' fill='{ACCENT}'/>"
            f"<path d='M40 40 V20' stroke='{NAVY}' stroke-width='4' stroke-linecap='round'/>"
            f"<circle cx='40' cy='40' r='4' fill='{NAVY}'/>")
    return doc(80, 70, body)


def p_pression_icon():
    body = (f"<circle cx='40' cy='42' r='32' fill='#fff' stroke='{NAVY}' stroke-width='5'/>"
            "<path d='M18 52 A23 23 0 0 1 30 20' fill='none' stroke='#4cc25a' stroke-width='6'/>"
            "<path d='M30 20 A23 23 0 0 1 54 21' fill='none' stroke='#ffcc33' stroke-width='6'/>"
            "<path d='M54 21 A23 23 0 0 1 62 52' fill='none' stroke='#ef4a3c' stroke-width='6'/>"
            f"<path d='M40 44 L56 28' stroke='{NAVY}' stroke-width='5' stroke-linecap='round'/>"
            f"<circle cx='40' cy='44' r='6' fill='{NAVY}'/>")
    return doc(80, 80, body)


def small_glass(x=31, y=40, w=40, h=56, lid=True):
    s = (f"<path d='M{x} {y} L{x + 4} {y + h} L{x + w - 4} {y + h} L{x + w} {y} Z' fill='#fff' "
         f"stroke='{ACCENT_DARK}' stroke-width='3' stroke-linejoin='round'/>"
         f"<path d='M{x + 3} {y + 22} L{x + 5} {y + h - 2} L{x + w - 5} {y + h - 2} L{x + w - 3} {y + 22} Z' fill='{PRODUCT}'/>")
    if lid:
        s += f"<rect x='{x - 5}' y='{y - 8}' width='{w + 10}' height='8' rx='3' fill='#5c6670'/>"
    return s


def p_pression(kind):
    body = small_glass(31, 44, 40, 58)
    if kind == 'none':
        body += ("<circle cx='51' cy='20' r='15' fill='none' stroke='#8a949e' stroke-width='5'/>"
                 "<path d='M41 30 L61 10' stroke='#8a949e' stroke-width='5' stroke-linecap='round'/>")
    elif kind == 'vacum':   # air drawn out of the glass
        body += ("<path d='M51 32 V6 M41 14 L51 4 L61 14' fill='none' stroke='#2a6fb8' stroke-width='6' "
                 "stroke-linecap='round' stroke-linejoin='round'/>"
                 f"<text x='51' y='80' text-anchor='middle' {FONT} font-size='26' fill='#2a6fb8'>−</text>")
    elif kind == 'inflate':  # air pushed into the glass
        body += ("<path d='M51 4 V30 M41 22 L51 32 L61 22' fill='none' stroke='#ef4a3c' stroke-width='6' "
                 "stroke-linecap='round' stroke-linejoin='round'/>"
                 f"<text x='51' y='82' text-anchor='middle' {FONT} font-size='26' fill='#ef4a3c'>+</text>")
    elif kind == 'air_flow':  # air passing through
        body += ("<g fill='none' stroke='#4cc25a' stroke-width='5' stroke-linecap='round'>"
                 "<path d='M8 14 Q24 4 40 14 T72 14'/><path d='M30 28 Q46 18 62 28 T94 28'/></g>"
                 "<path d='M94 28 L84 20 M94 28 L84 34' stroke='#4cc25a' stroke-width='5' stroke-linecap='round'/>")
    return doc(102, 110, body)


def blade_side(cx, cy, w=52, shaft_top=None, shaft_w=8, color='#5c6670', edge=NAVY):
    """Blade seen from the side: a wing with raised tips on a hub, under its shaft."""
    W = w / 2.0
    t = max(2.5, w * 0.06)
    s = ''
    if shaft_top is not None:
        s += (f"<rect x='{cx - shaft_w / 2}' y='{shaft_top}' width='{shaft_w}' height='{cy - shaft_top}' "
              f"fill='#c8d0d8' stroke='{edge}' stroke-width='{max(1.2, w * 0.012):.1f}'/>")
    s += (f"<path d='M{cx - W} {cy - 1.8 * t} Q{cx - W * 0.45} {cy - 0.2 * t} {cx} {cy - 0.2 * t} "
          f"Q{cx + W * 0.45} {cy - 0.2 * t} {cx + W} {cy - 1.8 * t} "
          f"Q{cx + W * 0.5} {cy + 1.2 * t} {cx} {cy + 1.1 * t} Q{cx - W * 0.5} {cy + 1.2 * t} {cx - W} {cy - 1.8 * t} Z' "
          f"fill='#e6ebf0' stroke='{edge}' stroke-width='{max(1.5, w * 0.015):.1f}' stroke-linejoin='round'/>")
    h = max(5, w * 0.09)
    s += (f"<rect x='{cx - h}' y='{cy - 1.2 * t}' width='{2 * h}' height='{2.6 * t}' rx='{t * 0.5:.1f}' "
          f"fill='{color}' stroke='{edge}' stroke-width='{max(1.2, w * 0.012):.1f}'/>")
    return s


def p_blade():
    body = f"<g transform='translate(6 6) scale(1.08)'><g fill='#c8d0d8' stroke='{NAVY}' stroke-width='3'>"
    body += ("<path d='M50 50 C60 30 80 18 96 22 C90 34 72 46 50 50 Z'/>"
             "<path d='M50 50 C40 70 20 82 4 78 C10 66 28 54 50 50 Z'/></g>"
             f"<circle cx='50' cy='50' r='11' fill='#5c6670' stroke='{NAVY}' stroke-width='3'/>"
             "<circle cx='50' cy='50' r='4' fill='#fff'/></g>")
    return doc(120, 120, body)


def p_shaft_blade():
    body = blade_side(60, 92, w=92, shaft_top=8, shaft_w=14)
    body += f"<rect x='46' y='8' width='28' height='12' rx='3' fill='#5c6670' stroke='{NAVY}' stroke-width='2'/>"
    return doc(120, 120, body)


def p_band():
    defs = lin_grad('gb', '#3b4a5c', '#0e151d', 0, 0, 0, 1)
    body = (f"<rect x='1' y='1' width='128' height='30' rx='8' fill='url(#gb)' stroke='{ACCENT}' stroke-width='2'/>"
            "<rect x='8' y='3' width='114' height='3' rx='1.5' fill='#fff' opacity='0.18'/>")
    return doc(130, 32, body, defs)


def p_emulsion_row(arrow_x, on):
    """Step row of the emulsion table; the arrow end is round where the step's arrow icon sits."""
    fill1, fill2, edge = (('#3b4a5c', '#141c25', ACCENT) if on else ('#8d8d8d', '#5e5e5e', '#b4b4b4'))
    defs = lin_grad('gr', fill1, fill2, 0, 0, 0, 1)
    cy = 25
    body = (f"<rect x='3' y='11' width='329' height='28' rx='14' fill='url(#gr)' stroke='{edge}' stroke-width='2'/>"
            f"<circle cx='{arrow_x}' cy='{cy}' r='22' fill='url(#gr)' stroke='{edge}' stroke-width='2'/>"
            f"<rect x='{arrow_x - 30 if arrow_x > 100 else arrow_x}' y='12' width='30' height='26' fill='url(#gr)'/>"
            "<rect x='16' y='14' width='300' height='3' rx='1.5' fill='#fff' opacity='0.15'/>")
    return doc(335, 51, body, defs)


# ---------------------------------------------------- the machine, for the dialogs

def machine(door=0.0, glass=None, ring=None, lock=None, warn=False):
    """Front view of the machine on black, 130 x 140.

    door: 0 fully open (raised into the head), 1 closed.  glass: x offset of the
    glass from its place (None = no glass).  ring: y offset of the seal above the
    rim (None = no seal).  lock: None, or the closed-lock marker's opacity.
    """
    s = (f"<rect x='10' y='8' width='110' height='126' rx='10' fill='#e3e8ee' stroke='#8a949e' stroke-width='2'/>"
         f"<rect x='22' y='16' width='86' height='16' rx='4' fill='#1b2631'/>"
         f"<rect x='26' y='20' width='38' height='8' rx='2' fill='{ACCENT}'/>"
         "<circle cx='96' cy='24' r='4' fill='#4cc25a'/>"
         "<rect x='26' y='40' width='78' height='82' rx='4' fill='#1a1f25'/>"
         "<rect x='30' y='114' width='70' height='6' rx='2' fill='#8a949e'/>"
         "<rect x='62' y='40' width='6' height='18' fill='#c8d0d8'/>"
         "<path d='M52 58 Q58 54 65 58 Q72 62 78 58 L78 61 Q72 64 65 61 Q58 58 52 61 Z' fill='#e6ebf0'/>")
    if glass is not None:
        gx = glass
        s += (f"<g transform='translate({gx} 0)'>"
              "<path d='M47 68 L51 113 L79 113 L83 68 Z' fill='#fff' fill-opacity='0.85' stroke='#7ebfff' stroke-width='2.5'/>"
              f"<path d='M49 86 L51 111 L79 111 L81 86 Z' fill='{PRODUCT}'/></g>")
    if ring is not None:
        s += (f"<ellipse cx='65' cy='{67 - ring}' rx='20' ry='4.5' fill='none' stroke='#ff9d2e' stroke-width='4'/>")
    # the door: a tinted window that slides down from the head
    top = 40 - (1 - door) * 80
    s += (f"<g clip-path='url(#chamber)'><rect x='24' y='{top}' width='82' height='84' rx='4' "
          f"fill='{ACCENT}' fill-opacity='0.45' stroke='{ACCENT}' stroke-width='3'/>"
          f"<rect x='30' y='{top + 76}' width='70' height='5' rx='2' fill='{ACCENT_DARK}'/></g>")
    if warn:
        s += ("<circle cx='108' cy='116' r='13' fill='#ef4a3c' stroke='#fff' stroke-width='2'/>"
              f"<text x='108' y='122' text-anchor='middle' {FONT} font-size='18' fill='#fff'>!</text>")
    if lock is not None:
        s += (f"<g opacity='{lock}' transform='translate(94 104)'>"
              "<circle cx='14' cy='14' r='15' fill='#4cc25a' stroke='#fff' stroke-width='2'/>"
              "<path d='M7 14 L12 19 L21 9' fill='none' stroke='#fff' stroke-width='4' stroke-linecap='round' stroke-linejoin='round'/></g>")
    defs = "<clipPath id='chamber'><rect x='24' y='38' width='82' height='86'/></clipPath>"
    return s, defs


def hint_arrow(d, width=4):
    """The yellow arrow that shows the operator which way to move something."""
    return (f"<path d='{d}' fill='none' stroke='#ffcc33' stroke-width='{width}' "
            "stroke-linecap='round' stroke-linejoin='round'/>")


DOOR_DOWN = 'M118 44 V76 M111 68 L118 78 L125 68'


def machine_frames(states, delays):
    """Frames of the front view; each state is the keyword arguments of machine()
    plus 'hint', an arrow drawn over it."""
    frames = []
    for st in states:
        st = dict(st)
        hint = st.pop('hint', None)
        body, defs = machine(**st)
        if hint:
            body += hint_arrow(hint)
        frames.append(doc(130, 140, body, defs, bg='#000'))
    return frames, delays


def anim_machine_open():
    """The lid is open (warning), then it slides shut."""
    states = [dict(door=d, glass=0, warn=w, hint=DOOR_DOWN if d < 1 else None)
              for d, w in [(0, True), (0, False), (0, True), (0.25, True), (0.5, True),
                           (0.75, True), (1, True), (1, True)]]
    return machine_frames(states, [50, 50, 50, 30, 30, 30, 60, 80])


def anim_new_state():
    """Close the lid again: it comes down and latches (green mark)."""
    states = [dict(door=d, glass=0, lock=k, hint=DOOR_DOWN if d < 1 else None)
              for d, k in [(0.3, None), (0.55, None), (0.8, None), (1, None), (1, 0.5), (1, 1), (1, 1)]]
    return machine_frames(states, [30] * 6 + [120])


def anim_glass_presence():
    """The glass slides in onto its place under the blade (or out of it)."""
    states = [dict(door=0, glass=gx, hint='M100 30 H76 M84 24 L74 30 L84 36' if gx > 0 else None)
              for gx in (70, 52, 34, 18, 6, 0, 0)]
    return machine_frames(states, [25] * 6 + [120])


def anim_oring_presence():
    """Close-up: the gasket seal comes down over the rim of the glass."""
    frames, delays = [], []
    for off in (40, 30, 20, 10, 3, 0, 0):
        body = ("<path d='M30 52 L40 132 L90 132 L100 52 Z' fill='#fff' stroke='#7ebfff' stroke-width='4' stroke-linejoin='round'/>"
                f"<path d='M34 80 L40 128 L90 128 L96 80 Z' fill='{PRODUCT}'/>"
                "<path d='M40 62 L46 120' stroke='#dfe9f4' stroke-width='4' stroke-linecap='round'/>")
        y = 52 - off
        back = (f"<path d='M27 {y} A38 8 0 0 1 103 {y}' fill='none' stroke='#c86a00' stroke-width='7'/>")
        front = (f"<path d='M27 {y} A38 8 0 0 0 103 {y}' fill='none' stroke='#ff9d2e' stroke-width='7'/>")
        arrow = ''
        if off > 0:
            arrow = hint_arrow('M116 10 V34 M109 26 L116 36 L123 26')
        ok = ''
        if off == 0 and len(frames) == 6:
            ok = ("<circle cx='108' cy='118' r='14' fill='#4cc25a' stroke='#fff' stroke-width='2'/>"
                  "<path d='M101 118 L106 123 L115 113' fill='none' stroke='#fff' stroke-width='4' stroke-linecap='round'/>")
        frames.append(doc(130, 140, back + body + front + arrow + ok, bg='#000'))
        delays.append(30)
    delays[-1] = 120
    return frames, delays


def anim_glass_filter():
    """Side view: the glass is carried from the front to its place behind the machine."""
    frames, delays = [], []
    path = [(104, 0), (92, -18), (70, -28), (46, -30), (22, -22), (14, 0), (14, 0)]
    for i, (gx, lift) in enumerate(path):
        body = ("<rect x='34' y='10' width='58' height='120' rx='8' fill='#e3e8ee' stroke='#8a949e' stroke-width='2'/>"
                "<path d='M92 18 H114 Q118 18 118 24 V40 H92 Z' fill='#c8d0d8' stroke='#8a949e' stroke-width='2'/>"
                f"<rect x='40' y='20' width='10' height='24' rx='2' fill='{ACCENT}'/>"
                "<rect x='4' y='128' width='122' height='6' rx='2' fill='#5c6670'/>"
                f"<text x='20' y='24' text-anchor='middle' {FONT} font-size='9' fill='#9aa7b4'>BACK</text>"
                f"<text x='112' y='58' text-anchor='middle' {FONT} font-size='9' fill='#9aa7b4'>FRONT</text>")
        gy = 96 + lift
        glass = (f"<g transform='translate({gx - 13} {gy})'>"
                 "<path d='M0 0 L3 32 L23 32 L26 0 Z' fill='#fff' stroke='#7ebfff' stroke-width='2.5' stroke-linejoin='round'/>"
                 f"<path d='M2 12 L3 30 L23 30 L24 12 Z' fill='{PRODUCT}'/></g>")
        arrow = ("<path d='M104 80 Q66 40 22 78' fill='none' stroke='#ffcc33' stroke-width='3' stroke-dasharray='6 4'/>"
                 "<path d='M16 70 L20 84 L32 76' fill='none' stroke='#ffcc33' stroke-width='3' stroke-linecap='round' stroke-linejoin='round'/>")
        # the glass passes in front of the machine's side while it moves
        frames.append(doc(130, 140, body + arrow + glass, bg='#000'))
        delays.append(30 if i < len(path) - 1 else 120)
    return frames, delays


def anim_reload():
    frames = []
    for i in range(8):
        d, b = badge(60, 59, 54, 'blue')
        frames.append(doc(120, 120, b + place(g_reload, 60, 59, 72, rot=i * 45), d))
    return frames, [8] * 8


def anim_lama():
    """Milling: the blade spins (function icon, 45 x 45 on the page)."""
    frames = []
    for i in range(6):
        d, b = badge(45, 45, 41, 'blue')
        frames.append(doc(90, 90, b + place(g_blade_top, 45, 45, 66, rot=i * 30), d))
    return frames, [8] * 6


def spinning_blade(cx, cy, rx, ry, angle, shaft_top=None):
    """A blade seen slightly from above, turned by `angle` degrees."""
    s = ''
    if shaft_top is not None:
        s += f"<rect x='{cx - 3}' y='{shaft_top}' width='6' height='{cy - shaft_top}' fill='#c8d0d8' stroke='{NAVY}' stroke-width='1.5'/>"
    s += f"<ellipse cx='{cx}' cy='{cy}' rx='{rx + 4}' ry='{ry + 2}' fill='none' stroke='{ACCENT}' stroke-width='2' stroke-dasharray='5 4' opacity='0.8'/>"
    for k in (0, 180):
        a = math.radians(angle + k)
        x = cx + rx * math.cos(a)
        y = cy + ry * math.sin(a)
        # a wing is a thin lens from the hub to (x, y)
        nx, ny = -(y - cy) * (rx / ry) * 0.22, (x - cx) * (ry / rx) * 0.9
        s += (f"<path d='M{cx} {cy} Q{(cx + x) / 2 + nx:.1f} {(cy + y) / 2 + ny:.1f} {x:.1f} {y:.1f} "
              f"Q{(cx + x) / 2 - nx * 0.2:.1f} {(cy + y) / 2 - ny * 0.2:.1f} {cx} {cy} Z' fill='#dfe6ee' stroke='{NAVY}' stroke-width='1.8' stroke-linejoin='round'/>")
    s += f"<ellipse cx='{cx}' cy='{cy}' rx='5' ry='3' fill='#5c6670' stroke='{NAVY}' stroke-width='1'/>"
    return s


def anim_cutclean():
    """SPEED CLEAN: the blade spins fast and throws water (120 x 60)."""
    frames = []
    for i in range(6):
        body = spinning_blade(60, 38, 40, 12, i * 30, shaft_top=0)
        for j, (x, y) in enumerate(((12, 20), (104, 18), (20, 50), (98, 52))):
            if (i + j) % 2 == 0:
                body += f"<g transform='translate({x - 5} {y - 7}) scale(0.1 0.13)' fill='#2a6fb8'>{g_drop('#2a6fb8')}</g>"
        frames.append(doc(120, 60, body))
    return frames, [7] * 6


def anim_cutspeed():
    """Cut speed: the blade turns, with a rotation arrow (90 x 56)."""
    frames = []
    for i in range(6):
        body = spinning_blade(45, 30, 32, 12, i * 30, shaft_top=0)
        body += ("<path d='M12 44 A36 12 0 0 0 78 44' fill='none' stroke='#2a6fb8' stroke-width='3.5' stroke-linecap='round'/>"
                 "<path d='M70 38 L80 44 L70 50' fill='none' stroke='#2a6fb8' stroke-width='3.5' stroke-linecap='round' stroke-linejoin='round'/>")
        frames.append(doc(90, 56, body))
    return frames, [7] * 6


def anim_affspeed():
    """Immersion speed: the shaft goes down into the glass and up again (90 x 70)."""
    frames = []
    offs = [0, 6, 12, 18, 12, 6]
    for o in offs:
        body = ("<path d='M22 30 L26 68 L64 68 L68 30 Z' fill='#fff' fill-opacity='0.8' stroke='#2a6fb8' stroke-width='2.5' stroke-linejoin='round'/>"
                f"<path d='M24 46 L26 66 L64 66 L66 46 Z' fill='{PRODUCT}'/>")
        body += blade_side(45, 22 + o, w=34, shaft_top=0, shaft_w=6)
        body += ("<path d='M80 10 V58 M74 18 L80 8 L86 18 M74 50 L80 60 L86 50' fill='none' stroke='#2a6fb8' "
                 "stroke-width='3.5' stroke-linecap='round' stroke-linejoin='round'/>")
        frames.append(doc(90, 70, body))
    return frames, [12] * 6


# ------------------------------------------------ blade release procedure (480 x 272)

def release_scene(shaft_y, blade_on_shaft, blade_y=None, arrow=None, moves=None):
    """Dark scene in the middle of the screen; texts and buttons stay clear of it."""
    s = ("<rect width='480' height='272' fill='#0b0f14'/>"
         "<rect x='150' y='200' width='180' height='10' rx='4' fill='#4a5664' stroke='#9aa7b4' stroke-width='1.5'/>"
         "<path d='M204 200 V182 H216 V192 H264 V182 H276 V200 Z' fill='#5c6670' stroke='#c8d0d8' stroke-width='2'/>")
    s += ("<rect x='172' y='38' width='136' height='24' rx='7' fill='#3a4450' stroke='#c8d0d8' stroke-width='2'/>"
          f"<rect x='231' y='60' width='18' height='{shaft_y - 60}' fill='#c8d0d8' stroke='#fff' stroke-width='1.5'/>")
    if blade_on_shaft:
        s += blade_side(240, shaft_y, w=150, edge='#fff')
    if blade_y is not None:
        s += blade_side(240, blade_y, w=150, edge='#fff')
    if arrow == 'down':
        s += ("<path d='M350 70 V150 M332 130 L350 154 L368 130' fill='none' stroke='#7ebfff' stroke-width='10' "
              "stroke-linecap='round' stroke-linejoin='round'/>")
    elif arrow == 'up':
        s += ("<path d='M350 154 V74 M332 94 L350 70 L368 94' fill='none' stroke='#7ebfff' stroke-width='10' "
              "stroke-linecap='round' stroke-linejoin='round'/>")
    if moves:
        for n, (x, y, path) in enumerate(moves, 1):
            s += (f"<path d='{path}' fill='none' stroke='#ffcc33' stroke-width='6' stroke-linecap='round' "
                  "stroke-linejoin='round'/>"
                  f"<circle cx='{x}' cy='{y}' r='14' fill='#ffcc33'/>"
                  f"<text x='{x}' y='{y + 6}' text-anchor='middle' {FONT} font-size='18' fill='#10202f'>{n}</text>")
    return doc(480, 272, s)


OFF_MOVES = [  # turn, lift, pull out towards the operator
    (240, 147, 'M180 160 A64 14 0 0 0 300 160 M288 150 L302 160 L288 170'),
    (128, 186, 'M154 198 V158 M145 169 L154 156 L163 169'),
    (352, 204, 'M326 178 H370 M359 168 L372 178 L359 188'),
]
ON_MOVES = [  # push in, lower, turn back
    (352, 204, 'M372 178 H328 M339 168 L326 178 L339 188'),
    (128, 186, 'M154 156 V196 M145 185 L154 198 L163 185'),
    (240, 147, 'M300 160 A64 14 0 0 1 180 160 M192 150 L178 160 L192 170'),
]


def p_sm_bl(n):
    if n == 1:
        return release_scene(120, True, arrow='down')
    if n == 2:
        return release_scene(174, True, arrow='down')
    if n == 3:
        return release_scene(130, False, blade_y=188, moves=OFF_MOVES)
    if n == 4:
        return release_scene(130, False, blade_y=188, moves=ON_MOVES)
    if n == 5:
        return release_scene(110, False, arrow='up')
    if n == 6:
        return release_scene(174, True, arrow='up')
    return release_scene(110, True, arrow='up')


# ----------------------------------------------------------------- catalogue
# resource path -> picture.  A picture is an SVG string, or (frames, delays in
# 1/100 s, matte) for an animation; matte is the colour the edges are blended
# against (None: frames keep their own opaque background).

def catalogue():
    P = {}
    I = lambda *a, **k: icon(*a, **k)
    P[':/icon/110_to_230Hz.png'] = voltage_tile('110', '230', 'V')
    P[':/icon/230_to_110Hz.png'] = voltage_tile('230', '110', 'V')
    P[':/icon/50_to_60Hz.png'] = voltage_tile('50', '60', 'Hz')
    P[':/icon/60_to_50Hz.png'] = voltage_tile('60', '50', 'Hz')
    P[':/icon/add_3D_120.png'] = I(g_plus, 'green', gsize=0.56)
    P[':/icon/affspeed.gif'] = (*anim_affspeed(), BEIGE)
    P[':/icon/cancel_3D_120.png'] = I(g_cross, 'red', gsize=0.56)
    P[':/icon/clean_120.png'] = I(g_clean, 'blue', gsize=0.62)
    P[':/icon/clean_120_custom_negative.png'] = p_clean_custom_negative()
    P[':/icon/cups_lock_3D_120.png'] = I(g_caps, 'blue', gsize=0.68)
    P[':/icon/cutclean.gif'] = (*anim_cutclean(), BEIGE)
    P[':/icon/cutspeed.gif'] = (*anim_cutspeed(), BEIGE)
    P[':/icon/delete_3D_120.png'] = I(g_backspace, 'blue', gsize=0.68)
    P[':/icon/down_3D_120.png'] = I(g_arrow, 'blue', gsize=0.6, rot=180)
    P[':/icon/down_3D_120_green.png'] = I(g_arrow, 'green', gsize=0.6, rot=180)
    P[':/icon/down_arrow_small.png'] = small_arrow(180)
    P[':/icon/edit_3D_120.png'] = I(g_pencil, 'orange', gsize=0.6)
    P[':/icon/energysaver_3D_120.png'] = tile_badge(g_leaf, 'green', 38)
    P[':/icon/error_state.png'] = p_error_state()
    P[':/icon/home_120.png'] = I(g_home, 'blue', gsize=0.58)
    P[':/icon/info.png'] = tile_badge(g_info, 'blue', 36)
    P[':/icon/key_left_3D_120.png'] = I(g_cursor_left, 'blue', gsize=0.66)
    P[':/icon/key_right_3D_120.png'] = I(g_cursor_right, 'blue', gsize=0.66)
    P[':/icon/lama.gif'] = (*anim_lama(), BEIGE)
    P[':/icon/left_3D_120.png'] = I(g_arrow, 'blue', gsize=0.6, rot=-90)
    P[':/icon/left_arrow_small.png'] = small_arrow(-90)
    P[':/icon/memory_3D_120.png'] = I(g_memory, 'blue', gsize=0.56)
    P[':/icon/montare_120.png'] = I(g_knife, 'orange', gsize=0.62)
    P[':/icon/multi_function_3D_120.png'] = I(g_text('Fn', 56, 70), 'blue', gsize=0.76)
    P[':/icon/ok_3D_120.png'] = I(g_check, 'green', gsize=0.58)
    P[':/icon/pause_3D_120.png'] = I(g_pause, 'blue', gsize=0.5)
    P[':/icon/play_3D_120.png'] = I(g_play, 'green', gsize=0.5)
    P[':/icon/recipe.png'] = I(g_recipe, 'orange', gsize=0.6)
    P[':/icon/release.png'] = p_release()
    P[':/icon/reload_3D_120.gif'] = (*anim_reload(), '#000000')
    P[':/icon/reload_3D_120.png'] = I(g_reload, 'blue', gsize=0.6)
    P[':/icon/right_3D_120.png'] = I(g_arrow, 'blue', gsize=0.6, rot=90)
    P[':/icon/save_3D_120.png'] = I(g_save, 'blue', gsize=0.56)
    P[':/icon/search.png'] = p_search_flat()
    P[':/icon/search_3D_120.png'] = I(g_search, 'blue', gsize=0.56)
    P[':/icon/set_time.png'] = p_set_time()
    P[':/icon/setting_3_120.png'] = I(g_gear, 'grey', gsize=0.62)
    P[':/icon/star_120.png'] = p_star_small()
    P[':/icon/star_3D_120.png'] = p_star_3d()
    P[':/icon/stop_3D_120.png'] = I(g_stop, 'red', gsize=0.46)
    P[':/icon/tree.png'] = p_tree()
    P[':/icon/up_3D_120.png'] = I(g_arrow, 'blue', gsize=0.6)
    P[':/icon/up_3D_120_green.png'] = I(g_arrow, 'green', gsize=0.6)
    P[':/icon/up_arrow_small.png'] = small_arrow(0)
    P[':/icon/whipping.png'] = I(g_whisk, 'blue', gsize=0.62)
    P[':/icon/wifi.png'] = p_wifi(False)
    P[':/icon/wifi_ko.png'] = p_wifi(True)

    P[':/image/advanced_emulsion.png'] = p_emulsion_row(25, True)
    P[':/image/advanced_emulsion_disable.png'] = p_emulsion_row(25, False)
    P[':/image/advanced_emulsion_left.png'] = p_emulsion_row(310, True)
    P[':/image/advanced_emulsion_left_disable.png'] = p_emulsion_row(310, False)
    P[':/image/arrow_speed.png'] = p_arrow_speed()
    P[':/image/arrow_time.png'] = p_arrow_time()
    P[':/image/bicchiere_big.png'] = p_glass_big()
    P[':/image/black_arrow_circle.png'] = p_black_arrow_circle()
    P[':/image/blade.png'] = p_blade()
    P[':/image/button_band.png'] = p_band()
    P[':/image/circle_arrow.png'] = p_circle_arrow()
    P[':/image/circle_arrow_white.png'] = p_circle_arrow_white()
    P[':/image/fullglass.png'] = p_fullglass()
    P[':/image/glass presence.gif'] = (*anim_glass_presence(), None)
    P[':/image/glass_filter.gif'] = (*anim_glass_filter(), None)
    P[':/image/glass_small.png'] = p_glass_small()
    P[':/image/ice_cube.png'] = p_ice_cube()
    P[':/image/left_arrow.png'] = p_left_arrow()
    P[':/image/machine open.gif'] = (*anim_machine_open(), None)
    P[':/image/new state.gif'] = (*anim_new_state(), None)
    P[':/image/oring presence.gif'] = (*anim_oring_presence(), None)
    P[':/image/porzione_1px.png'] = p_porzione(PRODUCT, '#d9a800')
    P[':/image/porzione_1px_cut.png'] = p_porzione('#8fd16a', '#4f9a2e')
    P[':/image/porzione_1px_whip.png'] = p_porzione('#fff3dc', '#e8c89a')
    P[':/image/pression_air_flow.png'] = p_pression('air_flow')
    P[':/image/pression_icon.png'] = p_pression_icon()
    P[':/image/pression_inflate.png'] = p_pression('inflate')
    P[':/image/pression_none.png'] = p_pression('none')
    P[':/image/pression_vacum.png'] = p_pression('vacum')
    P[':/image/shaft+blade.png'] = p_shaft_blade()
    for n in range(1, 8):
        P[f':/image/sm_bl_{n}.png'] = p_sm_bl(n)
    P[':/image/time.png'] = p_time()
    P[':/image/too_much.png'] = p_too_much()
    P[':/image/weight.png'] = p_weight()
    return P


def g_pencil(c):
    return ("<path stroke='none' d='M14 86 L20 62 L66 16 Q72 10 78 16 L84 22 Q90 28 84 34 L38 80 Z'/>"
            "<path stroke='none' fill='#5c5c5c' d='M14 86 L17 74 L26 83 Z'/>"
            "<path fill='none' stroke='#b65f00' stroke-width='4' d='M60 22 L78 40'/>")


def p_logo():
    """Splash and screen-saver logo (a device file, not a resource): 480 x 272 on black."""
    defs = lin_grad('gl', '#b9dcff', '#2a6fb8', 0, 0, 1, 1)
    body = ("<g transform='translate(240 108)'>"
            "<circle r='58' fill='none' stroke='url(#gl)' stroke-width='10'/>"
            "<circle r='36' fill='none' stroke='#7ebfff' stroke-width='6' stroke-dasharray='170 57' transform='rotate(-60)'/>"
            "<path d='M-6 -22 L18 0 L-6 22 Z' fill='#fff'/></g>"
            f"<text x='240' y='214' text-anchor='middle' {FONT} font-size='34' letter-spacing='6' fill='#ffffff'>OPERATOR PANEL</text>"
            "<rect x='150' y='228' width='180' height='4' rx='2' fill='#7ebfff'/>")
    return doc(480, 272, body, defs, bg='#000')


DEVICE = {'device/logo.png': p_logo}


def file_name(res_path):
    """Where a resource is kept in resources/: spaces and '+' are replaced, the qrc alias keeps the name."""
    sub, name = res_path[2:].split('/', 1)
    return sub + '/' + name.replace(' ', '_').replace('+', '_')


def run(cmd):
    subprocess.run(cmd, check=True)


def render(out_dir, only=None, svg_only=False):
    pics = catalogue()
    scratch = tempfile.mkdtemp(prefix='pictures-')
    try:
        for res, pic in sorted(pics.items()):
            if only and not any(o in res for o in only):
                continue
            target = os.path.join(out_dir, file_name(res))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            base = os.path.join(scratch, file_name(res).replace('/', '_'))
            if isinstance(pic, str):
                with open(base + '.svg', 'w') as f:
                    f.write(pic)
                if not svg_only:
                    run(['rsvg-convert', '-o', target, base + '.svg'])
                continue
            frames, delays, matte = pic
            pngs = []
            for i, fr in enumerate(frames):
                with open(f'{base}.{i:02d}.svg', 'w') as f:
                    f.write(fr)
                if svg_only:
                    continue
                png = f'{base}.{i:02d}.png'
                run(['rsvg-convert', '-o', png, f'{base}.{i:02d}.svg'])
                if matte:
                    # blend the soft edges against the page colour, keep hard transparency outside
                    run(['convert', png, '(', '+clone', '-background', matte, '-alpha', 'remove', '-alpha', 'off', ')',
                         '(', png, '-alpha', 'extract', '-threshold', '40%', ')',
                         '-delete', '0', '-compose', 'CopyOpacity', '-composite', png])
                pngs.append(png)
            if svg_only:
                continue
            cmd = ['convert', '-loop', '0', '-dispose', 'Background']
            for png, d in zip(pngs, delays):
                cmd += ['-delay', str(d), png]
            cmd += [target]
            run(cmd)
        for target_name, make in DEVICE.items():
            if only and not any(o in target_name for o in only):
                continue
            target = os.path.join(out_dir, target_name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            src = os.path.join(scratch, target_name.replace('/', '_') + '.svg')
            with open(src, 'w') as f:
                f.write(make())
            if not svg_only:
                run(['rsvg-convert', '-o', target, src])
        if svg_only:
            dest = os.path.join(out_dir, 'svg')
            shutil.rmtree(dest, ignore_errors=True)
            shutil.copytree(scratch, dest)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def write_qrc(path):
    pics = catalogue()
    by_prefix = {}
    for res in sorted(pics):
        sub, name = res[2:].split('/', 1)
        by_prefix.setdefault(sub, []).append((name, file_name(res)))
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">']
    for sub in sorted(by_prefix):
        lines.append(f'<qresource prefix="/{sub}">')
        for name, f in by_prefix[sub]:
            lines.append(f'    <file alias="{name}">{f}</file>')
        lines.append('</qresource>')
    lines.append('</RCC>')
    with open(path, 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    args = sys.argv[1:]
    if not args:
        print(__doc__)
        sys.exit(2)
    out = args[0]
    svg_only = '--svg-only' in args
    only = args[args.index('--only') + 1:] if '--only' in args else None
    render(out, only, svg_only)
    if not only and not svg_only:
        write_qrc(os.path.join(out, 'pictures.qrc'))
