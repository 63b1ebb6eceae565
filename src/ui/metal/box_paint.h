#pragma once
// The painting of one rounded box with CSS box-shadow semantics: outer shadows under the
// fill, inset shadows over it, each layer an analytic blurred rounded rectangle.
//
// `prepare_box` turns a box description into the per-layer shapes that the fragment shader
// and the CPU rasteriser both evaluate with `shade_box`, so the GPU path and the software
// path give the same pixels.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/themes/shadow.h"

class QImage;

namespace qc::jobs {
class Jobs;
}

namespace qc::metal {

// Layers past this count are dropped (the longest palette list has 8).
inline constexpr int kMaxBoxLayers = 10;

struct Premul {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Premul&) const = default;
};
Premul premultiplied(Hsla c);

// A linear gradient, CSS angle convention (0 up, 90 right, 180 down), two stops.
struct BoxFill {
  Premul from, to;
  float angle = 180;
  float from_stop = 0, to_stop = 1;
  bool operator==(const BoxFill&) const = default;
};
inline BoxFill solid_fill(Premul c) { return {c, c, 180, 0, 1}; }

struct BoxParams {
  float width = 0, height = 0;
  float radius = 0;  // clamped to half the shorter side
  std::optional<BoxFill> fill;
  ShadowList shadows;  // CSS order: the first layer is on top
  bool operator==(const BoxParams&) const = default;
};

// One layer's shape in item coordinates.
struct BoxLayer {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // for an inset layer: the hole
  float radius = 0;
  float sigma = 0;  // Gaussian standard deviation: half the blur
  bool inset = false;
  Premul color;
};

struct PreparedBox {
  float width = 0, height = 0, radius = 0;
  bool has_fill = false;
  Premul fill_from, fill_to;
  // Stop parameter s = clamp(gx * x + gy * y + g0): 0 at the first stop, 1 at the second.
  float gx = 0, gy = 0, g0 = 0;
  std::vector<BoxLayer> outer;  // in painting order (bottom first)
  std::vector<BoxLayer> inset;  // in painting order (bottom first)
  // Whole logical pixels around the item that outer shadows reach into.
  int margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;
};

PreparedBox prepare_box(const BoxParams& params);

// How far in from each end of one axis the painting still changes along that axis: the face's
// corners and every layer's blurred corners (the rasteriser's grid step included). Between the
// two, every line across that axis has the same coverage; only a gradient fill changes.
struct BoxEnds {
  float lo = 0, hi = 0;  // from the low end (left, top) and from the high end
};
enum class BoxAxis { x, y };
BoxEnds changing_ends(const PreparedBox& box, BoxAxis axis);

// The premultiplied colour at item coordinates (x, y); `px` is device pixels per unit.
Premul shade_box(const PreparedBox& box, float x, float y, float px);

// CPU rendering of the whole painted area (the item plus its margins), premultiplied ARGB.
// Large boxes are split into bands over `jobs` when given.
QImage rasterize_box(const PreparedBox& box, float device_pixel_ratio, jobs::Jobs* jobs = nullptr);

// Everything that changes the painted pixels, as bytes (the same on every run of one build).
std::string box_descriptor(const BoxParams& params, float device_pixel_ratio);
// A stable key of a descriptor, and of a box's descriptor.
std::uint64_t descriptor_key(std::string_view descriptor);
std::uint64_t box_key(const BoxParams& params, float device_pixel_ratio);

}  // namespace qc::metal
