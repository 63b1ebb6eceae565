#!/usr/bin/env python3
"""Derives the built-in palettes and the palettes of the built-in themes a second time, on its own
(colorsys and doubles, no code shared with the C++ side), and prints them as JSON for the C++
test to compare field by field.

Output: a list in theme-list order of {"id", "dark", "colors": {field: [r, g, b, a]},
"shadows": {field: [[r, g, b, a, x, y, blur, spread, inset], ...]}}.
"""
import colorsys
import json
import math
import sys

# Field name, Graphite text, Bone text; fields 1-12 are shadow lists, the rest colours.
BUILTIN = [
    ('popover_shadow', 'inset 0 0 6px 2px #ffffff0e, inset 1.5px 2.5px 3px -1px #ffffff1a, inset -1px -3px 5px -2px #00000059, 0 0 0 .5px #00000073, 0 1px 2px #00000038, 0 8px 18px -6px #0003, 0 26px 50px -16px #00000057, 0 52px 96px -36px #0000004d',
     'inset 0 0 6px 2px #ffffffbf, inset 2px 3px 3px -1px #fffffff2, inset -1px -3px 5px -2px #6e645012, 0 0 0 .5px #1816100b, 0 1px 2px #1816100d, 0 8px 18px -6px #18161014, 0 26px 50px -16px #18161021, 0 52px 96px -36px #18161021'),
    ('panel_shadow', 'inset 0 0 6px 2px #ffffff0d, inset 1.5px 2.5px 3px -1px #ffffff17, inset -1px -3px 5px -2px #0000004d, 0 0 0 .5px #0006, 0 1px 2px #0003, 0 8px 18px -8px #0003, 0 22px 40px -18px #00000047',
     'inset 0 0 6px 2px #ffffffbf, inset 2px 3px 3px -1px #fffffff2, inset -1px -3px 5px -2px #6e64500f, 0 0 0 .5px #1816100a, 0 1px 2px #1816100a, 0 8px 18px -8px #18161014, 0 22px 40px -18px #1816101a'),
    ('small_raised_shadow', 'inset 0 0 4px 1px #ffffff0f, inset 1px 2px 2px -1px #ffffff1f, 0 0 0 .5px #0000008c, 0 1px 2px #0000004d, 0 5px 12px -4px #0000004d',
     'inset 0 0 4px 1px #ffffffd9, inset 1px 2px 2px -1px #fff, 0 0 0 .5px #1816100d, 0 1px 2px #18161012, 0 5px 12px -4px #18161017'),
    ('button_shadow', 'inset 0 0 4px 1px #ffffff0d, inset 1px 2px 2px -1px #ffffff1a, 0 0 0 .5px #0009, 0 1px 2px #0000004d, 0 4px 9px -3px #0000004d',
     'inset 0 0 4px 1px #ffffffe6, inset 1px 2px 2px -1px #fff, 0 0 0 .5px #0000000f, 0 1px 2px #0000000f, 0 4px 9px -3px #00000014'),
    ('button_pressed_shadow', 'inset 0 2px 5px -1px #000000a6, inset 0 0 0 .5px #00000080, inset 0 -2px 3px -2px #ffffff0d',
     'inset 0 2px 5px -1px #3c372824, inset 0 0 0 .5px #00000009, inset 0 -2px 3px -2px #ffffffe6'),
    ('well_shadow', 'inset 1px 2px 5px -1px #0009, inset 0 0 0 .5px #0000008c, 0 .5px 0 #ffffff12',
     'inset 1px 2px 5px -1px #3c37281c, inset 0 0 0 .5px #1816101a, 0 .5px 0 #ffffffe6'),
    ('recess_shadow', 'inset 0 2px 6px -1px #00000080, inset 0 0 0 .5px #00000059, inset 0 -2px 4px -2px #ffffff0d',
     'inset 0 2px 6px -1px #3c372812, inset 0 0 0 .5px #00000009, inset 0 -2px 4px -2px #ffffffe6'),
    ('primary_shadow', 'inset 0 0 4px 1px #ffffffb3, inset 1px 2px 2px -1px #fff, 0 0 0 .5px #0009, 0 1px 2px #00000059, 0 5px 12px -4px #00000073',
     'inset 0 0 5px 1px #ffffff12, inset 1px 2px 2px -1px #ffffff2e, 0 0 0 .5px #00000080, 0 1px 2px #00000026, 0 5px 12px -4px #00000038'),
    ('primary_pressed_shadow', 'inset 0 1px 3px #00000047, 0 0 0 .5px #0009',
     'inset 0 1px 3px #0009, 0 0 0 .5px #000000b3'),
    ('danger_shadow', 'inset 0 0 6px 1px #ffffff24, inset 1px 2px 2px -1px #ffffff52, 0 0 0 .5px #78140a4d, 0 1px 2px #6e0a0024, 0 5px 12px -4px #aa1e143d',
     'inset 0 0 6px 1px #ffffff24, inset 1px 2px 2px -1px #ffffff52, 0 0 0 .5px #78140a4d, 0 1px 2px #6e0a0024, 0 5px 12px -4px #aa1e143d'),
    ('danger_pressed_shadow', 'inset 0 1px 3px #50000073, 0 0 0 .5px #6e0a008c',
     'inset 0 1px 3px #50000073, 0 0 0 .5px #6e0a008c'),
    ('led_off_shadow', '0 0 0 .5px #00000040',
     'inset 0 1px 1px #0003'),
    ('window_bg', '#19191b',
     '#f3f3f1'),
    ('panel_top', '#2c2c2f',
     '#fcfbf9'),
    ('panel_bottom', '#252527',
     '#f6f5f2'),
    ('surface_sunken', '#202022',
     '#f0efeb'),
    ('well_top', '#141415',
     '#e6e5e1'),
    ('well_bottom', '#18181a',
     '#edece8'),
    ('text_primary', '#f2f2f0',
     '#1b1b1d'),
    ('text_secondary', '#a6a6a9',
     '#5c5c60'),
    ('text_muted', '#939397',
     '#6c6c6f'),
    ('text_soft', '#d6d6d8',
     '#3a3a3d'),
    ('text_caption', '#ffffff7d',
     '#282620a6'),
    ('pill_ring', '#ffffff29',
     '#28262033'),
    ('divider', '#00000073',
     '#00000013'),
    ('divider_highlight', '#ffffff09',
     '#ffffffcc'),
    ('hover_veil', '#ffffff0f',
     '#ffffffb3'),
    ('popover_bg', '#222225fa',
     '#fbfaf8fa'),
    ('shade_veil', '#ffffff0f',
     '#0000000d'),
    ('text_dim', '#8e8e93',
     '#8e8e93'),
    ('button_top', '#313134',
     '#ffffff'),
    ('button_bottom', '#28282b',
     '#f4f3f0'),
    ('button_pressed_top', '#18181a',
     '#e9e8e4'),
    ('button_pressed_bottom', '#1c1c1e',
     '#efeeea'),
    ('raised_top', '#333337',
     '#ffffff'),
    ('raised_bottom', '#2a2a2d',
     '#f6f5f2'),
    ('keycap_top', '#35353a',
     '#ffffff'),
    ('keycap_bottom', '#2a2a2d',
     '#f2f1ee'),
    ('primary_top', '#f4f3f0',
     '#38383c'),
    ('primary_bottom', '#e4e3df',
     '#252528'),
    ('primary_pressed_top', '#dad9d5',
     '#1c1c1e'),
    ('primary_pressed_bottom', '#e3e2de',
     '#242427'),
    ('primary_text', '#1b1b1d',
     '#ffffff'),
    ('danger_top', '#e6594e',
     '#e6594e'),
    ('danger_bottom', '#d0433a',
     '#d0433a'),
    ('danger_pressed_top', '#be352c',
     '#be352c'),
    ('danger_pressed_bottom', '#cf4238',
     '#cf4238'),
    ('recess_top', '#ffffff05',
     '#28262007'),
    ('recess_bottom', '#ffffff03',
     '#28262003'),
    ('success', '#3fb97a',
     '#3fb97a'),
    ('success_text', '#5fcb93',
     '#2b7a52'),
    ('danger_text', '#ff7a66',
     '#d8453b'),
    ('warning', '#f5bf55',
     '#f5bf55'),
    ('warning_text', '#e7c98a',
     '#9a6a12'),
    ('info_text', '#8fb0ff',
     '#3558c9'),
    ('led_off_core', '#8b8b8e',
     '#d6d5d1'),
    ('led_off_rim', '#4a4a4d',
     '#c9c8c4'),
    ('hue_orange', '#fb794a',
     '#d0560e'),
    ('hue_pink', '#ed6ba2',
     '#d54487'),
    ('hue_teal', '#25c2c3',
     '#108a8b'),
    ('hue_purple', '#ce76dc',
     '#b653c5'),
    ('hue_blue', '#3e9bfa',
     '#0f7ddc'),
    ('hue_indigo', '#8986fa',
     '#736aec'),
]

