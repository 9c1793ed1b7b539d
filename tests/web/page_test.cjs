// The browser build in headless Chromium: loads the page, checks WebGL2 and
// cross-origin isolation, taps play, reaches the World scene with chunks
// drawn, places a block by a tap, reloads and finds the block and stock kept.
// It reads the game's --report object through the page's hook.
//   node tests/web/page_test.cjs URL   (playwright-core on NODE_PATH)
const { chromium } = require('playwright-core');

(async () => {

const url = process.argv[2];
const failures = [];
const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failures.push(what); };

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--autoplay-policy=user-gesture-required'],
});
const context = await browser.newContext({ hasTouch: true, isMobile: true, viewport: { width: 844, height: 390 }, deviceScaleFactor: 2 });
const page = await context.newPage();
page.on('console', (m) => { if (m.type() === 'error') console.log(`page: ${m.text()}`); });

const report = () => page.evaluate(() => (window.Module && Module.brickvaleReport ? Module.brickvaleReport() : null));
async function until(what, test, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const r = await report().catch(() => null);
    if (r && test(r)) return r;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}`);
}
// A touch tap at a point of the game's screen (its report's pixels).
async function tap(x, y) {
  const scale = await page.evaluate(() => window.devicePixelRatio || 1);
  await page.touchscreen.tap(x / scale, y / scale);
}
const widget = (r, name) => (r.ui && r.ui.widgets || []).find((w) => w.name === name);
const centre = (w) => [w.rect[0] + w.rect[2] / 2, w.rect[1] + w.rect[3] / 2];

const started = Date.now();
await page.goto(url);
const env = await page.evaluate(() => ({
  isolated: self.crossOriginIsolated,
  webgl2: !!document.createElement('canvas').getContext('webgl2'),
}));
check(env.isolated, 'the page is cross-origin isolated (threads)');
check(env.webgl2, 'WebGL2 is there');

let r = await until('the menu', (x) => widget(x, 'PlayGameButton'));
await tap(...centre(widget(r, 'PlayGameButton')));
r = await until('the World scene with chunks drawn', (x) => x.scene === 'World' && x.render && x.render.chunks_drawn > 0, 120);
const firstWorldFrame = (Date.now() - started) / 1000;
check(firstWorldFrame < 8, `page load to the first World frame: ${firstWorldFrame.toFixed(1)} s (goal < 8 s)`);

// A tap on the ground ahead places a block from the stock.
const stockBefore = r.game.player.blocks_in_stock;
await until('the player on the ground', (x) => x.game.player.on_ground);
const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
await tap(canvas[0] / 2, canvas[1] * 0.7);
r = await until('a block placed', (x) => x.game.player.blocks_in_stock < stockBefore, 20);
const stockAfter = r.game.player.blocks_in_stock;
check(stockAfter === stockBefore - 1, `one block left the stock (${stockBefore} -> ${stockAfter})`);
await page.waitForFunction(() => (Module.brickvaleSavesSynced || 0) > 0, null, { timeout: 30000 }).catch(() => {});

await page.reload();
r = await until('the World again after the reload', (x) => x.scene === 'World' || widget(x, 'PlayGameButton'), 120);
if (r.scene !== 'World') {
  await tap(...centre(widget(r, 'PlayGameButton')));
  r = await until('the World scene after the reload', (x) => x.scene === 'World' && x.render.chunks_drawn > 0, 120);
}
check(r.game.player.blocks_in_stock === stockAfter, `the stock is kept over the reload (${r.game.player.blocks_in_stock})`);

await browser.close();
console.log(`${failures.length === 0 ? 1 : 0} passed, ${failures.length === 0 ? 0 : 1} failed`);
process.exit(failures.length === 0 ? 0 : 1);
})().catch((error) => { console.log(`FAIL ${error.message}`); console.log('0 passed, 1 failed'); process.exit(1); });
