#include "ui/device/view/linked_device_calls.h"

#include <QtCore/QByteArray>

#include "json/json.h"

namespace qc::ui {

namespace {

Failure unreadable(const std::string& label, const std::string& error) {
  return Failure("Unreadable answer from " + label + ": " + error);
}

}  // namespace

remote::DeviceAction link_action(const device::Action& action) {
  json::Value v = action.serialize_value();
  if (v.is_object() && v.size() == 1) return {v.begin().key(), v.begin().value()};
  if (v.is_string()) return {v.get<std::string>(), json::Value()};
  return {std::string(action.tag()), json::Value()};
}

Result<device::Detail> read_detail_reply(const std::string& label, const remote::DeviceReply& reply) {
  if (!reply) return reply.error();
  auto detail = device::Detail::deserialize(*reply);
  if (!detail) return unreadable(label, detail.error().text());
  return detail;
}

Result<std::string> read_screenshot_reply(const std::string& label, const remote::DeviceReply& reply) {
  if (!reply) return reply.error();
  if (!reply->is_string()) return unreadable(label, "the screenshot is not a text");
  const auto& text = reply->get_ref<const std::string&>();
  auto decoded = QByteArray::fromBase64Encoding(QByteArray(text.data(), qsizetype(text.size())),
                                                QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return Failure("The screenshot is not valid base64.");
  return decoded.decoded.toStdString();
}

Result<std::vector<device::AxElement>> read_accessibility_reply(const std::string& label,
                                                                const remote::DeviceReply& reply) {
  if (!reply) return reply.error();
  auto elements = device::AxElement::deserialize_list(*reply);
  if (!elements) return unreadable(label, elements.error().text());
  return elements;
}

std::optional<device::StreamEndpoint> LinkedDeviceCalls::stream_endpoint() {
  auto hub = link_->hub_access();
  if (!hub) return std::nullopt;
  return device::StreamEndpoint{hub->address, remote::DeviceHubAccess::kPathPrefix, hub->key};
}

Result<device::Detail> LinkedDeviceCalls::detail(const std::string& device_id) {
  return read_detail_reply(label_, link_->call({remote::DeviceCall::Detail{device_id}}));
}

Result<device::Detail> LinkedDeviceCalls::action(const std::string& device_id, const device::Action& action) {
  return read_detail_reply(label_, link_->call({remote::DeviceCall::Action{device_id, link_action(action)}}));
}

Result<std::string> LinkedDeviceCalls::screenshot(const std::string& device_id) {
  return read_screenshot_reply(label_, link_->call({remote::DeviceCall::Screenshot{device_id}}));
}

Result<std::vector<device::AxElement>> LinkedDeviceCalls::accessibility(const std::string& device_id) {
  return read_accessibility_reply(label_, link_->call({remote::DeviceCall::Accessibility{device_id}}));
}

}  // namespace qc::ui
