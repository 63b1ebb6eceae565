#include "ui/settings/diagnostics/process_signal.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

#include "ui/settings/diagnostics/process_table.h"

#ifndef SYS_pidfd_open
#define SYS_pidfd_open 434
#endif
#ifndef SYS_pidfd_send_signal
#define SYS_pidfd_send_signal 424
#endif

namespace qc::diagnostics {

SignalOutcome signal_process(std::uint32_t pid, std::uint64_t start_time, int signal, std::uint32_t self,
                             const std::filesystem::path& proc_root) {
  if (pid <= 1 || pid == self) return SignalOutcome::Refused;
  const int pidfd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
  if (pidfd < 0) return errno == ESRCH ? SignalOutcome::Gone : SignalOutcome::Failed;
  // Checked after the pidfd is held: if the process is the one of the row now, the pidfd is it.
  if (!still_descends(proc_root, pid, start_time, self)) {
    ::close(pidfd);
    return SignalOutcome::Gone;
  }
  const long sent = ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0u);
  const int error = errno;
  ::close(pidfd);
  if (sent == 0) return SignalOutcome::Sent;
  return error == ESRCH ? SignalOutcome::Gone : SignalOutcome::Failed;
}

}  // namespace qc::diagnostics
