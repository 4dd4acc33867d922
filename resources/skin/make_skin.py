#!/usr/bin/env python3
"""Draws Corvane's skin.

Every picture is written as an SVG into svg/ and rendered to a PNG of the
exact pixel size beside this script with rsvg-convert (librsvg2-bin).  The
application icon (corvane.svg, corvane.png) goes one folder up, into
resources/.  Text is set in DejaVu Sans (fonts-dejavu-core).

    python3 make_skin.py            # all pictures
    python3 make_skin.py --preview  # all pictures plus preview.png

Python standard library only.  Geometry: the window is 368 x 494 pixels and
the background picture sits at 1,1 inside it; all places below are pixels
(15 twips = 1 pixel) relative to the picture they are drawn in.
"""

import base64
import os
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SVG_DIR = os.path.join(HERE, "svg")
RES_DIR = os.path.dirname(HERE)

FONT = "DejaVu Sans"
FONT_FILES = {
    "normal": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "bold": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
}

# ---------------------------------------------------------------- palette
SLATE_D = "#1b2f3c"    # header, top
SLATE = "#26495b"      # header, bottom; menu strip
SLATE_M = "#3a6175"
INK = "#2f3d46"        # main text
INK_SOFT = "#6f7d86"   # secondary text
INK_FAINT = "#a7b0b6"
TEAL = "#2b8c86"       # the accent
TEAL_D = "#1e6a66"
TEAL_L = "#74c6be"
TEAL_T = "#e1efec"     # tint: title bands
TEAL_LINE = "#a6d2cc"
PAPER = "#f6f4f0"      # panels
PAPER_2 = "#ebe7e0"    # week-strip row
ROW_ALT = "#efebe4"    # alternate agenda rows
NIGHT = "#f0ede7"      # night hours in the planning
LINE = "#ddd6cb"
LINE_D = "#c3baac"
FOOT = "#e7e2d9"       # bottom bars
WHITE = "#ffffff"
CORAL = "#cf5149"
AMBER = "#f0b04a"
PRIO = ["#4fa35a", "#e3a52f", "#d64a40"]   # Faible, Moyenne, Haute
PRIO_EDGE = ["#3c8446", "#b98219", "#ad3229"]
LIST_GREY = "#e0e0e0"  # background colour of the contacts list box


# ------------------------------------------------------------ font metrics
class Metrics:
    """Advance widths read straight from a TrueType file (cmap 3/1 + hmtx),
    so layout checks need nothing outside the standard library."""

    def __init__(self, path):
        with open(path, "rb") as f:
            d = f.read()
        self.d = d
        n = struct.unpack(">H", d[4:6])[0]
        tab = {}
        for i in range(n):
            tag, _, off, ln = struct.unpack(">4sIII", d[12 + 16 * i:28 + 16 * i])
            tab[tag.decode("latin-1")] = off
        self.upem = struct.unpack(">H", d[tab["head"] + 18:tab["head"] + 20])[0]
        nhm = struct.unpack(">H", d[tab["hhea"] + 34:tab["hhea"] + 36])[0]
        hm = tab["hmtx"]
        self.adv = [struct.unpack(">H", d[hm + 4 * i:hm + 4 * i + 2])[0] for i in range(nhm)]
        cm = tab["cmap"]
        sub = None
        for i in range(struct.unpack(">H", d[cm + 2:cm + 4])[0]):
            pid, eid, off = struct.unpack(">HHI", d[cm + 4 + 8 * i:cm + 12 + 8 * i])
            if pid == 3 and eid == 1:
                sub = cm + off
        seg = struct.unpack(">H", d[sub + 6:sub + 8])[0] // 2
        u16 = lambda a: struct.unpack(">H", d[a:a + 2])[0]
        self.ends = [u16(sub + 14 + 2 * i) for i in range(seg)]
        base = sub + 16 + 2 * seg
        self.starts = [u16(base + 2 * i) for i in range(seg)]
        self.deltas = [u16(base + 2 * seg + 2 * i) for i in range(seg)]
        self.ro_pos = base + 4 * seg
        self.ros = [u16(self.ro_pos + 2 * i) for i in range(seg)]
        self.u16 = u16

    def glyph(self, c):
        for i, e in enumerate(self.ends):
            if e >= c:
                if self.starts[i] > c:
                    return 0
                if self.ros[i] == 0:
                    return (c + self.deltas[i]) & 0xFFFF
                g = self.u16(self.ro_pos + 2 * i + self.ros[i] + 2 * (c - self.starts[i]))
                return (g + self.deltas[i]) & 0xFFFF if g else 0
        return 0

    def width(self, text, size):
        total = 0
        for ch in text:
            g = self.glyph(ord(ch))
            total += self.adv[min(g, len(self.adv) - 1)]
        return total * size / self.upem


METRICS = {}


def text_width(text, size, weight="normal"):
    if weight not in METRICS:
        METRICS[weight] = Metrics(FONT_FILES[weight])
    return METRICS[weight].width(text, size)


def esc(s):
    return (s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


WARNINGS = []

# ------------------------------------------------------------- SVG builder


class Pic:
    def __init__(self, name, w, h, folder=None):
        self.name, self.w, self.h = name, w, h
        self.folder = folder or HERE
        self.defs, self.parts = [], []
        self.nid = 0

    def uid(self, stem):
        self.nid += 1
        return "%s%d" % (stem, self.nid)

    def add(self, s):
        self.parts.append(s)

    # Gradients -----------------------------------------------------------
    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("g")
        st = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            o, c, (' stop-opacity="%s"' % a) if a is not None else "")
            for o, c, a in [(s + (None,))[:3] for s in stops])
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, x1, y1, x2, y2, st))
        return "url(#%s)" % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5):
        gid = self.uid("r")
        st = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            o, c, (' stop-opacity="%s"' % a) if a is not None else "")
            for o, c, a in [(s + (None,))[:3] for s in stops])
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>'
                         % (gid, cx, cy, r, st))
        return "url(#%s)" % gid

    def blur(self, dev):
        fid = self.uid("f")
        self.defs.append('<filter id="%s" x="-30%%" y="-30%%" width="160%%" height="160%%">'
                         '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, dev))
        return "url(#%s)" % fid

    # Shapes -------------------------------------------------------------
    def rect(self, x, y, w, h, fill, rx=0, opacity=None, extra=""):
        self.add('<rect x="%s" y="%s" width="%s" height="%s"%s fill="%s"%s %s/>' % (
            x, y, w, h, (' rx="%s"' % rx) if rx else "", fill,
            (' opacity="%s"' % opacity) if opacity is not None else "", extra))

    def frame(self, x, y, w, h, stroke, fill="none", rx=0, sw=1, opacity=None):
        """Crisp 1 px outline whose outer edge is the pixel box x,y,w,h."""
        o = sw / 2.0
        self.add('<rect x="%s" y="%s" width="%s" height="%s"%s fill="%s" stroke="%s" stroke-width="%s"%s/>' % (
            x + o, y + o, w - sw, h - sw, (' rx="%s"' % rx) if rx else "", fill, stroke, sw,
            (' opacity="%s"' % opacity) if opacity is not None else ""))

    def hline(self, x1, x2, y, color, opacity=None):
        self.rect(x1, y, x2 - x1, 1, color, opacity=opacity)

    def vline(self, x, y1, y2, color, opacity=None):
        self.rect(x, y1, 1, y2 - y1, color, opacity=opacity)

    def path(self, d, fill="none", stroke=None, sw=1, extra=""):
        s = '<path d="%s" fill="%s"' % (d, fill)
        if stroke:
            s += ' stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"' % (stroke, sw)
        self.add(s + " %s/>" % extra)

    def circle(self, cx, cy, r, fill="none", stroke=None, sw=1, extra=""):
        s = '<circle cx="%s" cy="%s" r="%s" fill="%s"' % (cx, cy, r, fill)
        if stroke:
            s += ' stroke="%s" stroke-width="%s"' % (stroke, sw)
        self.add(s + " %s/>" % extra)

    def text(self, x, y, s, size, fill=INK, weight="normal", anchor="start", extra="",
             fit=None):
        """Text with its baseline at y.  fit = the width it must not exceed."""
        if fit is not None:
            wdt = text_width(s, size, weight)
            if wdt > fit + 0.5:
                WARNINGS.append("%s: '%s' is %.1f px wide, room for %.1f" % (self.name, s, wdt, fit))
        self.add('<text x="%s" y="%s" font-family="%s" font-size="%s"%s fill="%s"%s %s>%s</text>' % (
            x, y, FONT, size, ' font-weight="bold"' if weight == "bold" else "", fill,
            (' text-anchor="%s"' % anchor) if anchor != "start" else "", extra, esc(s)))

    def icon(self, name, x, y, size, color, stroke_px=1.4, **kw):
        """An icon of the 16-unit set below, drawn in a size x size box at x,y."""
        k = size / 16.0
        self.add('<g transform="translate(%s %s) scale(%s)">%s</g>' % (
            x, y, k, ICONS[name](color, stroke_px / k, **kw)))

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>%s</defs>\n%s\n</svg>\n' % (self.w, self.h, self.w, self.h,
                                                   "".join(self.defs), "\n".join(self.parts)))

    def save(self, svg_folder=None):
        svg_folder = svg_folder or SVG_DIR
        os.makedirs(svg_folder, exist_ok=True)
        os.makedirs(self.folder, exist_ok=True)
        sp = os.path.join(svg_folder, self.name + ".svg")
        with open(sp, "w", encoding="utf-8") as f:
            f.write(self.svg())
        render(sp, os.path.join(self.folder, self.name + ".png"), self.w, self.h)
        return sp


