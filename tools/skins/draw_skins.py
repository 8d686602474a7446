#!/usr/bin/python3
# Debian's own Python 3: it is the one that finds python3-cairo and python3-pil.
"""Draws Sundrevel's skin pictures, the application icon and a contact sheet.

    python3 tools/skins/draw_skins.py

writes, relative to the repository (whatever the current directory):

    resources/skin/*.png         the thirteen skin pictures (8-bit RGBA PNG)
    resources/skin/*@125.png     the same drawn for 125, 150 and 200 %, each
    resources/skin/*@150.png     as small as it could be written: an 8-bit
    resources/skin/*@200.png     palette PNG when it has at most 256 colours,
                                 else RGBA
    resources/sundrevel.ico      the application icon (5 images, true colour)
    docs/skin-contact-sheet.png  every 100 % picture enlarged on a checkerboard

Everything is drawn with cairo: anti-aliased rounded shapes, gradients and
half-transparent halos; at each scale shapes are laid out anew, with lines
and edges on whole pixels. With the same cairo, Pillow and zlib, running it
again gives the same bytes.

Needs (Debian 12): python3-cairo, python3-pil, icoutils. It runs under
Debian's /usr/bin/python3; started by another python3, it hands over to it.
"""

import io
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

DEBIAN_PYTHON = "/usr/bin/python3"
try:
    import cairo
    from PIL import Image
except ImportError:
    # Another python3 came first on PATH (pyenv, a virtualenv): hand over to
    # Debian's, which has python3-cairo and python3-pil.
    if os.path.realpath(sys.executable) != os.path.realpath(DEBIAN_PYTHON) \
            and os.path.exists(DEBIAN_PYTHON):
        os.execv(DEBIAN_PYTHON, [DEBIAN_PYTHON, os.path.abspath(__file__)] + sys.argv[1:])
    raise

ROOT = Path(__file__).resolve().parent.parent.parent
SKIN_DIR = ROOT / "resources" / "skin"
ICON_PATH = ROOT / "resources" / "sundrevel.ico"
SHEET_PATH = ROOT / "docs" / "skin-contact-sheet.png"


def rgb(hex_colour, alpha=1.0):
    """'#rrggbb' as the (r, g, b, a) floats that cairo takes."""
    value = int(hex_colour.lstrip("#"), 16)
    return ((value >> 16) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0, alpha)


# --- Colours -----------------------------------------------------------------

# Main window card.
CARD_WHITE = rgb("#ffffff")
CARD_BORDER = rgb("#979797")
CARD_RULE = rgb("#dedede")
CARD_BOTTOM_BAND = rgb("#eeeeee")
HALO = rgb("#000000", 0.10)             # soft shadow round the card, laid twice

# Main window button tray.
TRAY_RIM_TOP = rgb("#a2a8ae")
TRAY_RIM_BOTTOM = rgb("#e4e6e8")
TRAY_FACE_TOP = rgb("#d3d6d9")
TRAY_FACE_BOTTOM = rgb("#fcfcfc")

# Main window round buttons.
BUTTON_RIM = rgb("#a3a3a3")
BUTTON_RIM_HOT = rgb("#c2a964")
BUTTON_RIM_PRESSED = rgb("#8c8c8c")
BUTTON_FACE_TOP = rgb("#ffffff")
BUTTON_FACE_BOTTOM = rgb("#f1f1f1")
BUTTON_HOT_TOP = rgb("#fffdf2")
BUTTON_HOT_BOTTOM = rgb("#fff0bf")
BUTTON_PRESSED = rgb("#d5d5d5")
SYMBOL_DARK = rgb("#3c3c3c")
SYMBOL_STOP_RED = rgb("#cf6767")

# Settings window frame: title, body, bottom bar.
TITLE_TOP = rgb("#eceff2")
TITLE_BOTTOM = rgb("#d8dce1")
TITLE_HIGHLIGHT = rgb("#f8f9fb")
TITLE_DIVIDER = rgb("#b9c0c8")
BODY = rgb("#f3f5f7")
BODY_SIDE_LINE = rgb("#ffffff")
FRAME_EDGE_OUTER = rgb("#1e2832", 0.16)  # outermost column of the dark side edge
FRAME_EDGE_INNER = rgb("#1e2832", 0.34)  # the column (and bottom row) next to it

# Settings window close button.
CLOSE_RIM = rgb("#9ea4aa")
CLOSE_LIGHT = rgb("#f6f7f8")
CLOSE_DARK = rgb("#c4c9cf")
CLOSE_HOT_RIM = rgb("#5b9bd5", 0.75)
CLOSE_HOT_FACE = rgb("#bfe0fb", 0.60)
CLOSE_CROSS = rgb("#707070")

# Settings window group frames.
GROUP_FILL = rgb("#f0f0f0")
GROUP_SHADE = rgb("#e2e2e2")
GROUP_BORDER = rgb("#a2a8ae")
GROUP_HIGHLIGHT = rgb("#ffffff")

# Settings window start button.
START_BORDER = rgb("#9a9a9a")
START_GLOSS = (rgb("#ffffff"), rgb("#fafafa"), rgb("#efefef"), rgb("#ececec"))
START_HOT_BORDER = rgb("#3d3a8c")
START_HOT_GLOSS = (rgb("#f4faff"), rgb("#e0effc"), rgb("#c8e3fa"), rgb("#b6d9f7"))
START_PRESSED_TOP = rgb("#9fadbe")
START_PRESSED_BOTTOM = rgb("#d2dbe5")

