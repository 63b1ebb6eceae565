#include "ui/themes/markdown_styles.h"

#include <algorithm>

#include "ui/themes/markdown_scan.h"

namespace qc::themes {
namespace {

thread_local const metal::Palette* t_current_palette = nullptr;

}  // namespace

// Later tests override earlier ones; the order is part of the look.
TextStyle style_for_flags(std::uint16_t flags, const metal::Palette& p) {
  TextStyle s;
  if (flags & (md::kHeading | md::kStrong)) s.weight = 700;
  if (flags & md::kEmphasis) {
    s.italic = true;
    s.color = p.text_secondary;
  }
  if (flags & md::kQuote) s.color = p.text_secondary;
  if (flags & md::kListMarker) s.color = p.warning_text;
  if (flags & md::kCommand) {
    s.color = p.success_text;
    s.weight = 500;
  }
  if (flags & md::kLink) {
    s.color = p.info_text;
    s.underline = Underline{metal::with_alpha(p.info_text, p.info_text.a * 0.5f), 1, false};
  }
  if (flags & md::kLinkDest) s.color = p.text_muted;
  if (flags & md::kCode) {
    s.color = p.text_secondary;
    s.background = p.well_top;
  }
  if (flags & md::kMarkup) s.color = p.text_muted;
  if (flags & md::kCodeBlock) {
    s.color = p.text_secondary;
    s.weight.reset();
    s.italic = false;
  }
  if (flags & md::kFence) s.color = p.text_muted;
  return s;
}

MarkdownHighlighter::MarkdownHighlighter() : scan_(markdown_style_flags) {}

void MarkdownHighlighter::update(std::string_view text, const metal::Palette& active) {
  t_current_palette = &active;
  spans_ = scan_ ? scan_(text) : std::vector<StyleSpan>{};
}

std::vector<StyledRun> MarkdownHighlighter::styles(std::size_t start, std::size_t end) const {
  std::vector<StyledRun> runs;
  if (end <= start) return runs;
  const metal::Palette& p = t_current_palette ? *t_current_palette : metal::bone();
  auto it = std::partition_point(spans_.begin(), spans_.end(), [start](const StyleSpan& s) { return s.end <= start; });
  std::size_t pos = start;
  for (; it != spans_.end() && it->start < end; ++it) {
    const std::size_t from = std::max(it->start, start);
    const std::size_t to = std::min(it->end, end);
    // Guards against spans that overlap or run backwards; a scan never gives them.
    if (to <= pos) continue;
    const std::size_t visible = std::max(from, pos);
    if (pos < visible) runs.push_back({pos, visible, {}});
    runs.push_back({visible, to, style_for_flags(it->flags, p)});
    pos = to;
  }
  if (pos < end) runs.push_back({pos, end, {}});
  return runs;
}

const metal::Palette* current_markdown_palette() { return t_current_palette; }

}  // namespace qc::themes
