#pragma once
// The program's own process tree, read from /proc: names and command lines, CPU time and
// resident memory, and the CPU use between two readings. Plain functions over a /proc root, so
// fixtures can stand in for the real one.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qc::diagnostics {

struct ProcessRow {
  std::string name;     // the command name between the parentheses of stat
  std::string command;  // cmdline, its arguments joined by single spaces; empty when unreadable
  std::uint64_t cpu_ticks = 0;  // user plus system time
  std::uint64_t memory = 0;     // resident bytes
  std::uint64_t start_time = 0; // clock ticks after boot: tells a reused pid from its first owner
  std::uint32_t pid = 0;
  std::uint32_t parent_pid = 0;  // 0 when unknown
  float cpu = 0;                 // percent of one processor since the last reading
  friend bool operator==(const ProcessRow&, const ProcessRow&) = default;
};

// The fields of one stat line; none when it has no name in parentheses. Numbers that are
// missing or do not parse count as 0.
struct StatFields {
  std::string name;
  std::uint32_t parent_pid = 0;
  std::uint64_t cpu_ticks = 0;
  std::uint64_t resident_pages = 0;
  std::uint64_t start_time = 0;
};
std::optional<StatFields> parse_stat(std::string_view stat);
// cmdline's NUL-separated arguments as one line (invalid UTF-8 replaced), trimmed.
std::string command_line(std::string_view cmdline);
// A /proc entry name that is a process id: an optional "+" and decimal digits, within 32 bits.
std::optional<std::uint32_t> parse_pid(std::string_view name);

// `self` and its descendants under `proc_root`, depth first, siblings by ascending pid, `cpu` 0.
// A torn reading whose parents form a loop is walked once. cmdline is read only for these rows.
std::vector<ProcessRow> read_process_table(const std::filesystem::path& proc_root, std::uint32_t self,
                                           std::uint64_t page_size);
// The same for this process under /proc.
std::vector<ProcessRow> read_own_process_table();

// `rows` with their CPU use against `previous` over `elapsed_seconds`: growth of the tick count
// (0 when it shrank, a reused pid) per second, in percent. Nothing is computed without an
// earlier reading or within 50 ms of it.
void compute_cpu(std::vector<ProcessRow>& rows, const std::vector<ProcessRow>& previous,
                 std::optional<float> elapsed_seconds, long ticks_per_second);

// The stat of one process under `proc_root`; none when unreadable.
std::optional<StatFields> read_stat(const std::filesystem::path& proc_root, std::uint32_t pid);
// Whether `pid` has `start_time` and descends from `self` now, as /proc tells it.
bool still_descends(const std::filesystem::path& proc_root, std::uint32_t pid, std::uint64_t start_time,
                    std::uint32_t self);

// "512 KB", "12 MB", "1.5 GB".
std::string format_bytes(std::uint64_t bytes);
// "12.5%".
std::string format_percent(float percent);

}  // namespace qc::diagnostics
