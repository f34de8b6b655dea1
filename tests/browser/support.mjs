// What the browser tests share: the real `trvl serve` started in a fresh
// directory (its address read from its first line), headless chromium
// driven by playwright-core, the PC screen's rows read from the page's DOM,
// and requests sent with headers a browser would not let a page set.
// A test file that cannot run (no chromium on PATH, no playwright-core in
// web/node_modules) says why and exits with 77, which ctest shows as
// skipped.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import http from 'node:http';

export const kSkipped = 77;
const here = dirname(fileURLToPath(import.meta.url));
const playwrightPath = join(here, '..', '..', 'web', 'node_modules', 'playwright-core', 'index.mjs');

export const trvl = process.env.TRVL || join(here, '..', '..', 'build', 'trvl');

function onPath(name) {
  for (const dir of (process.env.PATH || '').split(':')) {
    if (dir && existsSync(join(dir, name))) return join(dir, name);
  }
  return null;
}

// The chromium of PATH and playwright-core, or the reason the tests skip.
export async function browserKit() {
  const chromiumPath = onPath('chromium');
  if (!chromiumPath) {
    console.log('SKIPPED: no chromium on PATH (Debian package chromium)');
    process.exit(kSkipped);
  }
  if (!existsSync(playwrightPath)) {
    console.log('SKIPPED: no playwright-core in web/node_modules (npm ci in web/)');
    process.exit(kSkipped);
  }
  const { chromium } = await import(playwrightPath);
  return { chromium, chromiumPath };
}

// A browser of its own profile, started fresh.
export async function launch(kit) {
  const profile = mkdtempSync(join(tmpdir(), 'trvl-browser-'));
  return kit.chromium.launchPersistentContext(profile, {
    executablePath: kit.chromiumPath,
    headless: true,
    viewport: { width: 1024, height: 700 },
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--no-first-run'],
  });
}

// `trvl serve` on a free port of loopback (or of listen) in a new directory
// with files (name: contents), no print queue, its address and token once
// it listens; once it has ended, stderr() is all it wrote there.
export async function startServer({ files = {}, args = [], env = {}, listen = '127.0.0.1:0' } = {}) {
  const dir = mkdtempSync(join(tmpdir(), 'trvl-serve-'));
  for (const [name, contents] of Object.entries(files)) writeFileSync(join(dir, name), contents);
  const child = spawn(trvl, ['serve', '--listen', listen, ...args], {
    cwd: dir,
    env: { ...process.env, CUPS_SERVER: '/nonexistent/cups.sock', ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const url = await new Promise((resolve, reject) => {
    const lines = createInterface({ input: child.stdout });
    lines.once('line', resolve);
    child.once('exit', (code) => reject(new Error(`trvl serve ended (${code}): ${stderr}`)));
  });
  const address = new URL(url);
  const ended = new Promise((resolve) => child.once('close', (code, signal) => resolve({ code, signal })));
  return {
    dir, url, child, ended,
    base: `${address.protocol}//${address.host}`,
    host: address.host,
    port: Number(address.port),
    token: address.searchParams.get('token'),
    stderr: () => stderr,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      return ended;
    },
  };
}

// The programs the server runs now: its children's process ids.
export function programsOf(server) {
  try {
    return execFileSync('ps', ['-o', 'pid=', '--ppid', String(server.child.pid)])
      .toString().split('\n').map((s) => s.trim()).filter(Boolean).map(Number);
  } catch {
    return [];
  }
}

// Waits until condition() holds, polling; false after patience ms.
export async function waitUntil(condition, patience = 30000) {
  const end = Date.now() + patience;
  while (Date.now() < end) {
    if (await condition()) return true;
    await new Promise((r) => setTimeout(r, 50));
  }
  return false;
}

// The 25 rows of the PC screen as the page's DOM holds them.
export async function rows(page) {
  return page.$$eval('#screen .xterm-rows > div', (divs) => divs.map((d) => d.textContent));
}

// Waits until text stands at row (1-based) of the screen, or anywhere on
// it when row is 0.
export async function waitForText(page, text, row = 0, patience = 30000) {
  return waitUntil(async () => {
    const screen = await rows(page);
    return row > 0 ? (screen[row - 1] || '').includes(text) : screen.some((r) => r.includes(text));
  }, patience);
}

// A left click on the character at row, column (1-based) of the screen.
export async function clickCell(page, row, column) {
  const box = await page.$eval('#screen .xterm-screen', (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  const x = box.x + (column - 0.5) * (box.width / 80);
  const y = box.y + (row - 0.5) * (box.height / 25);
  await page.mouse.click(x, y);
}

// The row and column (1-based) where text first stands on the screen.
export async function findText(page, text) {
  const screen = await rows(page);
  for (let r = 0; r < screen.length; ++r) {
    const c = screen[r].indexOf(text);
    if (c >= 0) return { row: r + 1, column: c + 1 };
  }
  return null;
}

// A request with any headers (a browser sets Host and Origin itself).
export function rawRequest(server, { path = '/', method = 'GET', headers = {}, body } = {}) {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port: server.port, path, method, headers,
                                   setHost: !('Host' in headers) }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                                         body: Buffer.concat(chunks) }));
    });
    request.on('upgrade', (response, socket) => {
      socket.destroy();
      resolve({ status: response.statusCode, headers: response.headers, body: Buffer.alloc(0) });
    });
    request.on('error', reject);
    if (body !== undefined) request.write(body);
    request.end();
  });
}

// The headers of a WebSocket upgrade to the terminal session.
export function upgradeHeaders(server, origin) {
  return {
    Connection: 'Upgrade', Upgrade: 'websocket', 'Sec-WebSocket-Version': '13',
    'Sec-WebSocket-Key': 'dGhlIHNhbXBsZSBub25jZQ==', Origin: origin,
    Authorization: `Bearer ${server.token}`,
  };
}

// What the command line writes for these arguments, run in dir.
export function commandLine(dir, args) {
  return execFileSync(trvl, args, { cwd: dir, maxBuffer: 1 << 28 });
}
