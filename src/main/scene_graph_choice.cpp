#include "main/scene_graph_choice.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace qc {
namespace {

bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

bool env_true(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return false;
  const std::string_view s(v);
  return s != "0" && s != "false";
}

bool any_entry_starts_with(const std::filesystem::path& folder, std::string_view prefix) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().starts_with(prefix)) return true;
  return false;
}

bool x_server_has(xcb_connection_t* connection, const char* extension) {
  const auto cookie = xcb_query_extension(connection, uint16_t(std::char_traits<char>::length(extension)), extension);
  xcb_query_extension_reply_t* reply = xcb_query_extension_reply(connection, cookie, nullptr);
  const bool present = reply && reply->present;
  std::free(reply);
  return present;
}

}  // namespace

bool rasterises_in_software(const GraphicsFacts& f) {
  if (f.software_forced) return true;
  // NVIDIA's own driver renders in hardware without what Mesa needs: a DRM render node, and on
  // X a server that hands it one (DRI3, DRI2; Xvfb and VNC servers do not).
  if (f.nvidia_device) return false;
  if (!f.render_node) return true;
  return f.x11 && !f.x_direct_rendering;
}

bool draws_in_software(const GraphicsFacts& f) { return !f.backend_asked && rasterises_in_software(f); }

bool drops_depth_buffer(const GraphicsFacts& f, bool software_renderer, bool user_chose_buffers) {
  // The software renderer has no such buffers; a GPU tests depth for nothing.
  return !software_renderer && !user_chose_buffers && rasterises_in_software(f);
}

GraphicsFacts read_graphics_facts() {
  GraphicsFacts f;
  f.backend_asked = env_set("QT_QUICK_BACKEND") || env_set("QSG_RHI_BACKEND");
  if (const char* g = std::getenv("GALLIUM_DRIVER")) {
    static constexpr std::array<std::string_view, 3> kRasterisers = {"llvmpipe", "softpipe", "swr"};
    f.software_forced = std::find(kRasterisers.begin(), kRasterisers.end(), std::string_view(g)) != kRasterisers.end();
  }
  f.software_forced = f.software_forced || env_true("LIBGL_ALWAYS_SOFTWARE");
  f.render_node = any_entry_starts_with("/dev/dri", "renderD");
  std::error_code ec;
  f.nvidia_device = std::filesystem::exists("/dev/nvidiactl", ec);
  auto* x = qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")
                ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                : nullptr;
  if (xcb_connection_t* c = x ? x->connection() : nullptr) {
    f.x11 = true;
    f.x_direct_rendering = x_server_has(c, "DRI3") || x_server_has(c, "DRI2");
  }
  return f;
}

SceneGraph choose_scene_graph() {
  const GraphicsFacts facts = read_graphics_facts();
  SceneGraph chosen;
  chosen.software_renderer = draws_in_software(facts);
  if (chosen.software_renderer) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  chosen.unthrottled =
      rasterises_in_software(facts) || QQuickWindow::graphicsApi() == QSGRendererInterface::Software;
  // Qt Quick reads its switches once, when the first window's renderer is made: after this.
  // Both go together: a depth buffer it does not use, or a stencil buffer alone, keeps the cost.
  const bool user_chose = std::getenv("QSG_NO_DEPTH_BUFFER") || std::getenv("QSG_NO_STENCIL_BUFFER");
  chosen.no_depth_buffer = drops_depth_buffer(facts, chosen.software_renderer, user_chose);
  if (chosen.no_depth_buffer) {
    qputenv("QSG_NO_DEPTH_BUFFER", "1");
    qputenv("QSG_NO_STENCIL_BUFFER", "1");
  }
  return chosen;
}

}  // namespace qc
