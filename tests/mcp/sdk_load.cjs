// Many agents at once: one official SDK client per token, each with a connection pool of its own
// (as separate agent programs have), spread over a few worker threads so the clients are not
// bounded by one core. All connect and list their tools before the clock starts, then every
// client calls `task_status` the given number of times, all at once. Prints one JSON line: what
// was answered, what failed and how long the calls took.
// Arguments: <node_modules of the SDK> <url> <calls per client> <token>...
const path = require("node:path");
const os = require("node:os");
const { createRequire } = require("node:module");
const { Worker, isMainThread, parentPort, workerData } = require("node:worker_threads");

// Node's fetch keeps one pool per process; a client of its own gets a new one of the same kind.
async function ownPool() {
  await fetch("http://127.0.0.1:1").catch(() => {});
  const shared = globalThis[Symbol.for("undici.globalDispatcher.1")];
  if (!shared) return fetch;
  const dispatcher = new shared.constructor();
  return (url, init) => fetch(url, { ...init, dispatcher });
}

async function runClient(sdk, url, token, calls, started) {
  const { Client } = sdk("@modelcontextprotocol/sdk/client/index.js");
  const { StreamableHTTPClientTransport } = sdk("@modelcontextprotocol/sdk/client/streamableHttp.js");
  const c = new Client({ name: "quorline-code-load", version: "1.0.0" });
  const transport = new StreamableHTTPClientTransport(new URL(url), {
    requestInit: { headers: { Authorization: "Bearer " + token } },
    fetch: await ownPool(),
  });
  const out = { connected: false, answered: 0, failed: 0, errors: [] };
  try {
    await c.connect(transport);
    await c.listTools();
    out.connected = true;
  } catch (e) {
    out.errors.push(String(e?.message ?? e));
  }
  await started(out.connected);
  if (!out.connected) return out;
  for (let i = 0; i < calls; ++i) {
    try {
      const r = await c.callTool({ name: "task_status", arguments: { taskId: "task-" + i } });
      if (!r.isError && r.structuredContent?.status === "running") ++out.answered;
      else out.errors.push(JSON.stringify(r).slice(0, 200));
    } catch (e) {
      out.errors.push(String(e?.message ?? e));
    }
  }
  out.failed = out.errors.length - (out.connected ? 0 : 1);
  await c.close().catch(() => {});
  return out;
}

async function worker({ modules, url, tokens, calls }) {
  const sdk = createRequire(path.join(modules, "sdk.cjs"));
  let waiting = tokens.length;
  let connected = 0;
  const go = new Promise((resolve) => parentPort.once("message", resolve));
  const started = async (ok) => {
    connected += ok ? 1 : 0;
    if (--waiting === 0) parentPort.postMessage({ kind: "ready", connected });
    await go;
  };
  const results = await Promise.all(tokens.map((t) => runClient(sdk, url, t, calls, started)));
  const sum = { kind: "done", answered: 0, failed: 0, errors: [] };
  for (const r of results) {
    sum.answered += r.answered;
    sum.failed += r.failed;
    sum.errors.push(...r.errors.slice(0, 2));
  }
  parentPort.postMessage(sum);
}

function main() {
  const [modules, url, calls, ...tokens] = process.argv.slice(2);
  const count = Math.max(1, Math.min(tokens.length, 8, os.availableParallelism()));
  const shares = Array.from({ length: count }, (_, i) => tokens.filter((_, k) => k % count === i));
  const out = { clients: tokens.length, connected: 0, answered: 0, failed: 0, errors: [] };
  let ready = 0;
  let done = 0;
  let start = 0n;
  const workers = shares.map(
    (share) => new Worker(__filename, { workerData: { modules, url, tokens: share, calls: Number(calls) } }),
  );
  const finish = () => {
    out.seconds = Number(process.hrtime.bigint() - start) / 1e9;
    out.calls_per_s = out.answered / out.seconds;
    out.errors = out.errors.slice(0, 10);
    console.log(JSON.stringify(out));
  };
  for (const w of workers) {
    const state = { ready: false, done: false };
    const becameReady = () => {
      state.ready = true;
      if (++ready === workers.length) {
        start = process.hrtime.bigint();
        for (const x of workers) x.postMessage("go");
      }
    };
    const end = () => {
      state.done = true;
      if (++done === workers.length) finish();
    };
    w.on("error", (e) => {
      out.errors.push(String(e?.stack ?? e));
      if (!state.ready) becameReady();
      if (!state.done) end();
    });
    w.on("message", (m) => {
      if (m.kind === "ready") {
        out.connected += m.connected;
        becameReady();
      } else {
        out.answered += m.answered;
        out.failed += m.failed;
        out.errors.push(...m.errors);
        end();
      }
    });
  }
}

if (isMainThread) main();
else worker(workerData);