# Application icon.
HOURGLASS_FRAME = rgb("#3d3d3d")
HOURGLASS_FRAME_LIGHT = rgb("#6a6a6a")
HOURGLASS_GLASS = rgb("#eef2f5")
HOURGLASS_GLASS_SHINE = rgb("#ffffff")
SAND = rgb("#f6c419")
SAND_SHADE = rgb("#d99e06")

# Contact sheet.
SHEET_BACKGROUND = rgb("#ffffff")
SHEET_TEXT = rgb("#202020")
CHECKER_LIGHT = rgb("#ffffff")
CHECKER_DARK = rgb("#cccccc")


# --- Drawing helpers -----------------------------------------------------------

def canvas(width, height):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    return surface, cairo.Context(surface)


def rounded_rect(ctx, x, y, width, height, radius, corners="tl tr br bl"):
    """Adds a rectangle path whose named corners are rounded with radius."""
    corners = corners.split()
    r = {name: (radius if name in corners else 0.0) for name in ("tl", "tr", "br", "bl")}
    ctx.new_sub_path()
    ctx.arc(x + width - r["tr"], y + r["tr"], r["tr"], -math.pi / 2, 0)
    ctx.arc(x + width - r["br"], y + height - r["br"], r["br"], 0, math.pi / 2)
    ctx.arc(x + r["bl"], y + height - r["bl"], r["bl"], math.pi / 2, math.pi)
    ctx.arc(x + r["tl"], y + r["tl"], r["tl"], math.pi, 3 * math.pi / 2)
    ctx.close_path()


def vertical_gradient(y0, y1, *stops):
    """A linear gradient from y0 to y1; stops are colours evenly spaced, or
    (offset, colour) pairs."""
    gradient = cairo.LinearGradient(0, y0, 0, y1)
    for index, stop in enumerate(stops):
        if len(stop) == 2:
            offset, colour = stop
        else:
            offset, colour = index / (len(stops) - 1), stop
        gradient.add_color_stop_rgba(offset, *colour)
    return gradient


def set_paint(ctx, paint):
    if isinstance(paint, cairo.Pattern):
        ctx.set_source(paint)
    else:
        ctx.set_source_rgba(*paint)


def fill_rounded(ctx, x, y, width, height, radius, paint, corners="tl tr br bl"):
    rounded_rect(ctx, x, y, width, height, radius, corners)
    set_paint(ctx, paint)
    ctx.fill()


def fill_rect(ctx, x, y, width, height, paint):
    ctx.rectangle(x, y, width, height)
    set_paint(ctx, paint)
    ctx.fill()


def disc(ctx, cx, cy, radius, paint):
    ctx.new_sub_path()
    ctx.arc(cx, cy, radius, 0, 2 * math.pi)
    set_paint(ctx, paint)
    ctx.fill()


def ringed_disc(ctx, cx, cy, radius, rim, face, rim_width=1.0):
    """A disc with a rim: the rim colour under a slightly smaller face."""
    disc(ctx, cx, cy, radius, rim)
    disc(ctx, cx, cy, radius - rim_width, face)


def gear(ctx, cx, cy, outer, root, teeth, hole, colour):
    """A cog wheel: teeth between root and outer radius, a round hole."""
    step = 2 * math.pi / teeth
    ctx.new_sub_path()
    for tooth in range(teeth):
        a = tooth * step - math.pi / 2
        # root arc, flank up, tooth top, flank down
        ctx.arc(cx, cy, root, a - step * 0.50, a - step * 0.26)
        ctx.arc(cx, cy, outer, a - step * 0.17, a + step * 0.17)
        ctx.arc(cx, cy, root, a + step * 0.26, a + step * 0.50)
    ctx.close_path()
    # the hole runs the other way round, so the winding rule leaves it empty
    ctx.new_sub_path()
    ctx.arc_negative(cx, cy, hole, 2 * math.pi, 0)
    ctx.close_path()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    set_paint(ctx, colour)
    ctx.fill()


def cross(ctx, cx, cy, half, width, colour):
    """An upright X: two diagonal bars through (cx, cy), half as long as each
    arm reaches along x and y."""
    ctx.save()
    ctx.set_line_width(width)
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)
    ctx.move_to(cx - half, cy - half)
    ctx.line_to(cx + half, cy + half)
    ctx.move_to(cx + half, cy - half)
    ctx.line_to(cx - half, cy + half)
    set_paint(ctx, colour)
    ctx.stroke()
    ctx.restore()


def strip(frame_width, height, draw_frame):
    """A button strip: frames normal, mouse over and pressed drawn by
    draw_frame(ctx, state), then the normal frame again for disabled."""
    frames = []
    for state in ("normal", "hot", "pressed"):
        surface, ctx = canvas(frame_width, height)
        draw_frame(ctx, state)
        frames.append(surface)
    frames.append(frames[0])  # disabled looks like normal

    result, ctx = canvas(frame_width * 4, height)
    ctx.set_operator(cairo.OPERATOR_SOURCE)
    for index, frame in enumerate(frames):
        ctx.set_source_surface(frame, index * frame_width, 0)
        ctx.rectangle(index * frame_width, 0, frame_width, height)
        ctx.fill()
    return result


# --- Scales ------------------------------------------------------------------

class Scale:
    """Lengths at one of the scales the windows are laid out at (100 % at
    96 DPI). The drawings below give their lengths at 100 %: k(length) for
    what is anti-aliased anyway (radii, curves, gradients), k.px(length) for
    sizes and places that must fall on whole pixels, k.line for a line that
    is one pixel wide at 100 %."""

    def __init__(self, percent):
        self.percent = percent
        self.factor = percent / 100
        self.line = self.px(1)

    def __call__(self, length):
        return length * self.factor

    def px(self, length):
        """Whole pixels, rounded half up as the program's MulDiv rounds."""
        return (length * self.percent + 50) // 100

    def file_name(self, name):
        """main_background.png at 100 %, main_background@150.png at 150 %."""
        return name if self.percent == 100 else name.replace(".png", f"@{self.percent}.png")


