#pragma once
// The completion menu over the composer: the "@", "$" or "/" word at the cursor, its candidates
// (the thread's folder for mentions, the catalog's commands and skills), the selection, the
// dismissal by Escape and what accepting a candidate writes. A part of the ChatView.
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/chat/composer/triggers.h"
#include "ui/chat/view/composer_rows.h"
#include "ui/chat/view/key_press.h"

namespace qc::chat {

class ChatView;

class CommandMenuModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the chat view")
  Q_PROPERTY(QList<qc::chat::CommandMenuRow> rows READ rows NOTIFY changed)
  Q_PROPERTY(int selection READ selection NOTIFY changed)
  Q_PROPERTY(QString emptyText READ empty_text NOTIFY changed)

 public:
  explicit CommandMenuModel(ChatView& view);

  std::optional<Trigger> active_trigger() const;
  void accept_candidate(const Trigger& trigger, const TriggerCandidate& candidate);
  Q_INVOKABLE void acceptRow(int index);
  QList<CommandMenuRow> rows() const;
  int selection() const { return static_cast<int>(selection_); }
  // The menu's line while a trigger has no candidates; empty otherwise.
  QString empty_text() const;
  // The menu's keys while a trigger is active: Tab or Enter accept, Up and Down move.
  bool key_down(const KeyPress& key, const Trigger& trigger);
  // Escape: the menu stays closed until the text changes.
  void dismiss();
  const std::optional<std::string>& dismissed_trigger() const { return dismissed_; }
  // The composer's text changed: the selection starts over, a dismissal ends with other text,
  // and a "@" lists the thread's folder (once per folder).
  void on_text_changed();
  // A send ends the dismissal.
  void forget_dismissal() { dismissed_.reset(); }
  // The mention index as tests give it.
  void set_mention_files(std::string root, std::vector<std::string> files);

 signals:
  void changed();

 private:
  void ensure_mention_index();
  std::vector<CommandEntry> commands() const;

  ChatView& view_;
  std::optional<std::string> dismissed_;
  std::size_t selection_ = 0;
  struct MentionIndex {
    std::string root;
    std::vector<std::string> files;
  };
  std::optional<MentionIndex> mention_index_;
  std::uint64_t mention_generation_ = 0;
};

}  // namespace qc::chat
