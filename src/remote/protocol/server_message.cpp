// ServerMessage's description: its tags, and each variant's members in declaration order.
#include "remote/protocol/server_message.h"

#include "remote/protocol/kinds.h"

namespace qc::remote {
namespace wire {
namespace server {

using P = Presence;
using SM = ServerMessage;
using Kind = SM::Kind;

using Items = List<SavedItem, Outside<SavedItem, records::saved_item_shape>>;

constexpr std::array<Member<SM::Welcome>, 3> kWelcome{
    member<&SM::Welcome::host, Text>("host", P::required),
    member<&SM::Welcome::version, Text>("version", P::required),
    member<&SM::Welcome::protocol, U32>("protocol", P::required)};
constexpr std::array<Member<SM::Denied>, 1> kDenied{member<&SM::Denied::reason, Text>("reason", P::required)};
constexpr std::array<Member<SM::State>, 2> kState{
    member<&SM::State::projects, List<ProjectInfo, Record<ProjectInfo>>>("projects", P::required),
    member<&SM::State::threads, List<ThreadSummary, Record<ThreadSummary>>>("threads", P::required)};
constexpr std::array<Member<SM::Thread>, 5> kThread{
    member<&SM::Thread::summary, Record<ThreadSummary>>("summary", P::required),
    member<&SM::Thread::detail, Record<ThreadDetail>>("detail", P::required),
    member<&SM::Thread::from, U64>("from", P::required),
    member<&SM::Thread::len, U64>("len", P::required),
    member<&SM::Thread::items, Items>("items", P::required)};
constexpr std::array<Member<SM::Created>, 2> kCreated{
    member<&SM::Created::reference, U64>("reference", P::required),
    member<&SM::Created::thread, Text>("thread", P::required)};
constexpr std::array<Member<SM::Error>, 1> kError{member<&SM::Error::message, Text>("message", P::required)};
constexpr std::array<Member<SM::Settings>, 1> kSettings{
    member<&SM::Settings::values, ObjectValue>("values", P::required)};
constexpr std::array<Member<SM::Folders>, 4> kFolders{
    member<&SM::Folders::path, Text>("path", P::required),
    member<&SM::Folders::folders, List<Folder, Record<Folder>>>("folders", P::required),
    member<&SM::Folders::truncated, Flag>("truncated", P::required),
    member<&SM::Folders::error, OptText>("error", P::optional)};
constexpr std::array<Member<SM::ProjectAdded>, 1> kProjectAdded{
    member<&SM::ProjectAdded::path, Path>("path", P::required)};
constexpr std::array<Member<SM::TerminalOutput>, 2> kTerminalOutput{
    member<&SM::TerminalOutput::terminal, U64>("terminal", P::required),
    member<&SM::TerminalOutput::data, Text>("data", P::required)};
constexpr std::array<Member<SM::TerminalExited>, 2> kTerminalExited{
    member<&SM::TerminalExited::terminal, U64>("terminal", P::required),
    member<&SM::TerminalExited::error, OptText>("error", P::optional)};
constexpr std::array<Member<SM::DeviceReply>, 3> kDeviceReply{
    member<&SM::DeviceReply::request, U64>("request", P::required),
    member<&SM::DeviceReply::ok, AnyValue>("ok", P::optional),
    member<&SM::DeviceReply::error, OptText>("error", P::optional)};
constexpr std::array<Member<SM::DeviceState>, 1> kDeviceState{
    member<&SM::DeviceState::state, ObjectValue>("state", P::required)};
constexpr std::array<Member<SM::DeviceOpened>, 2> kDeviceOpened{
    member<&SM::DeviceOpened::thread, Text>("thread", P::required),
    member<&SM::DeviceOpened::device, ObjectValue>("device", P::required)};
constexpr std::array<Member<SM::DeviceClosed>, 2> kDeviceClosed{
    member<&SM::DeviceClosed::thread, Text>("thread", P::required),
    member<&SM::DeviceClosed::device, OptText>("device", P::optional)};

template <class T>
using V = VariantOf<Kind, T>;

constexpr std::array<Variant<Kind>, 15> kVariants{
    V<SM::Welcome>::make<kWelcome>("welcome", "Welcome"),
    V<SM::Denied>::make<kDenied>("denied", "Denied"),
    V<SM::State>::make<kState>("state", "State"),
    V<SM::Thread>::make<kThread>("thread", "Thread"),
    V<SM::Created>::make<kCreated>("created", "Created"),
    V<SM::Error>::make<kError>("error", "Error"),
    V<SM::Settings>::make<kSettings>("settings", "Settings"),
    V<SM::Folders>::make<kFolders>("folders", "Folders"),
    V<SM::ProjectAdded>::make<kProjectAdded>("project_added", "ProjectAdded"),
    V<SM::TerminalOutput>::make<kTerminalOutput>("terminal_output", "TerminalOutput"),
    V<SM::TerminalExited>::make<kTerminalExited>("terminal_exited", "TerminalExited"),
    V<SM::DeviceReply>::make<kDeviceReply>("device_reply", "DeviceReply"),
    V<SM::DeviceState>::make<kDeviceState>("device_state", "DeviceState"),
    V<SM::DeviceOpened>::make<kDeviceOpened>("device_opened", "DeviceOpened"),
    V<SM::DeviceClosed>::make<kDeviceClosed>("device_closed", "DeviceClosed"),
};
static_assert(kVariants.size() == std::variant_size_v<Kind>);

constexpr auto kTags = tags_of(kVariants);

const Union<Kind> the_union{"type", "ServerMessage", false, kVariants, kTags};

}  // namespace server
}  // namespace wire

std::string_view ServerMessage::tag() const { return wire::server::the_union.tags[kind.index()]; }

json::Error ServerMessage::serialize(std::string& out) const {
  return wire::write_union(out, wire::server::the_union, kind);
}

RecordResult<ServerMessage> ServerMessage::from_json(std::string_view text) {
  RecordResult<ServerMessage> result;
  ServerMessage message;
  if (auto e = wire::read_frame(wire::server::the_union, text, message.kind)) {
    result.error = std::move(*e);
  } else {
    result.value = std::move(message);
  }
  return result;
}

RecordResult<ServerMessage> parse_server_message(std::string_view text) { return ServerMessage::from_json(text); }

}  // namespace qc::remote