SCALES = tuple(Scale(percent) for percent in (100, 125, 150, 200))


# --- Main window ---------------------------------------------------------------

def card(k, width, height, top_rule, band_rule):
    """A white card with a grey border one line inside the edge, a faint
    shadow round it (two lines deep at the bottom), two light rules (at 100 %
    rows top_rule and band_rule) and a light-grey band below the second."""
    width, height, t = k.px(width), k.px(height), k.line
    surface, ctx = canvas(width, height)
    fill_rounded(ctx, 0, 0, width, height, k(6), HALO)
    fill_rounded(ctx, 0, 0, width, height - t, k(6), HALO)
    # at 100 % the border rows/columns are x = 1, x = 321, y = 1, y = 172
    fill_rounded(ctx, t, t, width - 2 * t, height - 3 * t, k(5), CARD_BORDER)
    rounded_rect(ctx, 2 * t, 2 * t, width - 4 * t, height - 5 * t, k(4))
    ctx.save()
    ctx.clip_preserve()
    set_paint(ctx, CARD_WHITE)
    ctx.fill()
    fill_rect(ctx, 0, k.px(band_rule) + t, width, height, CARD_BOTTOM_BAND)
    fill_rect(ctx, 0, k.px(top_rule), width, t, CARD_RULE)
    fill_rect(ctx, 0, k.px(band_rule), width, t, CARD_RULE)
    ctx.restore()
    return surface


def draw_main_background(k):
    """The main window: the card, its title band above the rule at 42, the
    time left in the band below the rule at 129."""
    return card(k, 323, 175, 42, 129)


def draw_main_button_tray(k):
    """Three overlapping light-grey discs, 45 px across and 36 px apart, rim
    darker at the top, face near white at the bottom."""
    width, height = k.px(117), k.px(46)
    surface, ctx = canvas(width, height)
    middle, spacing, cy = width / 2, k(36), height / 2
    # rounding the picture's width down may leave a little less room
    radius = min(k(22.5), middle - spacing)
    for cx in (middle - spacing, middle + spacing, middle):  # the middle one on top
        rim = vertical_gradient(cy - radius, cy + radius, TRAY_RIM_TOP, TRAY_RIM_BOTTOM)
        face = vertical_gradient(cy - radius, cy + radius, TRAY_FACE_TOP, TRAY_FACE_BOTTOM)
        ringed_disc(ctx, cx, cy, radius, rim, face, rim_width=k(1.3))
    return surface


MAIN_BUTTON = (20, 19)


def main_button_face(ctx, k, state):
    """The round white 20 x 19 button under each main-window symbol."""
    width, height = k.px(MAIN_BUTTON[0]), k.px(MAIN_BUTTON[1])
    cx, cy, radius = width / 2, height / 2, min(width, height) / 2
    if state == "normal":
        rim, face = BUTTON_RIM, vertical_gradient(0, height, BUTTON_FACE_TOP, BUTTON_FACE_BOTTOM)
    elif state == "hot":
        rim, face = BUTTON_RIM_HOT, vertical_gradient(0, height, BUTTON_HOT_TOP, BUTTON_HOT_BOTTOM)
    else:
        rim, face = BUTTON_RIM_PRESSED, BUTTON_PRESSED
    ringed_disc(ctx, cx, cy, radius, rim, face, rim_width=k(1))
    return cx, cy


def main_button_strip(k, draw_symbol):
    def frame(ctx, state):
        draw_symbol(ctx, *main_button_face(ctx, k, state))
    return strip(k.px(MAIN_BUTTON[0]), k.px(MAIN_BUTTON[1]), frame)


def draw_main_button_settings(k):
    return main_button_strip(k, lambda ctx, cx, cy: gear(
        ctx, cx, cy, outer=k(5.6), root=k(4.0), teeth=8, hole=k(1.7), colour=SYMBOL_DARK))


def draw_main_button_stop(k):
    def symbol(ctx, cx, cy):
        # on whole pixels, so its edges stay sharp, with the same margin
        # either side; half a pixel above the centre of an odd number of
        # rows, which the eye takes for the middle
        side = k.px(6)
        if (k.px(MAIN_BUTTON[0]) - side) % 2:
            side += 1 if side <= k(6) else -1
        fill_rounded(ctx, cx - side / 2, math.floor(cy - side / 2), side, side, k(0.8),
                     SYMBOL_STOP_RED)
    return main_button_strip(k, symbol)


def draw_main_button_close(k):
    return main_button_strip(k, lambda ctx, cx, cy: cross(ctx, cx, cy, k(3.3), k(1.9), SYMBOL_DARK))


# --- Settings window -------------------------------------------------------------

def frame_edges(ctx, k, width, top, bottom, radius, corners):
    """The settings window's dark half-transparent edge: two lines at the
    left, one at the right (and one along a rounded end)."""
    t = k.line
    fill_rounded(ctx, 0, top, width, bottom - top, k(radius), FRAME_EDGE_OUTER, corners)
    fill_rounded(ctx, t, top, width - t, bottom - top, k(radius - 0.5), FRAME_EDGE_INNER, corners)


def body_rows(ctx, k, width, top, bottom):
    """Rows of body between the edges: a white line just inside each side and
    the flat blue-grey between them."""
    t = k.line
    fill_rect(ctx, 2 * t, top, width - 3 * t, bottom - top, BODY_SIDE_LINE)
    fill_rect(ctx, 3 * t, top, width - 5 * t, bottom - top, BODY)


