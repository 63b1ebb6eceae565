#include "ui/workspace/git_actions/commit_dialog.h"

#include "ui/changes/diff_panel_rows.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/themes/palette.h"

namespace qc::ui {

std::vector<FileChange> included_files(const std::vector<FileChange>& files, const std::vector<bool>& included) {
  std::vector<FileChange> out;
  for (std::size_t i = 0; i < files.size() && i < included.size(); ++i)
    if (included[i]) out.push_back(files[i]);
  return out;
}

std::pair<std::uint64_t, std::uint64_t> included_totals(const std::vector<FileChange>& files,
                                                        const std::vector<bool>& included) {
  std::uint64_t added = 0, removed = 0;
  for (const auto& f : included_files(files, included)) {
    added += f.added.value_or(0);
    removed += f.removed.value_or(0);
  }
  return {added, removed};
}

std::string included_count_text(std::size_t included, std::size_t total) {
  if (included >= total) return {};
  return "(" + std::to_string(included) + " of " + std::to_string(total) + ")";
}

CommitDialog::CommitDialog(const git::RepoStatus& status, DiffColors colors, Run run, QObject* parent)
    : DialogContent(parent),
      files_(status.files),
      branch_(status.branch),
      default_branch_(status.default_branch),
      included_(status.files.size(), true),
      colors_(colors),
      run_(std::move(run)) {}

QList<DialogButtonView> CommitDialog::buttons() const {
  const bool any = included_count() > 0;
  return {{QStringLiteral("commit-cancel"), QStringLiteral("Cancel"), false, true},
          {QStringLiteral("commit-new-branch"), QStringLiteral("Commit on new branch"), false, any},
          {QStringLiteral("commit-confirm"), QStringLiteral("Commit"), true, any}};
}

void CommitDialog::pressed(const QString& id) {
  if (id == QLatin1String("commit-cancel") || !run_) return;
  // Exactly what the dialog showed: the reviewed paths, even when every one is included, so a file
  // that appeared since stays out.
  std::vector<std::string> paths;
  for (const auto& f : included_files(files_, included_)) paths.push_back(f.path);
  run_(std::move(paths), message_.toStdString(), id == QLatin1String("commit-new-branch"));
}

void CommitDialog::toggleEditing() {
  editing_ = !editing_;
  emit changed();
}

void CommitDialog::toggleAll() {
  const bool to = !all_included();
  std::fill(included_.begin(), included_.end(), to);
  emit changed();
}

void CommitDialog::toggleFile(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= included_.size()) return;
  included_[static_cast<std::size_t>(row)] = !included_[static_cast<std::size_t>(row)];
  emit changed();
}

QString CommitDialog::branch_text() const {
  return branch_ ? QString::fromStdString(*branch_) : QStringLiteral("(detached HEAD)");
}

bool CommitDialog::on_default_branch() const { return branch_ && default_branch_ && *branch_ == *default_branch_; }

std::size_t CommitDialog::included_count() const {
  return static_cast<std::size_t>(std::count(included_.begin(), included_.end(), true));
}

bool CommitDialog::all_included() const { return included_count() == included_.size(); }

QString CommitDialog::count_text() const {
  return QString::fromStdString(included_count_text(included_count(), files_.size()));
}

QString CommitDialog::added_total() const {
  return QStringLiteral("+%1").arg(included_totals(files_, included_).first);
}

QString CommitDialog::removed_total() const {
  return QStringLiteral("-%1").arg(included_totals(files_, included_).second);
}

QColor CommitDialog::added_color() const {
  return metal::to_qcolor(transcript::diff_count_color(true, colors_, palette_.palette()));
}

QColor CommitDialog::removed_color() const {
  return metal::to_qcolor(transcript::diff_count_color(false, colors_, palette_.palette()));
}

QList<CommitFileView> CommitDialog::file_views() const {
  QList<CommitFileView> out;
  out.reserve(static_cast<qsizetype>(files_.size()));
  const auto& p = palette_.palette();
  for (std::size_t i = 0; i < files_.size(); ++i) {
    CommitFileView v;
    v.path = QString::fromStdString(files_[i].path);
    v.included = included_[i];
    if (v.included) {
      v.added = QStringLiteral("+%1").arg(files_[i].added.value_or(0));
      v.removed = QStringLiteral("-%1").arg(files_[i].removed.value_or(0));
    }
    v.path_color = metal::to_qcolor(v.included ? p.text_primary : p.text_muted);
    out.push_back(std::move(v));
  }
  return out;
}

void CommitDialog::set_message(const QString& m) {
  if (m == message_) return;
  message_ = m;
  emit messageChanged();
}

}  // namespace qc::ui