def render(svg_path, png_path, w, h):
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-f", "png",
                    "-o", png_path, svg_path], check=True)


# --------------------------------------------------------------- icon set
# Each returns SVG in a 16 x 16 unit box; sw is the stroke width in units.

def _st(c, sw):
    return 'fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"' % (c, sw)


def ic_person(c, sw):
    return ('<circle cx="8" cy="5.2" r="3.1" fill="%s"/>'
            '<path d="M2.3 14.6 C2.3 10.9 4.9 9.3 8 9.3 C11.1 9.3 13.7 10.9 13.7 14.6 Z" fill="%s"/>' % (c, c))


def ic_people(c, sw):
    return ('<circle cx="10.6" cy="4.6" r="2.5" fill="%s" opacity="0.55"/>'
            '<path d="M7.6 8.9 C8.3 8.2 9.3 7.9 10.6 7.9 C13.2 7.9 15.2 9.3 15.2 12.4 H11.8 Z" fill="%s" opacity="0.55"/>'
            '<circle cx="6.2" cy="5.6" r="2.9" fill="%s"/>'
            '<path d="M1 14.6 C1 11.1 3.3 9.6 6.2 9.6 C9.1 9.6 11.4 11.1 11.4 14.6 Z" fill="%s"/>' % (c, c, c, c))


def ic_clock(c, sw):
    return ('<circle cx="8" cy="8" r="6.3" %s/><path d="M8 4.4 V8 L10.7 9.7" %s/>' % (_st(c, sw), _st(c, sw)))


def ic_repeat(c, sw):
    # two arrows chasing each other round a loop
    return ('<path d="M3 7.2 A5 5 0 0 1 12.2 5" %s/><path d="M12.8 2.4 V5.4 H9.8" %s/>'
            '<path d="M13 8.8 A5 5 0 0 1 3.8 11" %s/><path d="M3.2 13.6 V10.6 H6.2" %s/>'
            % (_st(c, sw), _st(c, sw), _st(c, sw), _st(c, sw)))


def ic_grid(c, sw):
    out = ""
    for gy in (1.5, 6.2, 10.9):
        for gx in (1.5, 6.2, 10.9):
            out += '<rect x="%s" y="%s" width="3.6" height="3.6" rx="0.6" fill="%s"/>' % (gx, gy, c)
    return out


def ic_plus(c, sw):
    return '<path d="M8 3 V13 M3 8 H13" %s/>' % _st(c, sw)


def ic_bin(c, sw):
    return ('<path d="M2.8 4.6 H13.2 M6.2 4.4 V2.7 H9.8 V4.4" %s/>'
            '<path d="M4.2 4.8 L5 14 H11 L11.8 4.8" %s/>'
            '<path d="M6.8 7.2 V11.6 M9.2 7.2 V11.6" %s/>' % (_st(c, sw), _st(c, sw), _st(c, sw * 0.8)))


def ic_pencil(c, sw):
    return ('<path d="M3 13 L3.5 10.3 L10.7 3.1 L12.9 5.3 L5.7 12.5 Z" %s/>'
            '<path d="M9.3 4.5 L11.5 6.7" %s/>' % (_st(c, sw), _st(c, sw)))


def ic_eye(c, sw):
    return ('<path d="M1.2 8 C3.3 4.3 12.7 4.3 14.8 8 C12.7 11.7 3.3 11.7 1.2 8 Z" %s/>'
            '<circle cx="8" cy="8" r="2.3" fill="%s"/>' % (_st(c, sw), c))


def ic_bell(c, sw):
    return ('<path d="M8 1.8 C5.1 1.8 4.1 4.2 4.1 6.7 V9.5 L2.6 11.9 H13.4 L11.9 9.5 V6.7 C11.9 4.2 10.9 1.8 8 1.8 Z" fill="%s"/>'
            '<circle cx="8" cy="13.4" r="1.7" fill="%s"/>' % (c, c))


def ic_calendar(c, sw, accent=None):
    a = accent or c
    return ('<rect x="1.8" y="3.2" width="12.4" height="11" rx="1.6" %s/>'
            '<rect x="1.8" y="3.2" width="12.4" height="3.4" rx="1.2" fill="%s"/>'
            '<path d="M5 1.6 V4.4 M11 1.6 V4.4" %s/>'
            '<rect x="4.2" y="8.4" width="2" height="1.8" fill="%s"/><rect x="7" y="8.4" width="2" height="1.8" fill="%s"/>'
            '<rect x="9.8" y="8.4" width="2" height="1.8" fill="%s"/><rect x="4.2" y="11.2" width="2" height="1.8" fill="%s"/>'
            '<rect x="7" y="11.2" width="2" height="1.8" fill="%s"/>'
            % (_st(c, sw), a, _st(c, sw), c, c, c, c, c))


def ic_week(c, sw):
    out = '<rect x="1.5" y="2.5" width="13" height="11" rx="1.6" %s/>' % _st(c, sw)
    for i in range(7):
        hgt = [5, 3, 6, 2, 4, 0, 0][i]
        x = 3.0 + i * 1.45
        out += '<rect x="%s" y="%s" width="1" height="%s" fill="%s"/>' % (x, 11.5 - hgt, max(hgt, 0.8), c)
    return out


def ic_check(c, sw):
    return '<path d="M3.2 8.6 L6.6 11.8 L12.8 4.6" %s/>' % _st(c, sw)


def ic_cross(c, sw):
    return '<path d="M4.2 4.2 L11.8 11.8 M11.8 4.2 L4.2 11.8" %s/>' % _st(c, sw)


def ic_hourglass(c, sw):
    return ('<path d="M4 2 H12 M4 14 H12" %s/>'
            '<path d="M5 2 C5 6 7.2 6.6 7.2 8 C7.2 9.4 5 10 5 14 H11 C11 10 8.8 9.4 8.8 8 C8.8 6.6 11 6 11 2 Z" %s/>'
            '<path d="M6 13.2 C6.4 11.6 7.4 11 8 11 C8.6 11 9.6 11.6 10 13.2 Z" fill="%s"/>'
            % (_st(c, sw), _st(c, sw * 0.8), c))


def ic_note(c, sw):
    return ('<path d="M3 2 H10.5 L13 4.5 V14 H3 Z" %s/>'
            '<path d="M5.4 7 H10.6 M5.4 9.5 H10.6 M5.4 12 H8.8" %s/>' % (_st(c, sw), _st(c, sw * 0.8)))


def ic_pin(c, sw):
    return ('<path d="M8 14.6 C8 14.6 3.2 9.6 3.2 6.4 C3.2 3.6 5.4 1.6 8 1.6 C10.6 1.6 12.8 3.6 12.8 6.4 C12.8 9.6 8 14.6 8 14.6 Z" fill="%s"/>'
            '<circle cx="8" cy="6.3" r="1.9" fill="#ffffff"/>' % c)


def ic_phone(c, sw):
    return ('<path d="M4.2 1.8 L6.4 1.8 L7.4 5 L5.8 6.2 C6.6 8 8 9.4 9.8 10.2 L11 8.6 L14.2 9.6 V11.8 '
            'C14.2 13 13.2 14.2 11.8 14.2 C6.6 13.8 2.2 9.4 1.8 4.2 C1.8 2.8 3 1.8 4.2 1.8 Z" fill="%s"/>' % c)


