#include "device/link/device_news_push.h"

#include <variant>
#include <vector>

namespace qc::device {

DeviceNewsPush::DeviceNewsPush(DeviceHost& host, DeviceNews news) {
  events_ = host.subscribe([news = std::move(news)](std::vector<HostEvent>&& batch) {
    for (const HostEvent& e : batch) {
      if (const auto* o = std::get_if<DeviceOpened>(&e); o && news.opened) news.opened(o->thread_id, o->device.serialize());
      if (const auto* c = std::get_if<DeviceClosed>(&e); c && news.closed) news.closed(c->thread_id, c->device_id);
    }
  });
}

}  // namespace qc::device
