#pragma once
// Every module of the program, registered with the host in the order their window features stack
// (and their tools, launch contributions and hooks run).

namespace qc::modules {
class ModuleHost;
}

namespace qc {

void add_program_modules(modules::ModuleHost& host);

}  // namespace qc