def ic_mail(c, sw):
    return ('<rect x="1.6" y="3.4" width="12.8" height="9.4" rx="1.2" %s/>'
            '<path d="M2.2 4.2 L8 8.8 L13.8 4.2" %s/>' % (_st(c, sw), _st(c, sw)))


def ic_building(c, sw):
    return ('<path d="M2.5 14.5 V3 H9.5 V14.5 M9.5 7 H13.5 V14.5 M1.5 14.5 H14.5" %s/>'
            '<path d="M4.6 5.5 H7.4 M4.6 8 H7.4 M4.6 10.5 H7.4 M11.2 9.5 H11.8 M11.2 12 H11.8" %s/>'
            % (_st(c, sw), _st(c, sw * 0.9)))


def ic_flag(c, sw):
    return ('<path d="M3.5 15 V1.8" %s/><path d="M4 2.4 H12.6 L10.6 5.4 L12.6 8.4 H4 Z" fill="%s"/>'
            % (_st(c, sw), c))


def ic_text(c, sw):
    return '<path d="M2.5 4 H13.5 M2.5 8 H13.5 M2.5 12 H9.5" %s/>' % _st(c, sw)


def ic_title(c, sw):
    return '<path d="M3 3.5 H13 M8 3.5 V13.5" %s/>' % _st(c, sw)


def ic_moon(c, sw):
    return '<path d="M11.8 11.6 A6 6 0 1 1 7.4 1.9 A4.7 4.7 0 0 0 11.8 11.6 Z" fill="%s"/>' % c


def ic_sun(c, sw):
    rays = "".join("M%.2f %.2f L%.2f %.2f " % (8 + 4.6 * dx, 8 + 4.6 * dy, 8 + 6.6 * dx, 8 + 6.6 * dy)
                   for dx, dy in [(1, 0), (0.707, 0.707), (0, 1), (-0.707, 0.707), (-1, 0),
                                  (-0.707, -0.707), (0, -1), (0.707, -0.707)])
    return '<circle cx="8" cy="8" r="3" fill="%s"/><path d="%s" %s/>' % (c, rays, _st(c, sw))


def ic_sunrise(c, sw):
    rays = "".join("M%.2f %.2f L%.2f %.2f " % (8 + 5.4 * dx, 12 - 5.4 * dy, 8 + 7.2 * dx, 12 - 7.2 * dy)
                   for dx, dy in [(1, 0.08), (0.707, 0.707), (0, 1), (-0.707, 0.707), (-1, 0.08)])
    return ('<path d="M1 13.8 H15" %s/><path d="M4.2 12.6 A3.8 3.8 0 0 1 11.8 12.6 Z" fill="%s"/>'
            '<path d="%s" %s/>' % (_st(c, sw), c, rays, _st(c, sw * 0.85)))


def ic_sunset(c, sw):
    return ('<path d="M3.2 11.6 A4.8 4.8 0 0 1 12.8 11.6 Z" fill="%s"/>'
            '<path d="M1 11.6 H15 M3.5 14.2 H12.5" %s/>'
            '<circle cx="12.6" cy="3.6" r="1.1" fill="%s"/><circle cx="3.6" cy="5.2" r="0.8" fill="%s"/>'
            % (c, _st(c, sw), c, c))


ICONS = {
    "moon": ic_moon, "sun": ic_sun, "sunrise": ic_sunrise, "sunset": ic_sunset,
    "person": ic_person, "people": ic_people, "clock": ic_clock, "repeat": ic_repeat, "grid": ic_grid,
    "plus": ic_plus, "bin": ic_bin, "pencil": ic_pencil, "eye": ic_eye,
    "bell": ic_bell, "calendar": ic_calendar, "week": ic_week, "check": ic_check,
    "cross": ic_cross, "hourglass": ic_hourglass, "note": ic_note, "pin": ic_pin,
    "phone": ic_phone, "mail": ic_mail, "building": ic_building, "flag": ic_flag,
    "text": ic_text, "title": ic_title,
}


# ------------------------------------------------------------------ logo

def logo(p, x, y, s, busy=False, flat=False):
    """Corvane's mark: a rounded tile holding a clock face drawn as an open
    'C', with a warm dot at the opening."""
    if busy:
        fill = p.lin([(0, "#9aa5ab"), (1, "#5d6a72")], 0, 0, 1, 1)
    else:
        fill = p.lin([(0, "#35a39a"), (0.55, TEAL_D), (1, "#1d3f52")], 0, 0, 1, 1)
    r = 0.23 * s
    p.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>' % (x, y, s, s, r, fill))
    if not flat and s >= 24:
        # soft top light
        hl = p.lin([(0, "#ffffff", 0.22), (1, "#ffffff", 0)])
        p.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>' % (
            x + s * 0.04, y + s * 0.03, s * 0.92, s * 0.5, r * 0.85, hl))
    cx, cy = x + s * 0.5, y + s * 0.5
    rr = s * 0.285
    import math
    a0, a1 = math.radians(-40), math.radians(40)
    sx, sy = cx + rr * math.cos(a1), cy + rr * math.sin(a1)
    ex, ey = cx + rr * math.cos(a0), cy + rr * math.sin(a0)
    sw = max(1.6, s * 0.115)
    p.add('<path d="M%.2f %.2f A%.2f %.2f 0 1 1 %.2f %.2f" fill="none" stroke="#ffffff" '
          'stroke-width="%.2f" stroke-linecap="round"/>' % (sx, sy, rr, rr, ex, ey, sw))
    hw = max(1.2, s * 0.075)
    p.add('<path d="M%.2f %.2f V%.2f L%.2f %.2f" fill="none" stroke="#ffffff" stroke-width="%.2f" '
          'stroke-linecap="round" stroke-linejoin="round"/>' % (
              cx, cy - rr * 0.58, cy, cx + rr * 0.42, cy + rr * 0.3, hw))
    dot = AMBER if not busy else "#d9dde0"
    p.circle("%.2f" % (cx + rr * 1.0), "%.2f" % (cy - rr * 0.02), "%.2f" % max(1.2, s * 0.07), dot)


# --------------------------------------------------------- shared pieces

def title_band(p, title=None, icon=None, h=20):
    """Light band across the top of a panel, with its caption."""
    p.rect(0, 0, p.w, h, TEAL_T)
    p.hline(0, p.w, h - 1, TEAL_LINE)
    p.rect(0, 0, 3, h - 1, TEAL)
    if title:
        tx = 10
        if icon:
            p.icon(icon, 10, (h - 13) / 2.0 - 0.5, 13, TEAL_D, 1.5)
            tx = 29
        p.text(tx, h / 2.0 + 4, title, 11, TEAL_D, "bold")


def footer(p, y):
    """Bottom bar carrying the buttons; its top line is at window row 467."""
    p.rect(0, y, p.w, p.h - y, FOOT)
    p.hline(0, p.w, y, LINE_D)
    p.hline(0, p.w, y + 1, "#f3f0ea")


def field(p, x, y, w, h, fill=WHITE, rx=3):
    """White well for a borderless box of the program at x,y,w,h."""
    p.rect(x - 3, y - 3, w + 6, h + 6, fill, rx=rx)
    p.frame(x - 3, y - 3, w + 6, h + 6, LINE_D, rx=rx)
    p.hline(x - 2, x + w + 2, y - 2, "#e9e5de")


def caption(p, x, y, s, fit=None, anchor="start", icon=None):
    """Caption of a control: small, bold, slate; y is the baseline."""
    if icon:
        p.icon(icon, x, y - 9.5, 11, TEAL, 1.4)
        x += 14
    p.text(x, y, s, 9.5, SLATE, "bold", anchor, fit=fit)


def panel_base(p):
    p.rect(0, 0, p.w, p.h, PAPER)


# ============================================================ backgrounds

