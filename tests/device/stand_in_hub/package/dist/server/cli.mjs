#!/usr/bin/env node
// The stand-in device hub. It serves what the program asks of the real hub on 127.0.0.1:
// /readyz, the device list, boot and shutdown, each answered from a script file the test writes
// (STAND_IN_HUB_SCRIPT, read afresh at every request), and it logs its starts and every request
// to STAND_IN_HUB_LOG. Start-up cues from the script: "startup" is "ok" (default), "exit" (prints
// two lines and exits 3 at once) or "never-ready"; "dieAfterMs" with "dieCount" makes each of
// the first dieCount starts exit that long after it answers. After a boot request the device list
// is "devicesAfterBoot" when the script gives one.
import fs from 'node:fs';
import http from 'node:http';

const args = process.argv.slice(2);
const option = (name) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : undefined;
};
const port = Number(option('--port'));
const host = option('--host') || '127.0.0.1';
const scriptPath = process.env.STAND_IN_HUB_SCRIPT;
const logPath = process.env.STAND_IN_HUB_LOG;

const script = () => {
  try {
    return JSON.parse(fs.readFileSync(scriptPath, 'utf8'));
  } catch {
    return {};
  }
};
const log = (line) => {
  if (logPath) fs.appendFileSync(logPath, line + '\n');
};
const starts = () => {
  try {
    return fs.readFileSync(logPath, 'utf8').split('\n').filter((l) => l.startsWith('start ')).length;
  } catch {
    return 0;
  }
};

const first = script();
log(`start ${process.pid} ${args.join(' ')}`);
console.log(`stand-in hub ${process.pid} on ${host}:${port}`);
if (first.startup === 'exit') {
  console.error('error: the stand-in hub was told to fail');
  console.error('bye');
  process.exit(3);
}

const readBody = (req) =>
  new Promise((resolve) => {
    let body = '';
    req.on('data', (chunk) => (body += chunk));
    req.on('end', () => resolve(body));
  });

const reply = (res, cue, fallback) => {
  const answer = cue ?? fallback;
  const status = answer.status ?? 200;
  const body = answer.raw ?? JSON.stringify(answer.body ?? answer);
  setTimeout(() => {
    res.writeHead(status, { 'Content-Type': 'application/json' });
    res.end(body);
  }, answer.delayMs ?? 0);
};

let booted = false;
const server = http.createServer(async (req, res) => {
  const body = await readBody(req);
  log(`${req.method} ${req.url}${body ? ' ' + body : ''}`);
  const now = script();
  if (req.url === '/readyz') {
    if (now.startup === 'never-ready') {
      res.writeHead(503);
      res.end();
      return;
    }
    res.writeHead(200);
    res.end('ok');
  } else if (req.method === 'GET' && req.url === '/api/devices') {
    reply(res, (booted && now.devicesAfterBoot) || now.devices, { simulators: [], emulators: [] });
  } else if (req.method === 'POST' && req.url === '/api/devices/boot') {
    booted = true;
    reply(res, now.boot, { ok: true });
  } else if (req.method === 'POST' && req.url === '/api/devices/shutdown') {
    reply(res, now.shutdown, { ok: true });
  } else {
    res.writeHead(404);
    res.end();
  }
});
server.listen(port, host, () => {
  if (first.dieAfterMs !== undefined && starts() <= (first.dieCount ?? Infinity)) {
    setTimeout(() => {
      console.error('stand-in hub: dying on cue');
      process.exit(1);
    }, first.dieAfterMs);
  }
});
process.on('SIGTERM', () => {
  log(`stop ${process.pid}`);
  process.exit(0);
});