# id, dark, then background, background_alt, foreground, foreground_muted, accent, success, danger,
# warning, info, orange, pink, teal, purple, blue, indigo.
THEMES = [
    ('tokyo-night', True, ['#1a1b26', '#16161e', '#c0caf5', '#737aa2', '#7aa2f7', '#9ece6a', '#f7768e', '#e0af68', '#7aa2f7', '#ff9e64', '#f7768e', '#73daca', '#bb9af7', '#7aa2f7', '#9d7cd8']),
    ('tokyo-night-storm', True, ['#24283b', '#1f2335', '#c0caf5', '#737aa2', '#7aa2f7', '#9ece6a', '#f7768e', '#e0af68', '#7aa2f7', '#ff9e64', '#f7768e', '#73daca', '#bb9af7', '#7aa2f7', '#9d7cd8']),
    ('catppuccin-mocha', True, ['#1e1e2e', '#181825', '#cdd6f4', '#7f849c', '#cba6f7', '#a6e3a1', '#f38ba8', '#f9e2af', '#89b4fa', '#fab387', '#f5c2e7', '#94e2d5', '#cba6f7', '#89b4fa', '#b4befe']),
    ('catppuccin-macchiato', True, ['#24273a', '#1e2030', '#cad3f5', '#8087a2', '#c6a0f6', '#a6da95', '#ed8796', '#eed49f', '#8aadf4', '#f5a97f', '#f5bde6', '#8bd5ca', '#c6a0f6', '#8aadf4', '#b7bdf8']),
    ('catppuccin-frappe', True, ['#303446', '#292c3c', '#c6d0f5', '#838ba7', '#ca9ee6', '#a6d189', '#e78284', '#e5c890', '#8caaee', '#ef9f76', '#f4b8e4', '#81c8be', '#ca9ee6', '#8caaee', '#babbf1']),
    ('github-dark', True, ['#0d1117', '#010409', '#e6edf3', '#7d8590', '#238636', '#3fb950', '#f85149', '#d29922', '#4493f8', '#ffa657', '#db61a2', '#a5d6ff', '#d2a8ff', '#79c0ff', '#a371f7']),
    ('github-dark-dimmed', True, ['#22272e', '#1c2128', '#adbac7', '#768390', '#347d39', '#57ab5a', '#e5534b', '#c69026', '#539bf5', '#f69d50', '#c96198', '#96d0ff', '#dcbdfb', '#6cb6ff', '#986ee2']),
    ('one-dark', True, ['#282c34', '#21252b', '#abb2bf', '#7f848e', '#61afef', '#98c379', '#e06c75', '#e5c07b', '#61afef', '#d19a66', '#e06c75', '#56b6c2', '#c678dd', '#61afef', '#e5c07b']),
    ('nord', True, ['#3b4252', '#2e3440', '#eceff4', '#616e88', '#88c0d0', '#a3be8c', '#bf616a', '#ebcb8b', '#81a1c1', '#d08770', '#bf616a', '#8fbcbb', '#b48ead', '#81a1c1', '#5e81ac']),
    ('gruvbox-dark', True, ['#282828', '#1d2021', '#ebdbb2', '#a89984', '#fe8019', '#b8bb26', '#fb4934', '#fabd2f', '#83a598', '#fe8019', '#fb4934', '#8ec07c', '#d3869b', '#83a598', '#fabd2f']),
    ('rose-pine', True, ['#1f1d2e', '#191724', '#e0def4', '#908caa', '#ebbcba', '#9ccfd8', '#eb6f92', '#f6c177', '#c4a7e7', '#ebbcba', '#eb6f92', '#9ccfd8', '#c4a7e7', '#31748f', '#f6c177']),
    ('rose-pine-moon', True, ['#2a273f', '#232136', '#e0def4', '#908caa', '#ea9a97', '#9ccfd8', '#eb6f92', '#f6c177', '#c4a7e7', '#ea9a97', '#eb6f92', '#9ccfd8', '#c4a7e7', '#3e8fb0', '#f6c177']),
    ('solarized-dark', True, ['#002b36', '#00212b', '#93a1a1', '#586e75', '#268bd2', '#859900', '#dc322f', '#b58900', '#268bd2', '#cb4b16', '#d33682', '#2aa198', '#6c71c4', '#268bd2', '#b58900']),
    ('dracula', True, ['#282a36', '#21222c', '#f8f8f2', '#6272a4', '#bd93f9', '#50fa7b', '#ff5555', '#f1fa8c', '#8be9fd', '#ffb86c', '#ff79c6', '#8be9fd', '#bd93f9', '#50fa7b', '#f1fa8c']),
    ('tokyo-night-day', False, ['#e1e2e7', '#d0d5e3', '#3760bf', '#6172b0', '#2e7de9', '#587539', '#f52a65', '#8c6c3e', '#2e7de9', '#b15c00', '#f52a65', '#118c74', '#9854f1', '#2e7de9', '#7847bd']),
    ('catppuccin-latte', False, ['#eff1f5', '#e6e9ef', '#4c4f69', '#8c8fa1', '#8839ef', '#40a02b', '#d20f39', '#df8e1d', '#1e66f5', '#fe640b', '#ea76cb', '#179299', '#8839ef', '#1e66f5', '#7287fd']),
    ('github-light', False, ['#ffffff', '#f6f8fa', '#1f2328', '#656d76', '#1f883d', '#1a7f37', '#d1242f', '#9a6700', '#0969da', '#bc4c00', '#bf3989', '#1b7c83', '#8250df', '#0550ae', '#6639ba']),
    ('one-light', False, ['#fafafa', '#eaeaeb', '#383a42', '#a0a1a7', '#4078f2', '#50a14f', '#e45649', '#c18401', '#4078f2', '#986801', '#e45649', '#0184bc', '#a626a4', '#4078f2', '#c18401']),
    ('gruvbox-light', False, ['#fbf1c7', '#f2e5bc', '#3c3836', '#7c6f64', '#af3a03', '#79740e', '#9d0006', '#b57614', '#076678', '#af3a03', '#9d0006', '#427b58', '#8f3f71', '#076678', '#b57614']),
    ('rose-pine-dawn', False, ['#fffaf3', '#faf4ed', '#575279', '#797593', '#d7827e', '#56949f', '#b4637a', '#ea9d34', '#907aa9', '#d7827e', '#b4637a', '#56949f', '#907aa9', '#286983', '#ea9d34']),
    ('solarized-light', False, ['#fdf6e3', '#eee8d5', '#586e75', '#93a1a1', '#268bd2', '#859900', '#dc322f', '#b58900', '#268bd2', '#cb4b16', '#d33682', '#2aa198', '#6c71c4', '#268bd2', '#b58900']),
]

