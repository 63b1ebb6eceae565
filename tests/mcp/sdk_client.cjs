// Drives the official MCP client SDK against the server under test and prints what it saw as
// one JSON line. Arguments: <node_modules of the SDK> <url> <token> [tool names to call...].
const path = require("node:path");
const { createRequire } = require("node:module");

const [modules, url, token, ...calls] = process.argv.slice(2);
const sdk = createRequire(path.join(modules, "sdk.cjs"));
const { Client } = sdk("@modelcontextprotocol/sdk/client/index.js");
const { StreamableHTTPClientTransport } = sdk("@modelcontextprotocol/sdk/client/streamableHttp.js");

const ARGUMENTS = {
  task_status: { taskId: "task-1" },
  device_screenshot: { deviceId: "emulator-5554" },
};

async function main() {
  const out = {};
  const client = new Client({ name: "quorline-code-test", version: "1.0.0" });
  const transport = new StreamableHTTPClientTransport(new URL(url), {
    requestInit: { headers: { Authorization: "Bearer " + token } },
  });
  try {
    await client.connect(transport);
  } catch (e) {
    out.connectError = { name: e?.constructor?.name, code: e?.code, message: String(e?.message ?? e) };
    console.log(JSON.stringify(out));
    return;
  }
  out.serverVersion = client.getServerVersion();
  out.capabilities = client.getServerCapabilities();
  out.instructions = client.getInstructions();
  out.tools = (await client.listTools()).tools;
  out.calls = [];
  for (const name of calls) out.calls.push(await client.callTool({ name, arguments: ARGUMENTS[name] ?? {} }));
  out.ping = await client.ping();
  await client.close();
  console.log(JSON.stringify(out));
}

main().catch((e) => {
  console.log(JSON.stringify({ fatal: String(e?.stack ?? e) }));
  process.exit(1);
});