def make_fond():
    p = Pic("fond", 366, 492)
    panel_base(p)
    # Header band, 0..55, with an accent line under it.
    p.rect(0, 0, 366, 55, p.lin([(0, SLATE_D), (1, SLATE)]))
    p.hline(0, 366, 0, "#2f5063")
    p.add('<path d="M250 0 C300 18 330 40 366 48 V0 Z" fill="#ffffff" opacity="0.035"/>')
    p.add('<path d="M290 0 C320 10 345 22 366 26 V0 Z" fill="#ffffff" opacity="0.04"/>')
    p.hline(0, 366, 55, TEAL)
    logo(p, 12, 11, 33)
    p.text(54, 32, "Corvane", 21, WHITE, "bold")
    p.text(55, 46, "Agenda et contacts", 9.5, TEAL_L)
    # close (323,16 27x27) and minimise (329,1 15x10) stay plain.

    # Week-strip row, 56..79.
    p.rect(0, 56, 366, 23, PAPER_2)
    p.hline(0, 366, 79, LINE_D)
    # date label 8,62 89x17: a white well, the program writes the date.
    p.rect(6, 59, 91, 19, WHITE, rx=4)
    p.frame(6, 59, 91, 19, LINE_D, rx=4)
    # calendar opener 100,60 15x19
    p.icon("calendar", 100, 62, 14, SLATE_M, 1.3, accent=TEAL)
    # day letters, boxes 13x17 at y 60 (the row above y 59 is all the
    # contacts and entry panels leave visible, so nothing is drawn there)
    p.rect(116, 59, 136, 20, WHITE, rx=5)
    p.frame(116, 59, 136, 20, LINE_D, rx=5)
    xs = [117, 137, 159, 179, 197, 217, 237]
    for i, (x, ch) in enumerate(zip(xs, "LMMJVSD")):
        col = INK if i < 5 else TEAL_D
        p.text(x + 6.5, 72.5, ch, 10, col, "bold", "middle")
    # previous / next day, 322,60 and 338,60 (13x17 each)
    p.rect(320, 59, 33, 20, WHITE, rx=5)
    p.frame(320, 59, 33, 20, LINE_D, rx=5)
    p.vline(336, 61, 76, LINE)
    p.path("M330.2 64.5 L325.8 68.5 L330.2 72.5", stroke=INK, sw=1.7)   # ‹
    p.path("M342.8 64.5 L347.2 68.5 L342.8 72.5", stroke=INK, sw=1.7)   # ›

    # Home area: the two summary lines at 48,89 and 48,124.
    p.rect(9, 84, 350, 62, WHITE, rx=6)
    p.frame(9, 84, 350, 62, LINE, rx=6)
    p.hline(20, 348, 115, "#ece8e1")
    p.circle(34.5, 96.5, 9, TEAL_T)
    p.icon("clock", 28, 90, 13, TEAL_D, 1.5)
    p.circle(34.5, 131.5, 9, TEAL_T)
    p.icon("calendar", 28, 125, 13, TEAL_D, 1.3)

    # quiet watermark
    cx, cy, s = 183, 300, 120
    p.add('<g opacity="0.07">')
    logo(p, cx - s / 2, cy - s / 2, s, flat=True)
    p.add("</g>")
    p.text(183, 392, "Choisissez un panneau en bas à droite", 10, INK_FAINT, anchor="middle")
    p.path("M305 402 C320 420 318 440 300 455", stroke=INK_FAINT, sw=1, extra='stroke-dasharray="2 3"')
    p.path("M296 449 L300 456 L306 450", stroke=INK_FAINT, sw=1)

    footer(p, 466)   # the main-menu strip sits on it at 271,471
    p.save()


def make_menu_principal():
    p = Pic("menu_principal", 91, 19)
    p.rect(0, 0, 91, 19, p.lin([(0, SLATE_M), (1, SLATE)]), rx=5)
    p.frame(0, 0, 91, 19, SLATE_D, rx=5)
    for x in (32, 59):
        p.vline(x, 4, 15, "#ffffff", opacity=0.14)
    p.save()


def make_menu1():
    p = Pic("menu1", 366, 433)
    panel_base(p)
    title_band(p, "Mes Contacts", "people", 22)
    # count label (program) near 16,28; list box 16,43 334x327
    p.rect(15, 42, 336, 329, LIST_GREY)
    p.frame(13, 40, 340, 333, LINE_D, rx=3)
    p.frame(14, 41, 338, 331, "#f7f5f2", rx=2)
    p.text(183, 392, "Clic droit sur un contact pour le voir ou le modifier", 9.5, INK_SOFT,
           anchor="middle", fit=340)
    footer(p, 407)
    p.save()


def hour_label(p, x, y, h, anchor="end"):
    day = 8 <= h <= 19
    p.text(x, y, "%dh" % h, 9.5, INK if day else INK_SOFT, "bold" if day else "normal", anchor)


def make_menu2():
    p = Pic("menu2", 366, 413)
    panel_base(p)
    # hour column
    p.rect(0, 0, 40, 387, "#eeeae3")
    p.vline(39, 0, 387, LINE)
    for h in range(24):
        y = 10 + 15 * h
        if h % 2:
            p.rect(40, y, 322, 14, ROW_ALT)
            p.rect(0, y, 39, 14, "#e6e2da")
        hour_label(p, 36, y + 10.5, h)
    p.hline(40, 362, 9, LINE)   # top of row 0
    footer(p, 387)
    # action bar 64..158 at y 392; caption beside it
    p.text(170, 405, "Mes Rendez-vous", 9.5, SLATE, "bold", fit=266 - 170)
    p.save()


def make_menu3():
    p = Pic("menu3", 366, 413)
    panel_base(p)
    days = ["Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", "Dim"]
    gx = lambda c: 114 + 20 * (c - 1)
    # parts of the day, down the left side
    periods = [(0, 6, "Nuit", "moon", "#e7ebef", SLATE_M),
               (7, 11, "Matin", "sunrise", TEAL_T, TEAL_D),
               (12, 17, "Après-midi", "sun", "#f5eedb", "#86661c"),
               (18, 23, "Soir", "sunset", "#f2e7e1", "#8a4f3a")]
    for a, b, name, ic, bg, fg in periods:
        y0, y1 = 20 + 15 * a, 20 + 15 * b + 14
        p.rect(8, y0, 76, y1 - y0, bg, rx=4)
        p.icon(ic, 14, y0 + 5, 12, fg, 1.4)
        p.text(29, y0 + 15, name, 8.5, fg, "bold", fit=54)
        p.text(14, y0 + 29, "%dh – %dh" % (a, b + 1 if b < 23 else 24), 8.5, INK_SOFT, fit=66)
    # day names over the columns
    p.rect(111, 2, 145, 16, WHITE, rx=3)
    p.frame(111, 2, 145, 16, LINE, rx=3)
    for c in range(1, 8):
        p.text(gx(c) + 9.5, 13.5, days[c - 1], 8, TEAL_D if c >= 6 else INK, "normal", "middle", fit=19)
    # grid
    p.rect(111, 18, 145, 364, "#e8e4dc", rx=2)
    for h in range(24):
        y = 20 + 15 * h
        day = 8 <= h <= 19
        hour_label(p, 107, y + 10.5, h)
        for c in range(1, 8):
            fill = WHITE if day else NIGHT
            if c >= 6:
                fill = "#f7fbfa" if day else "#ebefec"
            p.rect(gx(c), y, 19, 14, fill)
            p.frame(gx(c), y, 19, 14, "#d9d2c6")
    # right-hand block
    bx = 268
    p.rect(bx - 4, 2, 96, 116, WHITE, rx=5)
    p.frame(bx - 4, 2, 96, 116, LINE, rx=5)
    p.text(bx + 44, 20, "Mon Planning", 10.5, SLATE, "bold", "middle", fit=90)
    p.hline(bx + 4, bx + 84, 28, LINE)
    p.text(bx + 4, 42, "Priorité", 9, INK_SOFT, "bold")
    for i, name in enumerate(["Faible", "Moyenne", "Haute"]):
        y = 50 + 16 * i
        p.rect(bx + 4, y, 15, 10, PRIO[i], rx=2)
        p.frame(bx + 4, y, 15, 10, PRIO_EDGE[i], rx=2)
        p.text(bx + 24, y + 9, name, 9.5, INK, fit=62)
    p.text(bx + 4, 108, "Lundi → dimanche", 8.5, INK_SOFT, fit=84)
    # hint
    p.rect(bx - 4, 128, 96, 56, "#fbfaf8", rx=5)
    p.frame(bx - 4, 128, 96, 56, LINE, rx=5)
    for i, line in enumerate(["Clic droit sur", "une heure pour", "ajouter ou voir", "un rendez-vous"]):
        p.text(bx + 44, 142 + 12 * i, line, 8.5, INK_SOFT, anchor="middle", fit=90)
    footer(p, 387)
    p.icon("grid", 12, 394, 12, INK_FAINT)
    p.text(30, 404, "Semaine du jour choisi", 9.5, INK_SOFT)
    p.save()


