// The figures of trvl serve for `make bench`, one row a line as
// FIGURE<tab>VALUE<tab>GOAL<tab>yes|NO (bench/figures.cpp puts them in its
// table): from a key pressed in the page to the changed row in its DOM
// (median of 100 keys, in the page's own clock), /api/v1/forecast requests
// a second with 32 connections (wrk), a 32,767-day JSON chart over HTTP
// beside the command line (median of 9 each), the server's memory idle
// and for each terminal session (proportional set sizes, the sessions'
// programs included), from a tab closed to its run's end (the longest of
// 5), and from SIGINT and SIGTERM to the end of the server and of every
// run of its tabs.
//   node bench/serve_figures.mjs TRVL
import { spawn, execFileSync } from 'node:child_process';
import { readFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import http from 'node:http';

process.env.TRVL = process.argv[2] || process.env.TRVL;
const { browserKit, launch, startServer, waitForText, programsOf } =
  await import('../tests/browser/support.mjs');

function row(figure, value, goal, holds) {
  console.log([figure, value, goal, goal === '-' ? '-' : holds ? 'yes' : 'NO'].join('\t'));
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Proportional set size in MB, from /proc.
function pssMb(pid) {
  const text = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  return Number(/^Pss:\s+(\d+) kB/m.exec(text)[1]) / 1024;
}

// Whether the process has ended (gone, or a zombie not yet reaped).
function ended(pid) {
  try {
    return /^\d+ \(.*\) Z /.test(readFileSync(`/proc/${pid}/stat`, 'utf8'));
  } catch {
    return true;
  }
}

// Milliseconds from start until condition() holds, looked at every 2 ms.
async function msUntil(condition, start) {
  while (!condition()) await new Promise((r) => setTimeout(r, 2));
  return Number(process.hrtime.bigint() - start) / 1e6;
}

// A tab of the PC screen at the main menu, or (chart) in the chart's dialog.
async function tabAtMenu(browser, url, chart = false) {
  const tab = await browser.newPage();
  await tab.goto(url);
  await waitForText(tab, 'Version 4.4');
  await tab.keyboard.press('Space');
  await waitForText(tab, '* * * M A I N  M E N U * * *');
  if (chart) {
    await tab.keyboard.press('b');
    await waitForText(tab, 'What is the starting date');
  }
  return tab;
}

function timeGet(server, path) {
  return new Promise((resolve, reject) => {
    const start = process.hrtime.bigint();
    http.get({ host: '127.0.0.1', port: server.port, path,
               headers: { Authorization: `Bearer ${server.token}` } }, (response) => {
      response.on('data', () => {});
      response.on('end', () => resolve(Number(process.hrtime.bigint() - start) / 1e6));
    }).on('error', reject);
  });
}

function timeCommand(dir, args) {
  return new Promise((resolve, reject) => {
    const start = process.hrtime.bigint();
    const child = spawn(process.env.TRVL, args, { cwd: dir, stdio: ['ignore', 'ignore', 'inherit'] });
    child.on('exit', () => resolve(Number(process.hrtime.bigint() - start) / 1e6));
    child.on('error', reject);
  });
}

const kit = await browserKit();
const server = await startServer({ args: ['--sessions', '8'] });
execFileSync(process.env.TRVL, ['names', 'add', 'Ann Lee', '1970-01-01'], { cwd: server.dir });
await new Promise((r) => setTimeout(r, 500));
const idle = pssMb(server.child.pid);

// The key in the page to the changed row: a digit and Backspace in turn in
// the chart's date field.
const browser = await launch(kit);
const page = await browser.newPage();
await page.goto(server.url);
await waitForText(page, 'Version 4.4');
await page.keyboard.press('Space');
await waitForText(page, '* * * M A I N  M E N U * * *');
await page.keyboard.press('b');
await waitForText(page, 'What is the starting date');
await page.evaluate(() => {
  window.latencies = [];
  document.addEventListener('keydown', () => { window.pressed = performance.now(); }, true);
  new MutationObserver(() => {
    if (window.pressed) {
      window.latencies.push(performance.now() - window.pressed);
      window.pressed = 0;
    }
  }).observe(document.querySelector('#screen .xterm-rows'),
             { subtree: true, childList: true, characterData: true });
});
for (let k = 0; k < 100; ++k) {
  await page.keyboard.press(k % 2 === 0 ? '1' : 'Backspace');
  await page.waitForFunction((n) => window.latencies.length >= n, k + 1);
}
const keyMs = median(await page.evaluate(() => window.latencies));
row('trvl serve: key pressed in the page to the changed row in its DOM (median of 100)',
    `${keyMs.toFixed(1)} ms`, 'under 25 ms', keyMs < 25);

// The sessions' memory: 4 more tabs at the menu.
const tabs = [];
for (let k = 0; k < 4; ++k) {
  const tab = await browser.newPage();
  await tab.goto(server.url);
  await waitForText(tab, 'Version 4.4');
  tabs.push(tab);
}
await new Promise((r) => setTimeout(r, 500));
const withSessions = pssMb(server.child.pid) + programsOf(server).reduce((sum, pid) => sum + pssMb(pid), 0);
const sessionsBefore = 1;  // the first page's run, counted in neither figure
const perSession = (withSessions - idle) / (tabs.length + sessionsBefore);
row('trvl serve: memory idle (Pss)', `${idle.toFixed(1)} MB`, 'under 16 MB', idle < 16);
row('trvl serve: memory for each terminal session, its trvl included (Pss)',
    `${perSession.toFixed(1)} MB`, 'under 8 MB', perSession < 8);

// A closed tab hangs its run up.
const hangUps = [];
for (let k = 0; k < 5; ++k) {
  const before = programsOf(server);
  const tab = await tabAtMenu(browser, server.url, k % 2 === 1);
  const run = programsOf(server).find((pid) => !before.includes(pid));
  const start = process.hrtime.bigint();
  await tab.close();
  hangUps.push(await msUntil(() => ended(run), start));
}
const hangUp = Math.max(...hangUps);
row('trvl serve: a tab closed to its run ended (longest of 5)', `${hangUp.toFixed(0)} ms`,
    'within 1 s', hangUp < 1000);
await browser.close();

// /api/v1/forecast with 32 connections.
try {
  const out = execFileSync('wrk', ['-t', '4', '-c', '32', '-d', '5s', '-H',
    `Authorization: Bearer ${server.token}`,
    `${server.base}/api/v1/forecast?entry=1&date=2026-01-01&format=json`]).toString();
  // Answers beyond the rate limit of one client (429) are counted apart.
  const [, requests, seconds] = /(\d+) requests in ([\d.]+)s/.exec(out);
  const refused = Number((/Non-2xx or 3xx responses: (\d+)/.exec(out) || [0, 0])[1]);
  const rate = (Number(requests) - refused) / Number(seconds);
  row('trvl serve: /api/v1/forecast answered, 32 connections (wrk, 5 s)',
      `${rate.toFixed(0)} requests/s${refused ? `, ${(refused / Number(seconds)).toFixed(0)}/s more refused (one client's rate limit)` : ''}`,
      'at least 5,000 requests/s', rate >= 5000);
} catch (e) {
  row('trvl serve: /api/v1/forecast answered, 32 connections (wrk, 5 s)', 'failed (wrk)', 'at least 5,000 requests/s', false);
}

// The longest JSON chart over HTTP and on the command line, in turn.
const http32767 = [];
const command32767 = [];
const dir = mkdtempSync(join(tmpdir(), 'trvl-figures-'));
execFileSync(process.env.TRVL, ['names', 'add', 'Ann Lee', '1970-01-01'], { cwd: dir });
for (let k = 0; k < 9; ++k) {
  http32767.push(await timeGet(server, '/api/v1/chart?entry=1&from=2026-01-01&days=32767&format=json'));
  command32767.push(await timeCommand(dir, ['chart', '@1', '--from', '2026-01-01', '--days', '32767', '-f', 'json']));
}
const ratio = median(http32767) / median(command32767);
row('trvl serve: 32,767-day JSON chart over HTTP / trvl chart -f json (median of 9)',
    `${median(http32767).toFixed(1)} / ${median(command32767).toFixed(1)} ms = ${ratio.toFixed(2)}`,
    'at most 1.5', ratio <= 1.5);
await server.stop();

// SIGINT and SIGTERM end the server and every run of its tabs, some at the
// menu and some in a dialog, with status 0.
const stops = [];
let stoppedWell = true;
for (const signal of ['SIGINT', 'SIGTERM']) {
  const served = await startServer({ args: ['--sessions', '8'] });
  const tabs = await launch(kit);
  for (let k = 0; k < 4; ++k) await tabAtMenu(tabs, served.url, k % 2 === 1);
  const runs = programsOf(served);
  const start = process.hrtime.bigint();
  served.child.kill(signal);
  stops.push(await msUntil(() => served.child.exitCode !== null || served.child.signalCode !== null
    ? runs.every(ended) : false, start));
  stoppedWell &&= runs.length === 4 && served.child.exitCode === 0;
  await tabs.close();
}
row('trvl serve: SIGINT, SIGTERM to the server and its 4 runs ended',
    `${stops[0].toFixed(0)} ms, ${stops[1].toFixed(0)} ms${stoppedWell ? '' : ' (not all, or not status 0)'}`,
    'within 2 s', stoppedWell && Math.max(...stops) < 2000);
