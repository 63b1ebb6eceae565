#pragma once
// Colours and weights of the composer's markdown: the highlighter behind the markdown input.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/themes/palette.h"

namespace qc::themes {

// Bits of a span's flag word.
namespace md {
inline constexpr std::uint16_t kHeading = 0x001;
inline constexpr std::uint16_t kStrong = 0x002;
inline constexpr std::uint16_t kEmphasis = 0x004;
inline constexpr std::uint16_t kCode = 0x008;
inline constexpr std::uint16_t kCodeBlock = 0x010;
inline constexpr std::uint16_t kFence = 0x020;
inline constexpr std::uint16_t kQuote = 0x040;
inline constexpr std::uint16_t kListMarker = 0x080;
inline constexpr std::uint16_t kLink = 0x100;
inline constexpr std::uint16_t kLinkDest = 0x200;
inline constexpr std::uint16_t kCommand = 0x400;
inline constexpr std::uint16_t kMarkup = 0x800;
}  // namespace md

// Byte range [start, end) of the text with its flags; a scan's spans are sorted and disjoint.
struct StyleSpan {
  std::size_t start = 0, end = 0;
  std::uint16_t flags = 0;
  bool operator==(const StyleSpan&) const = default;
};

struct Underline {
  metal::Hsla color;
  float thickness = 1;
  bool wavy = false;
  bool operator==(const Underline&) const = default;
};

// Unset parts leave the editor's defaults; an unstyled run has everything unset.
struct TextStyle {
  std::optional<metal::Hsla> color;
  std::optional<int> weight;  // 500, 700
  bool italic = false;
  std::optional<metal::Hsla> background;
  std::optional<Underline> underline;
  bool operator==(const TextStyle&) const = default;
};

struct StyledRun {
  std::size_t start = 0, end = 0;
  TextStyle style;
  bool operator==(const StyledRun&) const = default;
};

TextStyle style_for_flags(std::uint16_t flags, const metal::Palette& p);

using MarkdownScan = std::function<std::vector<StyleSpan>(std::string_view text)>;

class MarkdownHighlighter {
 public:
  // Scans with markdown_style_flags.
  MarkdownHighlighter();
  // Scans with `scan` instead.
  explicit MarkdownHighlighter(MarkdownScan scan) : scan_(std::move(scan)) {}

  static std::string_view language_name() { return "markdown"; }

  // After every change of the text: remembers `active` as this thread's current palette and
  // rescans the whole text.
  void update(std::string_view text, const metal::Palette& active);

  // Runs that exactly cover [start, end), in text order: styled where a span lies, unstyled
  // between. Colours come from the palette of the last update on this thread (Bone before any).
  std::vector<StyledRun> styles(std::size_t start, std::size_t end) const;

  const std::vector<StyleSpan>& spans() const { return spans_; }

 private:
  MarkdownScan scan_;
  std::vector<StyleSpan> spans_;
};

// This thread's palette of the most recent update; null before the first.
const metal::Palette* current_markdown_palette();

}  // namespace qc::themes
