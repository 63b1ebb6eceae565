#include "remote/module/link_module.h"

#include "jobs/jobs.h"
#include "ui/terminal/remote/mirror_terminals.h"

namespace qc::remote {

LinkModule::LinkModule()
    : make_([](jobs::Jobs* jobs) { return LinkServices(LinkServices::standard(jobs)); }) {}

void LinkModule::attach(modules::ModuleHost& host) {
  host.add(std::make_unique<LinkServices>(make_(host.find<jobs::Jobs>())));
  auto& terminals = host.emplace<ui::MirrorTerminals>();
  host.add_shared<ui::RemoteTerminals>(terminals);
}

}  // namespace qc::remote