SHADOW_FIELDS = [name for name, _, _ in BUILTIN[:12]]
COLOR_FIELDS = [name for name, _, _ in BUILTIN[12:]]

# Colours are (h, l, s, a) as colorsys orders them.


def clamp(v):
    return min(max(v, 0.0), 1.0)


def hex_color(text):
    digits = text.lstrip("#")
    if len(digits) in (3, 4):
        digits = "".join(c * 2 for c in digits)
    if len(digits) == 6:
        digits += "ff"
    assert len(digits) == 8, text
    r, g, b, a = (int(digits[i:i + 2], 16) / 255.0 for i in range(0, 8, 2))
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    return (h, l, s, a)


def rgba(c):
    h, l, s, a = c
    r, g, b = colorsys.hls_to_rgb(h, l, s)
    return (r, g, b, a)


def from_rgba(r, g, b, a):
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    return (h, l, s, a)


def lightness(c, l):
    return (c[0], l, c[2], c[3])


def alpha(c, a):
    return (c[0], c[1], c[2], a)


WHITE = (0.0, 1.0, 0.0, 1.0)
BLACK = (0.0, 0.0, 0.0, 1.0)


def mix(a, b, t):
    x, y = rgba(a), rgba(b)
    return from_rgba(*(p + (q - p) * t for p, q in zip(x, y)))


