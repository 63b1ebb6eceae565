#include "main/box_images.h"

#include <elf.h>
#include <link.h>

#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <future>
#include <memory>

#include "jobs/jobs.h"
#include "main/app.h"
#include "store/atomic_file.h"
#include "store/dirs.h"
#include "store/mapped_file.h"
#include "ui/metal/raster_cache.h"
#include "ui/metal/stored_boxes.h"

namespace qc {
namespace {

constexpr qsizetype kStoredBudget = 16 << 20;
constexpr int kSaveDelayMs = 3000;

// The GNU build id note of the program itself.
std::string build_id() {
  std::string id;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto& out = *static_cast<std::string*>(data);
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_NOTE) continue;
          const char* at = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
          const char* end = at + ph.p_memsz;
          while (at + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
            const char* name = at + sizeof(ElfW(Nhdr));
            const char* desc = name + ((note->n_namesz + 3) & ~3u);
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::string_view(name, 3) == "GNU" &&
                desc + note->n_descsz <= end) {
              out.assign(desc, note->n_descsz);
              return 1;
            }
            at = desc + ((note->n_descsz + 3) & ~3u);
          }
        }
        return 1;  // the first object is the program: no id there, none at all
      },
      &id);
  return id;
}

// Saves the cache's boxes once no new box has been made for a while.
class BoxImageSaver : public QObject {
 public:
  BoxImageSaver(App& app, std::filesystem::path file, std::string build)
      : QObject(&app), jobs_(app.jobs()), file_(std::move(file)), build_(std::move(build)) {
    timer_.setSingleShot(true);
    timer_.setInterval(kSaveDelayMs);
    connect(&timer_, &QTimer::timeout, this, &BoxImageSaver::save);
    QPointer<BoxImageSaver> self(this);
    // Heard on whichever thread rasterised.
    metal::shared_raster_cache().on_new_image([self] {
      QMetaObject::invokeMethod(
          qApp, [self] {
            if (self) self->timer_.start();
          },
          Qt::QueuedConnection);
    });
  }
  ~BoxImageSaver() override { metal::shared_raster_cache().on_new_image({}); }

 private:
  void save() {
    std::vector<metal::StoredBox> boxes = metal::shared_raster_cache().to_store(kStoredBudget);
    jobs_.run_in_lane("box-images", [file = file_, build = build_, boxes = std::move(boxes)] {
      // A cache: a failed write only costs the next start its head start.
      write_atomically(file, metal::encode_stored_boxes(build, boxes));
    });
  }

  jobs::Jobs& jobs_;
  const std::filesystem::path file_;
  const std::string build_;
  QTimer timer_;
};

}  // namespace

std::string program_build() {
  std::string build = build_id();
  if (build.empty()) {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto size = ec ? 0 : std::filesystem::file_size(exe, ec);
    const auto time = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(exe, ec);
    if (ec) return {};
    build = exe.string() + " " + std::to_string(size) + " " + std::to_string(time.time_since_epoch().count());
  }
  return build + " qt " + qVersion();
}

void keep_box_images(App& app) {
  const auto cache = cache_dir();
  std::string build = program_build();
  if (!cache || build.empty()) return;
  const auto file = *cache / "boxes.bin";
  auto stored = std::make_shared<std::promise<std::vector<metal::StoredBox>>>();
  metal::shared_raster_cache().seed(stored->get_future().share());
  app.jobs().run_long("box-images", [stored, file, build] {
    std::vector<metal::StoredBox> boxes;
    try {
      // Mapped, not read: the images point into the mapping, which goes with the last of them.
      if (auto mapped = map_whole_file(file)) boxes = metal::decode_stored_boxes(mapped->bytes(), mapped, build);
    } catch (const std::exception&) {  // out of memory: the boxes are rasterised as if never kept
    }
    stored->set_value(std::move(boxes));
  });
  new BoxImageSaver(app, file, std::move(build));
}

}  // namespace qc
