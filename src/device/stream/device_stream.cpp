#include "device/stream/device_stream.h"

#include <pthread.h>

#include <system_error>
#include <thread>

#include "device/stream/emulator_stream.h"
#include "device/stream/simulator_stream.h"

namespace qc::device {

void run_device_stream(const StreamContext& context, Platform platform) {
  if (platform == Platform::Android)
    emulator_stream_thread(context);
  else
    run_simulator_stream(context, percent_encode(context.device_id));
}

bool start_device_stream(StreamContext context, Platform platform) {
  try {
    std::thread([context = std::move(context), platform] {
      ::pthread_setname_np(::pthread_self(), "device-stream");
      run_device_stream(context, platform);
    }).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

}  // namespace qc::device
