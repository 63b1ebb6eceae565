#pragma once
// How a project's folder reads in menus, dialogs and panels. A linked machine's folders are shown
// as that machine names them: this machine's home folder says nothing about where its home is.

#include <optional>
#include <string>
#include <string_view>

namespace qc {

class Workspace;
struct Project;

// The folder with this machine's home written "~"; a folder of a linked machine as it is.
std::string display_path(std::string_view path, bool remote);
std::string project_display_path(const Project& project);

// A project in menus: "~/src/app" here, "Studio — /home/alice/app" on a linked machine.
std::string project_label(const Workspace& workspace, const Project& project);

}  // namespace qc