def luminance(c):
    def lin(v):
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b, _ = rgba(c)
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def ensure(c, backgrounds, lighten, target):
    if not backgrounds:
        return c
    step = 0.01 if lighten else -0.01
    for _ in range(100):
        if all(contrast(c, bg) >= target for bg in backgrounds):
            return c
        c = lightness(c, clamp(c[1] + step))
    return c


def shadow(text):
    layers = []
    for piece in text.split(","):
        tokens = piece.split()
        inset = bool(tokens) and tokens[0] == "inset"
        if inset:
            tokens = tokens[1:]
        color = None
        lengths = []
        for t in tokens:
            if t.startswith("#"):
                color = hex_color(t)
            else:
                while t.endswith("px"):
                    t = t[:-2]
                lengths.append(float(t))
        assert color is not None, piece
        lengths = (lengths + [0.0] * 4)[:4]
        layers.append((color, lengths, inset))
    return layers


def hex_text(c):
    return "#" + "".join("%02x" % min(max(int(math.floor(v * 255 + 0.5)), 0), 255) for v in rgba(c))


def button_shadows(c, dark):
    if dark:
        ks = [alpha(BLACK, a) for a in (0.6, 0.35, 0.45, 0.35, 0.6)]
    else:
        ks = [(c[0], l, c[2], a) for l, a in ((0.25, 0.30), (0.22, 0.14), (0.37, 0.24), (0.16, 0.45), (0.22, 0.55))]
    k = [hex_text(x) for x in ks]
    raised = ("inset 0 0 6px 1px #ffffff24, inset 1px 2px 2px -1px #ffffff52, 0 0 0 .5px %s, 0 1px 2px %s, "
              "0 5px 12px -4px %s" % (k[0], k[1], k[2]))
    pressed = "inset 0 1px 3px %s, 0 0 0 .5px %s" % (k[3], k[4])
    return shadow(raised), shadow(pressed)


