#include "ui/metal/render_path.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <algorithm>
#include <array>
#include <cctype>

namespace qc::metal {
namespace {

bool contains_nocase(std::string_view text, std::string_view word) {
  return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         }) != text.end();
}

}  // namespace

bool software_gl_renderer(std::string_view renderer) {
  // Hardware drivers built on LLVM (radeonsi) also say "LLVM": only the rasterisers' own names count.
  static constexpr std::array<std::string_view, 5> kSoftwareNames = {"llvmpipe", "softpipe", "swrast", "swiftshader",
                                                                     "software rasterizer"};
  return std::any_of(kSoftwareNames.begin(), kSoftwareNames.end(),
                     [&](std::string_view name) { return contains_nocase(renderer, name); });
}

bool boxes_rasterised(QQuickWindow* win, ShadowPath path) {
  QSGRendererInterface* ri = win->rendererInterface();
  if (ri->graphicsApi() == QSGRendererInterface::Software) return true;
  if (path != ShadowPath::automatic) return path == ShadowPath::raster;
  if (ri->graphicsApi() != QSGRendererInterface::OpenGL) return false;
  auto* context = static_cast<QOpenGLContext*>(ri->getResource(win, QSGRendererInterface::OpenGLContextResource));
  if (!context || QOpenGLContext::currentContext() != context) return false;
  const auto* name = reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
  return name && software_gl_renderer(name);
}

}  // namespace qc::metal
