#pragma once
// Attachments a linked client sent with a message, written as files its session can read. Each
// message gets a folder of its own, newly made below the data folder's "uploads" (0700), so two
// messages never share one; files are 0600, written without following links. Blocks: run it on
// a job.

#include <filesystem>
#include <optional>
#include <vector>

#include "remote/protocol/upload.h"

namespace qc::remote {

// The written paths in upload order. An upload without a file name, with data that is not
// padded base64, or that cannot be written is left out; no data folder, or a batch folder that
// cannot be made, leaves them all out. A name given twice is kept as "name (2).ext".
std::vector<std::filesystem::path> save_uploads(const std::vector<Upload>& uploads,
                                                const std::optional<std::filesystem::path>& data_dir);

}  // namespace qc::remote