# Entry panels ---------------------------------------------------------

# Places of the controls, pixels inside the 366 x 433 panels.
CONTACT_BOXES = [  # caption, x, y, w, h, icon
    ("Société", 30, 45, 173, 15, "building"),
    ("Nom", 30, 88, 118, 15, "person"),
    ("Prénom", 214, 88, 118, 15, None),
    ("Adresse", 30, 130, 302, 15, "pin"),
    ("Complément d'adresse", 30, 173, 302, 15, None),
    ("Ville", 30, 216, 118, 15, None),
    ("Code postal", 213, 216, 118, 15, None),
    ("Pays", 30, 259, 118, 15, "flag"),
    ("Portable", 213, 259, 118, 15, None),
    ("Téléphone", 30, 303, 118, 15, "phone"),
    ("Télécopie", 213, 303, 118, 15, None),
    ("Email", 30, 347, 302, 15, "mail"),
    ("Note", 30, 387, 302, 20, "note"),
]


def entry_footer(p):
    footer(p, 410)


def make_amcontact():
    p = Pic("amcontact", 366, 433)
    panel_base(p)
    title_band(p)          # covered by the title picture (imgResPctContact)
    for cap, x, y, w, h, ic in CONTACT_BOXES:
        field(p, x, y, w, h)
        caption(p, x - 1 if not ic else x - 2, y - 6, cap, fit=200, icon=ic)
    # a note on what is required, right of the company box
    p.text(228, 52, "Nom et prénom", 8.5, INK_SOFT)
    p.text(228, 63, "sont obligatoires.", 8.5, INK_SOFT)
    entry_footer(p)
    p.save()


def make_voircontact():
    p = Pic("voircontact", 366, 433)
    panel_base(p)
    title_band(p, "Voir un contact", "person")
    # labels: x 56, width 281, height 15, tops below
    tops = [53, 72, 104, 128, 152, 176, 200, 216, 232, 258]
    p.rect(10, 46, 346, 238, WHITE, rx=6)
    p.frame(10, 46, 346, 238, LINE, rx=6)
    for t in tops:
        p.hline(56, 337, t + 15, "#eeebe5")
    # captions to the left of the labels (x 12..52)
    p.icon("person", 22, 54, 13, TEAL, 1.4)
    p.hline(18, 348, 97, LINE)
    p.icon("pin", 22, 105, 13, TEAL, 1.4)
    for t, cap in [(200, "Tél."), (216, "Fax"), (232, "Mobile"), (258, "Email")]:
        p.text(50, t + 11.5, cap, 8.5, SLATE, "bold", "end", fit=38)
    # note box 24,304 318x89
    caption(p, 22, 298, "Note", icon="note")
    field(p, 24, 304, 318, 89)
    entry_footer(p)
    p.save()


RV_FORM = [  # caption, x, y, w, h, icon
    ("Date", 33, 68, 90, 19, "calendar"),
    ("Répéter", 190, 68, 140, 15, "repeat"),
    ("Jusqu'au", 190, 115, 90, 19, "calendar"),
    ("Début", 33, 115, 90, 19, "clock"),
    ("Fin", 33, 160, 90, 19, "clock"),
    ("Priorité", 190, 160, 90, 15, "flag"),
    ("Titre", 32, 208, 296, 15, "title"),
    ("Description", 33, 254, 296, 104, "text"),
    ("Contact", 33, 386, 177, 15, "person"),
]

RV_VIEW = [
    ("Date", 32, 68, 105, 17, "calendar"),
    ("Répétition", 188, 68, 157, 17, "repeat"),
    ("Début", 32, 115, 105, 17, "clock"),
    ("Fin", 32, 160, 113, 17, "clock"),
    ("Priorité", 188, 160, 97, 17, "flag"),
    ("Titre", 32, 208, 297, 17, "title"),
    ("Description", 32, 256, 313, 105, "text"),
    ("Contact", 32, 384, 313, 17, "person"),
]


def make_rv_panel(name, title, icon, view=False):
    p = Pic(name, 366, 433)
    panel_base(p)
    title_band(p, title, icon)
    for cap, x, y, w, h, ic in (RV_VIEW if view else RV_FORM):
        if view:
            if cap == "Description":
                p.rect(x - 3, y - 3, w + 6, h + 6, "#c0ffc0", rx=3)
                p.frame(x - 3, y - 3, w + 6, h + 6, "#9fcf9f", rx=3)
            else:
                p.rect(x - 3, y - 2, w + 6, h + 4, WHITE, rx=3)
                p.frame(x - 3, y - 2, w + 6, h + 4, LINE, rx=3)
        elif cap in ("Date", "Début", "Fin", "Jusqu'au"):
            # the pickers draw their own frame: a soft mat around them
            p.rect(x - 3, y - 3, w + 6, h + 6, "#ebe7e0", rx=4)
        else:
            field(p, x, y, w, h)
        caption(p, x - 2, y - (7 if view else 6), cap, fit=150, icon=ic)
    if not view:
        for i in range(3):
            p.rect(294 + 14 * i, 162, 10, 10, PRIO[i], rx=2)
            p.frame(294 + 14 * i, 162, 10, 10, PRIO_EDGE[i], rx=2)
        p.text(330, 203, "obligatoire", 8.5, INK_SOFT, "normal", "end")
    entry_footer(p)
    p.save()


def make_chargement():
    p = Pic("chargement", 251, 84)
    p.rect(0, 0, 251, 84, p.lin([(0, WHITE), (1, "#f1eee8")]))
    p.rect(0, 0, 251, 3, TEAL)
    p.frame(0, 0, 251, 84, LINE_D)
    logo(p, 9, 10, 28)
    p.text(44, 27, "Corvane", 16, SLATE, "bold")
    p.text(45, 39, "Organiseur personnel", 9, INK_SOFT)
    p.icon("hourglass", 84, 47, 12, INK_FAINT, 1.2)
    # title text at 100,48 (program); track for the 18 segments
    p.rect(7, 62, 238, 20, "#e4e0d8", rx=4)
    p.frame(7, 62, 238, 20, LINE_D, rx=4)
    p.hline(9, 243, 63, "#d3cdc2")
    p.save()


def make_apropos():
    p = Pic("apropos", 389, 231)
    p.rect(0, 0, 389, 231, PAPER)
    p.rect(0, 0, 389, 104, p.lin([(0, WHITE), (1, "#f3f1ec")]))
    p.hline(0, 389, 104, LINE)
    p.rect(0, 0, 6, 231, TEAL)
    logo(p, 24, 20, 64)
    p.text(102, 52, "Corvane", 30, SLATE, "bold")
    p.text(103, 86, "Votre agenda et vos contacts, simplement.", 11, INK, fit=282)
    # button at 304,16 (64x20) and version label at 304,56 stay plain.
    items = [("people", "Un carnet d'adresses trié par nom"),
             ("clock", "L'agenda du jour, heure par heure"),
             ("grid", "Le planning de la semaine"),
             ("bell", "Un rappel des rendez-vous du jour")]
    for i, (ic, s) in enumerate(items):
        y = 122 + 21 * i
        p.circle(36, y + 7, 9, TEAL_T)
        p.icon(ic, 29.5, y + 0.5, 13, TEAL_D, 1.4)
        p.text(54, y + 11, s, 10.5, INK, fit=320)
    p.rect(0, 208, 389, 23, FOOT)
    p.hline(0, 389, 208, LINE_D)
    p.rect(0, 208, 6, 23, TEAL_D)
    p.text(18, 223, "Organiseur personnel pour le bureau Linux", 9, INK_SOFT)
    p.frame(0, 0, 389, 231, LINE_D)
    p.save()


