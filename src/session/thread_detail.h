#pragma once
// What a host tells the clients that follow one of its threads about it, beyond its summary.

#include "remote/protocol/thread_records.h"

namespace qc {

class Session;

remote::ThreadDetail thread_detail(const Session& s);

}  // namespace qc
