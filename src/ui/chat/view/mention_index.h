#pragma once
// The files a thread's "@" mentions offer: in a repository what git tracks plus untracked files
// that are not ignored, elsewhere the folder's tree without ".git", "target" and
// "node_modules". Folders end with "/" and come before the files. Blocking: runs on a job.
#include <string>
#include <vector>

namespace qc::chat {

std::vector<std::string> list_folder_files(const std::string& folder);

}  // namespace qc::chat
