#pragma once
// The notices of the "Open source licenses" page: the fonts and icons, the outside programs the
// program runs, the video decoder, and one entry per line of the package table generated at
// build time from the Debian packages whose libraries the program links.
#include <string>
#include <string_view>
#include <vector>

namespace qc::licenses {

struct LicenseNotice {
  std::string name;
  std::string license;  // an SPDX expression or a short phrase
  std::string source;   // the source's address; may be empty
  std::string text;     // shown when the row is unfolded
  std::string_view kind;
};

// The build's table: two comment lines, then "name\tversion\tlicence\thomepage" lines sorted by
// name. Empty in a binary built without it (the tests').
std::string_view built_package_table();

// The nine fixed notices, then the table's entries in table order.
std::vector<LicenseNotice> license_notices(std::string_view table);
// The table's entries: comment and blank lines skipped, missing fields empty.
std::vector<LicenseNotice> package_table_notices(std::string_view table);

// Whether the page offers "Source" for an address: only a web address is handed to the desktop.
bool opens_as_source(std::string_view address);

// The query as the page matches it: trimmed, lower-cased.
std::string license_query(std::string_view typed);
// Whether a notice is shown for the query: its lower-cased name or licence holds it.
bool license_matches(const LicenseNotice& notice, const std::string& query);

}  // namespace qc::licenses
