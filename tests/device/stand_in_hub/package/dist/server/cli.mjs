#!/usr/bin/env node
// The stand-in device hub. It serves what the program asks of the real hub on 127.0.0.1:
// /readyz, the device list, boot and shutdown, each answered from a script file the test writes
// (STAND_IN_HUB_SCRIPT, read afresh at every request), and it logs its starts and every request
// to STAND_IN_HUB_LOG. Start-up cues from the script: "startup" is "ok" (default), "exit" (prints
// two lines and exits 3 at once) or "never-ready"; "dieAfterMs" with "dieCount" makes each of
// the first dieCount starts exit that long after it answers. After a boot request the device list
// is "devicesAfterBoot" when the script gives one. A screenshot request answers "screenshot".
//
// The simulator helper: "/vendor/serve-sim/helper/<id>/stream.mjpeg" sends the script's
// "simulator" "frames" (JPEG files) as multipart/x-mixed-replace at its "fps" (default 30), in a
// loop; "/vendor/serve-sim/helper/ws?device=<id>" is the input websocket (the `ws` package, found
// through NODE_PATH): it sends the screen (kind 0x82, JSON of "simulator" "screen", default
// 390 x 844 portrait) and readiness (0x83), logs every message as "input <kind> <JSON>", and
// answers a rotation (kind 7) with the screen in its new orientation. The device id picks cues:
//   status-NNN   the video answered with status NNN
//   hugehead     a video head that never ends (one header line of 1 MiB)
//   garbage      bytes that are no image and an image that doesn't decode before the frames
//   undecodable  only images that don't decode
//   close        3 frames, then the video's end
//   silent       3 frames, then nothing
//   unavailable  the screen says "inputUnavailable": true
//   input-close  the input websocket closed right after it is ready
//   refuse-NNN   the input upgrade refused with status NNN
//
// The emulator bridge: "/vendor/serve-emu/ws?device=<id>" sends the access units of the script's
// "emulator" "clip" (H.264 Annex-B with access unit delimiters) one a message, each behind a
// 16-byte "SEMU" header, from its first keyframe and in a loop at the clip's "fps" (default 30);
// it answers {"type":"reset-video"} with the next keyframe and logs every other text message
// as "emu <id> <text>", its opening as "emu-open <id>" and its end as "emu closed <id>". A device
// id refuse-NNN has its upgrade refused with status NNN, as the input websocket's.
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';

let WebSocketServer = null;
try {
  ({ WebSocketServer } = createRequire(import.meta.url)('ws'));
} catch {
  // Without `ws` the input websocket is refused; the rest of the hub works.
}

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

const authNote = (req) => (req.headers.authorization ? ` authorization=${req.headers.authorization}` : '');

const part = (jpeg) =>
  Buffer.concat([
    Buffer.from(`--frame\r\nContent-Type: image/jpeg\r\nContent-Length: ${jpeg.length}\r\n\r\n`),
    jpeg,
    Buffer.from('\r\n'),
  ]);
const brokenImage = () => Buffer.concat([Buffer.from([0xff, 0xd8, 0xff, 0xe0]), Buffer.from('no picture here'), Buffer.from([0xff, 0xd9])]);

const serveMjpeg = (req, res, device, sim) => {
  const status = /^status-(\d{3})$/.exec(device);
  if (status) {
    res.writeHead(Number(status[1]), { 'Content-Type': 'text/plain' });
    res.end('no stream\n');
    return;
  }
  if (device === 'hugehead') {
    req.socket.write('HTTP/1.1 200 OK\r\nX-Filler: ' + 'f'.repeat(1 << 20));
    return;
  }
  const frames = (sim.frames ?? []).map((f) => fs.readFileSync(f));
  // The parts as they are, without chunk lines between them, until the connection closes.
  res.useChunkedEncodingByDefault = false;
  res.writeHead(200, { 'Content-Type': 'multipart/x-mixed-replace; boundary=frame', 'Cache-Control': 'no-store' });
  if (device === 'garbage') res.write(Buffer.concat([Buffer.from('garbage \xff\xd9 between parts\r\n', 'latin1'), part(brokenImage())]));
  let sent = 0;
  const timer = setInterval(() => {
    if ((device === 'close' || device === 'silent') && sent === 3) {
      if (device === 'close') {
        clearInterval(timer);
        res.end();
        req.socket.end();
      }
      return;
    }
    if (device === 'undecodable' || frames.length === 0) res.write(part(brokenImage()));
    else res.write(part(frames[sent % frames.length]));
    sent += 1;
  }, 1000 / (sim.fps ?? 30));
  res.on('close', () => {
    clearInterval(timer);
    log(`closed ${req.url}`);
  });
};

const inputSockets = WebSocketServer ? new WebSocketServer({ noServer: true }) : null;
const screenMessage = (screen) => Buffer.concat([Buffer.from([0x82]), Buffer.from(JSON.stringify(screen))]);

const serveInput = (ws, device, sim) => {
  const screen = { width: 390, height: 844, orientation: 'portrait', ...(sim.screen ?? {}) };
  if (device === 'unavailable') screen.inputUnavailable = true;
  ws.on('close', () => log(`input closed ${device}`));
  ws.send(screenMessage(screen));
  ws.send(Buffer.from([0x83]));
  if (device === 'input-close') {
    ws.close(1000);
    return;
  }
  ws.on('message', (data, binary) => {
    if (!binary || data.length === 0) return;
    const rest = data.subarray(1).toString('utf8');
    log(`input ${data[0]} ${rest}`);
    if (data[0] === 7) {
      try {
        screen.orientation = JSON.parse(rest).orientation;
        ws.send(screenMessage(screen));
      } catch {
        // not a rotation after all
      }
    }
  });
};

