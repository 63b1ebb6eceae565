#pragma once
// The shadow boxes rasterised by earlier runs, kept in the cache folder ("boxes.bin"): read on a
// thread of their own while the start goes on, so the first frame takes them instead of
// rasterising; written again, off the UI thread, a few seconds after this run made new ones.
#include <string>

namespace qc {

class App;

void keep_box_images(App& app);

// What made this program: its build id (or its file's size and time) and the Qt it runs on.
// Boxes are only taken back by the same build.
std::string program_build();

}  // namespace qc
