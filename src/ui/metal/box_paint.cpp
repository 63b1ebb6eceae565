#include "ui/metal/box_paint.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "jobs/jobs.h"

namespace qc::metal {
namespace {

// Everything below is mirrored line by line in shaders/box.frag; keep the two in step.

float erf_approx(float x) {
  float s = x < 0 ? -1.0f : 1.0f;
  float a = std::fabs(x);
  float t = 1.0f + (0.278393f + (0.230389f + 0.078108f * (a * a)) * a) * a;
  t *= t;
  return s - s / (t * t);
}

float gaussian(float x, float sigma) { return std::exp(-(x * x) / (2.0f * sigma * sigma)) / (2.5066283f * sigma); }

float rounded_rect_sdf(float px, float py, float hx, float hy, float r) {
  float qx = std::fabs(px) - (hx - r);
  float qy = std::fabs(py) - (hy - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Horizontal integral of the blurred shape along one row (y relative to the centre).
float row_coverage(float x, float y, float sigma, float corner, float hx, float hy) {
  float delta = std::min(hy - corner - std::fabs(y), 0.0f);
  float curved = hx - corner + std::sqrt(std::max(0.0f, corner * corner - delta * delta));
  float k = 0.70710678f / sigma;
  return 0.5f * (erf_approx((x + curved) * k) - erf_approx((x - curved) * k));
}

constexpr int kSamples = 4;

// Coverage of a layer's rounded rectangle blurred by a Gaussian of `sigma`, at (x, y).
float layer_coverage(const BoxLayer& l, float x, float y, float px) {
  float hx = (l.x1 - l.x0) * 0.5f, hy = (l.y1 - l.y0) * 0.5f;
  if (hx <= 0.0f || hy <= 0.0f) return 0.0f;
  // Cheap box tests first: most pixels of a big image are far outside or deep inside.
  const float reach = l.sigma * px < 0.25f ? 1.0f / px : 3.2f * l.sigma;
  if (x < l.x0 - reach || x > l.x1 + reach || y < l.y0 - reach || y > l.y1 + reach) return 0.0f;
  const float in = l.radius + reach;
  if (x > l.x0 + in && x < l.x1 - in && y > l.y0 + reach && y < l.y1 - reach) return 1.0f;
  if (y > l.y0 + in && y < l.y1 - in && x > l.x0 + reach && x < l.x1 - reach) return 1.0f;
  float cx = x - (l.x0 + l.x1) * 0.5f, cy = y - (l.y0 + l.y1) * 0.5f;
  float d = rounded_rect_sdf(cx, cy, hx, hy, l.radius);
  if (l.sigma * px < 0.25f) return std::clamp(0.5f - d * px, 0.0f, 1.0f);
  if (d > reach) return 0.0f;
  if (d < -reach) return 1.0f;
  float low = cy - hy, high = cy + hy;
  float start = std::clamp(-3.0f * l.sigma, low, high);
  float end = std::clamp(3.0f * l.sigma, low, high);
  float step = (end - start) / kSamples;
  float s = start + step * 0.5f;
  float value = 0.0f;
  for (int i = 0; i < kSamples; ++i) {
    value += row_coverage(cx, cy - s, l.sigma, l.radius, hx, hy) * gaussian(s, l.sigma) * step;
    s += step;
  }
  return std::clamp(value, 0.0f, 1.0f);
}

Premul over(Premul top, Premul under) {
  float k = 1.0f - top.a;
  return {top.r + under.r * k, top.g + under.g * k, top.b + under.b * k, top.a + under.a * k};
}

Premul scaled(Premul c, float f) { return {c.r * f, c.g * f, c.b * f, c.a * f}; }

// CSS: a spread that outgrows a small radius rounds it less than r + spread.
float spread_radius(float r, float s) {
  if (s >= 0) {
    if (r <= 0) return 0;
    if (r >= s) return r + s;
    float t = r / s - 1.0f;
    return r + s * (1.0f + t * t * t);
  }
  return std::max(r + s, 0.0f);
}

void clamp_radius(BoxLayer& l) {
  float half = std::max(0.0f, std::min(l.x1 - l.x0, l.y1 - l.y0) * 0.5f);
  l.radius = std::clamp(l.radius, 0.0f, half);
}

}  // namespace

Premul premultiplied(Hsla c) {
  Rgba r = to_rgba(c);
  return {r.r * r.a, r.g * r.a, r.b * r.a, r.a};
}

PreparedBox prepare_box(const BoxParams& params) {
  PreparedBox box;
  box.width = std::max(0.0f, params.width);
  box.height = std::max(0.0f, params.height);
  box.radius = std::clamp(params.radius, 0.0f, std::min(box.width, box.height) * 0.5f);
  if (params.fill) {
    const BoxFill& f = *params.fill;
    box.has_fill = true;
    box.fill_from = f.from;
    box.fill_to = f.to;
    float a = f.angle * 3.14159265f / 180.0f;
    float dx = std::sin(a), dy = -std::cos(a);
    float len = std::fabs(box.width * dx) + std::fabs(box.height * dy);
    if (len < 1e-4f) len = 1e-4f;
    float span = f.to_stop - f.from_stop;
    if (std::fabs(span) < 1e-4f) span = 1e-4f;
    float cx = box.width * 0.5f, cy = box.height * 0.5f;
    box.gx = dx / (len * span);
    box.gy = dy / (len * span);
    box.g0 = (0.5f - (cx * dx + cy * dy) / len - f.from_stop) / span;
  }
  // CSS paints the last layer first; walk backwards so each list is bottom-first.
  std::size_t kept = std::min<std::size_t>(params.shadows.size(), kMaxBoxLayers);
  for (std::size_t i = kept; i-- > 0;) {
    const ShadowLayer& s = params.shadows[i];
    BoxLayer l;
    l.inset = s.inset;
    l.sigma = std::max(0.0f, s.blur) * 0.5f;
    l.color = premultiplied(s.color);
    if (!s.inset) {
      l.x0 = s.x - s.spread;
      l.y0 = s.y - s.spread;
      l.x1 = box.width + s.x + s.spread;
      l.y1 = box.height + s.y + s.spread;
      l.radius = spread_radius(box.radius, s.spread);
    } else {
      l.x0 = s.x + s.spread;
      l.y0 = s.y + s.spread;
      l.x1 = box.width + s.x - s.spread;
      l.y1 = box.height + s.y - s.spread;
      l.radius = spread_radius(box.radius, -s.spread);
    }
    clamp_radius(l);
    if (l.color.a <= 0.0f) continue;
    (s.inset ? box.inset : box.outer).push_back(l);
  }
  float left = 0, top = 0, right = 0, bottom = 0;
  for (const BoxLayer& l : box.outer) {
    if (l.x1 <= l.x0 || l.y1 <= l.y0) continue;
    float reach = 3.2f * l.sigma + 1.0f;
    left = std::max(left, -(l.x0 - reach));
    top = std::max(top, -(l.y0 - reach));
    right = std::max(right, l.x1 + reach - box.width);
    bottom = std::max(bottom, l.y1 + reach - box.height);
  }
  box.margin_left = int(std::ceil(left));
  box.margin_top = int(std::ceil(top));
  box.margin_right = int(std::ceil(right));
  box.margin_bottom = int(std::ceil(bottom));
  return box;
}

BoxEnds changing_ends(const PreparedBox& b, BoxAxis axis) {
  const bool x = axis == BoxAxis::x;
  const float length = x ? b.width : b.height;
  BoxEnds e{b.radius + 1, b.radius + 1};
  auto add = [&](const BoxLayer& l) {
    const float extent = l.radius + 3.5f * l.sigma + l.sigma / 3.0f + 2.0f;
    e.lo = std::max(e.lo, (x ? l.x0 : l.y0) + extent);
    e.hi = std::max(e.hi, length - (x ? l.x1 : l.y1) + extent);
  };
  for (const BoxLayer& l : b.outer) add(l);
  for (const BoxLayer& l : b.inset) add(l);
  return e;
}

namespace {

// `coverage(index, layer)` gives a layer's coverage at (x, y); outer layers count first.
template <class Coverage>
Premul shade_with(const PreparedBox& box, float x, float y, float px, Coverage&& coverage) {
  float hx = box.width * 0.5f, hy = box.height * 0.5f;
  float face = 0.0f;
  if (hx > 0 && hy > 0) face = std::clamp(0.5f - rounded_rect_sdf(x - hx, y - hy, hx, hy, box.radius) * px, 0.0f, 1.0f);
  Premul acc;
  std::size_t index = 0;
  if (face < 1.0f) {
    for (const BoxLayer& l : box.outer) {
      float c = coverage(index++, l) * (1.0f - face);
      if (c > 0.0f) acc = over(scaled(l.color, c), acc);
    }
  }
  if (face <= 0.0f) return acc;
  index = box.outer.size();
  if (box.has_fill) {
    float t = std::clamp(box.gx * x + box.gy * y + box.g0, 0.0f, 1.0f);
    Premul f{box.fill_from.r + (box.fill_to.r - box.fill_from.r) * t,
             box.fill_from.g + (box.fill_to.g - box.fill_from.g) * t,
             box.fill_from.b + (box.fill_to.b - box.fill_from.b) * t,
             box.fill_from.a + (box.fill_to.a - box.fill_from.a) * t};
    acc = over(scaled(f, face), acc);
  }
  for (const BoxLayer& l : box.inset) {
    float c = (1.0f - coverage(index++, l)) * face;
    if (c > 0.0f) acc = over(scaled(l.color, c), acc);
  }
  return acc;
}

// A soft layer varies slowly: sample it on a grid of a third of its sigma and interpolate.
// The error stays well below 1/100 of the layer's alpha.
struct CoverageGrid {
  float x0 = 0, y0 = 0, step = 0;
  int nx = 0, ny = 0;
  std::vector<float> values;

  float at(float x, float y) const {
    float fx = std::clamp((x - x0) / step, 0.0f, float(nx - 1));
    float fy = std::clamp((y - y0) / step, 0.0f, float(ny - 1));
    int ix = std::min(int(fx), nx - 2), iy = std::min(int(fy), ny - 2);
    float tx = fx - ix, ty = fy - iy;
    const float* r0 = &values[std::size_t(iy) * nx + ix];
    const float* r1 = r0 + nx;
    return (r0[0] * (1 - tx) + r0[1] * tx) * (1 - ty) + (r1[0] * (1 - tx) + r1[1] * tx) * ty;
  }
};

constexpr float kGridSigmaPixels = 4.0f;

}  // namespace

Premul shade_box(const PreparedBox& box, float x, float y, float px) {
  return shade_with(box, x, y, px, [&](std::size_t, const BoxLayer& l) { return layer_coverage(l, x, y, px); });
}

QImage rasterize_box(const PreparedBox& box, float dpr, jobs::Jobs* jobs) {
  float left = -box.margin_left, top = -box.margin_top;
  float right = std::ceil(box.width) + box.margin_right;
  float bottom = std::ceil(box.height) + box.margin_bottom;
  int w = std::max(1, int(std::ceil((right - left) * dpr)));
  int h = std::max(1, int(std::ceil((bottom - top) * dpr)));
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.setDevicePixelRatio(dpr);
  auto byte = [](float v) { return std::uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  const std::size_t layers = box.outer.size() + box.inset.size();
  std::vector<CoverageGrid> grids(layers);
  for (std::size_t k = 0; k < layers; ++k) {
    const BoxLayer& l = k < box.outer.size() ? box.outer[k] : box.inset[k - box.outer.size()];
    if (l.sigma * dpr < kGridSigmaPixels) continue;
    CoverageGrid& g = grids[k];
    g.step = l.sigma / 3.0f;
    g.x0 = left;
    g.y0 = top;
    g.nx = int(std::ceil((right - left) / g.step)) + 2;
    g.ny = int(std::ceil((bottom - top) / g.step)) + 2;
    g.values.resize(std::size_t(g.nx) * g.ny);
    for (int j = 0; j < g.ny; ++j)
      for (int i = 0; i < g.nx; ++i)
        g.values[std::size_t(j) * g.nx + i] = layer_coverage(l, g.x0 + i * g.step, g.y0 + j * g.step, dpr);
  }
  // Rows between the changing ends share every layer's coverage, column by column: a tall box
  // (the chat card, a panel) works out its layers for one of those rows, and its others only
  // blend their fill.
  const BoxEnds ends = changing_ends(box, BoxAxis::y);
  const float same_from = ends.lo, same_to = box.height - ends.hi;
  auto rows = [&](int from, int to) {
    std::vector<float> shared;  // coverage of (layer, column) on the rows alike; < 0: not yet known
    for (int j = from; j < to; ++j) {
      auto* line = reinterpret_cast<std::uint32_t*>(img.scanLine(j));
      float y = top + (j + 0.5f) / dpr;
      const bool alike = layers > 0 && y > same_from && y < same_to;
      if (alike && shared.empty()) shared.assign(layers * std::size_t(w), -1.0f);
      for (int i = 0; i < w; ++i) {
        float x = left + (i + 0.5f) / dpr;
        Premul c = shade_with(box, x, y, dpr, [&](std::size_t k, const BoxLayer& l) {
          float* known = alike ? &shared[k * std::size_t(w) + std::size_t(i)] : nullptr;
          if (known && *known >= 0) return *known;
          const float v = grids[k].values.empty() ? layer_coverage(l, x, y, dpr) : grids[k].at(x, y);
          if (known) *known = v;
          return v;
        });
        std::uint32_t a = byte(c.a);
        line[i] = (a << 24) | (std::min(byte(c.r), a) << 16) | (std::min(byte(c.g), a) << 8) | std::min(byte(c.b), a);
      }
    }
  };
  // Large boxes (popovers with their wide soft layers) are split into bands over the pool.
  constexpr int kBands = 8;
  if (!jobs || std::int64_t(w) * h < 60000) {
    rows(0, h);
  } else {
    const int chunk = (h + kBands - 1) / kBands;
    jobs->parallel_for(std::size_t(kBands), [&](std::size_t band) {
      const int from = int(band) * chunk, to = std::min(h, from + chunk);
      if (from < to) rows(from, to);
    });
  }
  return img;
}

std::string box_descriptor(const BoxParams& params, float dpr) {
  std::string d;
  auto mix = [&d](const void* p, std::size_t n) { d.append(static_cast<const char*>(p), n); };
  auto num = [&mix](float v) { mix(&v, sizeof v); };
  num(params.width);
  num(params.height);
  num(params.radius);
  num(dpr);
  bool fill = params.fill.has_value();
  mix(&fill, 1);
  if (fill) {
    const BoxFill& f = *params.fill;
    for (float v :
         {f.from.r, f.from.g, f.from.b, f.from.a, f.to.r, f.to.g, f.to.b, f.to.a, f.angle, f.from_stop, f.to_stop})
      num(v);
  }
  for (const ShadowLayer& s : params.shadows) {
    for (float v : {s.color.h, s.color.s, s.color.l, s.color.a, s.x, s.y, s.blur, s.spread}) num(v);
    mix(&s.inset, 1);
  }
  return d;
}

std::uint64_t descriptor_key(std::string_view descriptor) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char b : descriptor) h = (h ^ b) * 1099511628211ull;
  return h;
}

std::uint64_t box_key(const BoxParams& params, float dpr) { return descriptor_key(box_descriptor(params, dpr)); }

}  // namespace qc::metal