def draw_settings_title(k):
    """Title bar: rounded top corners, a cool grey gradient, a darker line
    and two rows of body below it."""
    width, height, t = k.px(303), k.px(54), k.line
    surface, ctx = canvas(width, height)
    divider = height - k.px(2) - t
    frame_edges(ctx, k, width, 0, height, 5, "tl tr")
    # the face between the edges, from under the top edge down to the
    # divider, with a light first line
    rounded_rect(ctx, 2 * t, t, width - 3 * t, divider, k(4), "tl tr")
    ctx.save()
    ctx.clip_preserve()
    set_paint(ctx, vertical_gradient(t, divider, TITLE_TOP, TITLE_BOTTOM))
    ctx.fill()
    fill_rect(ctx, 0, t, width, t, TITLE_HIGHLIGHT)
    fill_rect(ctx, 0, divider, width, t, TITLE_DIVIDER)
    ctx.restore()
    body_rows(ctx, k, width, divider + t, height)
    return surface


def draw_settings_body(k):
    """Body: every row alike, so stretching it shows nothing."""
    width, height = k.px(303), k.px(204)
    surface, ctx = canvas(width, height)
    frame_edges(ctx, k, width, 0, height, 0, "")
    body_rows(ctx, k, width, 0, height)
    return surface


def draw_settings_bottom_bar(k):
    """Bottom bar: the body carried on, closed by rounded bottom corners with
    the white line and the dark edge running round them."""
    width, height, t = k.px(303), k.px(25), k.line
    surface, ctx = canvas(width, height)
    top = -k(10)  # the shapes start above the picture so their tops stay square
    frame_edges(ctx, k, width, top, height, 5, "bl br")
    fill_rounded(ctx, 2 * t, top, width - 3 * t, height - t - top, k(4), BODY_SIDE_LINE, "bl br")
    fill_rounded(ctx, 3 * t, top, width - 5 * t, height - 2 * t - top, k(3), BODY, "bl br")
    return surface


def draw_settings_close_button(k):
    """Round grey close buttons with a dark-grey cross."""
    size = k.px(25)

    def frame(ctx, state):
        cx = cy = size / 2
        radius = k(10.5)
        if state == "normal":
            ringed_disc(ctx, cx, cy, radius, CLOSE_RIM,
                        vertical_gradient(cy - radius, cy + radius, CLOSE_LIGHT, CLOSE_DARK),
                        rim_width=k(1))
        elif state == "hot":
            ringed_disc(ctx, cx, cy, radius, CLOSE_HOT_RIM, CLOSE_HOT_FACE, rim_width=k(1))
        else:
            ringed_disc(ctx, cx, cy, radius, CLOSE_RIM,
                        vertical_gradient(cy - radius, cy + radius, CLOSE_DARK, CLOSE_LIGHT),
                        rim_width=k(1))
        cross(ctx, cx, cy, k(3.6), k(1.7), CLOSE_CROSS)
    return strip(size, size, frame)


def draw_settings_group_frame(k):
    """A sunken box: grey border, light fill shaded at the top, a white
    highlight along the bottom edge."""
    width, height, t = k.px(240), k.px(81), k.line
    surface, ctx = canvas(width, height)
    fill_rounded(ctx, 0, t, width, height - t, k(3), GROUP_HIGHLIGHT)
    fill_rounded(ctx, 0, 0, width, height - t, k(3), GROUP_BORDER)
    fill_rounded(ctx, t, t, width - 2 * t, height - 3 * t, k(2),
                 vertical_gradient(t, t + k(4), (0, GROUP_SHADE), (1, GROUP_FILL)))
    return surface


def draw_settings_start_button(k):
    return answer_button(k, 100)


def answer_button(k, width):
    """Rounded rectangle buttons: glossy white, glossy light blue when the
    mouse is over, grey-blue darker at the top when pressed."""
    width, height, t = k.px(width), k.px(22), k.line

    def gloss(colours):
        top, upper, lower, bottom = colours
        return vertical_gradient(t, height - t,
                                 (0.0, top), (0.48, upper), (0.52, lower), (1.0, bottom))

    def frame(ctx, state):
        if state == "normal":
            border, face = START_BORDER, gloss(START_GLOSS)
        elif state == "hot":
            border, face = START_HOT_BORDER, gloss(START_HOT_GLOSS)
        else:
            border = START_HOT_BORDER
            face = vertical_gradient(t, height - t, START_PRESSED_TOP, START_PRESSED_BOTTOM)
        fill_rounded(ctx, 0, 0, width, height, k(3), border)
        fill_rounded(ctx, t, t, width - 2 * t, height - 2 * t, k(2), face)
    return strip(width, height, frame)


# --- Warning window ------------------------------------------------------------

WARNING_SIZE = (388, 140)
WARNING_BUTTON = 116  # room for "Postpone 10 minutes"


def draw_warning_background(k):
    """The warning window: the main window's card, its title band above the
    rule at 32, the buttons in the band below the rule at 96."""
    return card(k, *WARNING_SIZE, 32, 96)


def draw_warning_button(k):
    """The settings window's start button, wider."""
    return answer_button(k, WARNING_BUTTON)


# name -> (drawing function taking a Scale, frame width at 100 % for strips
# or None)
SKINS = {
    "main_background.png": (draw_main_background, None),
    "main_button_tray.png": (draw_main_button_tray, None),
    "main_button_settings.png": (draw_main_button_settings, MAIN_BUTTON[0]),
    "main_button_stop.png": (draw_main_button_stop, MAIN_BUTTON[0]),
    "main_button_close.png": (draw_main_button_close, MAIN_BUTTON[0]),
    "settings_title.png": (draw_settings_title, None),
    "settings_close_button.png": (draw_settings_close_button, 25),
    "settings_body.png": (draw_settings_body, None),
    "settings_group_frame.png": (draw_settings_group_frame, None),
    "settings_bottom_bar.png": (draw_settings_bottom_bar, None),
    "settings_start_button.png": (draw_settings_start_button, 100),
    "warning_background.png": (draw_warning_background, None),
    "warning_button.png": (draw_warning_button, WARNING_BUTTON),
}


