#pragma once
// The terminal's colour model: the 16-colour tables, the 256-colour cube and greys, named colours,
// programs' overrides (OSC 4), and how a cell's style becomes the colours it is drawn in.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qc::terminal {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0;
  float alpha = 1.0f;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// "#rrggbb"; none for anything else.
std::optional<Rgba> parse_hex_color(std::string_view text);

// What the terminal reads of the active design-kit palette.
struct TerminalPalette {
  bool dark = true;
  Rgba text{0xf2, 0xf2, 0xf0};     // primary text
  Rgba surface{0x25, 0x25, 0x27};  // the raised surface terminals use as their background
  Rgba blue{0x8f, 0xb0, 0xff};     // the blue status colour
  static TerminalPalette graphite();
  static TerminalPalette bone();
};

struct TerminalColors {
  Rgba foreground, background, cursor, selection;
};
TerminalColors terminal_colors(const TerminalPalette& palette);

// The ANSI table entry (0..15) for the palette's dark flag.
Rgba ansi_color(int index, bool dark);
// 0..255 as xterm's model; 256 the text colour, anything higher the surface colour.
Rgba terminal_color(int index, const TerminalPalette& palette);

enum class NamedColor : std::uint16_t {
  // 0..15: the basic names, black … bright white.
  Foreground = 256,
  Background,
  Cursor,
  BrightForeground,
  DimForeground,
  DimBlack,  // … DimWhite = DimBlack + 7
};

struct CellColor {
  enum class Kind : std::uint8_t { Named, Indexed, Rgb };
  Kind kind = Kind::Named;
  std::uint16_t value = static_cast<std::uint16_t>(NamedColor::Foreground);  // name or index
  std::uint8_t r = 0, g = 0, b = 0;

  static CellColor named(NamedColor n) { return {Kind::Named, static_cast<std::uint16_t>(n)}; }
  static CellColor indexed(std::uint8_t i) { return {Kind::Indexed, i}; }
  static CellColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {Kind::Rgb, 0, r, g, b}; }
  friend bool operator==(const CellColor&, const CellColor&) = default;
};

struct CellStyle {
  CellColor fg = CellColor::named(NamedColor::Foreground);
  CellColor bg = CellColor::named(NamedColor::Background);
  bool bold = false, italic = false, strike = false, inverse = false, blink = false;
  bool dim = false, hidden = false;  // faint (SGR 2), concealed (SGR 8)
  std::uint8_t underline = 0;  // 0 none; any other value is one of the underline styles
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// Colours a program set: the 256 indexed ones (OSC 4), then the default foreground (OSC 10) and
// background (OSC 11) at the indexes `terminal_color` gives them.
inline constexpr int kForegroundIndex = 256;
inline constexpr int kBackgroundIndex = 257;
using ColorOverrides = std::array<std::optional<Rgba>, 258>;

// The palette's colours with the default foreground and background a program set; the cursor
// follows the foreground, so it stays visible on a background the program chose.
TerminalColors terminal_colors(const TerminalPalette& palette, const ColorOverrides& overrides);

// None means the default background: nothing is drawn.
std::optional<Rgba> cell_color(const CellColor& color, const TerminalColors& colors, const ColorOverrides& overrides,
                               const TerminalPalette& palette);

struct CellPaint {
  Rgba foreground;
  std::optional<Rgba> background;
};
// A cell's colours after bold-bright, dim and inverse video.
CellPaint paint_cell(const CellStyle& style, const TerminalColors& colors, const ColorOverrides& overrides,
                     const TerminalPalette& palette);

}  // namespace qc::terminal
