#pragma once
// Mirror threads: making them, and applying what their host reports (its summaries, the window
// of a followed thread, the thread a create made). A mirror runs no agent; these are the only
// writers of what it shows besides its own sends.

#include <memory>
#include <string>

#include "session/remote_thread_link.h"
#include "session/session_types.h"

class QObject;

namespace qc::remote {
struct ThreadSummary;
struct ServerThread;
}  // namespace qc::remote

namespace qc {

class Session;
struct SessionServices;

// A thread the user starts here to run on a linked machine: "remote-" + the time in milliseconds
// + "-" + the session counter until the host names it; idle; its link a draft.
std::unique_ptr<Session> create_remote(ThreadSetup setup, RemoteThreadLink link, SessionServices services,
                                       QObject* parent = nullptr);
// The mirror of a thread the host reported.
std::unique_ptr<Session> mirror(const remote::ThreadSummary& summary, RemoteThreadLink link,
                                SessionServices services, QObject* parent = nullptr);

// Takes over the host's summary. Notifies.
void apply_summary(Session& s, const remote::ThreadSummary& summary);
// The summary, the detail and the window of items, applied in place: an item is replaced only
// when the host's differs, a growing reply only grows, and the update names the items it touched.
void apply_detail(Session& s, const remote::ServerThread& thread);
// The host made the thread a create asked for: the mirror takes its id, follows it and sends what
// was held meanwhile, in order. A local thread ignores it.
void bind_host_thread(Session& s, const std::string& host_id);

}  // namespace qc
