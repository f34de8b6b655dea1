// Who is let in: without the token nothing is run or read, a foreign Host
// header and a WebSocket from a foreign origin are refused, the token
// moves from the address into a strict cookie, and every response carries
// the page's policy.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { networkInterfaces, tmpdir } from 'node:os';
import { join } from 'node:path';
import https from 'node:https';
import {
  browserKit, launch, startServer, programsOf, rawRequest, upgradeHeaders,
} from './support.mjs';

const kit = await browserKit();
let browser;
let server;

before(async () => {
  browser = await launch(kit);
  server = await startServer();
});
after(async () => {
  await browser.close();
  await server.stop();
});

test('without the token the browser gets 401, and nothing is run or read', async () => {
  const page = await browser.newPage();
  for (const path of ['/', '/api/v1/names', '/api/v1/forecast?entry=1', '/assets/page.js']) {
    const response = await page.goto(server.base + path);
    assert.equal(response.status(), 401, path);
  }
  const response = await page.goto(`${server.base}/?token=${'0'.repeat(32)}`);
  assert.equal(response.status(), 401, 'a wrong token');
  await page.close();
  assert.deepEqual(programsOf(server), []);
  assert.deepEqual(readdirSync(server.dir), [], 'no data file read into being');
  const api = await rawRequest(server, { path: '/api/v1/chart?entry=1' });
  assert.equal(api.status, 401);
  assert.match(JSON.parse(api.body).error, /no access token/);
});

test('the token of the address becomes an HttpOnly, SameSite=Strict cookie', async () => {
  const response = await rawRequest(server, { path: `/?token=${server.token}&x=1` });
  assert.equal(response.status, 303);
  assert.equal(response.headers.location, '/?x=1');
  assert.equal(response.headers['set-cookie'][0],
               `trvl_${server.port}=${server.token}; Path=/; HttpOnly; SameSite=Strict`);
  const page = await browser.newPage();
  await page.goto(server.url);
  const cookies = await browser.cookies(server.base);
  assert.equal(cookies.length, 1);
  assert.equal(cookies[0].httpOnly, true);
  assert.equal(cookies[0].sameSite, 'Strict');
  assert.equal(await page.evaluate(() => document.cookie), '', 'no script sees it');
  await page.close();
});

test('a foreign Host header is refused, the listening address taken', async () => {
  const bearer = { Authorization: `Bearer ${server.token}` };
  for (const host of ['evil.example', `evil.example:${server.port}`, `127.0.0.1:${server.port + 1}`]) {
    const response = await rawRequest(server, { path: '/api/v1/names', headers: { ...bearer, Host: host } });
    assert.equal(response.status, 400, host);
    assert.match(JSON.parse(response.body).error, /not the address trvl serve listens on/);
  }
  for (const host of [`127.0.0.1:${server.port}`, `localhost:${server.port}`]) {
    const response = await rawRequest(server, { path: '/api/v1/names', headers: { ...bearer, Host: host } });
    assert.equal(response.status, 200, host);
  }
});

test("a WebSocket must come from the page's own origin", async () => {
  for (const origin of ['http://evil.example', `http://localhost:${server.port}`, 'null', '']) {
    const response = await rawRequest(server, { path: '/session', headers: upgradeHeaders(server, origin) });
    assert.equal(response.status, 403, origin);
  }
  const own = await rawRequest(server, { path: '/session', headers: upgradeHeaders(server, server.base) });
  assert.equal(own.status, 101);
});

test("a page of another site cannot open the server's terminal", async () => {
  const page = await browser.newPage();
  await page.goto(server.url);
  const other = await browser.newPage();
  await other.goto('data:text/html,<p>elsewhere</p>');
  const opened = await other.evaluate((url) => new Promise((resolve) => {
    const socket = new WebSocket(url);
    socket.onopen = () => resolve(true);
    socket.onerror = () => resolve(false);
  }), `ws://${server.host}/session`);
  assert.equal(opened, false);
  await page.close();
  await other.close();
});

test('every response carries the policy, nosniff and no caching', async () => {
  const bearer = { Authorization: `Bearer ${server.token}` };
  for (const path of ['/api/v1/names', '/api/v1/nothing', '/assets/page.js', '/']) {
    const response = await rawRequest(server, { path, headers: bearer });
    assert.match(response.headers['content-security-policy'], /^default-src 'self'/, path);
    assert.equal(response.headers['x-content-type-options'], 'nosniff', path);
    assert.equal(response.headers['cache-control'], 'no-store', path);
  }
});

test('guessing the token is cut short with 429', async () => {
  // A second apart from the refusals of the tests before.
  await new Promise((r) => setTimeout(r, 1100));
  const statuses = [];
  for (let k = 0; k < 30; ++k) {
    statuses.push((await rawRequest(server, { path: `/?token=${k}` })).status);
  }
  assert.ok(statuses.slice(0, 20).every((s) => s === 401), statuses.join(' '));
  assert.ok(statuses.slice(20).every((s) => s === 429), statuses.join(' '));
});

test('with --cert and --key it speaks HTTPS, its cookie Secure', async () => {
  const keys = await startServer();
  const cert = join(keys.dir, 'cert.pem');
  const key = join(keys.dir, 'key.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-subj', '/CN=127.0.0.1',
                           '-days', '1', '-keyout', key, '-out', cert], { stdio: 'ignore' });
  await keys.stop();
  const secure = await startServer({ args: ['--cert', cert, '--key', key] });
  assert.match(secure.url, /^https:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]{32}$/);
  const response = await new Promise((resolve, reject) => {
    https.get({ host: '127.0.0.1', port: secure.port, path: `/?token=${secure.token}`,
                rejectUnauthorized: false }, resolve).on('error', reject);
  });
  assert.equal(response.statusCode, 303);
  assert.match(response.headers['set-cookie'][0], /; HttpOnly; SameSite=Strict; Secure$/);
  response.resume();
  await secure.stop();
  await assert.rejects(startServer({ args: ['--cert', key, '--key', key] }),
                       /cannot be used for HTTPS/);
});

// Any address of 127/8 is loopback and listened on without a word; one that
// other machines can reach (this host's own, or all of them) is told on
// standard error with what then guards the server.
test('an address other machines can reach is told on standard error', async () => {
  const reachable = Object.values(networkInterfaces()).flat()
    .find((a) => a.family === 'IPv4' && !a.internal)?.address ?? '0.0.0.0';
  const keys = mkdtempSync(join(tmpdir(), 'trvl-keys-'));
  const cert = join(keys, 'cert.pem');
  const key = join(keys, 'key.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-subj', '/CN=trvl',
                           '-days', '1', '-keyout', key, '-out', cert], { stdio: 'ignore' });
  const plain = 'trvl serve: listening on an address other machines can reach; the token in the '
    + 'address above is the only guard, and it travels unencrypted: give --cert and --key for HTTPS';
  const tls = 'trvl serve: listening on an address other machines can reach; anyone with the token '
    + 'in the address above can use the program and the names';
  for (const [listen, args, said] of [
    ['127.0.0.1:0', [], ''],
    ['127.0.0.2:0', [], ''],
    [`${reachable}:0`, [], `${plain}\n`],
    [`${reachable}:0`, ['--cert', cert, '--key', key], `${tls}\n`],
  ]) {
    const served = await startServer({ listen, args });
    assert.ok(served.url.startsWith(`http${args.length ? 's' : ''}://`), served.url);
    assert.deepEqual(await served.stop(), { code: 0, signal: null }, listen);
    assert.equal(served.stderr(), said, `${listen} ${args.join(' ')}`);
  }
});
