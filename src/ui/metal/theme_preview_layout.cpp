#include "ui/metal/theme_preview_layout.h"

#include <algorithm>

namespace qc::metal {
namespace {

using Node = themes::PreviewNode;
using Kind = Node::Kind;

bool is_row(const Node& n) { return n.kind == Kind::Row; }

// The size a node asks for along one axis when nothing fixes it: its content plus padding.
float natural(const Node& n, bool horizontal) {
  if (horizontal && n.width) return *n.width;
  if (!horizontal && n.height) return *n.height;
  const float pad = horizontal ? n.padding.left + n.padding.right : n.padding.top + n.padding.bottom;
  const bool along = is_row(n) == horizontal && (n.kind == Kind::Row || n.kind == Kind::Column);
  float content = 0;
  for (const Node& c : n.children) {
    const float s = natural(c, horizontal);
    content = along ? content + s : std::max(content, s);
  }
  if (along && n.children.size() > 1) content += n.gap * float(n.children.size() - 1);
  return content + pad;
}

void place(const Node& n, float x, float y, float w, float h, std::vector<PreviewBox>& out) {
  if (n.color || n.gradient || n.shadow) {
    PreviewBox b;
    b.x = x;
    b.y = y;
    b.width = w;
    b.height = h;
    b.radius = std::min(n.radius, std::min(w, h) / 2);
    b.color = n.color;
    b.gradient = n.gradient;
    b.shadow = n.shadow;
    out.push_back(b);
  }
  if (n.children.empty()) return;
  const bool row = is_row(n);
  const float cx = x + n.padding.left, cy = y + n.padding.top;
  const float cw = std::max(0.0f, w - n.padding.left - n.padding.right);
  const float ch = std::max(0.0f, h - n.padding.top - n.padding.bottom);
  const float main_len = row ? cw : ch, cross_len = row ? ch : cw;

  std::vector<float> sizes;
  float used = n.gap * float(n.children.size() - 1);
  int growers = 0;
  for (const Node& c : n.children) {
    const bool fill = row ? c.fill_width : c.fill_height;
    float s = fill ? main_len : natural(c, row);
    if (c.grow || c.kind == Kind::Spacer) {
      ++growers;
      s = (row ? c.width : c.height).value_or(0.0f);
    }
    sizes.push_back(s);
    used += s;
  }
  const float free = std::max(0.0f, main_len - used);
  float pos = row ? cx : cy;
  for (std::size_t i = 0; i < n.children.size(); ++i) {
    const Node& c = n.children[i];
    float s = sizes[i];
    if (c.grow || c.kind == Kind::Spacer) s += free / float(growers);
    const std::optional<float> own_cross = row ? c.height : c.width;
    const bool fill_cross = row ? c.fill_height : c.fill_width;
    float cross = fill_cross || !own_cross ? cross_len : *own_cross;
    float offset = 0;
    if (own_cross && !fill_cross) offset = row ? (cross_len - cross) / 2 : 0;
    if (row)
      place(c, pos, cy + offset, s, cross, out);
    else
      place(c, cx + offset, pos, cross, s, out);
    pos += s + n.gap;
  }
}

}  // namespace

std::vector<PreviewBox> layout_preview(const Node& root, float width, float height) {
  std::vector<PreviewBox> out;
  const float w = root.fill_width || !root.width ? width : *root.width;
  const float h = root.fill_height || !root.height ? height : *root.height;
  place(root, 0, 0, w, h, out);
  return out;
}

}  // namespace qc::metal
