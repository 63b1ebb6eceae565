#pragma once
// A mirror's attachments as the link carries them: every file read whole up to the link's limit
// and sent as base64, whatever its kind.

#include <filesystem>
#include <string>
#include <vector>

#include "remote/protocol/upload.h"

namespace qc {

struct LinkUploads {
  std::vector<remote::Upload> uploads;  // in attachment order
  std::vector<std::string> notices;     // "Couldn't attach …" for each file left out
};

// Blocks on the file system; run it through the jobs.
LinkUploads read_link_uploads(const std::vector<std::filesystem::path>& attachments);

}  // namespace qc
