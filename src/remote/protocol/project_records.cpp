// The project records' descriptions.
#include "remote/protocol/project_records.h"

#include "remote/protocol/kinds.h"

namespace qc::remote {
namespace wire {
namespace project_records {

using P = Presence;

constexpr std::array<Member<ProjectInfo>, 7> kProject{
    member<&ProjectInfo::path, Path>("path", P::defaulted),
    member<&ProjectInfo::name, Text>("name", P::defaulted),
    member<&ProjectInfo::branch, OptText>("branch", P::defaulted),
    member<&ProjectInfo::branches, Texts>("branches", P::defaulted),
    member<&ProjectInfo::git, Flag>("git", P::defaulted),
    member<&ProjectInfo::added, U64>("added", P::defaulted),
    member<&ProjectInfo::removed, U64>("removed", P::defaulted)};

constexpr std::array<Member<Folder>, 2> kFolder{member<&Folder::name, Text>("name", P::required),
                                                member<&Folder::git, Flag>("git", P::required)};

}  // namespace project_records
}  // namespace wire

namespace pr = wire::project_records;

json::Error ProjectInfo::serialize(std::string& out) const {
  return wire::write_record(out, std::span<const wire::Member<ProjectInfo>>(pr::kProject), *this);
}
RecordResult<ProjectInfo> ProjectInfo::deserialize(const json::Value& value) {
  return wire::read_record(value, std::span<const wire::Member<ProjectInfo>>(pr::kProject), "struct ProjectInfo");
}

void Folder::serialize(std::string& out) const {
  (void)wire::write_record(out, std::span<const wire::Member<Folder>>(pr::kFolder), *this);
}
RecordResult<Folder> Folder::deserialize(const json::Value& value) {
  return wire::read_record(value, std::span<const wire::Member<Folder>>(pr::kFolder), "struct Folder");
}

}  // namespace qc::remote
