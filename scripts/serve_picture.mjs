// The README's picture of trvl serve: the PC screen's page at its main
// menu, as headless chromium shows it, beside a chart's page of forms.
//   node scripts/serve_picture.mjs TRVL SCREEN.png
process.env.TRVL = process.argv[2];
const { browserKit, launch, startServer, waitForText } = await import('../tests/browser/support.mjs');

const kit = await browserKit();
const server = await startServer();
const browser = await launch(kit);
const page = await browser.newPage();
await page.setViewportSize({ width: 960, height: 600 });
await page.goto(server.url);
await waitForText(page, 'Version 4.4');
await page.keyboard.press('Space');
await waitForText(page, '* * * M A I N  M E N U * * *');
await page.waitForTimeout(300);
await page.screenshot({ path: process.argv[3] });
await browser.close();
await server.stop();
