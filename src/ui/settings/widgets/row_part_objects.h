#pragma once
// A shown row's control line as objects QML binds to: one object per part, kept while the row's
// entry stays and updated in place, each field announced on its own. A click that flips a switch
// re-evaluates the bindings that read `checked` of that one part, not every part of the row.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <vector>

#include "ui/settings/widgets/row_parts.h"

namespace qc::ui {

// One part; the names are those of `RowPart::to_variant`'s map.
class RowPartObject : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString kind READ kind NOTIFY kindChanged)
  Q_PROPERTY(QString id READ id NOTIFY idChanged)
  Q_PROPERTY(QString label READ label NOTIFY labelChanged)
  Q_PROPERTY(QString icon READ icon NOTIFY iconChanged)
  Q_PROPERTY(QString tooltip READ tooltip NOTIFY tooltipChanged)
  Q_PROPERTY(QString text READ text NOTIFY textChanged)
  Q_PROPERTY(QString placeholder READ placeholder NOTIFY placeholderChanged)
  Q_PROPERTY(QString key READ key NOTIFY keyChanged)
  Q_PROPERTY(QString tone READ tone NOTIFY toneChanged)
  Q_PROPERTY(bool checked READ checked NOTIFY checkedChanged)
  Q_PROPERTY(bool disabled READ disabled NOTIFY disabledChanged)
  Q_PROPERTY(bool dimmed READ dimmed NOTIFY dimmedChanged)
  Q_PROPERTY(bool masked READ masked NOTIFY maskedChanged)
  Q_PROPERTY(double width READ width NOTIFY widthChanged)
  Q_PROPERTY(int size READ size NOTIFY sizeChanged)
  Q_PROPERTY(qint64 number READ number NOTIFY numberChanged)
  Q_PROPERTY(qint64 less READ less NOTIFY lessChanged)
  Q_PROPERTY(qint64 more READ more NOTIFY moreChanged)
  Q_PROPERTY(bool canLess READ can_less NOTIFY canLessChanged)
  Q_PROPERTY(bool canMore READ can_more NOTIFY canMoreChanged)
  Q_PROPERTY(int current READ current NOTIFY currentChanged)
  Q_PROPERTY(QVariantList choices READ choices NOTIFY choicesChanged)
  Q_PROPERTY(QVariantList menu READ menu NOTIFY menuChanged)

 public:
  using QObject::QObject;

  // Shows `part`: each field that differs from the shown one is announced, the others are not.
  void set(const RowPart& part);

  QString kind() const { return shown_ ? part_kind_name(part_.kind) : QString(); }  // none before set
  QString id() const { return part_.id; }
  QString label() const { return part_.label; }
  QString icon() const { return part_.icon; }
  QString tooltip() const { return part_.tooltip; }
  QString text() const { return part_.text; }
  QString placeholder() const { return part_.placeholder; }
  QString key() const { return part_.key; }
  QString tone() const { return tone_name(part_.tone); }
  bool checked() const { return part_.checked; }
  bool disabled() const { return part_.disabled; }
  bool dimmed() const { return part_.dimmed; }
  bool masked() const { return part_.masked; }
  double width() const { return part_.width; }
  int size() const { return part_.size; }
  qint64 number() const { return part_.number; }
  qint64 less() const { return part_.less; }
  qint64 more() const { return part_.more; }
  bool can_less() const { return part_.can_less; }
  bool can_more() const { return part_.can_more; }
  int current() const { return part_.current; }
  QVariantList choices() const { return choices_to_variant(part_.choices); }
  QVariantList menu() const { return menu_to_variant(part_.menu); }

 signals:
  void kindChanged();
  void idChanged();
  void labelChanged();
  void iconChanged();
  void tooltipChanged();
  void textChanged();
  void placeholderChanged();
  void keyChanged();
  void toneChanged();
  void checkedChanged();
  void disabledChanged();
  void dimmedChanged();
  void maskedChanged();
  void widthChanged();
  void sizeChanged();
  void numberChanged();
  void lessChanged();
  void moreChanged();
  void canLessChanged();
  void canMoreChanged();
  void currentChanged();
  void choicesChanged();
  void menuChanged();

 private:
  RowPart part_;
  bool shown_ = false;
};

// A row's parts in order. Part i keeps its object while the row shows at least i + 1 parts; an
// object of a part the row no longer shows is kept aside, not deleted, since a binding that read
// it may run once more before its item goes.
class RowPartList : public QObject {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  using QObject::QObject;

  int count() const { return count_; }
  // Part i; a blank part (of no kind) past the end.
  Q_INVOKABLE QObject* at(int i) const;
  // Shows `parts`: each kept part is updated in place (see RowPartObject::set).
  void set_parts(std::span<const RowPart> parts);

 signals:
  void countChanged();

 private:
  std::vector<RowPartObject*> parts_;  // the first count_ are shown
  int count_ = 0;
  mutable RowPartObject* blank_ = nullptr;
};

}  // namespace qc::ui
