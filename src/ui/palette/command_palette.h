#pragma once
// The command palette: one query over the rows of the current page, a stack of pages for the
// choices that take more than one step, the selection, and how Enter, clicks and keys turn
// into a row's action. The frame opens and closes it; the palette only asks to be dismissed.
#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/action_table.h"
#include "ui/palette/folder_browser.h"
#include "ui/palette/palette_item.h"
#include "ui/palette/palette_page.h"
#include "ui/palette/palette_rows_model.h"
#include "ui/palette/palette_services.h"
#include "workspace/linked_environments.h"

namespace qc {
class Workspace;
}

namespace qc::palette {

class CommandPalette : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("opened by the workspace frame")
  Q_PROPERTY(QString query READ query_text NOTIFY changed)
  Q_PROPERTY(QString placeholder READ placeholder_text NOTIFY changed)
  Q_PROPERTY(int depth READ depth NOTIFY changed)
  Q_PROPERTY(bool folderPage READ folder_page NOTIFY changed)
  Q_PROPERTY(int highlighted READ highlighted NOTIFY changed)  // -1: no row
  Q_PROPERTY(QString emptyText READ empty_text NOTIFY changed)
  Q_PROPERTY(bool addFolderEnabled READ add_folder_enabled NOTIFY changed)
  Q_PROPERTY(QObject* rows READ rows_object CONSTANT)
  // Whether the palette the view draws with is dark (the theme rows mark the one in use by it).
  Q_PROPERTY(bool paletteDark READ palette_dark WRITE set_palette_dark NOTIFY changed)
  // The amber text of a row's badge, deeper on a light palette.
  Q_PROPERTY(QColor badgeTextColor READ badge_text_color NOTIFY changed)
  // The actions of the query input (select, dismiss, back), on the panel (`Actions.table`).
  Q_PROPERTY(QObject* actions READ actions CONSTANT)
  // The footer's keycaps, as the key map binds the input's actions (["↑", "↓"], ["Esc"]).
  Q_PROPERTY(QStringList navigateKeys READ navigate_keys CONSTANT)
  Q_PROPERTY(QStringList closeKeys READ close_keys CONSTANT)
  Q_PROPERTY(QStringList backKeys READ back_keys CONSTANT)

 public:
  CommandPalette(Workspace* workspace, PalettePage first, PaletteServices services, QObject* parent = nullptr);
  ~CommandPalette() override;
  // A linked machine's folder listing: taken while this page lists that machine's folders.
  void receive_linked_folders(const LinkedFolderListing& listing);

  // ---- state ----
  const PalettePage& current_page() const;
  const std::vector<PalettePage>& pages() const { return pages_; }
  const std::string& query() const { return query_; }
  std::size_t selected() const { return selected_; }
  bool selection_active() const { return selection_active_; }
  // The rows of the current page for the current query, built now.
  std::vector<PaletteItem> items() const;
  PaletteRowsModel& rows() { return rows_; }

  QString query_text() const { return QString::fromStdString(query_); }
  QString placeholder_text() const { return QString::fromStdString(placeholder(current_page())); }
  int depth() const { return int(pages_.size()); }
  bool folder_page() const { return current_page().kind == PalettePage::Kind::LocalFolder; }
  int highlighted() const;
  QString empty_text() const;
  bool add_folder_enabled() const;
  QObject* rows_object() { return &rows_; }
  bool palette_dark() const;
  void set_palette_dark(bool dark);
  QColor badge_text_color() const;
  toolkit::ActionTable* actions() { return &actions_; }
  QStringList navigate_keys() const;
  QStringList close_keys() const;
  QStringList back_keys() const;

  // ---- operations (the view binds keys and clicks to them) ----
  // Replaces the query: the selection returns to the first row.
  void set_query(std::string text);
  // The input's text changed as the user typed.
  Q_INVOKABLE void textEdited(const QString& text);
  void select_relative(int delta);
  Q_INVOKABLE void selectPrevious() { select_relative(-1); }
  Q_INVOKABLE void selectNext() { select_relative(1); }
  // Enter in the query input.
  Q_INVOKABLE void confirm();
  // A click on the row at that place of the list.
  Q_INVOKABLE void clickRow(int index);
  void activate(const PaletteItem& row);
  Q_INVOKABLE void goBack();
  // Backspace: pops the page when the query is empty and a page lies below; false when the key
  // is the input's (it deletes a character).
  Q_INVOKABLE bool backOrErase();
  Q_INVOKABLE void dismiss() { emit dismissed(); }
  // Ctrl with a number activates the row showing that shortcut; true when one took the key.
  Q_INVOKABLE bool shortcutKey(const QString& key_text, int modifiers);
  // The folder page: dismisses and adds the typed folder as a project.
  Q_INVOKABLE void openTypedFolder();
  // Tab on the folder page: completes the name being typed; false when nothing completes.
  Q_INVOKABLE bool completeFolder();
  const FolderBrowser& folder_browser() const { return folder_browser_; }
  // Builds the rows again (the workspace changed under them).
  void refresh();

 signals:
  void changed();
  // The palette is done; its owner closes it.
  void dismissed();

 private:
  std::string typed_folder_text() const;
  // Lists the folder part on this device (a job), then shows the result if it still applies.
  void refresh_folder_listing(const std::string& folder_part);
  std::uint64_t now_ms() const;

  QPointer<Workspace> workspace_;
  PaletteServices services_;
  std::vector<PalettePage> pages_;
  std::string query_;
  std::size_t selected_ = 0;
  bool selection_active_ = false;
  std::optional<bool> palette_dark_;
  PaletteRowsModel rows_;
  FolderBrowser folder_browser_;
  toolkit::ActionTable actions_;
};

}  // namespace qc::palette
