#pragma once
// Which scene graph the window draws with. Where OpenGL can only be Mesa's software rasteriser
// (no GPU device, an X server without direct rendering, or software forced), the window draws
// with Qt Quick's software renderer instead: it repaints only what changed (a caret's blink is a
// few pixels, not the whole window) and a full repaint through it costs a fraction of llvmpipe's.
// Elsewhere Qt's own choice stands.
#include <string>

namespace qc {

// What decides it, read from the environment, the device nodes and the display.
struct GraphicsFacts {
  bool backend_asked = false;    // QT_QUICK_BACKEND or QSG_RHI_BACKEND set: the user chose
  bool software_forced = false;  // LIBGL_ALWAYS_SOFTWARE, or GALLIUM_DRIVER naming a rasteriser
  bool render_node = false;      // a DRM render node (/dev/dri/renderD*)
  bool nvidia_device = false;    // NVIDIA's own driver, which needs no render node
  bool x11 = false;              // the window goes to an X server
  bool x_direct_rendering = false;  // that server offers DRI3 or DRI2
};

// True when OpenGL would be a software rasteriser, whatever the user asked for.
bool rasterises_in_software(const GraphicsFacts& facts);
// True when the window should use the software renderer.
bool draws_in_software(const GraphicsFacts& facts);
// True when the window's surface should have no depth or stencil buffer: a software rasteriser
// then clears, tests and writes none per pixel on every frame, and a fully covered tile of an
// unblended fill drops what was drawn under it. Qt Quick draws the same pixels back to front.
// Not where the user set either of Qt's own switches for these buffers.
bool drops_depth_buffer(const GraphicsFacts& facts, bool software_renderer, bool user_chose_buffers);

GraphicsFacts read_graphics_facts();

struct SceneGraph {
  bool software_renderer = false;  // Qt Quick's software renderer was chosen
  // The processor draws every pixel (the software renderer, or OpenGL on a software
  // rasteriser): a swap there does not wait for the display, so nothing paces the frames.
  bool unthrottled = false;
  bool no_depth_buffer = false;  // the surface has neither depth nor stencil buffer
};

// Applies the choice; called once, after the GUI application and before the first window.
SceneGraph choose_scene_graph();

}  // namespace qc
