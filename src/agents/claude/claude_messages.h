#pragma once
// The three kinds of message written to Claude Rido's stdin: user messages, control requests
// and control responses. The *_message / *_request / *_response functions build the objects;
// the send_* functions write them into an agent's stdin channel.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agents/core/agent_image.h"
#include "agents/core/message_sink.h"
#include "json/json.h"

namespace qc::claude {

// {"type":"image","source":{"type":"base64","media_type":...,"data":...}}
json::Value image_block(const AgentImage& image);
// {"type":"text","text":...}
json::Value text_block(std::string_view text);
// One image block per image, in order, then a text block unless the text is empty.
json::Value content_blocks(std::string_view text, const std::vector<AgentImage>& images);

// {"type":"user","message":{"role":"user","content":blocks},"parent_tool_use_id":null}
json::Value user_message(json::Value blocks);
// {"type":"control_request","request_id":id,"request":request}
json::Value control_request(std::string_view request_id, json::Value request);
// {"type":"control_response","response":{"subtype":"success","request_id":id,"response":answer}}
json::Value control_response(std::string_view request_id, json::Value answer);
// The refusal of a request the workbench doesn't handle:
// {"type":"control_response","response":{"subtype":"error","request_id":id,"error":error}}
json::Value control_error_response(std::string_view request_id, std::string_view error);

void send_user_message(MessageSink& stdin_channel, json::Value blocks);
void send_control_request(MessageSink& stdin_channel, std::string_view request_id, json::Value request);
void send_control_response(MessageSink& stdin_channel, std::string_view request_id, json::Value answer);

}  // namespace qc::claude
