// The official SDK's own server, as its documentation sets it up over Streamable HTTP on node:http
// (a session per client, JSON responses), offering `task_status` with the answer the workbench
// gives, and refusing a bearer token it was not given. Prints "<port> <pid>" once it listens and
// runs until it is killed. Arguments: <node_modules of the SDK> <token>...
const path = require("node:path");
const http = require("node:http");
const { randomUUID } = require("node:crypto");
const { createRequire } = require("node:module");

const [modules, ...tokens] = process.argv.slice(2);
const sdk = createRequire(path.join(modules, "sdk.cjs"));
const { Server } = sdk("@modelcontextprotocol/sdk/server/index.js");
const { StreamableHTTPServerTransport } = sdk("@modelcontextprotocol/sdk/server/streamableHttp.js");
const { ListToolsRequestSchema, CallToolRequestSchema, isInitializeRequest } = sdk("@modelcontextprotocol/sdk/types.js");

const known = new Set(tokens);
const sessions = new Map();

function newServer() {
  const server = new Server({ name: "reference", version: "1.0.0" }, { capabilities: { tools: {} } });
  server.setRequestHandler(ListToolsRequestSchema, async () => ({
    tools: [
      {
        name: "task_status",
        description: "The status of a delegated task.",
        inputSchema: { type: "object", properties: { taskId: { type: "string" } }, required: ["taskId"] },
      },
    ],
  }));
  server.setRequestHandler(CallToolRequestSchema, async (request) => {
    const status = { taskId: request.params.arguments?.taskId, status: "running" };
    return { content: [{ type: "text", text: JSON.stringify(status) }], structuredContent: status };
  });
  return server;
}

function refuse(res, code, text) {
  res.writeHead(code, { "Content-Type": "application/json" }).end(JSON.stringify({ error: text }));
}

function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    req.on("data", (c) => chunks.push(c));
    req.on("end", () => resolve(Buffer.concat(chunks).toString("utf8")));
    req.on("error", reject);
  });
}

const httpServer = http.createServer(async (req, res) => {
  const auth = req.headers.authorization ?? "";
  if (!auth.startsWith("Bearer ") || !known.has(auth.slice(7))) return refuse(res, 401, "unknown token");
  const id = req.headers["mcp-session-id"];
  let transport = id ? sessions.get(id) : undefined;
  if (req.method === "POST") {
    let body;
    try {
      body = JSON.parse(await readBody(req));
    } catch (e) {
      return refuse(res, 400, String(e.message));
    }
    if (!transport) {
      if (id || !isInitializeRequest(body)) return refuse(res, 400, "no session");
      transport = new StreamableHTTPServerTransport({
        sessionIdGenerator: () => randomUUID(),
        enableJsonResponse: true,
        onsessioninitialized: (sid) => sessions.set(sid, transport),
      });
      transport.onclose = () => transport.sessionId && sessions.delete(transport.sessionId);
      await newServer().connect(transport);
    }
    return transport.handleRequest(req, res, body);
  }
  if (!transport) return refuse(res, 400, "no session");
  return transport.handleRequest(req, res);
});

httpServer.listen(0, "127.0.0.1", () => {
  console.log(`${httpServer.address().port} ${process.pid}`);
});
