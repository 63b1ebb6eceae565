#include "ui/terminal/remote/mirror_terminals.h"

#include <QtCore/QByteArray>
#include <QtCore/QTimer>

#include <atomic>

#include "remote/remote_terminal_backend.h"
#include "session/remote_thread_link.h"
#include "session/session.h"
#include "terminal/pty_backend.h"
#include "ui/terminal/terminal_view.h"

namespace qc::ui {

namespace {

// Remote terminal numbers are never reused in a run, whichever registry opens them.
std::atomic<std::uint64_t> next_terminal{1};

constexpr const char* kWatchdogName = "remote-start-watchdog";

}  // namespace

MirrorTerminals::MirrorTerminals() : context_(std::make_unique<QObject>()) {}

MirrorTerminals::~MirrorTerminals() = default;

bool MirrorTerminals::can_open(const Session& thread) const {
  return thread.remote && thread.remote->client && thread.remote->client->welcomed();
}

TerminalView* MirrorTerminals::make_view(Session& thread, const QString& title) {
  if (!can_open(thread)) return nullptr;
  const RemoteThreadLink* link = &*thread.remote;
  const std::uint64_t number = next_terminal.fetch_add(1);
  const terminal::WindowSize size = terminal::window_size(kTerminalStartColumns, kTerminalStartLines,
                                                          terminal_cell_width(),
                                                          static_cast<unsigned>(kTerminalLineHeight));
  link->client->send(remote::ClientMessage{
      remote::ClientMessage::TerminalOpen{number, link->thread, thread.project, size.columns, size.lines}});
  // The environment owns its link: a view that outlives it sends nothing.
  std::weak_ptr<MirrorLink> weak = link->client;
  auto backend = std::make_unique<remote::RemoteTerminalBackend>(
      [weak](remote::ClientMessage message) {
        if (auto l = weak.lock()) l->send(message);
      },
      number, size);
  auto* view = new TerminalView(std::move(backend), title);
  const Key key{link->environment, number};
  views_[key] = view;
  // A host too old to open shells answers nothing: the view ends (and closes its number) in time.
  auto* watchdog = new QTimer(view);
  watchdog->setObjectName(QString::fromLatin1(kWatchdogName));
  watchdog->setSingleShot(true);
  QObject::connect(watchdog, &QTimer::timeout, view, [view] {
    if (!view->ended()) view->end_with_message(QString::fromUtf8(kNoShellText));
  });
  watchdog->start(start_timeout_);
  QObject::connect(view, &QObject::destroyed, context_.get(), [this, key, view] {
    if (auto it = views_.find(key); it != views_.end() && (!it->second || it->second == view)) views_.erase(it);
  });
  return view;
}

void MirrorTerminals::output(const std::string& environment, std::uint64_t terminal, std::string_view data,
                             MirrorLink& link) {
  const Key key{environment, terminal};
  auto it = views_.find(key);
  if (it == views_.end() || !it->second) {
    if (it != views_.end()) views_.erase(it);
    // Nobody shows that shell any more: the host stops it.
    link.send(remote::ClientMessage{remote::ClientMessage::TerminalClose{terminal}});
    return;
  }
  auto decoded = QByteArray::fromBase64Encoding(
      QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size())), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return;
  if (auto* watchdog = it->second->findChild<QTimer*>(QString::fromLatin1(kWatchdogName), Qt::FindDirectChildrenOnly))
    delete watchdog;
  const QByteArray& bytes = *decoded;
  it->second->feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void MirrorTerminals::exited(const std::string& environment, std::uint64_t terminal,
                             const std::optional<std::string>& error) {
  auto it = views_.find(Key{environment, terminal});
  if (it == views_.end()) return;
  QPointer<TerminalView> view = it->second;
  views_.erase(it);
  if (!view) return;
  if (error) return view->end_with_message(QString::fromStdString(*error));
  std::vector<terminal::TerminalEvent> batch(1);
  batch[0].kind = terminal::TerminalEvent::Kind::Exited;
  view->apply_events(std::move(batch));
}

void MirrorTerminals::link_lost(const std::string& environment) {
  std::vector<QPointer<TerminalView>> ended;
  for (auto it = views_.begin(); it != views_.end();) {
    if (it->first.first != environment) {
      ++it;
      continue;
    }
    ended.push_back(it->second);
    it = views_.erase(it);
  }
  for (auto& view : ended)
    if (view) view->end_with_message(QString::fromUtf8(kLinkDroppedText));
}

void MirrorTerminals::forget(const std::string& environment) {
  std::erase_if(views_, [&](const auto& entry) { return entry.first.first == environment; });
}

TerminalView* MirrorTerminals::view(const std::string& environment, std::uint64_t terminal) const {
  auto it = views_.find(Key{environment, terminal});
  return it == views_.end() ? nullptr : it->second.data();
}

std::size_t MirrorTerminals::open_count() const {
  std::size_t n = 0;
  for (const auto& [key, view] : views_) n += !view.isNull();
  return n;
}

}  // namespace qc::ui
