#pragma once
// The changes panel of one turn: while it is open it takes the transcript's place and shows the
// files the turn changed with their line counts and the diff as rows. The diff is read from git
// between the turn's two trees in the repository's lane; a result that arrives after the panel
// moved on (another turn, file or whitespace choice) is dropped.

#include <QObject>
#include <QPointer>
#include <QColor>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "git/diff.h"
#include "store/settings.h"
#include "toolkit/action_table.h"
#include "ui/changes/diff_panel_rows.h"
#include "ui/changes/row_list_model.h"
#include "ui/metal/palette_link.h"

namespace qc {
class Session;
namespace toolkit {
class KeyMap;
}
namespace jobs {
class Jobs;
}
}  // namespace qc

namespace qc::transcript {

enum class DiffStatus : int { Loaded = 0, Failed = 1, Loading = 2 };

struct TurnDiffState {
  std::uint64_t turn = 0;
  std::optional<std::string> path;
  std::string title;
  DiffStatus status = DiffStatus::Loading;
  std::vector<git::DiffFile> files;
  std::string error;
  std::set<std::string> collapsed;
  bool hide_whitespace = true;
  bool side_by_side = false;
  bool collapse_on_load = false;
};

class TurnDiffPanel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the chat pane")
  Q_PROPERTY(QObject* session READ session_object WRITE set_session_object NOTIFY sessionChanged)
  // Told before the rest: a view lets go of the rows before a closing panel takes them.
  Q_PROPERTY(bool open READ is_open NOTIFY openChanged)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(int status READ status_code NOTIFY changed)
  Q_PROPERTY(QString message READ message NOTIFY changed)
  Q_PROPERTY(QColor messageColor READ message_color NOTIFY changed)
  Q_PROPERTY(bool hideWhitespace READ hide_whitespace NOTIFY changed)
  Q_PROPERTY(bool sideBySide READ side_by_side NOTIFY changed)
  Q_PROPERTY(bool hasFiles READ has_files NOTIFY changed)
  // "Collapse all" while a file is open, else "Expand all", with its icon.
  Q_PROPERTY(QString toggleAllLabel READ toggle_all_label NOTIFY changed)
  Q_PROPERTY(QString toggleAllIcon READ toggle_all_icon NOTIFY changed)
  Q_PROPERTY(QString whitespaceTooltip READ whitespace_tooltip NOTIFY changed)
  // The palette the rows' colours come from (a PaletteObject, the window's ActivePalette).
  Q_PROPERTY(QObject* palette READ palette_object WRITE set_palette_object NOTIFY changed)
  Q_PROPERTY(QList<qc::transcript::DiffRowView> rows READ rows NOTIFY changed)
  // The same rows as a list that takes each change as its removals, insertions and changes, so
  // folding a file far down keeps the list where it is.
  Q_PROPERTY(QObject* rowModel READ row_model CONSTANT)
  // The panel's actions (Escape closes it before the chat view's other steps) and the keycap of
  // that key as bound.
  Q_PROPERTY(QObject* actions READ actions CONSTANT)
  Q_PROPERTY(QString closeKey READ close_key NOTIFY changed)

 public:
  using SettingsReader = std::function<Settings()>;
  explicit TurnDiffPanel(QObject* parent = nullptr);

  void set_session(Session* session);
  Session* session() const;
  // Where the diff is read; without jobs (and none from the engine) it is read in place.
  void set_jobs(jobs::Jobs* jobs) { jobs_ = jobs; }
  // The key map the close key is named from: the one given, else the engine's of a panel made
  // in QML.
  void set_key_map(const toolkit::KeyMap* keys);
  void set_settings_reader(SettingsReader reader) { settings_ = std::move(reader); }
  // How the diff is read (git::read_diff by default); a benchmark hands over git's output in hand.
  using DiffReader = std::function<Result<std::vector<git::DiffFile>>(
      const std::string& dir, const std::string& base, const std::string& head, const std::optional<std::string>& path,
      bool hide_whitespace)>;
  void set_diff_reader(DiffReader reader) { reader_ = std::move(reader); }
  // Saves the side-by-side choice for later panels: the chat view that hosts the panel gives its
  // settings writer. Without one the choice lasts as long as the panel.
  std::function<void(bool)> save_side_by_side;

  // Opens the panel on a turn (its turn_end item's index), whole or on one file; nothing
  // happens for a turn without recorded changes.
  void open_diff(std::uint64_t turn, std::optional<std::string> path);
  Q_INVOKABLE void openDiff(int turn, const QString& path);
  Q_INVOKABLE void toggleWhitespace();
  Q_INVOKABLE void setSideBySide(bool on);
  Q_INVOKABLE void toggleFile(const QString& path);
  Q_INVOKABLE void toggleAll();
  Q_INVOKABLE void close();

  const std::optional<TurnDiffState>& state() const { return state_; }
  bool is_open() const { return state_.has_value(); }
  QString title() const;
  int status_code() const { return state_ ? static_cast<int>(state_->status) : -1; }
  QString message() const;
  QColor message_color() const;
  bool hide_whitespace() const { return state_ && state_->hide_whitespace; }
  bool side_by_side() const { return state_ && state_->side_by_side; }
  bool has_files() const { return state_ && state_->status == DiffStatus::Loaded && !state_->files.empty(); }
  bool some_expanded() const;
  QString toggle_all_label() const;
  QString toggle_all_icon() const;
  QString whitespace_tooltip() const;
  QList<DiffRowView> rows() const;
  RowListModel& row_list() { return row_model_; }
  void set_palette(const metal::Palette& palette) { palette_.set_palette(palette); }
  // Follows a PaletteObject (the window's ActivePalette).
  void set_palette_object(QObject* o) { palette_.set_object(o); }
  toolkit::ActionTable* actions() { return &actions_; }
  QString close_key() const;

 signals:
  void changed();
  void sessionChanged();
  void openChanged();

 private:
  QObject* session_object() const;
  void set_session_object(QObject* o);
  QObject* row_model() { return &row_model_; }
  // Tells `openChanged` when the panel opened or closed since it was `was_open`.
  void tell_open(bool was_open);
  void sync_rows();
  QObject* palette_object() const { return palette_.object(); }
  void load();
  // Starts the read and tells the view, once whether the read comes at once or later.
  void load_and_tell();
  void apply(std::uint64_t turn, std::optional<std::string> path, bool hide_whitespace,
             Result<std::vector<git::DiffFile>> result);
  Settings settings() const;

  QPointer<Session> session_;
  jobs::Jobs* jobs_ = nullptr;
  const toolkit::KeyMap* key_map_ = nullptr;
  SettingsReader settings_;
  DiffReader reader_;
  std::optional<TurnDiffState> state_;
  bool told_ = false;  // whether a read arrived (and was told) within the current load()
  RowListModel row_model_{this};
  DiffColors shown_colors_ = DiffColors::RedGreen;
  const metal::Palette* shown_palette_ = nullptr;
  metal::PaletteLink palette_{this, [this] { emit changed(); }};
  toolkit::ActionTable actions_;
};

}  // namespace qc::transcript
