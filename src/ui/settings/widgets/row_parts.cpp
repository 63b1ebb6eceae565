#include "ui/settings/widgets/row_parts.h"

namespace qc::ui {

QString part_kind_name(RowPart::Kind kind) {
  switch (kind) {
    case RowPart::Kind::Switch: return QStringLiteral("switch");
    case RowPart::Kind::Select: return QStringLiteral("select");
    case RowPart::Kind::Dots: return QStringLiteral("dots");
    case RowPart::Kind::Stepper: return QStringLiteral("stepper");
    case RowPart::Kind::Button: return QStringLiteral("button");
    case RowPart::Kind::MenuButton: return QStringLiteral("menu-button");
    case RowPart::Kind::Text: return QStringLiteral("text");
    case RowPart::Kind::Mono: return QStringLiteral("mono");
    case RowPart::Kind::Led: return QStringLiteral("led");
    case RowPart::Kind::Status: return QStringLiteral("status");
    case RowPart::Kind::Pill: return QStringLiteral("pill");
    case RowPart::Kind::Input: return QStringLiteral("input");
    case RowPart::Kind::TextArea: return QStringLiteral("text-area");
  }
  return {};
}

QString tone_name(RowPart::Tone tone) {
  switch (tone) {
    case RowPart::Tone::Primary: return QStringLiteral("primary");
    case RowPart::Tone::Secondary: return QStringLiteral("secondary");
    case RowPart::Tone::Muted: return QStringLiteral("muted");
    case RowPart::Tone::Danger: return QStringLiteral("danger");
  }
  return {};
}

namespace {

QString menu_kind_name(RowMenuEntry::Kind kind) {
  switch (kind) {
    case RowMenuEntry::Kind::Item: return QStringLiteral("item");
    case RowMenuEntry::Kind::Heading: return QStringLiteral("heading");
    case RowMenuEntry::Kind::Info: return QStringLiteral("info");
    case RowMenuEntry::Kind::Separator: return QStringLiteral("separator");
  }
  return {};
}

}  // namespace

bool same_characters(const QString& a, const QString& b) { return a == b; }

static_assert(sizeof(RowMenuEntry) == 88, "compare the new field of RowMenuEntry in same_menu");
bool same_menu(const std::vector<RowMenuEntry>& a, const std::vector<RowMenuEntry>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const RowMenuEntry& x = a[i];
    const RowMenuEntry& y = b[i];
    if (x.kind != y.kind || x.disabled != y.disabled || x.checked != y.checked || !same_text(x.label, y.label) ||
        !same_text(x.icon, y.icon) || !same_text(x.description, y.description))
      return false;
  }
  return true;
}

// A field added to RowPart is compared here too.
static_assert(sizeof(RowPart) == 280, "compare the new field of RowPart in differing_fields");
std::uint32_t differing_fields(const RowPart& a, const RowPart& b) {
  std::uint32_t out = 0;
  const auto mark = [&out](RowPartField field, bool differs) {
    if (differs) out |= 1u << unsigned(field);
  };
  using F = RowPartField;
  mark(F::Kind, a.kind != b.kind);
  mark(F::Id, !same_text(a.id, b.id));
  mark(F::Label, !same_text(a.label, b.label));
  mark(F::Icon, !same_text(a.icon, b.icon));
  mark(F::Tooltip, !same_text(a.tooltip, b.tooltip));
  mark(F::Text, !same_text(a.text, b.text));
  mark(F::Placeholder, !same_text(a.placeholder, b.placeholder));
  mark(F::Key, !same_text(a.key, b.key));
  mark(F::Tone, a.tone != b.tone);
  mark(F::Checked, a.checked != b.checked);
  mark(F::Disabled, a.disabled != b.disabled);
  mark(F::Dimmed, a.dimmed != b.dimmed);
  mark(F::Masked, a.masked != b.masked);
  mark(F::Width, a.width != b.width);
  mark(F::Size, a.size != b.size);
  mark(F::Number, a.number != b.number);
  mark(F::Less, a.less != b.less);
  mark(F::More, a.more != b.more);
  mark(F::CanLess, a.can_less != b.can_less);
  mark(F::CanMore, a.can_more != b.can_more);
  mark(F::Current, a.current != b.current);
  bool same_choices = a.choices.size() == b.choices.size();
  for (std::size_t i = 0; same_choices && i < a.choices.size(); ++i)
    same_choices = a.choices[i].value == b.choices[i].value && same_text(a.choices[i].label, b.choices[i].label);
  mark(F::Choices, !same_choices);
  mark(F::Menu, !same_menu(a.menu, b.menu));
  return out;
}

QVariantList choices_to_variant(const std::vector<RowChoice>& choices) {
  QVariantList list;
  list.reserve(qsizetype(choices.size()));
  for (const RowChoice& c : choices)
    list.append(QVariantMap{{QStringLiteral("value"), c.value}, {QStringLiteral("label"), c.label}});
  return list;
}

QVariantList menu_to_variant(const std::vector<RowMenuEntry>& menu) {
  QVariantList out;
  out.reserve(qsizetype(menu.size()));
  for (const RowMenuEntry& e : menu)
    out.append(QVariantMap{{QStringLiteral("kind"), menu_kind_name(e.kind)},
                           {QStringLiteral("label"), e.label},
                           {QStringLiteral("disabled"), e.disabled},
                           {QStringLiteral("checked"), e.checked},
                           {QStringLiteral("icon"), e.icon},
                           {QStringLiteral("description"), e.description}});
  return out;
}

