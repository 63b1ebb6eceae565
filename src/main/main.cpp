#include <csignal>

#include "main/command_line.h"
#include "main/launch.h"

int main(int argc, char** argv) {
  // A write into a closed pipe must fail with an error, not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  const auto project_path = qc::project_path_from_args(argc, argv);
  return qc::run_application(project_path, argc > 0 ? argv[0] : "quorline-code");
}
