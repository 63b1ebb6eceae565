#include "toolkit/key_context.h"

#include <algorithm>

#include <QQuickItem>

namespace qc::toolkit {

KeyContext::KeyContext(QObject* parent) : QObject(parent) {}

KeyContext* KeyContext::qmlAttachedProperties(QObject* object) { return new KeyContext(object); }

void KeyContext::setName(const QString& name) {
  if (name == name_) return;
  name_ = name;
  emit nameChanged();
}

namespace {

KeyContext* attached_context(const QQuickItem* item, bool create) {
  // Attached objects are children of the item they are attached to; looking for the child also
  // finds one made from C++ before the QML types were registered.
  auto* found = item->findChild<KeyContext*>(QString(), Qt::FindDirectChildrenOnly);
  if (found || !create) return found;
  auto* mutable_item = const_cast<QQuickItem*>(item);
  if (QObject* obj = qmlAttachedPropertiesObject<KeyContext>(mutable_item, true)) return qobject_cast<KeyContext*>(obj);
  return new KeyContext(mutable_item);
}

bool is_text_input(const QQuickItem* item) {
  return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

bool valid_name(std::string_view name) {
  if (name.empty()) return false;
  auto ident = [](char c, bool first) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (!first && c >= '0' && c <= '9');
  };
  for (size_t i = 0; i < name.size(); ++i)
    if (!ident(name[i], i == 0)) return false;
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

void set_key_context(QQuickItem* item, const QString& name) {
  if (item) attached_context(item, true)->setName(name);
}

std::string key_context_of(const QQuickItem* item) {
  if (!item) return {};
  if (const KeyContext* ctx = attached_context(item, false); ctx && !ctx->name().isEmpty())
    return ctx->name().toStdString();
  if (is_text_input(item)) return std::string(kInputContext);
  return {};
}

QQuickItem* dispatch_parent(const QQuickItem* item) {
  if (item->inherits("QQuickPopupItem")) {
    if (QObject* popup = item->parent(); popup && popup->inherits("QQuickPopup")) {
      if (auto* declared = qobject_cast<QQuickItem*>(popup->parent())) return declared;
      if (auto* anchor = popup->property("parent").value<QQuickItem*>()) return anchor;
    }
  }
  return item->parentItem();
}

std::vector<ContextEntry> context_chain(QQuickItem* focused) {
  std::vector<ContextEntry> chain;
  for (QQuickItem* it = focused; it; it = dispatch_parent(it)) {
    std::string name = key_context_of(it);
    if (!name.empty()) chain.push_back({it, std::move(name)});
  }
  std::reverse(chain.begin(), chain.end());
  return chain;
}

std::optional<KeyContextPredicate> KeyContextPredicate::parse(std::string_view text, std::string* error) {
  KeyContextPredicate p;
  std::string_view rest = text;
  while (true) {
    const auto gt = rest.find('>');
    const std::string_view part = trim(rest.substr(0, gt));
    if (!valid_name(part)) {
      if (error) *error = "invalid key context \"" + std::string(text) + "\"";
      return std::nullopt;
    }
    p.names_.emplace_back(part);
    if (gt == std::string_view::npos) break;
    rest = rest.substr(gt + 1);
  }
  return p;
}

bool KeyContextPredicate::matches_at(const std::vector<ContextEntry>& chain, size_t index) const {
  if (names_.empty() || index >= chain.size() || chain[index].name != names_.back()) return false;
  // The outer names must appear above, in order, at any depth.
  size_t want = names_.size() - 1;
  for (size_t i = index; want > 0 && i-- > 0;)
    if (chain[i].name == names_[want - 1]) --want;
  return want == 0;
}

std::optional<size_t> KeyContextPredicate::deepest_match(const std::vector<ContextEntry>& chain) const {
  for (size_t i = chain.size(); i-- > 0;)
    if (matches_at(chain, i)) return i;
  return std::nullopt;
}

std::string KeyContextPredicate::to_string() const {
  std::string out;
  for (const auto& n : names_) {
    if (!out.empty()) out += " > ";
    out += n;
  }
  return out;
}

}  // namespace qc::toolkit
