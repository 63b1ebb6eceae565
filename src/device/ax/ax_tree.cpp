#include "device/ax/ax_tree.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "device/mod/hub/hub_client.h"
#include "device/mod/percent_encode.h"
#include "json/json.h"

namespace qc::device {
namespace {

const json::Value* member(const json::Value& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// A number member as a float; `fallback` when missing or not a number.
float number(const json::Value* object, const char* key, float fallback) {
  if (!object) return fallback;
  const json::Value* v = member(*object, key);
  return v && v->is_number() ? static_cast<float>(v->get<double>()) : fallback;
}

const json::Value* object_member(const json::Value& node, const char* key) {
  const json::Value* v = member(node, key);
  return v && v->is_object() ? v : nullptr;
}

std::string text_member(const json::Value& node, const char* key) {
  const json::Value* v = member(node, key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

}  // namespace

std::vector<AxElement> collect_ios_ax_elements(const json::Value& reply) {
  std::vector<AxElement> out;
  if (!reply.is_array() || reply.empty()) return out;
  const json::Value* root_frame = object_member(reply.front(), "frame");
  const float screen_w = std::max(1.0f, number(root_frame, "width", 1));
  const float screen_h = std::max(1.0f, number(root_frame, "height", 1));

  // Depth first, each node before its children: the stack holds the nodes still to visit, the
  // next one on top, so children are pushed in reverse.
  std::vector<const json::Value*> stack;
  for (auto it = reply.rbegin(); it != reply.rend(); ++it) stack.push_back(&*it);
  while (!stack.empty()) {
    const json::Value& node = *stack.back();
    stack.pop_back();
    if (out.size() >= kMaxAxElements) break;  // every node left would stop the same way
    const json::Value* frame = object_member(node, "frame");
    if (!frame) continue;  // the whole subtree is hidden
    const float w = number(frame, "width", 0);
    const float h = number(frame, "height", 0);
    const bool whole_screen = std::fabs(w - screen_w) < 0.5f && std::fabs(h - screen_h) < 0.5f;
    if (w > 0 && h > 0 && !whole_screen) {
      out.push_back({text_member(node, "AXLabel"), number(frame, "x", 0) / screen_w, number(frame, "y", 0) / screen_h,
                     w / screen_w, h / screen_h});
    }
    const json::Value* children = member(node, "children");
    if (children && children->is_array())
      for (auto it = children->rbegin(); it != children->rend(); ++it) stack.push_back(&*it);
  }
  return out;
}

std::vector<AxElement> collect_android_ax_elements(const json::Value& reply) {
  std::vector<AxElement> out;
  const json::Value* nodes = member(reply, "nodes");
  if (!nodes || !nodes->is_array()) return out;
  std::vector<const json::Value*> with_bounds;
  for (const auto& node : *nodes)
    if (object_member(node, "bounds")) with_bounds.push_back(&node);
  if (with_bounds.empty()) return out;
  const json::Value* screen = object_member(*with_bounds.front(), "bounds");
  const float screen_w = std::max(1.0f, number(screen, "right", 1));
  const float screen_h = std::max(1.0f, number(screen, "bottom", 1));
  for (std::size_t i = 1; i < with_bounds.size() && out.size() < kMaxAxElements; ++i) {
    const json::Value& node = *with_bounds[i];
    const json::Value* b = object_member(node, "bounds");
    const float left = number(b, "left", 0), top = number(b, "top", 0);
    const float wf = (number(b, "right", 0) - left) / screen_w;
    const float hf = (number(b, "bottom", 0) - top) / screen_h;
    if (wf >= 0.95f && hf >= 0.9f) continue;  // a container over nearly the whole screen
    std::string label = text_member(node, "text");
    if (label.empty()) label = text_member(node, "contentDescription");
    if (label.empty()) {
      const json::Value* clickable = member(node, "clickable");
      if (!clickable || !clickable->is_boolean() || !clickable->get<bool>()) continue;
    }
    out.push_back({std::move(label), left / screen_w, top / screen_h, wf, hf});
  }
  return out;
}

Result<std::vector<AxElement>> reduce_ax_reply(Platform platform, std::string_view text) {
  json::ReadOptions options;
  // The iOS tree nests as deep as the app's views; the walk itself needs no call stack.
  options.max_depth = 1 << 30;
  options.duplicates = json::Duplicates::keep;
  auto parsed = json::read(text, options);
  if (!parsed) return Failure(parsed.error.text());
  return platform == Platform::Ios ? collect_ios_ax_elements(*parsed.value) : collect_android_ax_elements(*parsed.value);
}

std::string accessibility_url(std::string_view hub_base, Platform platform, std::string_view device_id) {
  const std::string id = percent_encode(device_id);
  std::string url(hub_base);
  if (platform == Platform::Ios)
    url += "/vendor/serve-sim/helper/" + id + "/ax";
  else
    url += "/vendor/serve-emu/api/accessibility?device=" + id;
  return url;
}

Result<std::vector<AxElement>> read_accessibility_tree(DeviceHost& host, const std::string& device_id) {
  const auto hub = host.running_hub();
  if (!hub) return Failure(kAxHubNotRunning);
  Platform platform = Platform::Android;
  {
    const State state = host.snapshot();
    for (const auto& d : state.devices)
      if (d.host_id == kLocalHostId && d.id == device_id) {
        platform = d.platform;
        break;
      }
  }
  auto body = hub_request("GET", accessibility_url(hub->base_url, platform, device_id), std::nullopt,
                          std::chrono::seconds(15));
  if (!body) return Failure(body.error().text());
  return reduce_ax_reply(platform, *body);
}

}  // namespace qc::device
