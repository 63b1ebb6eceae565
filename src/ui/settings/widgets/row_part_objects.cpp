#include "ui/settings/widgets/row_part_objects.h"

namespace qc::ui {

QVariantList RowPartObject::choices() const {
  QVariantList list;
  list.reserve(qsizetype(part_.choices.size()));
  for (const RowChoice& c : part_.choices)
    list.append(QVariantMap{{QStringLiteral("value"), c.value}, {QStringLiteral("label"), c.label}});
  return list;
}

static_assert(sizeof(RowPart) == 280, "announce the new field of RowPart in RowPartObject::set");
void RowPartObject::set(const RowPart& p) {
  using Notify = void (RowPartObject::*)();
  Notify changed[24];
  int n = 0;
  auto check = [&](bool differs, Notify signal) {
    if (differs) changed[n++] = signal;
  };
  const RowPart& o = part_;
  check(p.kind != o.kind || !shown_, &RowPartObject::kindChanged);
  shown_ = true;
  check(!same_text(p.id, o.id), &RowPartObject::idChanged);
  check(!same_text(p.label, o.label), &RowPartObject::labelChanged);
  check(!same_text(p.icon, o.icon), &RowPartObject::iconChanged);
  check(!same_text(p.tooltip, o.tooltip), &RowPartObject::tooltipChanged);
  check(!same_text(p.text, o.text), &RowPartObject::textChanged);
  check(!same_text(p.placeholder, o.placeholder), &RowPartObject::placeholderChanged);
  check(!same_text(p.key, o.key), &RowPartObject::keyChanged);
  check(p.tone != o.tone, &RowPartObject::toneChanged);
  check(p.checked != o.checked, &RowPartObject::checkedChanged);
  check(p.disabled != o.disabled, &RowPartObject::disabledChanged);
  check(p.dimmed != o.dimmed, &RowPartObject::dimmedChanged);
  check(p.masked != o.masked, &RowPartObject::maskedChanged);
  check(p.width != o.width, &RowPartObject::widthChanged);
  check(p.size != o.size, &RowPartObject::sizeChanged);
  check(p.number != o.number, &RowPartObject::numberChanged);
  check(p.less != o.less, &RowPartObject::lessChanged);
  check(p.more != o.more, &RowPartObject::moreChanged);
  check(p.can_less != o.can_less, &RowPartObject::canLessChanged);
  check(p.can_more != o.can_more, &RowPartObject::canMoreChanged);
  check(p.current != o.current, &RowPartObject::currentChanged);
  bool same_choices = p.choices.size() == o.choices.size();
  for (std::size_t i = 0; same_choices && i < p.choices.size(); ++i)
    same_choices = p.choices[i].value == o.choices[i].value && same_text(p.choices[i].label, o.choices[i].label);
  check(!same_choices, &RowPartObject::choicesChanged);
  check(!same_menu(p.menu, o.menu), &RowPartObject::menuChanged);
  if (n == 0) return;
  part_ = p;
  // Announced once every field is in: a binding woken by one reads the others as they are now.
  for (int i = 0; i < n; ++i) (this->*changed[i])();
}

QObject* RowPartList::at(int i) const {
  if (i >= 0 && i < count_) return parts_[std::size_t(i)];
  // A binding of a part the row no longer has may run before its item goes: it reads a blank.
  if (!blank_) blank_ = new RowPartObject(const_cast<RowPartList*>(this));
  return blank_;
}

void RowPartList::set_parts(std::span<const RowPart> parts) {
  while (parts_.size() < parts.size()) parts_.push_back(new RowPartObject(this));
  for (std::size_t i = 0; i < parts.size(); ++i) parts_[i]->set(parts[i]);
  if (count_ == int(parts.size())) return;
  count_ = int(parts.size());
  emit countChanged();
}

}  // namespace qc::ui
