#include "remote/tcp_options.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <QtNetwork/QAbstractSocket>

#include "remote/link_timings.h"

namespace qc::remote {

void set_link_socket_options(QAbstractSocket& socket, const LinkTimings& timings) {
  socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
  socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
  // The system's default waits two hours before the first probe.
  const int fd = static_cast<int>(socket.socketDescriptor());
  if (fd < 0) return;
  const int idle = static_cast<int>(timings.keepalive_idle.count());
  const int interval = static_cast<int>(timings.keepalive_interval.count());
  const int probes = timings.keepalive_probes;
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
  ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
}

}  // namespace qc::remote
