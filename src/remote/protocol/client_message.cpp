// ClientMessage's description: its tags, and each variant's members in declaration order.
#include "remote/protocol/client_message.h"

#include "remote/protocol/kinds.h"

namespace qc::remote {
namespace wire {
namespace client {

using P = Presence;
using CM = ClientMessage;
using Kind = CM::Kind;

// A settings patch: its own two members refuse a repeat; repeats inside its values settle.
struct PatchKind {
  static Error read(const Value& v, SettingsPatch& out) {
    const Value* source = &v;
    Value settled;
    if (frame_has_repeats() && v.is_object()) {
      bool values = false, projects = false;
      for (const auto& [name, member] : v.get_ref<const Value::object_t&>()) {
        bool& seen = name == "values" ? values : projects;
        if (name != "values" && name != "projects") continue;
        if (seen) return json::duplicate_field(name);
        seen = true;
      }
      settled = v;
      if (auto e = settle_repeats(settled, nullptr)) return e;
      source = &settled;
    }
    std::string error;
    auto patch = SettingsPatch::from_json(*source, &error);
    if (!patch) return error;
    out = std::move(*patch);
    return std::nullopt;
  }
  static Error write(std::string& out, const SettingsPatch& in) {
    out += in.to_json_text();
    return std::nullopt;
  }
};

constexpr std::array<Member<CM::Hello>, 3> kHello{member<&CM::Hello::key, Text>("key", P::required),
                                                  member<&CM::Hello::name, Text>("name", P::required),
                                                  member<&CM::Hello::protocol, U32>("protocol", P::required)};
constexpr std::array<Member<CM::Subscribe>, 1> kSubscribe{
    member<&CM::Subscribe::thread, Text>("thread", P::required)};
constexpr std::array<Member<CM::Unsubscribe>, 1> kUnsubscribe{
    member<&CM::Unsubscribe::thread, Text>("thread", P::required)};
constexpr std::array<Member<CM::Action>, 2> kAction{
    member<&CM::Action::thread, Text>("thread", P::required),
    member<&CM::Action::action, Record<ThreadAction>>("action", P::required)};
constexpr std::array<Member<CM::Create>, 12> kCreate{
    member<&CM::Create::reference, U64>("reference", P::required),
    member<&CM::Create::project, Path>("project", P::required),
    member<&CM::Create::instance, Text>("instance", P::required),
    member<&CM::Create::provider, ProviderKind>("provider", P::required),
    member<&CM::Create::model, OptText>("model", P::optional),
    member<&CM::Create::permission_mode, Text>("permission_mode", P::required),
    member<&CM::Create::reasoning, Text>("reasoning", P::required),
    member<&CM::Create::fast_mode, Flag>("fast_mode", P::required),
    member<&CM::Create::worktree, Flag>("worktree", P::required),
    member<&CM::Create::base, OptText>("base", P::optional),
    member<&CM::Create::text, Text>("text", P::required),
    member<&CM::Create::attachments, Uploads>("attachments", P::required)};
constexpr std::array<Member<CM::UpdateSettings>, 1> kUpdateSettings{
    member<&CM::UpdateSettings::patch, PatchKind>("patch", P::required)};
constexpr std::array<Member<CM::ListFolders>, 1> kListFolders{
    member<&CM::ListFolders::path, Text>("path", P::required)};
constexpr std::array<Member<CM::AddProject>, 1> kAddProject{
    member<&CM::AddProject::source, Outside<ProjectSource, records::project_source_shape>>("source", P::required)};
constexpr std::array<Member<CM::TerminalOpen>, 5> kTerminalOpen{
    member<&CM::TerminalOpen::terminal, U64>("terminal", P::required),
    member<&CM::TerminalOpen::thread, OptText>("thread", P::optional),
    member<&CM::TerminalOpen::project, Path>("project", P::required),
    member<&CM::TerminalOpen::columns, U16>("columns", P::required),
    member<&CM::TerminalOpen::lines, U16>("lines", P::required)};
constexpr std::array<Member<CM::TerminalInput>, 2> kTerminalInput{
    member<&CM::TerminalInput::terminal, U64>("terminal", P::required),
    member<&CM::TerminalInput::data, Text>("data", P::required)};
constexpr std::array<Member<CM::TerminalResize>, 3> kTerminalResize{
    member<&CM::TerminalResize::terminal, U64>("terminal", P::required),
    member<&CM::TerminalResize::columns, U16>("columns", P::required),
    member<&CM::TerminalResize::lines, U16>("lines", P::required)};
constexpr std::array<Member<CM::TerminalClose>, 1> kTerminalClose{
    member<&CM::TerminalClose::terminal, U64>("terminal", P::required)};
constexpr std::array<Member<CM::Device>, 2> kDevice{member<&CM::Device::request, U64>("request", P::required),
                                                    member<&CM::Device::call, Record<DeviceCall>>("call", P::required)};

template <class T>
using V = VariantOf<Kind, T>;

constexpr std::array<Variant<Kind>, 13> kVariants{
    V<CM::Hello>::make<kHello>("hello", "Hello"),
    V<CM::Subscribe>::make<kSubscribe>("subscribe", "Subscribe"),
    V<CM::Unsubscribe>::make<kUnsubscribe>("unsubscribe", "Unsubscribe"),
    V<CM::Action>::make<kAction>("action", "Action"),
    V<CM::Create>::make<kCreate>("create", "Create"),
    V<CM::UpdateSettings>::make<kUpdateSettings>("update_settings", "UpdateSettings"),
    V<CM::ListFolders>::make<kListFolders>("list_folders", "ListFolders"),
    V<CM::AddProject>::make<kAddProject>("add_project", "AddProject"),
    V<CM::TerminalOpen>::make<kTerminalOpen>("terminal_open", "TerminalOpen"),
    V<CM::TerminalInput>::make<kTerminalInput>("terminal_input", "TerminalInput"),
    V<CM::TerminalResize>::make<kTerminalResize>("terminal_resize", "TerminalResize"),
    V<CM::TerminalClose>::make<kTerminalClose>("terminal_close", "TerminalClose"),
    V<CM::Device>::make<kDevice>("device", "Device"),
};
static_assert(kVariants.size() == std::variant_size_v<Kind>);

constexpr auto kTags = tags_of(kVariants);

const Union<Kind> the_union{"type", "ClientMessage", false, kVariants, kTags};

}  // namespace client
}  // namespace wire

std::string_view ClientMessage::tag() const { return wire::client::the_union.tags[kind.index()]; }

json::Error ClientMessage::serialize(std::string& out) const {
  return wire::write_union(out, wire::client::the_union, kind);
}

RecordResult<ClientMessage> ClientMessage::from_json(std::string_view text) {
  RecordResult<ClientMessage> result;
  ClientMessage message;
  if (auto e = wire::read_frame(wire::client::the_union, text, message.kind)) {
    result.error = std::move(*e);
  } else {
    result.value = std::move(message);
  }
  return result;
}

RecordResult<ClientMessage> parse_client_message(std::string_view text) { return ClientMessage::from_json(text); }

}  // namespace qc::remote