QVariantMap RowPart::to_variant() const {
  // Only what the part's kind draws: the map becomes a script object on every change of its row.
  QVariantMap m{{QStringLiteral("kind"), part_kind_name(kind)}, {QStringLiteral("id"), id}};
  if (dimmed) m.insert(QStringLiteral("dimmed"), true);
  if (disabled) m.insert(QStringLiteral("disabled"), true);
  switch (kind) {
    case Kind::Switch:
    case Kind::Led:
    case Kind::Pill:
      m.insert(QStringLiteral("checked"), checked);
      if (kind == Kind::Pill) m.insert(QStringLiteral("label"), label);
      break;
    case Kind::Select:
    case Kind::Dots: {
      m.insert(QStringLiteral("choices"), choices_to_variant(choices));
      m.insert(QStringLiteral("current"), current);
      m.insert(QStringLiteral("label"), label);
      break;
    }
    case Kind::Stepper:
      m.insert(QStringLiteral("number"), qint64(number));
      m.insert(QStringLiteral("less"), qint64(less));
      m.insert(QStringLiteral("more"), qint64(more));
      m.insert(QStringLiteral("canLess"), can_less);
      m.insert(QStringLiteral("canMore"), can_more);
      m.insert(QStringLiteral("text"), text);
      break;
    case Kind::Button:
    case Kind::MenuButton:
      m.insert(QStringLiteral("label"), label);
      m.insert(QStringLiteral("icon"), icon);
      m.insert(QStringLiteral("tooltip"), tooltip);
      if (kind == Kind::MenuButton) {
        m.insert(QStringLiteral("menu"), menu_to_variant(menu));
        m.insert(QStringLiteral("width"), width);
      }
      break;
    case Kind::Text:
    case Kind::Mono:
    case Kind::Status:
      m.insert(QStringLiteral("text"), text);
      m.insert(QStringLiteral("tone"), tone_name(tone));
      m.insert(QStringLiteral("size"), size);
      break;
    case Kind::Input:
    case Kind::TextArea:
      m.insert(QStringLiteral("text"), text);
      m.insert(QStringLiteral("placeholder"), placeholder);
      m.insert(QStringLiteral("key"), key);
      m.insert(QStringLiteral("width"), width);
      m.insert(QStringLiteral("masked"), masked);
      break;
  }
  return m;
}

QVariantList parts_to_variant(std::span<const RowPart> parts) {
  QVariantList out;
  out.reserve(qsizetype(parts.size()));
  for (const RowPart& p : parts) out.append(p.to_variant());
  return out;
}

RowPart switch_part(QString id, bool checked) {
  RowPart p;
  p.kind = RowPart::Kind::Switch;
  p.id = std::move(id);
  p.checked = checked;
  return p;
}

RowPart select_part(QString id, std::vector<RowChoice> choices, int current, QString label) {
  RowPart p;
  p.kind = RowPart::Kind::Select;
  p.id = std::move(id);
  p.current = current;
  if (label.isEmpty())
    for (const RowChoice& c : choices)
      if (c.value == current) label = c.label;
  p.label = std::move(label);
  p.choices = std::move(choices);
  return p;
}

RowPart button_part(QString id, QString label, QString icon, bool disabled) {
  RowPart p;
  p.kind = RowPart::Kind::Button;
  p.id = std::move(id);
  p.label = std::move(label);
  p.icon = std::move(icon);
  p.disabled = disabled;
  return p;
}

RowPart menu_button_part(QString id, QString label, std::vector<RowMenuEntry> menu, QString icon) {
  RowPart p;
  p.kind = RowPart::Kind::MenuButton;
  p.id = std::move(id);
  p.label = std::move(label);
  p.icon = std::move(icon);
  p.menu = std::move(menu);
  return p;
}

RowPart text_part(QString text, RowPart::Tone tone, int size) {
  RowPart p;
  p.kind = RowPart::Kind::Text;
  p.text = std::move(text);
  p.tone = tone;
  p.size = size;
  return p;
}

RowPart mono_part(QString text) {
  RowPart p;
  p.kind = RowPart::Kind::Mono;
  p.text = std::move(text);
  return p;
}

RowPart led_part(QString id, bool on) {
  RowPart p;
  p.kind = RowPart::Kind::Led;
  p.id = std::move(id);
  p.checked = on;
  return p;
}

RowPart status_part(QString id, QString text) {
  RowPart p;
  p.kind = RowPart::Kind::Status;
  p.id = std::move(id);
  p.text = std::move(text);
  return p;
}

RowPart pill_part(QString label, bool ok) {
  RowPart p;
  p.kind = RowPart::Kind::Pill;
  p.label = std::move(label);
  p.checked = ok;
  return p;
}

RowPart input_part(QString key, QString text, QString placeholder, double width) {
  RowPart p;
  p.kind = RowPart::Kind::Input;
  p.id = key;
  p.key = std::move(key);
  p.text = std::move(text);
  p.placeholder = std::move(placeholder);
  p.width = width;
  return p;
}

RowPart text_area_part(QString key, QString text, QString placeholder) {
  RowPart p;
  p.kind = RowPart::Kind::TextArea;
  p.id = key;
  p.key = std::move(key);
  p.text = std::move(text);
  p.placeholder = std::move(placeholder);
  return p;
}

}  // namespace qc::ui