# --- Application icon ----------------------------------------------------------

ICON_SIZES = (16, 24, 32, 48, 256)


class HourglassShape:
    """Where the hourglass's parts lie in a picture of `size` pixels. The
    outline is a whole number of pixels wide and the glass's sides and neck
    lie where such a line stays sharp, which matters at 16 and 24 pixels."""

    def __init__(self, size):
        s = float(size)
        self.size = s
        self.outline = max(1, round(0.045 * s))
        # small icons have no posts, so their glass can be a little wider
        self.left = self.snap((0.23 if size < 32 else 0.25) * s)
        self.neck = self.snap(s / 2 - max(0.045 * s, 1.5))
        self.top, self.bottom = 0.15 * s, 0.85 * s
        self.stream = max(2, round(0.024 * s))
        self.post = max(1, round(0.05 * s))
        self.cap_height = max(2, round(0.1 * s))
        self.cap_inset = round(0.14 * s)
        self.cap_margin = round(0.06 * s)

    def snap(self, x):
        """The nearest place at or left of x where the outline is sharp."""
        return math.floor(x) + (0.5 if self.outline % 2 else 0.0)

    def mirror(self, x):
        return self.size - x

    def glass_path(self, ctx):
        """The two bulbs between the caps, meeting at a narrow neck."""
        s, mid = self.size, self.size / 2
        left, right = self.left, self.mirror(self.left)
        neck_left, neck_right = self.neck, self.mirror(self.neck)
        ctx.move_to(left, self.top)
        ctx.line_to(right, self.top)
        ctx.curve_to(right, 0.40 * s, neck_right, 0.45 * s, neck_right, mid)
        ctx.curve_to(neck_right, 0.55 * s, right, 0.60 * s, right, self.bottom)
        ctx.line_to(left, self.bottom)
        ctx.curve_to(left, 0.60 * s, neck_left, 0.55 * s, neck_left, mid)
        ctx.curve_to(neck_left, 0.45 * s, left, 0.40 * s, left, self.top)
        ctx.close_path()


