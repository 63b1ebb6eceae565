#include "remote/protocol/buffered.h"
#include "remote/protocol/client_message.h"
#include "remote/protocol/server_message.h"

namespace qc::remote {
namespace {
template <class T>
RecordResult<T> unread() {
  RecordResult<T> r;
  r.error = "not read yet";
  return r;
}
}  // namespace
RecordResult<BufferedValue> read_buffered(std::string_view) { return unread<BufferedValue>(); }
std::string_view ThreadAction::tag() const { return {}; }
void ThreadAction::serialize(std::string&) const {}
RecordResult<ThreadAction> ThreadAction::deserialize(const json::Value&) { return unread<ThreadAction>(); }
std::string_view DeviceCall::tag() const { return {}; }
void DeviceCall::serialize(std::string&) const {}
RecordResult<DeviceCall> DeviceCall::deserialize(const json::Value&) { return unread<DeviceCall>(); }
std::string_view ClientMessage::tag() const { return {}; }
json::Error ClientMessage::serialize(std::string&) const { return std::nullopt; }
RecordResult<ClientMessage> ClientMessage::from_json(std::string_view) { return unread<ClientMessage>(); }
RecordResult<ClientMessage> parse_client_message(std::string_view) { return unread<ClientMessage>(); }
std::string_view ServerMessage::tag() const { return {}; }
json::Error ServerMessage::serialize(std::string&) const { return std::nullopt; }
RecordResult<ServerMessage> ServerMessage::from_json(std::string_view) { return unread<ServerMessage>(); }
RecordResult<ServerMessage> parse_server_message(std::string_view) { return unread<ServerMessage>(); }
json::Error ThreadSummary::serialize(std::string&) const { return std::nullopt; }
RecordResult<ThreadSummary> ThreadSummary::deserialize(const json::Value&) { return unread<ThreadSummary>(); }
void RemoteTask::serialize(std::string&) const {}
RecordResult<RemoteTask> RemoteTask::deserialize(const json::Value&) { return unread<RemoteTask>(); }
json::Error ThreadDetail::serialize(std::string&) const { return std::nullopt; }
RecordResult<ThreadDetail> ThreadDetail::deserialize(const json::Value&) { return unread<ThreadDetail>(); }
json::Error ProjectInfo::serialize(std::string&) const { return std::nullopt; }
RecordResult<ProjectInfo> ProjectInfo::deserialize(const json::Value&) { return unread<ProjectInfo>(); }
void Folder::serialize(std::string&) const {}
RecordResult<Folder> Folder::deserialize(const json::Value&) { return unread<Folder>(); }
}  // namespace qc::remote
