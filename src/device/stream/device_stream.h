#pragma once
// The "device-stream" thread a device view starts: the emulator's stream for an Android
// device, the simulator's for an iOS one.

#include "device/mod/device_records.h"
#include "device/stream/stream_context.h"

namespace qc::device {

// The thread's body: runs until the view stops it or drops its events.
void run_device_stream(const StreamContext& context, Platform platform);

// Starts the body on a detached thread named "device-stream"; false when no thread could be
// started (no event ever comes then).
bool start_device_stream(StreamContext context, Platform platform);

}  // namespace qc::device
