#pragma once
// The Diagnostics page: the four figures of the program's process tree and its live table, read
// from /proc off the UI thread every two seconds while the page is shown, with INT and KILL for
// every process but the program.
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "toolkit/keyed_list_model.h"
#include "ui/settings/diagnostics/process_table.h"

namespace qc::jobs {
class Jobs;
}

namespace qc::diagnostics {

struct ProcessRowData {
  std::uint32_t pid = 0;
  QString name;
  QString cpu;     // "2.5%"
  QString memory;  // "12 MB"
  QString command;
  bool killable = false;  // INT and KILL: every row but the program's own
  std::uint32_t key() const { return pid; }
  enum Role { PidRole = Qt::UserRole + 1, NameRole, CpuRole, MemoryRole, CommandRole, SignalsRole };
  static QHash<int, QByteArray> role_names();
  QVariant value(int role) const;
  friend bool operator==(const ProcessRowData&, const ProcessRowData&) = default;
};
using ProcessList = toolkit::KeyedListModel<ProcessRowData>;

// "just now" under a minute (or in the future), else "{n}m ago", "{n}h ago", "{n}d ago".
std::string age_label(std::chrono::system_clock::time_point at, std::chrono::system_clock::time_point now);

struct ProcessFigures {
  std::string cpu = "0.0%";
  std::string memory = "0 KB";
  std::string count = "0";
  std::string app_memory = "0 KB";
};
ProcessFigures process_figures(const std::vector<ProcessRow>& rows);

// Where a reading looks.
struct ProcessSource {
  std::filesystem::path proc_root = "/proc";
  std::uint32_t self = 0;       // 0: this process
  std::uint64_t page_size = 0;  // 0: the system's
  long ticks_per_second = 0;    // 0: the system's
};

// One reading of the table with its CPU use since `since` against `previous`, and the rows as the
// page shows them: the part of a refresh that runs off the UI thread.
struct ProcessReading {
  std::vector<ProcessRow> rows;
  std::vector<ProcessRowData> shown;
  std::chrono::steady_clock::time_point at;
};
ProcessReading read_process_reading(const ProcessSource& where, const std::vector<ProcessRow>& previous,
                                    std::optional<std::chrono::steady_clock::time_point> since);

struct DiagnosticsServices {
  jobs::Jobs* jobs = nullptr;  // none: /proc is read on the calling thread
  ProcessSource source;
  // Whether the page is the one shown: polling goes on while it is.
  std::function<bool()> shown;
  // Runs `fn` after `ms` on the UI thread (a QTimer when unset).
  std::function<void(int ms, std::function<void()>)> after;
};

class DiagnosticsPage : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString checkedText READ checked_text NOTIFY changed)
  Q_PROPERTY(QString cpuText READ cpu_text NOTIFY changed)
  Q_PROPERTY(QString memoryText READ memory_text NOTIFY changed)
  Q_PROPERTY(QString countText READ count_text NOTIFY changed)
  Q_PROPERTY(QString appMemoryText READ app_memory_text NOTIFY changed)
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  Q_PROPERTY(QObject* processes READ processes CONSTANT)

 public:
  explicit DiagnosticsPage(DiagnosticsServices services, QObject* parent = nullptr);

  QString checked_text() const;
  QString cpu_text() const { return QString::fromStdString(figures_.cpu); }
  QString memory_text() const { return QString::fromStdString(figures_.memory); }
  QString count_text() const { return QString::fromStdString(figures_.count); }
  QString app_memory_text() const { return QString::fromStdString(figures_.app_memory); }
  bool empty() const { return rows_.empty(); }
  QObject* processes() const { return list_; }
  const ProcessList& process_list() const { return *list_; }
  const std::vector<ProcessRow>& rows() const { return rows_; }
  bool polling() const { return polling_; }
  bool reading() const { return reading_; }

  // Reads the table again (after the reading in progress, when there is one) and keeps polling
  // while the page is shown.
  Q_INVOKABLE void refresh();
  // INT (2) or KILL (9) from a row's buttons; then the table is read again.
  Q_INVOKABLE void sendSignal(int pid, int signal);
  // The UI thread's part of a refresh: the reading becomes the table.
  void apply(ProcessReading reading);

 signals:
  void changed();

 private:
  void schedule_poll();

  DiagnosticsServices services_;
  std::vector<ProcessRow> rows_;
  ProcessFigures figures_;
  std::optional<std::chrono::system_clock::time_point> checked_at_;
  std::optional<std::chrono::steady_clock::time_point> refreshed_at_;
  bool polling_ = false;
  bool reading_ = false;
  bool again_ = false;
  ProcessList* list_;
};

}  // namespace qc::diagnostics
