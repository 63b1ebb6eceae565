// The window draws with the software renderer exactly where OpenGL could only be a software
// rasteriser, and never against the user's own choice of backend; a backend the user chose still
// rasterises in software there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "main/scene_graph_choice.h"

namespace qc {
namespace {

TEST(SceneGraphChoice, SoftwareOnlyWhereOpenGLWouldBeASoftwareRasteriser) {
  struct Case {
    const char* name;
    GraphicsFacts facts;
    bool software;
    bool rasterised;  // OpenGL would be a software rasteriser (its swap never waits)
  };
  GraphicsFacts gpu_x{};
  gpu_x.render_node = true;
  gpu_x.x11 = true;
  gpu_x.x_direct_rendering = true;
  auto with = [](GraphicsFacts f, auto change) {
    change(f);
    return f;
  };
  const Case cases[] = {
      {"an X desktop on a GPU", gpu_x, false, false},
      {"Wayland on a GPU", with(gpu_x, [](GraphicsFacts& f) { f.x11 = f.x_direct_rendering = false; }), false, false},
      {"no GPU device at all", GraphicsFacts{}, true, true},
      {"a GPU, but an X server without direct rendering (Xvfb, VNC)",
       with(gpu_x, [](GraphicsFacts& f) { f.x_direct_rendering = false; }), true, true},
      {"NVIDIA's driver needs no render node",
       with(GraphicsFacts{}, [](GraphicsFacts& f) { f.nvidia_device = f.x11 = true; }), false, false},
      {"software forced on a GPU", with(gpu_x, [](GraphicsFacts& f) { f.software_forced = true; }), true, true},
      {"the user chose a backend", with(GraphicsFacts{}, [](GraphicsFacts& f) { f.backend_asked = true; }), false, true},
      {"the user's choice beats forced software",
       with(gpu_x, [](GraphicsFacts& f) { f.backend_asked = f.software_forced = true; }), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(draws_in_software(c.facts), c.software);
    EXPECT_EQ(rasterises_in_software(c.facts), c.rasterised);
  }
}

// Only OpenGL (or another API) on a software rasteriser goes without depth and stencil buffers:
// the software renderer has none, a GPU keeps Qt's own, and so does a user who set Qt's switch.
TEST(SceneGraphChoice, NoDepthBufferOnlyWhereASoftwareRasteriserDrawsTheScene) {
  GraphicsFacts gpu{};
  gpu.render_node = gpu.x11 = gpu.x_direct_rendering = true;
  GraphicsFacts xvfb{};
  xvfb.x11 = true;
  GraphicsFacts asked = xvfb;
  asked.backend_asked = true;
  struct Case {
    const char* name;
    GraphicsFacts facts;
    bool user_chose;
    bool dropped;
  } cases[] = {
      {"OpenGL on a GPU", gpu, false, false},
      {"OpenGL asked for on llvmpipe", asked, false, true},
      {"the user set QSG_NO_DEPTH_BUFFER or QSG_NO_STENCIL_BUFFER", asked, true, false},
      {"the software renderer, chosen for llvmpipe", xvfb, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(drops_depth_buffer(c.facts, draws_in_software(c.facts), c.user_chose), c.dropped);
  }
}

// Sets the variables for the test's scope, and puts back what was there.
class Environment {
 public:
  ~Environment() {
    for (auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  void set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) ::setenv(name.c_str(), value, 1);
    else ::unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(SceneGraphChoice, ReadsTheUsersAndMesasVariables) {
  struct Case {
    const char* name;
    const char* quick_backend;
    const char* rhi_backend;
    const char* always_software;
    const char* gallium;
    bool asked, forced;
  };
  const Case cases[] = {
      {"nothing set", nullptr, nullptr, nullptr, nullptr, false, false},
      {"QT_QUICK_BACKEND", "software", nullptr, nullptr, nullptr, true, false},
      {"QSG_RHI_BACKEND", nullptr, "opengl", nullptr, nullptr, true, false},
      {"an empty value is no choice", "", "", nullptr, nullptr, false, false},
      {"LIBGL_ALWAYS_SOFTWARE=1", nullptr, nullptr, "1", nullptr, false, true},
      {"LIBGL_ALWAYS_SOFTWARE=0", nullptr, nullptr, "0", nullptr, false, false},
      {"GALLIUM_DRIVER=llvmpipe", nullptr, nullptr, nullptr, "llvmpipe", false, true},
      {"GALLIUM_DRIVER=softpipe", nullptr, nullptr, nullptr, "softpipe", false, true},
      {"GALLIUM_DRIVER=radeonsi", nullptr, nullptr, nullptr, "radeonsi", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Environment env;
    env.set("QT_QUICK_BACKEND", c.quick_backend);
    env.set("QSG_RHI_BACKEND", c.rhi_backend);
    env.set("LIBGL_ALWAYS_SOFTWARE", c.always_software);
    env.set("GALLIUM_DRIVER", c.gallium);
    const GraphicsFacts f = read_graphics_facts();
    EXPECT_EQ(f.backend_asked, c.asked);
    EXPECT_EQ(f.software_forced, c.forced);
    EXPECT_FALSE(f.x11);  // the tests run offscreen
  }
}

}  // namespace
}  // namespace qc
