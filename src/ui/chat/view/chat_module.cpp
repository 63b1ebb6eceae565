#include "ui/chat/view/chat_module.h"

#include "ui/chat/view/chat_feature.h"
#include "ui/workspace/window_feature.h"

namespace qc::chat {

void ChatModule::attach(modules::ModuleHost& host) { host.emplace<ui::WindowFeature>(ui::window_feature<ChatFeature>()); }

}  // namespace qc::chat
