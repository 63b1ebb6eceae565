#pragma once
// The thread files with the real record: threads/<id>.json in the data folder, each holding one
// SavedThread as compact JSON.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "records/saved_thread.h"
#include "store/thread_files.h"

namespace qc {

// Every thread record that can be read from the threads folder, in the folder's listing order.
// Files that do not hold a record are skipped with "quorline-code: skipping {path}: {error}".
// `parallel` (the jobs module's parallel_for) spreads the reading over threads.
std::vector<SavedThread> load_thread_records(const ParallelFor& parallel = {});

// One thread file; none when it cannot be read (silently) or holds no record (with the
// skipping line).
std::optional<SavedThread> read_thread_record(const std::filesystem::path& path);

// Writes the record to threads/<id>.json through the atomic writer. A record that cannot be
// written prints "quorline-code: couldn't save thread {id}: {error}" and leaves the old file;
// a file failure prints "quorline-code: couldn't save {path}: {error}". `version` orders
// snapshots of one thread (0: newest).
void save_thread_record(const SavedThread& record, std::uint64_t version = 0);

// delete_thread_record(id) of store/thread_files.h removes a thread's file.

}  // namespace qc
