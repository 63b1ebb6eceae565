// Thread titles: the provisional one from the first message, and the text model's, generated
// through the jobs and applied on the UI thread (dropped when the session is gone).

#include "jobs/jobs.h"
#include "session/session.h"

namespace qc {

bool Session::spawn_title_job(std::string source, std::function<void(std::optional<std::string>)> done) {
  if (!services_->jobs || !services_->one_shot) return false;
  auto work = [folder = std::filesystem::path(project), source = std::move(source), run = services_->one_shot] {
    return generate_thread_title(folder, source, run);
  };
  // A one-shot run may take seconds: a thread of its own, so it never holds up the pool.
  services_->jobs->run_long("thread-title", this, std::move(work), std::move(done));
  return true;
}

void Session::title_first_message(const std::string& source) {
  if (title_custom) return;
  title = title_from_message(source);
  if (!services_->text_model_is_empty || services_->text_model_is_empty(project)) return;
  spawn_title_job(source, [this](std::optional<std::string> generated) {
    // A title the user typed meanwhile wins.
    if (!generated || title_custom) return;
    title = std::move(*generated);
    notify();
  });
}

void Session::regenerate_title() {
  const auto source = first_user_message_text(items);
  if (!source || regenerating_title) return;
  regenerating_title = true;
  notify();
  const bool spawned = spawn_title_job(*source, [this](std::optional<std::string> generated) {
    regenerating_title = false;
    if (generated) {
      title = std::move(*generated);
      title_custom = false;
    }
    notify();
  });
  if (!spawned) {
    regenerating_title = false;
    notify();
  }
}

}  // namespace qc