def make_message():
    p = Pic("message", 91, 56)
    p.rect(0, 0, 91, 56, p.lin([(0, WHITE), (1, "#eef5f4")]))
    p.rect(0, 0, 91, 3, TEAL)
    p.frame(0, 0, 91, 56, TEAL_D)
    # close mark, top-left 11x10
    p.rect(0, 0, 11, 10, SLATE)
    p.path("M3 2.5 L8 7.5 M8 2.5 L3 7.5", stroke=WHITE, sw=1.3)
    # bell
    p.circle(30, 24, 13, TEAL_T)
    p.icon("bell", 21, 15, 18, TEAL_D)
    p.path("M15.5 17 C14.3 19.5 14.3 22.5 15.5 25 M44.5 17 C45.7 19.5 45.7 22.5 44.5 25",
           stroke=TEAL, sw=1.2)
    # round spot for the count at 72,16 9x16
    p.rect(66, 14, 21, 21, WHITE, rx=10.5)
    p.frame(66, 14, 21, 21, "#e4b7b3", rx=10.5)
    p.hline(6, 85, 40, "#d3e6e3")
    p.text(45.5, 51, "Aujourd'hui", 10, SLATE, "bold", "middle", fit=86)
    p.save()


def make_calendrier():
    p = Pic("calendrier", 157, 140)
    sh = p.blur(1.2)
    p.rect(2, 3, 155, 136, "#000000", rx=5, opacity=0.22, extra='filter="%s"' % sh)
    p.rect(0, 0, 155, 137, WHITE, rx=5)
    p.rect(0, 125, 155, 12, TEAL_T)
    p.frame(0, 0, 155, 137, TEAL, rx=5)
    p.text(77.5, 134.2, "Choisissez un jour", 8.5, TEAL_D, "bold", "middle", fit=150)
    p.save()


# =========================================================== picture banks

def make_close():
    for k, over in enumerate((False, True)):
        p = Pic("imgResBFermer_%d" % k, 27, 27)
        if over:
            p.circle(13.5, 13.5, 12, CORAL)
            p.circle(13.5, 13.5, 11.5, "none", "#ffffff", 1, 'opacity="0.25"')
            p.path("M9 9 L18 18 M18 9 L9 18", stroke=WHITE, sw=2.2)
        else:
            p.circle(13.5, 13.5, 11.5, "#ffffff", "#ffffff", 1, 'fill-opacity="0.08" stroke-opacity="0.28"')
            p.path("M9.5 9.5 L17.5 17.5 M17.5 9.5 L9.5 17.5", stroke="#d4e0e6", sw=1.8)
        p.save()


def make_minimise():
    # 0 = over, 1 = idle
    for k, over in enumerate((True, False)):
        p = Pic("imgResMinimizer_%d" % k, 15, 10)
        d = "M0 0 H15 V6 a4 4 0 0 1 -4 4 H4 a4 4 0 0 1 -4 -4 Z"
        if over:
            p.path(d, fill=TEAL)
            p.rect(4, 5, 7, 2, WHITE)
        else:
            p.path(d, fill="#ffffff", extra='fill-opacity="0.12"')
            p.rect(4, 5, 7, 1.6, "#d4e0e6")
        p.save()


def make_menu_buttons():
    icons = ["people", "clock", "grid"]
    for k, ic in enumerate(icons):
        for state in (0, 1):
            p = Pic("imgResMenuPrincipal_%d" % (2 * k + state), 23, 16)
            if state:
                p.rect(0, 0, 23, 16, p.lin([(0, "#3aa59d"), (1, TEAL_D)]), rx=3)
                p.frame(0, 0, 23, 16, "#1a5855", rx=3)
                p.hline(2, 21, 1, "#ffffff", opacity=0.25)
                col = WHITE
            else:
                col = "#c8d6dd"
            sz = 12
            p.icon(ic, 5.5, 2, sz, col, 1.5)
            p.save()


ACTION = [("plus", 17, 2.2), ("bin", 18, 1.5), ("pencil", 18, 1.5), ("eye", 22, 1.5)]


def make_action_buttons():
    for m, (ic, w, sw) in enumerate(ACTION):
        for state in (0, 1):
            p = Pic("imgResBAction_%d" % (2 * m + state), w, 19)
            if state:
                top, bot = ("#e06a62", "#b9433c") if m == 1 else ("#3aa59d", TEAL_D)
                p.rect(0, 0, w, 19, p.lin([(0, top), (1, bot)]), rx=4)
                p.frame(0, 0, w, 19, "#9a3630" if m == 1 else "#1a5855", rx=4)
                p.hline(2, w - 2, 1, "#ffffff", opacity=0.3)
                col = WHITE
            else:
                p.rect(0, 0, w, 19, p.lin([(0, WHITE), (1, "#efebe5")]), rx=4)
                p.frame(0, 0, w, 19, LINE_D, rx=4)
                col = SLATE if m != 1 else "#8a3a35"
            isz = 13 if m != 3 else 16
            p.icon(ic, (w - isz) / 2.0, (19 - isz) / 2.0, isz, col, sw if m else 2.0)
            p.save()


def make_choix_jour():
    p = Pic("imgResChoixJour", 13, 17)
    p.rect(0, 0, 13, 17, TEAL, rx=3, opacity=0.24)
    p.frame(0, 0, 13, 17, TEAL, rx=3)
    p.rect(3, 14, 7, 1.5, TEAL_D, rx=0.75)
    p.save()
    v = Pic("imgResVide", 1, 1)
    v.save()


def text_button(name, w, h, label, ic, over, over_top=None, over_bot=None):
    p = Pic(name, w, h)
    if over:
        p.rect(0, 0, w, h, p.lin([(0, over_top or "#3aa59d"), (1, over_bot or TEAL_D)]), rx=4)
        p.frame(0, 0, w, h, "#1a4f55" if over_top is None else SLATE_D, rx=4)
        p.hline(3, w - 3, 1, "#ffffff", opacity=0.28)
        col = WHITE
        icol = WHITE
    else:
        p.rect(0, 0, w, h, p.lin([(0, WHITE), (1, "#ece8e1")]), rx=4)
        p.frame(0, 0, w, h, LINE_D, rx=4)
        col = SLATE
        icol = TEAL if ic != "cross" else "#a24a44"
    fs = 10
    tw = text_width(label, fs, "bold")
    isz = 10
    total = isz + 4 + tw
    x0 = (w - total) / 2.0
    p.icon(ic, x0, (h - isz) / 2.0, isz, icol, 1.7)
    p.text(x0 + isz + 4, h / 2.0 + 3.6, label, fs, col, "bold")
    p.save()


def make_text_buttons():
    # The panels' buttons measure 1230 x 255 twips: 82 x 17 pixels.
    for k in (0, 1):
        text_button("imgResBValider_%d" % k, 82, 17, "Valider", "check", k == 1)
        text_button("imgResBAjouter_%d" % k, 82, 17, "Ajouter", "plus", k == 1)
        text_button("imgResBAnnuler_%d" % k, 82, 17, "Annuler", "cross", k == 1,
                    SLATE_M if k else None, SLATE if k else None)
    text_button("imgQuitter", 64, 20, "Fermer", "cross", False)


def make_tray_icons():
    p = Pic("imgResIcon_0", 32, 32)
    logo(p, 1, 1, 30)
    p.save()
    p = Pic("imgResIcon_2", 32, 32)
    logo(p, 1, 1, 30, busy=True)
    p.circle(24, 24, 8, WHITE)
    p.circle(24, 24, 7, AMBER)
    p.icon("hourglass", 18.5, 18.5, 11, SLATE_D, 1.5)
    p.save()
    p = Pic("corvane", 128, 128, folder=RES_DIR)
    sh = p.blur(3)
    p.rect(10, 14, 108, 108, "#000000", rx=25, opacity=0.28, extra='filter="%s"' % sh)
    logo(p, 8, 8, 112)
    p.save(svg_folder=RES_DIR)


def make_title_pictures():
    for k, (title, ic) in enumerate([("Ajouter un contact", "person"),
                                     ("Modifier un contact", "person")]):
        p = Pic("imgResPctContact_%d" % k, 366, 20)
        title_band(p)
        p.icon(ic, 9, 3, 13, TEAL_D)
        p.circle(21.5, 13.5, 4.5, AMBER)
        p.circle(21.5, 13.5, 4.5, "none", TEAL_T, 1)
        p.icon("plus" if k == 0 else "pencil", 17.8, 9.8, 7.4, WHITE, 1.7)
        p.text(31, 14, title, 11, TEAL_D, "bold")
        p.save()


