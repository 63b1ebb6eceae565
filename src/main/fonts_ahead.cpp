#include "main/fonts_ahead.h"

#include <QCoreApplication>
#include <QEvent>

#include <chrono>
#include <memory>

#include "assets/builtin_fonts.h"
#include "jobs/jobs.h"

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
  // The loader thread stops at each module's first import until this thread takes its call, a
  // posted QEvent::User to the loader's object here.
  while (fonts.wait_for(std::chrono::microseconds(200)) != std::future_status::ready)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::User);
}

}  // namespace qc
