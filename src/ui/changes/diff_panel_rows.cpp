#include "ui/changes/diff_panel_rows.h"

#include "ui/changes/diff_rows.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/themes/palette.h"

namespace qc::transcript {
namespace {

DiffTone tone_of(git::DiffLineKind kind) {
  switch (kind) {
    case git::DiffLineKind::Hunk: return DiffTone::Hunk;
    case git::DiffLineKind::Added: return DiffTone::Added;
    case git::DiffLineKind::Removed: return DiffTone::Removed;
    case git::DiffLineKind::Context: break;
  }
  return DiffTone::Context;
}

QString marker_of(git::DiffLineKind kind) {
  switch (kind) {
    case git::DiffLineKind::Added: return QStringLiteral("+");
    case git::DiffLineKind::Removed: return QStringLiteral("\u2212");
    case git::DiffLineKind::Context: return QStringLiteral(" ");
    case git::DiffLineKind::Hunk: break;
  }
  return {};
}

QString number_text(const std::optional<std::uint32_t>& n) { return n ? QString::number(*n) : QString(); }

struct Looks {
  DiffColors colors;
  const metal::Palette& palette;
  void paint(DiffTone tone, QColor& background, QColor& text) const {
    const DiffLineLook look = diff_line_look(tone, colors, palette);
    background = metal::to_qcolor(look.background);
    text = metal::to_qcolor(look.text);
  }
};

DiffSideView side_view(const std::optional<DiffSide>& side, const Looks& looks) {
  DiffSideView v;
  if (!side) {
    looks.paint(DiffTone::Filler, v.background, v.text_color);
    return v;
  }
  v.filler = false;
  v.text = QString::fromStdString(side->text);
  v.number = number_text(side->number);
  v.marker = marker_of(side->kind);
  looks.paint(tone_of(side->kind), v.background, v.text_color);
  return v;
}

}  // namespace

QString file_icon_name(std::string_view path) {
  std::string_view file = file_icon_for(path);  // "icons/file-code.svg"
  if (file.starts_with("icons/")) file.remove_prefix(6);
  if (file.ends_with(".svg")) file.remove_suffix(4);
  return QString::fromUtf8(file.data(), static_cast<qsizetype>(file.size()));
}

DiffLineLook diff_line_look(DiffTone tone, DiffColors colors, const metal::Palette& p) {
  const bool blue_orange = colors == DiffColors::BlueOrange;
  switch (tone) {
    case DiffTone::Hunk: return {metal::with_alpha(p.text_primary, 0.04f), p.text_muted};
    case DiffTone::Added: return {metal::with_alpha(blue_orange ? p.info_text : p.success, 0.14f), p.text_primary};
    case DiffTone::Removed:
      return {blue_orange ? metal::with_alpha(p.warning_text, 0.14f) : metal::with_alpha(p.danger_text, 0.12f),
              p.text_primary};
    case DiffTone::Filler: return {metal::with_alpha(p.text_primary, 0.025f), p.text_muted};
    case DiffTone::Context: break;
  }
  return {metal::Hsla{}, p.text_secondary};
}

metal::Hsla diff_count_color(bool added, DiffColors colors, const metal::Palette& p) {
  if (colors == DiffColors::BlueOrange) return added ? p.info_text : p.warning_text;
  return added ? p.success_text : p.danger_text;
}

QList<DiffRowView> diff_row_views(const std::vector<git::DiffFile>& files, const std::set<std::string>& collapsed,
                                  bool side_by_side, DiffColors colors, const metal::Palette& palette) {
  const Looks looks{colors, palette};
  const QColor added_color = metal::to_qcolor(diff_count_color(true, colors, palette));
  const QColor removed_color = metal::to_qcolor(diff_count_color(false, colors, palette));
  const QColor path = metal::to_qcolor(palette.text_primary);
  const QColor muted = metal::to_qcolor(palette.text_muted);
  const QColor numbers = metal::to_qcolor(metal::with_alpha(palette.text_muted, palette.text_muted.a * 0.7f));
  const QColor well = metal::to_qcolor(palette.well_bottom);
  QList<DiffRowView> out;
  int in_file = 0;
  for (const DiffRow& r : diff_rows(files, collapsed, side_by_side)) {
    DiffRowView v;
    v.file = static_cast<int>(r.file);
    v.digits = r.digits;
    v.path_color = path;
    v.muted_color = muted;
    v.number_color = numbers;
    v.well_color = well;
    in_file = r.kind == DiffRowKind::File ? 0 : in_file + 1;
    v.key = QString::number(v.file) + QLatin1Char(':') + QString::number(in_file) + QLatin1Char(':') +
            QString::number(static_cast<int>(r.kind));
    switch (r.kind) {
      case DiffRowKind::File:
        v.kind = QStringLiteral("file");
        v.path = QString::fromStdString(r.path);
        v.collapsed = r.collapsed;
        v.icon = file_icon_name(r.path);
        v.binary = !r.added.has_value();
        v.added = r.added ? "+" + QString::fromStdString(format_count(*r.added)) : QString();
        v.removed = r.removed ? "\u2212" + QString::fromStdString(format_count(*r.removed)) : QString();
        v.added_color = added_color;
        v.removed_color = removed_color;
        break;
      case DiffRowKind::Line:
        v.kind = QStringLiteral("line");
        v.text = QString::fromStdString(r.line.text);
        v.numbered = r.line.kind != git::DiffLineKind::Hunk;
        v.marker = marker_of(r.line.kind);
        v.old_number = number_text(r.line.old_line);
        v.new_number = number_text(r.line.new_line);
        looks.paint(tone_of(r.line.kind), v.background, v.text_color);
        break;
      case DiffRowKind::Pair:
        v.kind = QStringLiteral("pair");
        v.old_side = side_view(r.old_side, looks);
        v.new_side = side_view(r.new_side, looks);
        break;
      case DiffRowKind::Binary:
        v.kind = QStringLiteral("note");
        v.text = QStringLiteral("Binary file");
        break;
      case DiffRowKind::EmptyFile:
        v.kind = QStringLiteral("note");
        v.text = r.change == git::DiffFileChange::Added ? QStringLiteral("Empty file added")
                                                    : QStringLiteral("Empty file deleted");
        break;
      case DiffRowKind::More:
        v.kind = QStringLiteral("note");
        v.text = QStringLiteral("\u2026 %1 more lines").arg(r.more);
        break;
    }
    out.append(std::move(v));
  }
  for (qsizetype i = 0; i < out.size(); ++i) {
    if (out[i].kind == QLatin1String("file")) continue;
    out[i].body_top = i == 0 || out[i - 1].kind == QLatin1String("file");
    out[i].body_bottom = i + 1 == out.size() || out[i + 1].kind == QLatin1String("file");
  }
  return out;
}

}  // namespace qc::transcript