def make_small_marks():
    p = Pic("imgResFlechePointAgenda", 9, 9)
    p.path("M1.5 0.8 L8.2 4.5 L1.5 8.2 Z", fill=TEAL, stroke=TEAL, sw=1)
    p.save()
    p = Pic("imgResFlecheBas", 10, 13)
    p.rect(0, 0, 10, 13, TEAL_T, rx=2)
    p.path("M5 2 V10 M2 7 L5 10.2 L8 7", stroke=TEAL_D, sw=1.5)
    p.save()
    for i in range(3):
        p = Pic("imgResPrioritecouleur_%d" % i, 15, 10)
        p.rect(0, 0, 15, 10, p.lin([(0, PRIO[i]), (1, PRIO_EDGE[i])]), rx=2)
        p.frame(0, 0, 15, 10, PRIO_EDGE[i], rx=2)
        p.hline(2, 13, 1, "#ffffff", opacity=0.35)
        p.save()
    p = Pic("barre_agenda", 308, 1)
    p.rect(0, 0, 308, 1, p.lin([(0, LINE_D, 0), (0.08, LINE_D, 1), (0.92, LINE_D, 1), (1, LINE_D, 0)], 0, 0, 1, 0))
    p.save()
    for k, ic in enumerate(["clock", "person"]):
        # beside the action bars: an icon, then dots leading to the buttons
        p = Pic("imgAction_%d" % k, 41, 9)
        p.icon(ic, 0, 0, 9, TEAL_D, 1.4)
        for j in range(5):
            p.rect(13 + 5 * j, 4, 2, 2, TEAL, opacity=0.35 + 0.13 * j)
        p.path("M37 1.5 L40 4.5 L37 7.5", stroke=TEAL_D, sw=1.3)
        p.save()
    p = Pic("segment", 12, 15)
    p.rect(0, 0, 12, 15, p.lin([(0, "#49b5ac"), (1, TEAL_D)]), rx=2)
    p.frame(0, 0, 12, 15, "#1a5855", rx=2)
    p.rect(2, 1, 8, 5, "#ffffff", rx=1.5, opacity=0.25)
    p.save()


# ================================================================ preview

