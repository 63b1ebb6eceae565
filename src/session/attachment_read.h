#pragma once
// Examining and reading a turn's attachments for the agent, off the UI thread. Images are read
// whole up to the agent's limit (never more, even when the file grows meanwhile); other files
// only pass their paths.

#include <filesystem>
#include <string>
#include <vector>

#include "agents/core/agent_image.h"

namespace qc {

struct TurnAttachments {
  std::vector<AgentImage> images;
  std::vector<std::string> files;    // paths of the other attachments, as text
  std::vector<std::string> notices;  // "Couldn't attach …" for each refused image
};

// Which attachments need reading: true when any of them is an image by its extension.
bool needs_reading(const std::vector<std::filesystem::path>& attachments);

// Blocks on the file system; run it through the jobs.
TurnAttachments read_turn_attachments(const std::vector<std::filesystem::path>& attachments);

// "Attached files:" and one "- path" line per file after the text (two line feeds between when
// the text is not empty); the text unchanged without files.
std::string with_attached_files(std::string text, const std::vector<std::string>& files);

}  // namespace qc
