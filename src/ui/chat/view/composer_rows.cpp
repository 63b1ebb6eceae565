#include "ui/chat/view/composer_rows.h"

#include "ui/chat/composer/triggers.h"

namespace qc::chat {

AttachmentChip attachment_chip(const std::filesystem::path& p, int index) {
  AttachmentChip chip;
  chip.index = index;
  std::string ext = p.extension().string();
  if (!ext.empty()) ext = lower_text(ext.substr(1));
  chip.image = ext == "png" || ext == "jpg" || ext == "gif" || ext == "jpeg" || ext == "webp";
  std::error_code ec;
  const auto size = std::filesystem::file_size(p, ec);
  if (!ec) {
    if (size < 1024)
      chip.size = QStringLiteral("%1 B").arg(size);
    else if (size < 1024 * 1024)
      chip.size = QStringLiteral("%1 KB").arg(static_cast<double>(size) / 1024, 0, 'f', 0);
    else
      chip.size = QStringLiteral("%1 MB").arg(static_cast<double>(size) / (1024 * 1024), 0, 'f', 1);
  }
  chip.name = QString::fromStdString(p.filename().string());
  chip.path = QString::fromStdString(p.string());
  // As a URL, so a "#" or "%" in the name stays part of the file's name.
  chip.source = QUrl::fromLocalFile(chip.path);
  chip.remove_tooltip = QStringLiteral("Remove %1").arg(chip.name);
  return chip;
}

QList<ContextMenuRow> context_menu_rows(const std::vector<ContextMenuEntry>& entries) {
  QList<ContextMenuRow> out;
  for (const auto& e : entries)
    out.push_back({QString::fromStdString(e.label), QString::fromStdString(e.action), e.enabled, e.label.empty()});
  return out;
}

}  // namespace qc::chat
