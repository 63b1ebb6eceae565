#include "main/fonts_ahead.h"

#include <chrono>
#include <memory>

#include "assets/builtin_fonts.h"
#include "jobs/jobs.h"
#include "main/loader_calls.h"

namespace qc {

std::shared_future<void> install_fonts_ahead(jobs::Jobs& jobs) {
  auto done = std::make_shared<std::promise<void>>();
  std::shared_future<void> in = done->get_future().share();
  jobs.run_long("fonts", [done] {
    install_builtin_fonts();
    done->set_value();
  });
  return in;
}

void wait_for_fonts(const std::shared_future<void>& fonts) {
  if (!fonts.valid()) return;
  while (fonts.wait_for(std::chrono::microseconds(200)) != std::future_status::ready) take_loader_calls();
}

}  // namespace qc
