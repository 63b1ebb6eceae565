#pragma once
// The answer to an agent's multiple-choice question, by click or digit key: the choice is
// recorded at once; a single-answer question shows it for a moment, then moves on (or, after the
// last question, sends every answer). Only the latest choice moves on.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <optional>

namespace qc {
class Session;
}

namespace qc::dock {

struct Resolving {
  std::size_t item = 0;
  std::size_t question = 0;
  std::size_t option = 0;
  friend bool operator==(const Resolving&, const Resolving&) = default;
};

class RequestResolver : public QObject {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kShowChoice{200};

  explicit RequestResolver(Session& session, QObject* parent = nullptr);

  void resolve_pending_request(std::size_t item, std::size_t option);
  // The single-answer choice the question card highlights until it moves on.
  const std::optional<Resolving>& resolving() const { return resolving_; }
  // Runs the follow-up now when one waits (tests, and a card that closes).
  void finish_now();

 signals:
  void resolvingChanged();

 private:
  void follow_up();

  QPointer<Session> session_;
  std::optional<Resolving> resolving_;
  QTimer timer_;
};

}  // namespace qc::dock
