// The PC screen in the browser: the real trvl of each tab read from the
// page's DOM, a chart made with keys and with clicks, the end of a run and
// a new one, a closed tab's run hung up, and the sessions' limit.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  browserKit, launch, startServer, programsOf, waitUntil, rows, waitForText, clickCell, findText,
} from './support.mjs';

const kMenuTitle = '* * * M A I N  M E N U * * *';
const kit = await browserKit();
let browser;
let server;

before(async () => {
  browser = await launch(kit);
  server = await startServer({ args: ['--sessions', '3'] });
});
after(async () => {
  await browser.close();
  const ended = await server.stop();
  assert.deepEqual(ended, { code: 0, signal: null }, 'trvl serve ends with status 0 on SIGTERM');
});

// A tab at the menu, the logo ended by a key.
async function atMenu() {
  const page = await browser.newPage();
  await page.goto(server.url);
  assert.equal(new URL(page.url()).search, '', 'the token leaves the address for a cookie');
  assert.ok(await waitForText(page, 'Version 4.4'),
            `${await page.textContent('#notice-text')}\n${(await rows(page)).join('\n')}`);
  await page.keyboard.press('Space');
  assert.ok(await waitForText(page, kMenuTitle), (await rows(page)).join('\n'));
  return page;
}

// Up to the chart's cover sheet question, for Ann Lee, born 4 July 1776,
// from 9 June 1995, for so many days.
async function toCoverQuestion(page, days) {
  assert.ok(await waitForText(page, 'What is the starting date'), (await rows(page)).join('\n'));
  await page.keyboard.type('06091995');
  assert.ok(await waitForText(page, 'Who is this biorhythm for?'));
  await page.keyboard.type('Ann Lee');
  await page.keyboard.press('Enter');
  assert.ok(await waitForText(page, 'What is the birthdate'));
  await page.keyboard.type('07041776');
  assert.ok(await waitForText(page, 'want the chart to be?'));
  await page.keyboard.type(days);
  await page.keyboard.press('Enter');
  assert.ok(await waitForText(page, 'Do you want to print cover sheet (Y/n)?'));
}

// Up to the output question of a chart of 25 days without a cover sheet.
async function toOutputQuestion(page) {
  await toCoverQuestion(page, '25');
  await page.keyboard.press('n');
  assert.ok(await waitForText(page, 'Print to (S)creen or (P)rinter?'));
}

async function chartShown(page) {
  assert.ok(await waitForText(page, 'BIORHYTHM FOR ANN LEE', 1), (await rows(page)).join('\n'));
  assert.ok(await waitForText(page, 'FRI  JUN  9  1995', 3), (await rows(page)).join('\n'));
}

test('the menu is read from the DOM, all 25 rows of 80 columns', async () => {
  const page = await atMenu();
  const screen = await rows(page);
  assert.equal(screen.length, 25);
  for (const row of screen) assert.equal(row.length, 80);
  for (const item of ['(B)iorhythm', '(F)orecast', '(C)ompatibility', '(E)xit - Return To DOS']) {
    assert.ok(screen.some((r) => r.includes(item)), item);
  }
  const blue = await page.$eval('#screen .xterm-rows', (e) => {
    const span = [...e.querySelectorAll('span')].find((s) => s.textContent.includes('iorhythm'));
    return span ? getComputedStyle(span).backgroundColor : '';
  });
  assert.equal(blue, 'rgb(0, 0, 170)', 'the PC blue of the work area, in true colour');
  await page.close();
});

test('a chart on the screen with keys', async () => {
  const page = await atMenu();
  await page.keyboard.press('b');
  await toOutputQuestion(page);
  await page.keyboard.press('s');
  await chartShown(page);
  await page.keyboard.press('Escape');
  await page.close();
});

test('a chart on the screen with clicks on the menu and on the answer', async () => {
  const page = await atMenu();
  const item = await findText(page, '(B)iorhythm');
  await clickCell(page, item.row, item.column + 1);
  await toOutputQuestion(page);
  const answer = await findText(page, '(S)creen');
  await clickCell(page, answer.row, answer.column + 1);
  await chartShown(page);
  await page.close();
});

test('a chart printed in the page is offered there as its PDF, and saved as at a terminal', async () => {
  const page = await atMenu();
  await page.keyboard.press('b');
  await toCoverQuestion(page, '3');
  await page.keyboard.press('y');
  assert.ok(await waitForText(page, 'Press <ENTER> to SINGLE space'));
  await page.keyboard.press('Enter');
  assert.ok(await waitForText(page, 'Press ANY KEY to Print or <ESC> to abort'));
  await page.keyboard.press('Space');
  await page.waitForSelector('#printout-list a');
  const link = await page.$eval('#printout-list a', (a) => ({ href: a.href, text: a.textContent }));
  assert.equal(link.text, 'TRIVELO chart for ANN LEE');
  const response = await page.request.get(link.href);
  assert.equal(response.status(), 200);
  assert.equal(response.headers()['content-type'], 'application/pdf');
  const pdf = join(server.dir, 'offered.pdf');
  writeFileSync(pdf, await response.body());
  const text = execFileSync('pdftotext', ['-layout', pdf, '-']).toString();
  assert.match(text, /ANN LEE/);
  assert.match(text, /JUN +9 +1995/);
  const saved = readdirSync(server.dir).filter((f) => /^LPT1-.*\.PDF$/.test(f));
  assert.equal(saved.length, 1, 'the PDF file of a run without a print queue');
  assert.ok(readdirSync(server.dir).includes('LPT1.PRN'));
  await page.close();
});

test('the program ends, the page says so and a new run starts', async () => {
  const page = await atMenu();
  await page.keyboard.press('e');
  assert.ok(await waitUntil(() => page.isVisible('#notice')), 'the notice shows');
  assert.equal(await page.textContent('#notice-text'), 'The program has ended.');
  await page.click('#new-run');
  assert.ok(await waitForText(page, 'Version 4.4'));
  await page.close();
});

test('a closed tab hangs up its run', async () => {
  const before = programsOf(server);
  const page = await atMenu();
  const during = programsOf(server).filter((pid) => !before.includes(pid));
  assert.equal(during.length, 1, 'one run for the tab');
  await page.close();
  assert.ok(await waitUntil(() => !programsOf(server).includes(during[0]), 5000),
            'the run ends once its tab is closed');
});

test('a tab beyond the sessions allowed gets a page that says why', async () => {
  const pages = [];
  for (let k = 0; k < 3; ++k) pages.push(await atMenu());
  const response = await (await browser.newPage()).goto(server.base + '/');
  assert.equal(response.status(), 503);
  assert.match(await response.text(), /All the terminal sessions this server allows are in use/);
  for (const page of pages) await page.close();
  assert.ok(await waitUntil(async () => {
    const page = await browser.newPage();
    const status = (await page.goto(server.base + '/')).status();
    await page.close();
    return status === 200;
  }), 'the sessions are free again once their tabs are closed');
});
