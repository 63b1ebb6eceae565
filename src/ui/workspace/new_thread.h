#pragma once
// Where a new thread goes when the keys or a button ask for one without naming a project.

namespace qc::ui {

class FeatureHost;

// A new thread now (in the active thread's project, else the first), or the
// palette's choice of project: with no project, and with several unless `always`.
void start_thread_or_choose_project(FeatureHost& host, bool always);

}  // namespace qc::ui
