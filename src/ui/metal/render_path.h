#pragma once
// Which way a shadowed box is drawn in a window. The shader path needs a real GPU: on a
// software OpenGL driver (Mesa's llvmpipe, a desktop without a GPU driver) its per-pixel
// shadow formula runs on the CPU for every pixel of every frame, far dearer than showing the
// cached raster image.
#include <string_view>

class QQuickWindow;

namespace qc::metal {

// Tests pick a path; `automatic` decides by the window's renderer.
enum class ShadowPath { automatic, raster, shader };

// Whether an OpenGL renderer string (GL_RENDERER) names a CPU rasteriser.
bool software_gl_renderer(std::string_view renderer);

// Whether boxes in `win` are rasterised on the CPU: the software scene graph, or an OpenGL
// context on a software driver. Called on the render thread while it syncs (the context is current).
bool boxes_rasterised(QQuickWindow* win, ShadowPath path);

}  // namespace qc::metal
