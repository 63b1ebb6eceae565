#include "ui/settings/diagnostics/diagnostics_page.h"

#include <unistd.h>

#include <QtCore/QTimer>

#include "jobs/jobs.h"
#include "ui/settings/diagnostics/process_signal.h"

namespace qc::diagnostics {

QHash<int, QByteArray> ProcessRowData::role_names() {
  return {{PidRole, "pid"},         {NameRole, "name"},       {CpuRole, "cpu"},
          {MemoryRole, "memory"},   {CommandRole, "command"}, {SignalsRole, "killable"}};
}
QVariant ProcessRowData::value(int role) const {
  switch (role) {
    case PidRole: return pid;
    case NameRole: return name;
    case CpuRole: return cpu;
    case MemoryRole: return memory;
    case CommandRole: return command;
    case SignalsRole: return killable;
  }
  return {};
}

std::string age_label(std::chrono::system_clock::time_point at, std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  if (at >= now) return "just now";
  const auto seconds = duration_cast<std::chrono::seconds>(now - at).count();
  if (seconds < 60) return "just now";
  if (seconds < 3600) return std::to_string(seconds / 60) + "m ago";
  if (seconds < 86400) return std::to_string(seconds / 3600) + "h ago";
  return std::to_string(seconds / 86400) + "d ago";
}

ProcessFigures process_figures(const std::vector<ProcessRow>& rows) {
  float cpu = 0;
  std::uint64_t memory = 0;
  for (const ProcessRow& row : rows) {
    cpu += row.cpu;
    memory += row.memory;
  }
  ProcessFigures out;
  out.cpu = format_percent(cpu);
  out.memory = format_bytes(memory);
  out.count = std::to_string(rows.size());
  out.app_memory = format_bytes(rows.empty() ? 0 : rows.front().memory);
  return out;
}

DiagnosticsPage::DiagnosticsPage(DiagnosticsServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)), list_(new ProcessList(this)) {
  ProcessSource& source = services_.source;
  if (source.self == 0) source.self = std::uint32_t(::getpid());
  if (source.page_size == 0) {
    const long page = ::sysconf(_SC_PAGESIZE);
    source.page_size = page < 2 ? 1 : std::uint64_t(page);
  }
  if (source.ticks_per_second == 0) source.ticks_per_second = ::sysconf(_SC_CLK_TCK);
  if (!services_.after)
    services_.after = [this](int ms, std::function<void()> fn) { QTimer::singleShot(ms, this, std::move(fn)); };
}

QString DiagnosticsPage::checked_text() const {
  if (!checked_at_) return {};
  return QString::fromStdString("Checked " + age_label(*checked_at_, std::chrono::system_clock::now()));
}

ProcessReading read_process_reading(const ProcessSource& where, const std::vector<ProcessRow>& previous,
                                    std::optional<std::chrono::steady_clock::time_point> since) {
  ProcessReading out;
  out.rows = read_process_table(where.proc_root, where.self, where.page_size);
  out.at = std::chrono::steady_clock::now();
  std::optional<float> elapsed;
  if (since) elapsed = std::chrono::duration<float>(out.at - *since).count();
  compute_cpu(out.rows, previous, elapsed, where.ticks_per_second);
  out.shown.reserve(out.rows.size());
  for (const ProcessRow& row : out.rows) {
    ProcessRowData data;
    data.pid = row.pid;
    data.name = QString::fromStdString(row.name);
    data.cpu = QString::fromStdString(format_percent(row.cpu));
    data.memory = QString::fromStdString(format_bytes(row.memory));
    data.command = QString::fromStdString(row.command);
    data.killable = row.pid != where.self;
    out.shown.push_back(std::move(data));
  }
  return out;
}

void DiagnosticsPage::refresh() {
  if (reading_) {
    again_ = true;
    return;
  }
  reading_ = true;
  if (!services_.jobs) {
    apply(read_process_reading(services_.source, rows_, refreshed_at_));
    return;
  }
  // The reading works on copies: the page may change (or go) before it ends.
  services_.jobs->run(
      this,
      [where = services_.source, previous = rows_, since = refreshed_at_] {
        return read_process_reading(where, previous, since);
      },
      [this](ProcessReading reading) { apply(std::move(reading)); });
}

void DiagnosticsPage::apply(ProcessReading reading) {
  reading_ = false;
  rows_ = std::move(reading.rows);
  list_->set_rows(std::move(reading.shown));
  figures_ = process_figures(rows_);
  checked_at_ = std::chrono::system_clock::now();
  refreshed_at_ = reading.at;
  if (!polling_) {
    polling_ = true;
    schedule_poll();
  }
  emit changed();
  if (again_) {
    again_ = false;
    refresh();
  }
}

void DiagnosticsPage::schedule_poll() {
  services_.after(2000, [self = QPointer<DiagnosticsPage>(this)] {
    if (!self) return;
    if (self->services_.shown && self->services_.shown()) {
      self->refresh();
      self->schedule_poll();
    } else {
      self->polling_ = false;
    }
  });
}

void DiagnosticsPage::sendSignal(int pid, int signal) {
  for (const ProcessRow& row : rows_)
    if (int(row.pid) == pid) {
      signal_process(row.pid, row.start_time, signal, services_.source.self, services_.source.proc_root);
      break;
    }
  refresh();
}

}  // namespace qc::diagnostics
