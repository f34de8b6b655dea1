// The pages of forms: a chart filled in with the keyboard alone and
// without JavaScript, its curves inline (three of them), its days and its
// links to the API's formats; a refused value beside its field with the
// command line's message; a forecast and a comparison of persons picked
// from NAMES.DAT; a name added and removed.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { browserKit, launch, startServer, commandLine } from './support.mjs';

const kit = await browserKit();
let browser;
let server;

before(async () => {
  browser = await launch(kit);
  server = await startServer();
  commandLine(server.dir, ['names', 'add', 'Ann Lee', '1970-01-01']);
  commandLine(server.dir, ['names', 'add', 'Bob Day', '1968-07-04']);
  const page = await browser.newPage();
  await page.goto(server.url);
  await page.close();
});
after(async () => {
  await browser.close();
  await server.stop();
});

test('a chart filled in with the keyboard, without JavaScript, shows its three curves', async () => {
  const context = await kit.chromium.launch({ executablePath: kit.chromiumPath, args: ['--disable-gpu'] })
    .then((b) => b.newContext({ javaScriptEnabled: false }));
  const page = await context.newPage();
  await page.goto(server.url.replace('/?', '/chart?'));
  await page.focus('#entry');
  // The person typed: past the picker to the name, then each field in turn.
  await page.keyboard.press('Tab');
  await page.keyboard.type('Cy Dee');
  await page.keyboard.press('Tab');
  await page.keyboard.type('1980-05-05');
  await page.keyboard.press('Tab');
  await page.keyboard.type('2026-01-01');
  await page.keyboard.press('Tab');
  await page.keyboard.type('60');
  await page.keyboard.press('Enter');
  await page.waitForSelector('main svg');
  assert.match(page.url(), /name=Cy\+Dee&birth=1980-05-05&from=2026-01-01&days=60/);
  const svg = await page.$eval('main svg', (e) => e.outerHTML);
  const expected = commandLine(server.dir, ['chart', 'Cy Dee', '1980-05-05', '--from', '2026-01-01',
                                            '--days', '60', '-f', 'svg']).toString();
  const curves = (text) => (text.match(/<(path|polyline)\b/g) || []).length;
  assert.equal(curves(svg), curves(expected), 'the curves of the command line');
  assert.ok(curves(svg) >= 3, 'three curves at least');
  assert.equal(await page.$$eval('main table tbody tr', (r) => r.length), 60);
  assert.equal(await page.$eval('main table tbody tr td', (d) => d.textContent), '2026-01-01');
  const links = await page.$$eval('main a[href^="/api/"]', (as) => as.map((a) => a.getAttribute('href')));
  for (const format of ['pdf', 'csv', 'json']) {
    const spacing = format === 'pdf' ? '&spacing=single' : '';
    assert.ok(links.includes(`/api/v1/chart?name=Cy%20Dee&birth=1980-05-05&from=2026-01-01&days=60${spacing}&format=${format}`), links.join(' '));
  }
  assert.ok(links.some((l) => l.startsWith('/api/v1/chart.ics?')));
  await context.browser().close();
});

test('a refused value stands beside its field with the command line message', async () => {
  const page = await browser.newPage();
  const response = await page.goto(`${server.base}/chart?entry=1&days=40000&from=2026-01-01`);
  assert.equal(response.status(), 400);
  assert.equal(await page.getAttribute('#days', 'aria-invalid'), 'true');
  assert.equal(await page.textContent('#days-error'),
               '--days "40000": the number of days must be 1 to 32767');
  assert.equal(await page.inputValue('#days'), '40000', 'the value typed is kept');
  const birth = await page.goto(`${server.base}/compat?entry=1&name2=Dee&birth2=1964-02-30`);
  assert.equal(birth.status(), 400);
  assert.match(await page.textContent('#birth2-error'), /^birthdate "1964-02-30": /);
  await page.close();
});

test('a forecast and a comparison of persons picked from NAMES.DAT', async () => {
  const page = await browser.newPage();
  await page.goto(`${server.base}/forecast`);
  assert.deepEqual(await page.$$eval('#entry option', (os) => os.map((o) => o.value)), ['', '1', '2']);
  await page.selectOption('#entry', '2');
  await page.fill('#date', '2026-02-14');
  await page.click('button[type=submit]');
  await page.waitForSelector('main pre');
  assert.equal(await page.textContent('main pre'),
               commandLine(server.dir, ['forecast', '@2', '--date', '2026-02-14']).toString());
  await page.goto(`${server.base}/compat?entry=1&entry2=2&date=2026-02-14`);
  assert.equal(await page.textContent('main pre'),
               commandLine(server.dir, ['compat', '@1', '@2', '--date', '2026-02-14']).toString());
  await page.close();
});

test('a name added and removed on the names page', async () => {
  const page = await browser.newPage();
  await page.goto(`${server.base}/names`);
  await page.fill('#name', 'Eve Ng');
  await page.fill('#birth', '1990-03-04');
  await page.click('button:text("Add the name")');
  await page.waitForSelector('td:text("Eve Ng")');
  assert.match(commandLine(server.dir, ['names', '-f', 'csv']).toString(), /^3,Eve Ng,1990-03-04\r?$/m);
  await page.click('button[aria-label="Remove 3"]');
  await page.waitForSelector('td:text("Eve Ng")', { state: 'detached' });
  assert.doesNotMatch(commandLine(server.dir, ['names', '-f', 'csv']).toString(), /Eve Ng/);
  await page.fill('#name', 'Fay');
  await page.fill('#birth', '02-30-1990');
  await page.click('button:text("Add the name")');
  await page.waitForSelector('#birth-error');
  assert.match(await page.textContent('#birth-error'), /^birthdate "02-30-1990": /);
  await page.close();
});
