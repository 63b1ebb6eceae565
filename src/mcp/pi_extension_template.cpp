#include "mcp/pi_extension_template.h"

namespace qc::mcp::detail {

const std::string_view kPiExtensionTemplate =
    R"js(// Written by Quorline Rido, which loads it into the Pi agents it runs.
// Changes are overwritten.

const URL = process.env.__URL_ENV__ || "";
const TOKEN = process.env.__TOKEN_ENV__ || "";
let TOOLS = [];
let INSTRUCTIONS = "";
const OWN = new Set(__TOOL_NAMES__);
// Tools that start agents of their own; subagent work goes through Quorline Rido instead.
const OTHER_SUBAGENTS = /subagent|^(task|tasks|agent|agents|swarm|spawn_agent|spawn_agents|delegate)$/i;
let nextId = 1;

async function schema(inputSchema) {
  for (const name of ["typebox", "@sinclair/typebox"]) {
    try {
      const mod = await import(name);
      const Type = mod.Type ?? mod.default?.Type;
      if (Type && typeof Type.Unsafe === "function") return Type.Unsafe(inputSchema);
    } catch {
      // not installed under this name
    }
  }
  return inputSchema;
}

async function rpc(method, params, signal) {
  const response = await fetch(URL, {
    method: "POST",
    headers: {
      "content-type": "application/json",
      accept: "application/json",
      authorization: "Bearer " + TOKEN,
    },
    body: JSON.stringify({ jsonrpc: "2.0", id: nextId++, method, params }),
    signal,
  });
  const body = await response.text();
  if (!response.ok) {
    throw new Error("Quorline Rido answered " + response.status + ": " + Array.from(body).slice(0, 400).join(""));
  }
  const message = JSON.parse(body);
  if (message && typeof message === "object" && "error" in message) {
    throw new Error(message.error?.message || "Quorline Rido returned an error");
  }
  return message.result;
}

function callTool(name, args, signal) {
  return rpc("tools/call", { name, arguments: args ?? {} }, signal);
}

export default async function quorlineCode(pi) {
  const switchOffOthers = () => {
    if (typeof pi.getActiveTools !== "function" || typeof pi.setActiveTools !== "function") return;
    const active = pi.getActiveTools();
    const kept = active.filter((name) => OWN.has(name) || !OTHER_SUBAGENTS.test(name));
    if (kept.length !== active.length) pi.setActiveTools(kept);
  };
  pi.on("session_start", () => {
    switchOffOthers();
  });
  pi.on("before_agent_start", (event) => {
    // Other extensions can turn their tools back on before any run.
    switchOffOthers();
    if (URL && TOKEN && INSTRUCTIONS) return { systemPrompt: event.systemPrompt + "\n\n" + INSTRUCTIONS };
  });
  if (!URL || !TOKEN) return;

  try {
    const init = await rpc("initialize", { protocolVersion: "2025-06-18" });
    INSTRUCTIONS = init?.instructions ?? "";
    const list = await rpc("tools/list", {});
    TOOLS = list?.tools ?? [];
  } catch {
    // Quorline Rido is unreachable: Pi runs without its tools.
  }

  for (const tool of TOOLS) {
    pi.registerTool({
      name: tool.name,
      label: tool.annotations?.title ?? tool.name,
      description: tool.description,
      parameters: await schema(tool.inputSchema),
      async execute(toolCallId, params, signal) {
        const result = await callTool(tool.name, params, signal);
        const content = result?.content ?? [];
        const text = content
          .filter((part) => part.type === "text")
          .map((part) => part.text)
          .join("\n");
        if (result?.isError === true) throw new Error(text || tool.name + " failed");
        return {
          content: [
            { type: "text", text },
            ...content
              .filter((part) => part.type === "image")
              .map((part) => ({ type: "image", data: part.data, mimeType: part.mimeType })),
          ],
          details: result?.structuredContent,
        };
      },
    });
  }
}
)js";

}  // namespace qc::mcp::detail