def draw_hourglass(size):
    """A dark grey hourglass with yellow sand: some left in the upper bulb,
    a thin stream through the neck and a heap in the lower one."""
    shape = HourglassShape(size)
    s = shape.size
    surface, ctx = canvas(size, size)

    # glass with its sand
    shape.glass_path(ctx)
    set_paint(ctx, HOURGLASS_GLASS)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    sand = vertical_gradient(0, s, SAND, SAND_SHADE)
    fill_rect(ctx, 0, 0.36 * s, s, 0.17 * s, sand)              # what is left above
    ctx.move_to(0.18 * s, 0.86 * s)                          # the heap below
    ctx.curve_to(0.3 * s, 0.7 * s, 0.42 * s, 0.64 * s, 0.5 * s, 0.64 * s)
    ctx.curve_to(0.58 * s, 0.64 * s, 0.7 * s, 0.7 * s, 0.82 * s, 0.86 * s)
    ctx.close_path()
    set_paint(ctx, sand)
    ctx.fill()
    fill_rect(ctx, (size - shape.stream) // 2, 0.5 * s, shape.stream, 0.16 * s, SAND)
    if size >= 32:  # a glint on the glass
        ctx.set_line_width(0.03 * s)
        ctx.move_to(0.32 * s, 0.2 * s)
        ctx.curve_to(0.32 * s, 0.27 * s, 0.35 * s, 0.31 * s, 0.38 * s, 0.34 * s)
        set_paint(ctx, HOURGLASS_GLASS_SHINE)
        ctx.stroke()
    ctx.restore()
    shape.glass_path(ctx)
    ctx.set_line_width(shape.outline)
    set_paint(ctx, HOURGLASS_FRAME)
    ctx.stroke()

    # posts either side of the glass, then the caps
    if size >= 32:
        for centre in (0.18 * s, 0.82 * s):
            x = round(centre - shape.post / 2)
            fill_rect(ctx, x, 0.12 * s, shape.post, 0.76 * s, HOURGLASS_FRAME)
    height = shape.cap_height
    cap = vertical_gradient(0, height, HOURGLASS_FRAME_LIGHT, HOURGLASS_FRAME)
    for y in (shape.cap_margin, size - shape.cap_margin - height):
        ctx.save()
        ctx.translate(0, y)
        fill_rounded(ctx, shape.cap_inset, 0, size - 2 * shape.cap_inset, height,
                     min(height / 2, 0.03 * s + 0.5), cap)
        ctx.restore()
    return surface


def to_pil(surface):
    """Cairo's premultiplied native-endian ARGB (bytes B, G, R, A on the
    little-endian machines this runs on) as a plain RGBA picture."""
    assert sys.byteorder == "little", "cairo's pixel layout is read as little-endian"
    surface.flush()
    return Image.frombuffer("RGBA", (surface.get_width(), surface.get_height()),
                            bytes(surface.get_data()), "raw", "BGRa", surface.get_stride(), 1)


def mix(a, b, t):
    """The colour t of the way from a to b."""
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def save_png(picture, path, **options):
    buffer = io.BytesIO()
    picture.save(buffer, format="PNG", optimize=True, **options)
    path.write_bytes(buffer.getvalue())


def icon_images(work_dir):
    """Draws every icon image; returns the icotool arguments that pack them.
    Each is in true colour alone, which Windows XP and later draw at every
    display depth (converting it for 256 and 16 colours): the palette forms
    cost the executable 12 KiB. The largest, which only Windows Vista and
    later read, is a PNG, as small as it could be written."""
    arguments = []
    for size in ICON_SIZES:
        picture = to_pil(draw_hourglass(size))
        path = work_dir / f"hourglass-{size}.png"
        if size == 256:
            png = small_png(picture)
            assert png[25] == 6, "the largest image keeps its alpha channel: RGBA"
            path.write_bytes(png)
            arguments.append(f"--raw={path}")
        else:
            save_png(picture, path)
            arguments += ["-b", "32", str(path)]
    return arguments


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def write_icon():
    with tempfile.TemporaryDirectory() as work:
        arguments = icon_images(Path(work))
        packed = Path(work) / "packed.ico"
        subprocess.run(["icotool", "-c", "-o", str(packed)] + arguments, check=True)
        ICON_PATH.write_bytes(packed.read_bytes())


def read_icon_images():
    """The images of the written icon file, as (size, depth, RGBA picture)
    in the file's order, unpacked again by icotool."""
    with tempfile.TemporaryDirectory() as work:
        subprocess.run(["icotool", "-x", "-o", work, str(ICON_PATH)], check=True)
        images = []
        for path in Path(work).glob("*.png"):
            index, size, depth = re.search(r"_(\d+)_(\d+)x\d+x(\d+)\.png$", path.name).groups()
            picture = Image.open(path).convert("RGBA")
            images.append((int(index), int(size), int(depth), picture))
    return [image[1:] for image in sorted(images)]


# --- Small PNG files -----------------------------------------------------------

# The scaled pictures go into the executable, whose size is budgeted: each is
# written as the smallest of a number of lossless encodings of its pixels.

PNG_KEPT_CHUNKS = {b"IHDR", b"PLTE", b"tRNS", b"IDAT", b"IEND"}


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_chunks(png):
    """(kind, data) of each chunk of a PNG file."""
    chunks, at = [], len(PNG_SIGNATURE)
    while at < len(png):
        length, kind = struct.unpack_from(">I4s", png, at)
        chunks.append((kind, png[at + 8:at + 8 + length]))
        at += 12 + length
    return chunks


def paeth(a, b, c):
    pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filtered_rows(row, above, bpp):
    """The row under each of the five PNG filters, each led by its type byte."""
    left = bytes(bpp) + row[:-bpp]
    upper_left = bytes(bpp) + above[:-bpp]
    return [
        b"\0" + row,
        b"\1" + bytes((x - a) & 255 for x, a in zip(row, left)),
        b"\2" + bytes((x - b) & 255 for x, b in zip(row, above)),
        b"\3" + bytes((x - ((a + b) >> 1)) & 255 for x, a, b in zip(row, left, above)),
        b"\4" + bytes((x - paeth(a, b, c)) & 255
                      for x, a, b, c in zip(row, left, above, upper_left)),
    ]


def deflated(rows, strategy):
    compressor = zlib.compressobj(9, strategy=strategy)
    return compressor.compress(b"".join(rows)) + compressor.flush()


def deflated_greedy(choices, strategy):
    """Deflates the rows taking for each the filter that adds least to what
    is deflated so far."""
    compressor = zlib.compressobj(9, strategy=strategy)
    out = []
    for filters in choices:
        def cost(candidate):
            trial = compressor.copy()
            return len(trial.compress(candidate)) + len(trial.flush(zlib.Z_SYNC_FLUSH))
        out.append(compressor.compress(min(filters, key=cost)))
    out.append(compressor.flush())
    return b"".join(out)


def smallest_idat(raw, width, height, bpp):
    """The smallest zlib stream of the picture's rows among fixed filters,
    the usual least-sum-of-differences choice per row and a choice per row
    guided by the deflater itself, each deflated with and without zlib's
    strategy for filtered data."""
    stride = width * bpp
    rows = [raw[y * stride:(y + 1) * stride] for y in range(height)]
    choices = [filtered_rows(row, rows[y - 1] if y else bytes(stride), bpp)
               for y, row in enumerate(rows)]

    def differences(line):
        return sum(x if x < 128 else 256 - x for x in line[1:])

    layouts = [[filters[kind] for filters in choices] for kind in range(5)]
    layouts.append([min(filters, key=differences) for filters in choices])
    streams = []
    for strategy in (zlib.Z_DEFAULT_STRATEGY, zlib.Z_FILTERED):
        streams += [deflated(layout, strategy) for layout in layouts]
        streams.append(deflated_greedy(choices, strategy))
    return min(streams, key=len)


def palette_orders(colours):
    """Orders worth trying for a palette: each puts the colours that are not
    opaque first, so that the tRNS chunk ends with the last of them."""
    count, first_seen = {}, {}
    for index, colour in enumerate(colours):
        count[colour] = count.get(colour, 0) + 1
        first_seen.setdefault(colour, index)
    used = list(count)
    return [
        sorted(used, key=lambda c: (c[3] == 255, -count[c], c)),
        sorted(used, key=lambda c: (c[3] == 255, first_seen[c])),
        sorted(used, key=lambda c: (c[3], c[0] + c[1] + c[2], c)),
    ]


def indexed(colours, order):
    """The pixels as indices into a palette of the colours in `order`."""
    index = {colour: i for i, colour in enumerate(order)}
    return bytes(index[colour] for colour in colours)


def small_png(picture):
    """The smallest PNG file found for an RGBA picture: an 8-bit palette
    with transparency when it has at most 256 colours, else RGBA; zlib at
    level 9; no chunks but those that give the pixels. The same picture
    always gives the same bytes."""
    width, height = picture.size
    pixels = picture.tobytes()
    colours = [pixels[i:i + 4] for i in range(0, len(pixels), 4)]
    header = struct.pack(">II", width, height)
    candidates = []
    pillow = io.BytesIO()
    if len(set(colours)) <= 256:
        orders = palette_orders(colours)
        for order in orders:
            chunks = [png_chunk(b"IHDR", header + bytes((8, 3, 0, 0, 0))),
                      png_chunk(b"PLTE", b"".join(c[:3] for c in order))]
            alphas = bytes(c[3] for c in order if c[3] != 255)
            if alphas:
                chunks.append(png_chunk(b"tRNS", alphas))
            idat = smallest_idat(indexed(colours, order), width, height, 1)
            chunks += [png_chunk(b"IDAT", idat), png_chunk(b"IEND", b"")]
            candidates.append(PNG_SIGNATURE + b"".join(chunks))
        palette = Image.frombytes("P", picture.size, indexed(colours, orders[0]))
        palette.putpalette(b"".join(c[:3] for c in orders[0]))
        palette.save(pillow, format="PNG", optimize=True,
                     transparency=bytes(c[3] for c in orders[0] if c[3] != 255))
    else:
        idat = smallest_idat(pixels, width, height, 4)
        candidates.append(PNG_SIGNATURE + png_chunk(b"IHDR", header + bytes((8, 6, 0, 0, 0)))
                          + png_chunk(b"IDAT", idat) + png_chunk(b"IEND", b""))
        picture.save(pillow, format="PNG", optimize=True)
    # Pillow's own filtering, unless it chose fewer bits per pixel
    chunks = png_chunks(pillow.getvalue())
    if chunks[0][1][8] == 8 and all(kind in PNG_KEPT_CHUNKS for kind, _ in chunks):
        candidates.append(pillow.getvalue())
    return min(candidates, key=len)


# --- Contact sheet ------------------------------------------------------------

SHEET_SCALE = 3          # most pictures
SHEET_SMALL_SCALE = 6    # the buttons and the tray
SHEET_MARGIN = 24
SHEET_WIDTH = 1260


def checkerboard(ctx, x, y, width, height, square=8):
    ctx.save()
    ctx.rectangle(x, y, width, height)
    ctx.clip()
    fill_rect(ctx, x, y, width, height, CHECKER_LIGHT)
    set_paint(ctx, CHECKER_DARK)
    for row in range(0, int(height) // square + 1):
        for column in range(row % 2, int(width) // square + 1, 2):
            ctx.rectangle(x + column * square, y + row * square, square, square)
    ctx.fill()
    ctx.restore()


def place_picture(ctx, surface, x, y, scale):
    """Draws a picture enlarged (pixels as squares) over a checkerboard;
    returns its box size."""
    width, height = surface.get_width() * scale, surface.get_height() * scale
    checkerboard(ctx, x, y, width, height)
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(scale, scale)
    ctx.set_source_surface(surface, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_NEAREST)
    ctx.paint()
    ctx.restore()
    return width, height


def label(ctx, text, x, y, size=15):
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(size)
    set_paint(ctx, SHEET_TEXT)
    ctx.move_to(x, y + size)
    ctx.show_text(text)


def pil_surface(picture):
    """A PIL RGBA picture as a cairo surface."""
    data = bytearray(picture.convert("RGBA").tobytes("raw", "BGRa"))
    return cairo.ImageSurface.create_for_data(data, cairo.FORMAT_ARGB32,
                                              picture.width, picture.height)


def stretched(ctx, surface, x, y, width, height):
    """Draws a picture scaled to a box, as the windows' panels draw them."""
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(width / surface.get_width(), height / surface.get_height())
    ctx.set_source_surface(surface, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_GOOD)
    ctx.get_source().set_extend(cairo.EXTEND_PAD)
    ctx.rectangle(0, 0, surface.get_width(), surface.get_height())
    ctx.fill()
    ctx.restore()


def frame_of(surface, index, frame_width):
    result, ctx = canvas(frame_width, surface.get_height())
    ctx.set_source_surface(surface, -index * frame_width, 0)
    ctx.paint()
    return result


def main_window_preview(skins):
    """The main window's pictures put together at their places and sizes."""
    surface, ctx = canvas(323, 175)
    stretched(ctx, skins["main_background.png"], 0, 0, 323, 175)
    stretched(ctx, skins["main_button_tray.png"], 248, 10, 66, 28)
    for name, x in (("main_button_settings.png", 2), ("main_button_stop.png", 23),
                    ("main_button_close.png", 44)):
        ctx.set_source_surface(frame_of(skins[name], 0, 20), 248 + x, 10 + 4)
        ctx.paint()
    return surface


def settings_window_preview(skins):
    """The settings window's pictures put together at their places and sizes."""
    surface, ctx = canvas(303, 363)
    stretched(ctx, skins["settings_title.png"], 0, 0, 303, 41)
    ctx.set_source_surface(frame_of(skins["settings_close_button.png"], 0, 25), 265, 10)
    ctx.paint()
    stretched(ctx, skins["settings_body.png"], 0, 41, 303, 281)
    for y, height in ((16, 41), (75, 78), (168, 97)):
        stretched(ctx, skins["settings_group_frame.png"], 20, 41 + y, 265, height)
    stretched(ctx, skins["settings_bottom_bar.png"], 0, 322, 303, 41)
    ctx.set_source_surface(frame_of(skins["settings_start_button.png"], 0, 100), 104, 324)
    ctx.paint()
    return surface


def warning_window_preview(skins):
    """The warning window's pictures put together at their places and sizes,
    with the main window's close button."""
    surface, ctx = canvas(*WARNING_SIZE)
    stretched(ctx, skins["warning_background.png"], 0, 0, *WARNING_SIZE)
    ctx.set_source_surface(frame_of(skins["main_button_close.png"], 0, 20), 356, 7)
    ctx.paint()
    for x in (12, 136, 260):
        ctx.set_source_surface(frame_of(skins["warning_button.png"], 0, WARNING_BUTTON), x, 106)
        ctx.paint()
    return surface


def write_contact_sheet(skins, icon_images):
    entries = []  # (caption, surface, scale)
    for name, (_, frame_width) in SKINS.items():
        surface = skins[name]
        small = surface.get_height() <= 50 and \
            surface.get_width() * SHEET_SMALL_SCALE <= SHEET_WIDTH - 2 * SHEET_MARGIN
        scale = SHEET_SMALL_SCALE if small else SHEET_SCALE
        caption = f"{name}  {surface.get_width()} x {surface.get_height()}"
        if frame_width:
            caption += f", 4 frames of {frame_width} x {surface.get_height()}:" \
                       " normal, over, pressed, disabled"
        entries.append((caption + f"  ({scale}x)", surface, scale))
    entries.append(("main window put together, pictures scaled to their controls (2x)",
                    main_window_preview(skins), 2))
    entries.append(("settings window put together, pictures scaled to their controls (2x)",
                    settings_window_preview(skins), 2))
    entries.append(("warning window put together (2x)", warning_window_preview(skins), 2))

    label_height = 26
    gap = 22
    height = SHEET_MARGIN
    for _, surface, scale in entries:
        height += label_height + surface.get_height() * scale + gap
    icon_row = label_height + 256 + gap
    height += label_height + 48 * SHEET_SCALE + gap + icon_row + SHEET_MARGIN

    sheet, ctx = canvas(SHEET_WIDTH, height)
    fill_rect(ctx, 0, 0, SHEET_WIDTH, height, SHEET_BACKGROUND)
    y = SHEET_MARGIN
    for caption, surface, scale in entries:
        label(ctx, caption, SHEET_MARGIN, y)
        y += label_height
        _, box_height = place_picture(ctx, surface, SHEET_MARGIN, y, scale)
        y += box_height + gap

    label(ctx, "sundrevel.ico  16, 24, 32, 48 px (3x), 32 bits per pixel", SHEET_MARGIN, y)
    y += label_height
    x = SHEET_MARGIN
    for size, depth, picture in icon_images:
        if size == 256:
            continue
        place_picture(ctx, pil_surface(picture), x, y, SHEET_SCALE)
        x += size * SHEET_SCALE + 10
    y += 48 * SHEET_SCALE + gap
    label(ctx, "sundrevel.ico  256 px (PNG), 32 bits per pixel", SHEET_MARGIN, y)
    y += label_height
    x = SHEET_MARGIN
    for size, depth, picture in icon_images:
        if size == 256:
            place_picture(ctx, pil_surface(picture), x, y, 1)
            x += 256 + 20

    SHEET_PATH.parent.mkdir(parents=True, exist_ok=True)
    save_png(to_pil(sheet), SHEET_PATH)


# --- Checks and main ------------------------------------------------------------

def check_skin(name, picture, frame_width):
    """What the windows rely on: straight RGBA, strips of four frames with the
    disabled frame a copy of the normal one, and a body that stretches."""
    assert picture.mode == "RGBA", name
    if frame_width:
        assert picture.width == 4 * frame_width, name
        frames = [picture.crop((i * frame_width, 0, (i + 1) * frame_width, picture.height))
                  for i in range(4)]
        assert frames[3].tobytes() == frames[0].tobytes(), f"{name}: frame 3 is not frame 0"
        assert len({f.tobytes() for f in frames[:3]}) == 3, f"{name}: frames 0-2 not distinct"
    if name == "settings_body.png":
        rows = {picture.crop((0, y, picture.width, y + 1)).tobytes() for y in range(picture.height)}
        assert len(rows) == 1, "settings_body.png: rows differ"


def write_skins(k):
    """Draws and writes every skin picture at scale k; returns the pictures
    as read back from their files, by name, and the files' bytes in all."""
    pictures, total = {}, 0
    for name, (draw, frame_width) in SKINS.items():
        picture = to_pil(draw(k))
        check_skin(name, picture, frame_width and k.px(frame_width))
        path = SKIN_DIR / k.file_name(name)
        if k.percent == 100:
            save_png(picture, path)
        else:
            path.write_bytes(small_png(picture))
        written = Image.open(path)
        assert written.convert("RGBA").tobytes() == picture.tobytes(), \
            f"{path.name}: the file does not hold the picture drawn"
        pictures[name] = written
        total += path.stat().st_size
        print(f"{path.relative_to(ROOT)}  {path.stat().st_size} bytes")
    return pictures, total


def main():
    if shutil.which("icotool") is None:
        sys.exit("draw_skins: icotool is missing (Debian package icoutils)")
    SKIN_DIR.mkdir(parents=True, exist_ok=True)
    totals = {}
    for k in SCALES:
        pictures, totals[k.percent] = write_skins(k)
        if k.percent == 100:
            # the sheet shows what was written, read back from the files
            skins = {name: pil_surface(picture) for name, picture in pictures.items()}
    write_icon()
    write_contact_sheet(skins, read_icon_images())
    for path in (ICON_PATH, SHEET_PATH):
        print(path.relative_to(ROOT))
    for percent, total in totals.items():
        print(f"skin pictures at {percent} %: {total} bytes")


if __name__ == "__main__":
    main()