// The access units of an Annex-B stream, each starting at its delimiter (NAL type 9), and
// whether each holds an IDR slice.
const accessUnits = (data) => {
  const starts = [];
  for (let i = 0; i + 3 < data.length; ) {
    if (data[i] === 0 && data[i + 1] === 0 && data[i + 2] === 1) {
      starts.push([i, i + 3]);
      i += 3;
    } else if (data[i] === 0 && data[i + 1] === 0 && data[i + 2] === 0 && data[i + 3] === 1) {
      starts.push([i, i + 4]);
      i += 4;
    } else i += 1;
  }
  const units = [];
  let current = null;
  for (const [begin, header] of starts) {
    if ((data[header] & 0x1f) === 9 && current !== null) {
      units.push(data.subarray(current, begin));
      current = begin;
    } else if (current === null) current = begin;
  }
  if (current !== null) units.push(data.subarray(current));
  const idr = units.map((u) => {
    for (let i = 0; i + 3 < u.length; i++) if (u[i] === 0 && u[i + 1] === 0 && u[i + 2] === 1 && (u[i + 3] & 0x1f) === 5) return true;
    return false;
  });
  return { units, idr };
};

const serveEmulator = (ws, device, emu) => {
  log(`emu-open ${device}`);
  let clip = { units: [], idr: [] };
  try {
    clip = accessUnits(fs.readFileSync(emu.clip));
  } catch {
    // no clip: the bridge stays silent
  }
  const { units, idr } = clip;
  const nextKey = (after) => {
    for (let k = 1; k <= units.length; k++) if (idr[(after + k) % units.length]) return (after + k) % units.length;
    return 0;
  };
  let at = units.length ? nextKey(-1) : 0;
  const timer = setInterval(() => {
    if (!units.length || ws.readyState !== 1) return;
    const header = Buffer.alloc(16);
    header.write('SEMU', 0, 'latin1');
    header[4] = 1;
    header[5] = idr[at] ? 1 : 0;
    ws.send(Buffer.concat([header, units[at]]));
    at = (at + 1) % units.length;
  }, 1000 / (emu.fps ?? 30));
  ws.on('message', (data, binary) => {
    if (binary) return;
    const text = data.toString('utf8');
    try {
      if (JSON.parse(text).type === 'reset-video') {
        at = nextKey(at - 1);
        return;
      }
    } catch {
      // logged as it came
    }
    log(`emu ${device} ${text}`);
  });
  ws.on('close', () => {
    clearInterval(timer);
    log(`emu closed ${device}`);
  });
};

const ONE_PIXEL_PNG =
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==';
let booted = false;
const server = http.createServer(async (req, res) => {
  const body = await readBody(req);
  log(`${req.method} ${req.url}${body ? ' ' + body : ''}${authNote(req)}`);
  const now = script();
  const video = /^\/vendor\/serve-sim\/helper\/([^/?]+)\/stream\.mjpeg$/.exec(req.url);
  if (req.method === 'GET' && video) {
    serveMjpeg(req, res, decodeURIComponent(video[1]), now.simulator ?? {});
  } else if (req.url === '/readyz') {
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
  } else if (req.method === 'POST' && req.url === '/vendor/serve-sim/grid/api/shutdown') {
    reply(res, now.simShutdown, { ok: true });
  } else if (req.method === 'POST' && /^\/vendor\/serve-(sim|emu)\/api\/screenshot\?device=/.test(req.url)) {
    // "screenshot": {"base64": the image} or {"status": NNN}; a 1 x 1 PNG by default.
    const shot = now.screenshot ?? {};
    if (shot.status) {
      res.writeHead(shot.status);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': 'image/png' });
    res.end(Buffer.from(shot.base64 ?? ONE_PIXEL_PNG, 'base64'));
  } else {
    res.writeHead(404);
    res.end();
  }
});
server.on('upgrade', (req, socket, head) => {
  log(`UPGRADE ${req.url}${authNote(req)}`);
  const url = new URL(req.url, 'http://hub');
  const device = url.searchParams.get('device') ?? '';
  const refuse = /^refuse-(\d{3})$/.exec(device);
  if (url.pathname === '/vendor/serve-emu/ws' && inputSockets && !refuse) {
    inputSockets.handleUpgrade(req, socket, head, (ws) => serveEmulator(ws, device, script().emulator ?? {}));
    return;
  }
  if (url.pathname !== '/vendor/serve-sim/helper/ws' || refuse || !inputSockets) {
    const code = refuse ? refuse[1] : inputSockets ? '404' : '501';
    socket.end(`HTTP/1.1 ${code} Refused\r\nContent-Length: 0\r\nConnection: close\r\n\r\n`);
    return;
  }
  inputSockets.handleUpgrade(req, socket, head, (ws) => serveInput(ws, device, script().simulator ?? {}));
});
server.listen(port, host, () => {
  console.log(`listening on ${host}:${server.address().port}`);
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