def builtin(dark):
    col = 1 if dark else 2
    palette = {"shadows": {}, "colors": {}, "dark": dark}
    for row in BUILTIN[:12]:
        palette["shadows"][row[0]] = shadow(row[col])
    for row in BUILTIN[12:]:
        palette["colors"][row[0]] = hex_color(row[col])
    return palette


GRAPHITE = builtin(True)
BONE = builtin(False)


def derive(dark, texts):
    (background, background_alt, foreground, foreground_muted, accent_text, success, danger_text, warning,
     info, orange, pink, teal, purple, blue, indigo) = [hex_color(t) for t in texts]
    bg = background
    L = bg[1]
    c = {}

    def at(l):
        return lightness(bg, l)

    def off(dark_value, light_value):
        return at(dark_value if dark else light_value)

    c["window_bg"] = background_alt
    c["panel_bottom"] = bg
    c["panel_top"] = off(clamp(L + 0.029), clamp(L + 0.023))
    c["surface_sunken"] = off(L * 0.87, clamp(L - 0.026))
    c["well_top"] = off(L * 0.54, clamp(L - 0.067))
    c["well_bottom"] = off(L * 0.66, clamp(L - 0.039))
    c["button_top"] = off(clamp(L + 0.049), clamp(L + 0.06))
    c["button_bottom"] = off(clamp(L + 0.014), clamp(L - 0.008))
    c["button_pressed_top"] = off(L * 0.66, clamp(L - 0.057))
    c["button_pressed_bottom"] = off(L * 0.77, clamp(L - 0.029))
    c["raised_top"] = off(clamp(L + 0.059), clamp(L + 0.06))
    c["raised_bottom"] = off(clamp(L + 0.021), L)
    c["keycap_top"] = off(clamp(L + 0.07), clamp(L + 0.06))
    c["keycap_bottom"] = off(clamp(L + 0.021), clamp(L - 0.015))

    text_bgs = [c["window_bg"], c["panel_top"], bg, c["raised_top"], c["well_top"]]
    c["text_primary"] = ensure(foreground, text_bgs, dark, 4.5)
    c["text_muted"] = ensure(foreground_muted, text_bgs, dark, 3.5)
    c["text_secondary"] = ensure(mix(c["text_primary"], c["text_muted"], 0.5), text_bgs, dark, 4.5)
    c["text_soft"] = mix(c["text_primary"], c["text_secondary"], 0.4)
    c["text_caption"] = alpha(c["text_primary"], 0.5 if dark else 0.65)
    c["pill_ring"] = alpha(c["text_primary"], 0.16 if dark else 0.2)
    c["text_dim"] = mix(c["text_muted"], bg, 0.2)

    c["divider"] = alpha(BLACK, 0.45 if dark else 0.075)
    c["divider_highlight"] = alpha(WHITE, max(0.14 - L, 0.0) * 0.5 + 0.035 if dark else 0.8)
    c["hover_veil"] = alpha(WHITE, 0.06 if dark else 0.7)
    c["popover_bg"] = alpha(mix(bg, at(L * 0.87), 0.6) if dark else at(clamp(L + 0.015)), 0.98)
    c["shade_veil"] = alpha(WHITE, 0.06) if dark else alpha(BLACK, 0.05)
    ink = (clamp(bg[0]), 0.14, clamp(min(bg[2], 0.25)), 1.0)
    c["recess_top"] = alpha(WHITE, 0.02) if dark else alpha(ink, 0.028)
    c["recess_bottom"] = alpha(WHITE, 0.012) if dark else alpha(ink, 0.012)

    A = accent_text[1]
    c["primary_top"] = lightness(accent_text, clamp(A + 0.04))
    c["primary_bottom"] = lightness(accent_text, clamp(A - 0.04))
    c["primary_pressed_top"] = lightness(accent_text, clamp(A - 0.1))
    c["primary_pressed_bottom"] = lightness(accent_text, clamp(A - 0.06))
    candidate = c["window_bg"] if dark else c["text_primary"]
    c["primary_text"] = WHITE if contrast(WHITE, accent_text) > contrast(candidate, accent_text) else candidate

    danger_base = ensure(danger_text, [WHITE], False, 3.5)
    R = danger_base[1]
    c["danger_top"] = lightness(danger_base, clamp(R + 0.04))
    c["danger_bottom"] = lightness(danger_base, clamp(R - 0.04))
    c["danger_pressed_top"] = lightness(danger_base, clamp(R - 0.1))
    c["danger_pressed_bottom"] = lightness(danger_base, clamp(R - 0.045))

    status = [c["panel_top"], bg]
    c["success"] = success
    c["success_text"] = ensure(success, status, dark, 4.5)
    c["danger_text"] = ensure(danger_text, status, dark, 4.0)
    c["warning"] = warning
    c["warning_text"] = ensure(warning, status, dark, 4.5)
    c["info_text"] = ensure(info, status, dark, 4.5)
    for name, value in (("orange", orange), ("pink", pink), ("teal", teal), ("purple", purple), ("blue", blue),
                        ("indigo", indigo)):
        c["hue_" + name] = ensure(value, status, dark, 3.0)
    c["led_off_core"] = mix(c["text_primary"], bg, 0.45) if dark else at(clamp(L - 0.13))
    c["led_off_rim"] = mix(c["text_primary"], bg, 0.8) if dark else at(clamp(L - 0.18))

    base = GRAPHITE if dark else BONE
    s = {}
    for name in ("popover_shadow", "panel_shadow", "small_raised_shadow", "button_shadow", "button_pressed_shadow",
                 "well_shadow", "recess_shadow"):
        s[name] = [((ink[0], col[1], ink[2], col[3]) if col[2] > 0 else col, lengths, inset)
                   for col, lengths, inset in base["shadows"][name]]
    s["primary_shadow"], s["primary_pressed_shadow"] = button_shadows(accent_text, dark)
    s["danger_shadow"], s["danger_pressed_shadow"] = button_shadows(danger_base, dark)
    s["led_off_shadow"] = list(base["shadows"]["led_off_shadow"])
    return {"colors": c, "shadows": s, "dark": dark}


def as_json(theme_id, palette):
    assert sorted(palette["colors"]) == sorted(COLOR_FIELDS), theme_id
    assert sorted(palette["shadows"]) == sorted(SHADOW_FIELDS), theme_id
    return {
        "id": theme_id,
        "dark": palette["dark"],
        "colors": {name: list(rgba(palette["colors"][name])) for name in COLOR_FIELDS},
        "shadows": {name: [list(rgba(col)) + lengths + [inset] for col, lengths, inset in palette["shadows"][name]]
                    for name in SHADOW_FIELDS},
    }


def main():
    out = [as_json("graphite", GRAPHITE), as_json("bone", BONE)]
    for theme_id, dark, texts in THEMES:
        out.append(as_json(theme_id, derive(dark, texts)))
    json.dump(out, sys.stdout)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
