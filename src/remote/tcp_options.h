#pragma once
// The socket options both ends of the link set: no Nagle delay for small frames, and TCP
// keepalive so a peer that vanished without closing ends its connection.

class QAbstractSocket;

namespace qc::remote {

struct LinkTimings;

void set_link_socket_options(QAbstractSocket& socket, const LinkTimings& timings);

}  // namespace qc::remote
