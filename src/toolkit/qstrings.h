#pragma once
// Our UTF-8 strings as Qt's, for the view models' properties.
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace qc::toolkit {

inline QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline QString qs(const std::string& s) { return QString::fromStdString(s); }
inline QString qs(const char* s) { return QString::fromUtf8(s); }
// None is the empty text.
inline QString qs(const std::optional<std::string>& s) { return s ? QString::fromStdString(*s) : QString(); }

}  // namespace qc::toolkit
