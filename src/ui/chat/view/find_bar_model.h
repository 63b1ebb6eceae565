#pragma once
// Find in thread: the query over the thread's items, its matches and the current one, which the
// transcript scrolls to. A part of the ChatView.
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace qc::chat {

class ChatView;

struct FindState {
  std::string query;
  std::vector<std::size_t> matches;  // item indices, ascending
  std::size_t current = 0;
};

class FindBarModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the chat view")
  Q_PROPERTY(bool open READ is_open NOTIFY changed)
  Q_PROPERTY(QString status READ status NOTIFY changed)

 public:
  explicit FindBarModel(ChatView& view);

  void open();
  // Closing drops the query.
  void close() { state_.reset(); }
  bool is_open() const { return state_.has_value(); }
  const std::optional<FindState>& state() const { return state_; }
  // "n of m", "No matches", or empty without a query.
  QString status() const;
  Q_INVOKABLE void setQuery(const QString& query);
  Q_INVOKABLE void jumpToMatch(bool forward);
  // The thread's items changed: the matches are found again.
  void update_matches();

 signals:
  void changed();
  void scrollToItem(int index);

 private:
  ChatView& view_;
  std::optional<FindState> state_;
};

}  // namespace qc::chat
