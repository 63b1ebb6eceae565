// ThreadAction's description: its tags, and each variant's members in declaration order.
#include "remote/protocol/thread_action.h"

#include "remote/protocol/kinds.h"

namespace qc::remote {
namespace wire {
namespace actions {

using P = Presence;
using TA = ThreadAction;
using Kind = TA::Kind;

constexpr std::array<Member<TA::Send>, 2> kSend{member<&TA::Send::text, Text>("text", P::required),
                                                member<&TA::Send::attachments, Uploads>("attachments", P::required)};
constexpr std::array<Member<TA::Queue>, 2> kQueue{
    member<&TA::Queue::text, Text>("text", P::required),
    member<&TA::Queue::attachments, Uploads>("attachments", P::required)};
constexpr std::array<Member<TA::SteerQueued>, 1> kSteerQueued{member<&TA::SteerQueued::ix, U64>("ix", P::required)};
constexpr std::array<Member<TA::RemoveQueued>, 1> kRemoveQueued{
    member<&TA::RemoveQueued::ix, U64>("ix", P::required)};
constexpr std::array<Member<TA::Permission>, 2> kPermission{
    member<&TA::Permission::ix, U64>("ix", P::required),
    member<&TA::Permission::decision, Text>("decision", P::required)};
constexpr std::array<Member<TA::Answer>, 2> kAnswer{member<&TA::Answer::ix, U64>("ix", P::required),
                                                    member<&TA::Answer::option, U64>("option", P::required)};
constexpr std::array<Member<TA::AskSubmit>, 2> kAskSubmit{
    member<&TA::AskSubmit::ix, U64>("ix", P::required),
    member<&TA::AskSubmit::answers, Texts>("answers", P::required)};
constexpr std::array<Member<TA::AskSkip>, 1> kAskSkip{member<&TA::AskSkip::ix, U64>("ix", P::required)};
constexpr std::array<Member<TA::Background>, 1> kBackground{member<&TA::Background::ix, U64>("ix", P::required)};
constexpr std::array<Member<TA::StopTask>, 1> kStopTask{
    member<&TA::StopTask::task_id, Text>("task_id", P::required)};
constexpr std::array<Member<TA::SetModel>, 1> kSetModel{
    member<&TA::SetModel::model, OptText>("model", P::optional)};
constexpr std::array<Member<TA::SetPermissionMode>, 1> kSetPermissionMode{
    member<&TA::SetPermissionMode::mode, Text>("mode", P::required)};
constexpr std::array<Member<TA::SetReasoning>, 1> kSetReasoning{
    member<&TA::SetReasoning::reasoning, Text>("reasoning", P::required)};
constexpr std::array<Member<TA::SetFastMode>, 1> kSetFastMode{member<&TA::SetFastMode::on, Flag>("on", P::required)};
constexpr std::array<Member<TA::Pin>, 1> kPin{member<&TA::Pin::pinned, Flag>("pinned", P::required)};
constexpr std::array<Member<TA::Snooze>, 1> kSnooze{member<&TA::Snooze::until, OptU64>("until", P::optional)};
constexpr std::array<Member<TA::Rename>, 1> kRename{member<&TA::Rename::title, Text>("title", P::required)};
constexpr std::array<Member<TA::ScheduleResume>, 1> kScheduleResume{
    member<&TA::ScheduleResume::at, U64>("at", P::required)};

template <class T>
using V = VariantOf<Kind, T>;

constexpr std::array<Variant<Kind>, 23> kVariants{
    V<TA::Send>::make<kSend>("send", "Send"),
    V<TA::Queue>::make<kQueue>("queue", "Queue"),
    V<TA::SteerQueued>::make<kSteerQueued>("steer_queued", "SteerQueued"),
    V<TA::RemoveQueued>::make<kRemoveQueued>("remove_queued", "RemoveQueued"),
    unit_variant<Kind, TA::Interrupt>("interrupt", "Interrupt"),
    V<TA::Permission>::make<kPermission>("permission", "Permission"),
    V<TA::Answer>::make<kAnswer>("answer", "Answer"),
    V<TA::AskSubmit>::make<kAskSubmit>("ask_submit", "AskSubmit"),
    V<TA::AskSkip>::make<kAskSkip>("ask_skip", "AskSkip"),
    V<TA::Background>::make<kBackground>("background", "Background"),
    V<TA::StopTask>::make<kStopTask>("stop_task", "StopTask"),
    V<TA::SetModel>::make<kSetModel>("set_model", "SetModel"),
    V<TA::SetPermissionMode>::make<kSetPermissionMode>("set_permission_mode", "SetPermissionMode"),
    V<TA::SetReasoning>::make<kSetReasoning>("set_reasoning", "SetReasoning"),
    V<TA::SetFastMode>::make<kSetFastMode>("set_fast_mode", "SetFastMode"),
    unit_variant<Kind, TA::Settle>("settle", "Settle"),
    unit_variant<Kind, TA::Unsettle>("unsettle", "Unsettle"),
    V<TA::Pin>::make<kPin>("pin", "Pin"),
    V<TA::Snooze>::make<kSnooze>("snooze", "Snooze"),
    V<TA::Rename>::make<kRename>("rename", "Rename"),
    unit_variant<Kind, TA::CancelResume>("cancel_resume", "CancelResume"),
    V<TA::ScheduleResume>::make<kScheduleResume>("schedule_resume", "ScheduleResume"),
    unit_variant<Kind, TA::Delete>("delete", "Delete"),
};
static_assert(kVariants.size() == std::variant_size_v<Kind>);

constexpr auto kTags = tags_of(kVariants);

const Union<Kind> the_union{"action", "ThreadAction", true, kVariants, kTags};

}  // namespace actions
}  // namespace wire

std::string_view ThreadAction::tag() const { return wire::actions::the_union.tags[kind.index()]; }

void ThreadAction::serialize(std::string& out) const {
  (void)wire::write_union(out, wire::actions::the_union, kind);  // holds no path: cannot fail
}

RecordResult<ThreadAction> ThreadAction::deserialize(const json::Value& buffered) {
  RecordResult<ThreadAction> result;
  ThreadAction action;
  if (auto e = wire::read_union(wire::actions::the_union, buffered, action.kind)) {
    result.error = std::move(*e);
  } else {
    result.value = std::move(action);
  }
  return result;
}

}  // namespace qc::remote