def data_uri(png):
    with open(png, "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode()


def make_preview():
    """Contact sheet: the window in several states, then every bank at 1:1."""
    W, H = 1920, 1390
    p = Pic("preview", W, H)
    p.rect(0, 0, W, H, "#9aa3a8")
    def img(name, x, y):
        path = name if os.path.isabs(name) else os.path.join(HERE, name + ".png")
        p.add('<image x="%s" y="%s" href="%s"/>' % (x, y, data_uri(path)))

    def sample(x, y, s, size=12, col="#000000", weight="normal", anchor="start", fam="DejaVu Sans"):
        p.add('<text x="%s" y="%s" font-family="%s" font-size="%s" fill="%s"%s%s>%s</text>' % (
            x, y, fam, size, col, ' font-weight="bold"' if weight == "bold" else "",
            (' text-anchor="%s"' % anchor) if anchor != "start" else "", esc(s)))

    def window(ox, oy, label):
        sample(ox, oy - 8, label, 13, "#1b2f3c", "bold")
        p.rect(ox, oy, 368, 494, "#1b2f3c")
        img("fond", ox + 1, oy + 1)
        img("imgResBFermer_0", ox + 1 + 323, oy + 1 + 16)
        img("imgResMinimizer_1", ox + 1 + 329, oy + 1 + 1)
        sample(ox + 1 + 8 + 44.5, oy + 1 + 74, "12/05/2004", 12, "#000000", anchor="middle")
        img("imgResChoixJour", ox + 1 + 159, oy + 1 + 60)

    def strip(ox, oy, active):
        img("menu_principal", ox + 272, oy + 472)
        for k, x in enumerate((8, 35, 62)):
            img("imgResMenuPrincipal_%d" % (2 * k + (1 if k == active else 0)), ox + 272 + x, oy + 474)

    def actions(ox, oy, y, over=None):
        for m, x in enumerate((64, 88, 112, 136)):
            img("imgResBAction_%d" % (2 * m + (1 if m == over else 0)), ox + 1 + x, oy + y)

    # 1. home
    ox, oy = 20, 30
    window(ox, oy, "Accueil")
    sample(ox + 49, oy + 1 + 101, "Vous avez 3 rendez-vous aujourd'hui !", 12)
    sample(ox + 49, oy + 1 + 136, "Vous avez encore 7 rendez-vous cette semaine !", 12)
    strip(ox, oy, -1)
    img("imgResMenuPrincipal_3", ox + 272 + 35, oy + 474)
    img("imgResBFermer_1", ox + 1 + 323, oy + 1 + 16)
    img("imgResChoixJour", ox + 1 + 338, oy + 1 + 60)

    # 2. day agenda
    ox = 20 + 380
    window(ox, oy, "Mes Rendez-vous")
    img("menu2", ox + 1, oy + 80)
    ay = oy + 80
    rows = {8: ("Réunion d'équipe", 1, False), 10: ("Dentiste", 2, True), 12: ("Déjeuner avec Anne", 0, False),
            14: ("Appeler le garage", 1, False), 17: ("Cours de piano", 0, False)}
    for h in range(24):
        img("barre_agenda", ox + 1 + 48, ay + 24 + 15 * h)
    for h, (t, pr, more) in rows.items():
        sample(ox + 1 + 53, ay + 10 + 15 * h + 11, t, 12)
        img("imgResPrioritecouleur_%d" % pr, ox + 1 + 344, ay + 12 + 15 * h)
        if more:
            img("imgResFlecheBas", ox + 1 + 332, ay + 12 + 15 * h)
    img("imgResFlechePointAgenda", ox + 1 + 41, ay + 12 + 15 * 14)
    p.frame(ox + 1 + 51, ay + 10 + 15 * 14, 280, 14, "#000000")
    img("imgAction_0", ox + 1 + 8, ay + 397)
    actions(ox, oy, 80 + 392, over=2)
    strip(ox, oy, 1)

    # 3. week planning
    ox = 20 + 760
    window(ox, oy, "Mon Planning")
    img("menu3", ox + 1, oy + 80)
    for (c, h, pr) in [(1, 10, 1), (3, 9, 2), (3, 14, 0), (5, 10, 1), (5, 16, 2), (6, 11, 0)]:
        p.add('<image x="%s" y="%s" width="19" height="14" preserveAspectRatio="none" href="%s"/>' % (
            ox + 1 + 114 + 20 * (c - 1), oy + 80 + 20 + 15 * h,
            data_uri(os.path.join(HERE, "imgResPrioritecouleur_%d.png" % pr))))
    p.frame(ox + 1 + 114 + 40, oy + 80 + 20 + 15 * 12, 19, 14, "#000000")
    strip(ox, oy, 2)

    # 4. contacts
    ox = 20 + 1140
    window(ox, oy, "Mes Contacts")
    img("menu1", ox + 1, oy + 60)
    sample(ox + 1 + 16, oy + 60 + 38, "Nombre de contact : 3", 11, "#000000")
    for i, n in enumerate(["Bernard Louis", "Durand Anne", "Martin Paul"]):
        if i == 1:
            p.rect(ox + 1 + 16, oy + 60 + 43 + 15 * i, 334, 15, "#2a6cc4")
        sample(ox + 1 + 19, oy + 60 + 43 + 15 * i + 12, n, 12, "#ffffff" if i == 1 else "#404040")
    img("imgAction_1", ox + 1 + 8, oy + 60 + 418)
    actions(ox, oy, 60 + 413, over=0)
    strip(ox, oy, 0)

    # 5. progress + about + badge column
    ox = 20 + 1520
    sample(ox, oy - 8, "Fenêtres", 13, "#1b2f3c", "bold")
    img("chargement", ox, oy)
    sample(ox + 100, oy + 59, "Chargement des données", 11, "#404040")
    for i in range(11):
        img("segment", ox + 9 + 13 * i, oy + 64)
    img("message", ox, oy + 100)
    sample(ox + 76.5, oy + 100 + 30, "3", 13, "#ff0000", "bold", "middle")
    img("message", ox + 110, oy + 100)
    sample(ox + 110 + 76.5, oy + 100 + 30, "0", 13, "#ff0000", "bold", "middle")
    img("imgResIcon_0", ox + 220, oy + 100)
    img("imgResIcon_2", ox + 220, oy + 136)
    img(os.path.join(RES_DIR, "corvane.png"), ox + 220, oy + 190)
    img("calendrier", ox, oy + 190)
    p.rect(ox + 1, oy + 192, 155, 124, "#ffffff")
    p.frame(ox + 1, oy + 192, 155, 124, "#bbbbbb")
    sample(ox + 78, oy + 250, "(calendrier du programme)", 10, "#888888", anchor="middle")

    # second row: entry panels over the window
    oy2 = 570
    panels = [("ajoutrv", "Ajouter un rendez-vous", [("imgResBAjouter_1", 95), ("imgResBAnnuler_0", 184)]),
              ("modifrv", "Modifier un rendez-vous", [("imgResBValider_0", 95), ("imgResBAnnuler_1", 184)]),
              ("voirrv", "Voir un rendez-vous", [("imgResBValider_1", 140)]),
              ("amcontact", "Ajouter un contact", [("imgResBValider_0", 96), ("imgResBAnnuler_0", 185)]),
              ("voircontact", "Voir un contact", [("imgResBValider_0", 144)])]
    for i, (name, label, buttons) in enumerate(panels):
        ox = 20 + 380 * i
        window(ox, oy2, label)
        img(name, ox + 1, oy2 + 60)
        if name == "amcontact":
            img("imgResPctContact_0", ox + 1, oy2 + 60)
        for b, x in buttons:
            img(b, ox + 1 + x, oy2 + 60 + 414)
        if name == "voirrv":
            base = oy2 + 60
            sample(ox + 1 + 32, base + 68 + 13, "12/05/2004", 12, "#ff0000")
            sample(ox + 1 + 32, base + 115 + 13, "10:00:00", 12, "#404040")
            sample(ox + 1 + 32, base + 160 + 13, "11:00:00", 12, "#404040")
            sample(ox + 1 + 188, base + 160 + 13, "Haute", 12, "#404040")
            sample(ox + 1 + 32, base + 208 + 13, "Dentiste", 13, "#404040")
            sample(ox + 1 + 35, base + 256 + 14, "Contrôle annuel.", 12, "#000000")
            sample(ox + 1 + 32, base + 384 + 13, "avec Martin Paul", 12, "#404040")
        if name == "voircontact":
            base = oy2 + 60
            vals = ["Société : Garage du Centre", "Martin Paul", "12 rue des Lilas", "", "75011 Paris",
                    "France", "01 23 45 67 89", "", "06 12 34 56 78", "paul.martin@exemple.fr"]
            tops = [53, 72, 104, 128, 152, 176, 200, 216, 232, 258]
            for j, (t, v) in enumerate(zip(tops, vals)):
                sample(ox + 1 + 56, base + t + 12, v, 12, "#2a6cc4" if j < 2 else "#404040")
        if name in ("ajoutrv", "modifrv"):
            base = oy2 + 60
            for (x, y, w, h, t) in [(33, 68, 90, 19, "12/05/2004"), (33, 115, 90, 19, "10:00"),
                                    (33, 160, 90, 19, "11:00")]:
                p.rect(ox + 1 + x, base + y, w, h, "#ffffff")
                p.frame(ox + 1 + x, base + y, w, h, "#8c8c8c")
                sample(ox + 1 + x + 4, base + y + 14, t, 12)
            sample(ox + 1 + 192, base + 160 + 12, "Faible", 12, "#404040")
            sample(ox + 1 + 33, base + 208 + 12, "Dentiste", 12, "#404040")
            sample(ox + 1 + 35, base + 386 + 12, " Aucun contact", 12, "#404040")

    # third row: about box, then every bank at 1:1 and magnified x3
    oy3 = 1110
    ox = 20
    sample(ox, oy3 - 8, "A propos", 13, "#1b2f3c", "bold")
    img("apropos", ox, oy3)
    sample(ox + 304 + 60, oy3 + 68, "Version 1.1", 11, "#404040", anchor="end")
    img("imgQuitter", ox + 304, oy3 + 16)

    def size_of(nm):
        with open(os.path.join(HERE, nm + ".png"), "rb") as f:
            head = f.read(24)
        return struct.unpack(">II", head[16:24])

    def shelf(x, y, names, label, bg, fg, zoom=1):
        sample(x, y + 12, label, 11, fg, "bold")
        xx = x
        for nm in names:
            w, h = size_of(nm)
            p.add('<image x="%s" y="%s" width="%s" height="%s" preserveAspectRatio="none" '
                  'style="image-rendering:pixelated" href="%s"/>' % (
                      xx, y + 18, w * zoom, h * zoom, data_uri(os.path.join(HERE, nm + ".png"))))
            xx += w * zoom + 6
        return xx

    bx = 440
    sample(bx, oy3 - 8, "Banques d'images : repos, puis survol", 13, "#1b2f3c", "bold")
    p.rect(bx, oy3, 380, 260, SLATE)
    p.rect(bx + 380, oy3, 1080, 260, PAPER)
    lt = "#d8e3e8"
    shelf(bx + 10, oy3 + 4, ["imgResBFermer_0", "imgResBFermer_1", "imgResMinimizer_1", "imgResMinimizer_0"],
          "Fermer, réduire", SLATE, lt)
    shelf(bx + 10, oy3 + 64, ["imgResMenuPrincipal_%d" % k for k in range(6)], "Menu principal", SLATE, lt)
    shelf(bx + 10, oy3 + 116, ["imgResMenuPrincipal_%d" % k for k in range(6)], "x2", SLATE, lt, 2)
    shelf(bx + 200, oy3 + 4, ["imgResIcon_0", "imgResIcon_2"], "Icônes", SLATE, lt)
    shelf(bx + 200, oy3 + 64, ["menu_principal"], "Bandeau", SLATE, lt)
    x = bx + 392
    dk = "#1b2f3c"
    shelf(x, oy3 + 4, ["imgResBAction_%d" % k for k in range(8)], "Actions", PAPER, dk)
    shelf(x + 200, oy3 + 4, ["imgResPrioritecouleur_0", "imgResPrioritecouleur_1", "imgResPrioritecouleur_2",
                             "imgResFlechePointAgenda", "imgResFlecheBas", "imgResChoixJour", "segment"],
          "Priorités, flèches, jour, segment", PAPER, dk)
    shelf(x + 440, oy3 + 4, ["imgAction_0", "imgAction_1", "barre_agenda"], "Décors", PAPER, dk)
    shelf(x, oy3 + 52, ["imgResBValider_0", "imgResBValider_1", "imgResBAjouter_0", "imgResBAjouter_1",
                        "imgResBAnnuler_0", "imgResBAnnuler_1", "imgQuitter"], "Boutons des panneaux", PAPER, dk)
    shelf(x + 620, oy3 + 52, ["imgResPctContact_0"], "Titre du panneau contact", PAPER, dk)
    shelf(x + 620, oy3 + 100, ["imgResPctContact_1"], "", PAPER, dk)
    shelf(x, oy3 + 100, ["imgResBAction_%d" % k for k in range(8)], "x3", PAPER, dk, 3)
    shelf(x + 300, oy3 + 176, ["imgResBValider_0", "imgResBAnnuler_1"], "", PAPER, dk, 3)
    tmp = tempfile.mkdtemp()
    try:
        sp = os.path.join(tmp, "preview.svg")
        with open(sp, "w", encoding="utf-8") as f:
            f.write(p.svg())
        out = os.path.join(HERE, "preview.png")
        render(sp, out, W, H)
    finally:
        shutil.rmtree(tmp)


# ================================================================== main

def main():
    if not shutil.which("rsvg-convert"):
        sys.exit("rsvg-convert is missing (Debian package librsvg2-bin)")
    make_fond()
    make_menu_principal()
    make_menu1()
    make_menu2()
    make_menu3()
    make_rv_panel("ajoutrv", "Ajouter un rendez-vous", "calendar")
    make_rv_panel("modifrv", "Modifier un rendez-vous", "calendar")
    make_rv_panel("voirrv", "Voir un rendez-vous", "calendar", view=True)
    make_amcontact()
    make_voircontact()
    make_chargement()
    make_apropos()
    make_message()
    make_calendrier()
    make_close()
    make_minimise()
    make_menu_buttons()
    make_action_buttons()
    make_choix_jour()
    make_text_buttons()
    make_tray_icons()
    make_title_pictures()
    make_small_marks()
    if "--preview" in sys.argv[1:]:
        make_preview()
    for w in WARNINGS:
        print("warning:", w, file=sys.stderr)


if __name__ == "__main__":
    main()
