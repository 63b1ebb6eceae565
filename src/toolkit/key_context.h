#pragma once
// Key contexts: the names views declare on their items ("ChatView", "Terminal") and the predicates
// of key bindings over them ("Workspace > Input").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

class QQuickItem;

namespace qc::toolkit {

// `KeyContext.name: "ChatView"` on a QML item. Text inputs (TextInput, TextEdit and the Controls
// fields built on them) that declare no name of their own carry "Input".
class KeyContext : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("KeyContext is an attached property")
  QML_ATTACHED(qc::toolkit::KeyContext)  // in full: QML tools find the type by its qualified name
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)

 public:
  explicit KeyContext(QObject* parent = nullptr);
  static KeyContext* qmlAttachedProperties(QObject* object);

  QString name() const { return name_; }
  void setName(const QString& name);

 signals:
  void nameChanged();

 private:
  QString name_;
};

inline constexpr std::string_view kInputContext = "Input";

// Declares the item's key context from C++ (same as the attached property).
void set_key_context(QQuickItem* item, const QString& name);
// The item's key context: its declared name, "Input" for a text input without one, else empty.
std::string key_context_of(const QQuickItem* item);

// The item the dispatch path continues with above `item`: its parent item, except that the content
// of a popup continues with the item the popup was declared in, not the window's overlay.
QQuickItem* dispatch_parent(const QQuickItem* item);

struct ContextEntry {
  QQuickItem* item = nullptr;
  std::string name;
};
// The key contexts from the root down to `focused` (inclusive), outermost first.
std::vector<ContextEntry> context_chain(QQuickItem* focused);

// Names joined by " > ": the last one lies inside the one before it, at any depth.
class KeyContextPredicate {
 public:
  static std::optional<KeyContextPredicate> parse(std::string_view text, std::string* error = nullptr);

  // True when the predicate holds with its last name at chain[index].
  bool matches_at(const std::vector<ContextEntry>& chain, size_t index) const;
  // The deepest index at which the predicate holds, or nothing.
  std::optional<size_t> deepest_match(const std::vector<ContextEntry>& chain) const;

  const std::vector<std::string>& names() const { return names_; }
  std::string to_string() const;

 private:
  std::vector<std::string> names_;
};

}  // namespace qc::toolkit
