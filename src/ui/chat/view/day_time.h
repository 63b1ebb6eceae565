#pragma once
// A wall-clock time near now as the status line writes it: "14:05", "tomorrow 09:00",
// "Fri 09:00", "Mar 3 09:00".
#include <QString>

#include <cstdint>

namespace qc::chat {

QString format_day_time(std::uint64_t at_ms, std::uint64_t now_ms);

}  // namespace qc::chat
