#pragma once
// A stand-in for the remote workspace's side of the link: the snapshot a test sets, the clients
// it was asked to drop, and a change notice sent when the test says so.
#include <QtCore/QObject>

#include <vector>

#include "workspace/remote_connections.h"

namespace qc::test {

class FakeLink : public ConnectionsStatus {
 public:
  ConnectionsSnapshot snapshot;
  std::vector<std::uint64_t> dropped;

  ConnectionsSnapshot connections_snapshot() const override { return snapshot; }
  void disconnect_client(std::uint64_t client) override {
    dropped.push_back(client);
    std::erase_if(snapshot.clients, [&](const ConnectedClient& c) { return c.id == client; });
    changed();
  }
  QMetaObject::Connection follow(const QObject* receiver, std::function<void()> fn) override {
    // Any signal of a plain object serves as the notice.
    return QObject::connect(&notice_, &QObject::objectNameChanged, receiver, [fn = std::move(fn)] { fn(); });
  }
  void changed() { notice_.setObjectName(QString::number(++revision_)); }

 private:
  QObject notice_;
  int revision_ = 0;
};

}  // namespace qc::test
