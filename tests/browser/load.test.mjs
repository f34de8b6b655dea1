// Under load: 200 charts of 32,767 days asked at once while 8 tabs type
// their dialogs, every answer the command line's and every tab's screen
// right; and a new request served while 1,000 connections sit idle.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import http from 'node:http';
import net from 'node:net';
import {
  browserKit, launch, startServer, commandLine, waitForText, rows,
} from './support.mjs';

const kit = await browserKit();
let browser;
let server;

before(async () => {
  browser = await launch(kit);
  server = await startServer({ args: ['--sessions', '8'] });
  commandLine(server.dir, ['names', 'add', 'Ann Lee', '1970-01-01']);
});
after(async () => {
  await browser.close();
  await server.stop();
});

// The SHA-256 of a response's body, and its status.
function hashOf(path) {
  return new Promise((resolve, reject) => {
    const agent = new http.Agent({ keepAlive: false });
    http.get({ host: '127.0.0.1', port: server.port, path, agent,
               headers: { Authorization: `Bearer ${server.token}` } }, (response) => {
      const hash = createHash('sha256');
      response.on('data', (c) => hash.update(c));
      response.on('end', () => resolve({ status: response.statusCode, hash: hash.digest('hex') }));
      response.on('error', reject);
    }).on('error', reject);
  });
}

// A tab that types the chart dialog up to its output question.
async function typeDialog(k) {
  const page = await browser.newPage();
  await page.goto(server.url);
  assert.ok(await waitForText(page, 'Version 4.4', 0, 60000), `tab ${k}: the logo`);
  await page.keyboard.press('Space');
  assert.ok(await waitForText(page, '* * * M A I N  M E N U * * *', 0, 60000), `tab ${k}: the menu`);
  await page.keyboard.press('b');
  assert.ok(await waitForText(page, 'What is the starting date', 0, 60000));
  await page.keyboard.type('06091995');
  assert.ok(await waitForText(page, 'Who is this biorhythm for?', 0, 60000));
  await page.keyboard.type(`Tab Number ${k}`);
  await page.keyboard.press('Enter');
  assert.ok(await waitForText(page, 'What is the birthdate', 0, 60000));
  await page.keyboard.type('07041776');
  assert.ok(await waitForText(page, 'want the chart to be?', 0, 60000));
  await page.keyboard.type('25');
  await page.keyboard.press('Enter');
  assert.ok(await waitForText(page, 'Do you want to print cover sheet (Y/n)?', 0, 60000));
  await page.keyboard.press('n');
  assert.ok(await waitForText(page, 'Print to (S)creen or (P)rinter?', 0, 60000));
  await page.keyboard.press('s');
  assert.ok(await waitForText(page, `BIORHYTHM FOR TAB NUMBER ${k}`, 1, 60000),
            (await rows(page)).join('\n'));
  await page.close();
}

test('200 charts of 32,767 days at once and 8 tabs typing, all answered right', async () => {
  const path = '/api/v1/chart?entry=1&from=2026-01-01&days=32767&format=json';
  const expected = createHash('sha256')
    .update(commandLine(server.dir, ['chart', '@1', '--from', '2026-01-01', '--days', '32767', '-f', 'json']))
    .digest('hex');
  const charts = Array.from({ length: 200 }, () => hashOf(path));
  const tabs = Array.from({ length: 8 }, (_, k) => typeDialog(k + 1));
  const answers = await Promise.all(charts);
  await Promise.all(tabs);
  for (const answer of answers) assert.deepEqual(answer, { status: 200, hash: expected });
});

test('1,000 idle connections do not keep a new request from being served', async () => {
  const idle = [];
  for (let k = 0; k < 1000; ++k) {
    idle.push(await new Promise((resolve, reject) => {
      const socket = net.connect(server.port, '127.0.0.1', () => resolve(socket));
      socket.on('error', reject);
    }));
  }
  // A few of them have started a request and stopped.
  for (const socket of idle.slice(0, 100)) socket.write('GET /api/v1/names HTTP/1.1\r\nHost: 127.');
  const answer = await hashOf('/api/v1/forecast?entry=1&date=2026-01-01');
  assert.equal(answer.status, 200);
  const expected = createHash('sha256')
    .update(commandLine(server.dir, ['forecast', '@1', '--date', '2026-01-01'])).digest('hex');
  assert.equal(answer.hash, expected);
  for (const socket of idle) socket.destroy();
});
