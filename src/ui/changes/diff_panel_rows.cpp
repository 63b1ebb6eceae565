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

DiffRowLooks::DiffRowLooks(DiffColors c, const metal::Palette& p) : colors(c), palette(&p) {
  added_count = metal::to_qcolor(diff_count_color(true, c, p));
  removed_count = metal::to_qcolor(diff_count_color(false, c, p));
  path = metal::to_qcolor(p.text_primary);
  muted = metal::to_qcolor(p.text_muted);
  numbers = metal::to_qcolor(metal::with_alpha(p.text_muted, p.text_muted.a * 0.7f));
  well = metal::to_qcolor(p.well_bottom);
  for (int t = 0; t < 5; ++t) {
    const DiffLineLook look = diff_line_look(DiffTone(t), c, p);
    background[t] = metal::to_qcolor(look.background);
    text[t] = metal::to_qcolor(look.text);
    const double a = background[t].alphaF();
    on_well[t] = QColor::fromRgbF(static_cast<float>(a * background[t].redF() + (1 - a) * well.redF()),
                                  static_cast<float>(a * background[t].greenF() + (1 - a) * well.greenF()),
                                  static_cast<float>(a * background[t].blueF() + (1 - a) * well.blueF()),
                                  static_cast<float>(well.alphaF()));
  }
}

QString diff_row_key(const std::vector<DiffRow>& rows, std::size_t i, std::size_t in_file) {
  const DiffRow& r = rows[i];
  // Five code units, not a number written out: a huge diff keys thousands of rows before its
  // first frame. A header that folds is another row: its place stays, its delegate is made again.
  const auto file = static_cast<std::uint32_t>(r.file), place = static_cast<std::uint32_t>(in_file);
  const char16_t units[] = {char16_t(file >> 16), char16_t(file & 0xffff), char16_t(place >> 16),
                            char16_t(place & 0xffff),
                            char16_t(static_cast<int>(r.kind) * 2 + (r.kind == DiffRowKind::File && r.collapsed))};
  return QString(reinterpret_cast<const QChar*>(units), 5);
}

namespace {

bool body_top(const std::vector<DiffRow>& rows, std::size_t i) { return i == 0 || rows[i - 1].kind == DiffRowKind::File; }
bool body_bottom(const std::vector<DiffRow>& rows, std::size_t i) {
  return i + 1 == rows.size() || rows[i + 1].kind == DiffRowKind::File;
}

}  // namespace

QString diff_row_delegate(const std::vector<DiffRow>& rows, std::size_t i) {
  const DiffRowKind kind = rows[i].kind;
  if (kind == DiffRowKind::File) return QStringLiteral("file");
  if (body_top(rows, i) || body_bottom(rows, i)) return QStringLiteral("edge");
  if (kind == DiffRowKind::Line) return QStringLiteral("line");
  if (kind == DiffRowKind::Pair) return QStringLiteral("pair");
  return QStringLiteral("edge");
}

DiffRowView diff_row_view(const std::vector<DiffRow>& rows, std::size_t i, const DiffRowLooks& looks) {
  const DiffRow& r = rows[i];
  DiffRowView v;
  v.file = static_cast<int>(r.file);
  v.digits = r.digits;
  v.path_color = looks.path;
  v.muted_color = looks.muted;
  v.number_color = looks.numbers;
  v.well_color = looks.well;
  // A body row's background is its kind's tint laid over the well, so one rectangle draws both.
  auto paint = [&](DiffTone tone, QColor& background, QColor& text) {
    background = looks.on_well[static_cast<int>(tone)];
    text = looks.text[static_cast<int>(tone)];
  };
  auto side = [&](const std::optional<DiffSide>& s) {
    DiffSideView out;
    if (!s) {
      paint(DiffTone::Filler, out.background, out.text_color);
      return out;
    }
    out.filler = false;
    out.text = QString::fromStdString(s->text);
    out.number = number_text(s->number);
    out.marker = marker_of(s->kind);
    paint(tone_of(s->kind), out.background, out.text_color);
    return out;
  };
  switch (r.kind) {
    case DiffRowKind::File:
      v.kind = QStringLiteral("file");
      v.path = QString::fromStdString(r.path);
      v.collapsed = r.collapsed;
      v.icon = file_icon_name(r.path);
      v.binary = !r.added.has_value();
      v.added = r.added ? "+" + QString::fromStdString(format_count(*r.added)) : QString();
      v.removed = r.removed ? "\u2212" + QString::fromStdString(format_count(*r.removed)) : QString();
      v.added_color = looks.added_count;
      v.removed_color = looks.removed_count;
      return v;
    case DiffRowKind::Line:
      v.kind = QStringLiteral("line");
      v.text = QString::fromUtf8(r.line.text.data(), qsizetype(r.line.text.size()));
      v.numbered = r.line.kind != git::DiffLineKind::Hunk;
      v.marker = marker_of(r.line.kind);
      v.old_number = number_text(r.line.old_line);
      v.new_number = number_text(r.line.new_line);
      if (v.numbered)
        v.numbers = v.old_number.rightJustified(r.digits) + QLatin1Char(' ') + v.new_number.rightJustified(r.digits);
      paint(tone_of(r.line.kind), v.background, v.text_color);
      break;
    case DiffRowKind::Pair:
      v.kind = QStringLiteral("pair");
      v.old_side = side(r.old_side);
      v.new_side = side(r.new_side);
      break;
    case DiffRowKind::Binary:
      v.background = looks.well;
      v.kind = QStringLiteral("note");
      v.text = QStringLiteral("Binary file");
      break;
    case DiffRowKind::EmptyFile:
      v.background = looks.well;
      v.kind = QStringLiteral("note");
      v.text = r.change == git::DiffFileChange::Added ? QStringLiteral("Empty file added")
                                                  : QStringLiteral("Empty file deleted");
      break;
    case DiffRowKind::More:
      v.background = looks.well;
      v.kind = QStringLiteral("note");
      v.text = QStringLiteral("\u2026 %1 more lines").arg(r.more);
      break;
  }
  v.body_top = body_top(rows, i);
  v.body_bottom = body_bottom(rows, i);
  return v;
}

QList<DiffRowView> diff_row_views(const std::vector<git::DiffFile>& files, const std::set<std::string>& collapsed,
                                  bool side_by_side, DiffColors colors, const metal::Palette& palette) {
  const DiffRowLooks looks(colors, palette);
  const auto rows = diff_rows(files, collapsed, side_by_side);
  QList<DiffRowView> out;
  out.reserve(static_cast<qsizetype>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) out.append(diff_row_view(rows, i, looks));
  return out;
}

}  // namespace qc::transcript
