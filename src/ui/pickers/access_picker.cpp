#include "ui/pickers/access_picker.h"

#include "session/session.h"
#include "session/thread_commands.h"
#include "toolkit/qstrings.h"

namespace qc::pickers {

namespace {
using toolkit::qs;
}  // namespace

AccessPicker::AccessPicker(Session& session, std::function<std::optional<catalog::ModelEntry>()> current_model,
                           QObject* parent)
    : QObject(parent), session_(session), current_model_(std::move(current_model)) {
  connect(&session_, &Session::changed, this, &AccessPicker::refresh);
  refresh();
}

void AccessPicker::refresh() {
  // The session changes with every streamed batch; the rows (and the view's delegates) only when they differ.
  auto rows = access_rows(session_.provider, current_model_ ? current_model_() : std::nullopt, session_.permission_mode);
  if (rows == rows_) return;
  rows_ = std::move(rows);
  emit rowsChanged();
}

void AccessPicker::choose(const QString& id) {
  for (const auto& r : rows_) {
    if (qs(r.id) != id) continue;
    // In plan mode the choice is where the thread returns when plan mode ends.
    if (r.clickable) session_.commands().choose_access_mode(r.mode);
    return;
  }
}

ReasoningPicker::ReasoningPicker(Session& session, std::function<std::vector<ReasoningOffer>()> offers,
                                 QObject* parent)
    : QObject(parent), session_(session), offers_(std::move(offers)) {
  connect(&session_, &Session::changed, this, &ReasoningPicker::refresh);
  refresh();
}

void ReasoningPicker::refresh() {
  std::vector<ReasoningRow> rows;
  for (auto& offer : offers_())
    rows.push_back(reasoning_option_row(session_.reasoning, offer.choice, std::move(offer.label),
                                        std::move(offer.description), offer.is_default));
  if (rows == rows_) return;
  rows_ = std::move(rows);
  emit rowsChanged();
}

void ReasoningPicker::choose(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) return;
  session_.commands().set_reasoning(rows_[static_cast<std::size_t>(index)].choice);
}

}  // namespace qc::pickers
