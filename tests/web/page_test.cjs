// The browser build in headless Chromium: loads the page, checks WebGL2 and
// cross-origin isolation, taps play, reaches the World scene with chunks
// drawn, places a block by a tap, reloads and finds the block and stock kept.
// It reads the game's --report object through the page's hook.
//   node tests/web/page_test.cjs URL [SCREENSHOT-FOLDER]   (playwright-core on NODE_PATH)
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');

(async () => {

const url = process.argv[2];
const shots = process.argv[3] || null;
if (shots) fs.mkdirSync(shots, { recursive: true });
const failures = [];
const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failures.push(what); };

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--autoplay-policy=user-gesture-required'],
});
const context = await browser.newContext({ hasTouch: true, isMobile: true, viewport: { width: 844, height: 390 }, deviceScaleFactor: 2 });
const page = await context.newPage();
// The game logs to the console; its errors (a failed save, say) fail the test.
const gameErrors = [];
page.on('console', (m) => {
  if (m.type() === 'error') console.log(`page: ${m.text()}`);
  if (m.text().includes('[error]')) gameErrors.push(m.text());
});
page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
const cdp = await context.newCDPSession(page);

const report = () => page.evaluate(() => (window.Module && Module.brickvaleReport ? Module.brickvaleReport() : null));
async function until(what, test, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < end) {
    const r = await report().catch(() => null);
    if (r) last = r;
    if (r && test(r)) return r;
    await page.waitForTimeout(100);
  }
  if (last && seconds > 5) console.log(`last report: ${JSON.stringify({ scene: last.scene, player: last.game && last.game.player })}`);
  throw new Error(`timed out waiting for ${what}`);
}
async function shot(name) {
  if (shots) await page.screenshot({ path: path.join(shots, `${name}.png`) });
}
// The report's widget rectangles are in the page's CSS pixels, as touches are.
async function tap(x, y) {
  await page.touchscreen.tap(x, y);
}
// One finger from one point to another in small steps, as a player looks around.
async function drag(from, to, steps = 12) {
  const point = (t) => [{ x: from[0] + (to[0] - from[0]) * t, y: from[1] + (to[1] - from[1]) * t }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
  for (let i = 1; i <= steps; ++i) {
    await page.waitForTimeout(30);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(i / steps) });
  }
  await page.waitForTimeout(30);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
const storesDone = () => page.evaluate(() => Module.brickvaleSavesSynced || 0);
const widget = (r, name) => (r.ui && r.ui.widgets || []).find((w) => w.name === name);
const PlayButton = '_playGameButton';
const centre = (w) => [w.rect[0] + w.rect[2] / 2, w.rect[1] + w.rect[3] / 2];
const sameCell = (a, b) => a && b && a.cell.every((v, i) => v === b.cell[i]) && a.block === b.block;
const horizontalDistance = (r) => {
  const p = r.game.player.position, c = r.game.player.looking_at.cell;
  return Math.hypot(c[0] + 0.5 - p[0], c[2] + 0.5 - p[2]);
};
const worldReady = (x) => x.scene === 'World' && x.render && x.render.chunks_drawn > 0;

const started = Date.now();
await page.goto(url);
const env = await page.evaluate(() => ({
  isolated: self.crossOriginIsolated,
  webgl2: !!document.createElement('canvas').getContext('webgl2'),
}));
check(env.isolated, 'the page is cross-origin isolated (threads)');
check(env.webgl2, 'WebGL2 is there');

// The menu holds taps back while its opening panel shows; a player taps again.
// A tap taken leaves the menu after the button's bounce (0.2 s of game time,
// which a few frames and half a second of the page's time surely hold);
// one the panel kept is known once the game has run past that.
async function play() {
  for (let i = 0; i < 200; ++i) {
    const r = await until('the play button', (x) => x.scene !== 'Menu' || widget(x, PlayButton), 120);
    if (r.scene !== 'Menu') return;
    await tap(...centre(widget(r, PlayButton)));
    const tappedAt = { frames: r.frames, time: Date.now() };
    const after = await until('the menu left', (x) => x.scene !== 'Menu' ||
      (x.frames - tappedAt.frames >= 4 && Date.now() - tappedAt.time >= 600), 10).catch(() => null);
    if (after && after.scene !== 'Menu') return;
  }
  throw new Error('the play button never answered');
}
// A new player starts in the tutorial, which has a button to skip into the world.
// One tap at a time, each given time to answer, so no tap lands on what comes next.
async function tapAway(what, names, done, seconds = 120) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const r = await report().catch(() => null);
    if (r && done(r)) return r;
    const button = r && names.map((name) => widget(r, name)).find((w) => w);
    if (button) {
      await tap(...centre(button));
      const answered = await until(what, done, 1.5).catch(() => null);
      if (answered) return answered;
    } else {
      await page.waitForTimeout(100);
    }
  }
  throw new Error(`timed out waiting for ${what}`);
}
const intoWorld = (what) => tapAway(what, ['_skipTutorial'], worldReady);
let r = await until('the menu', (x) => widget(x, PlayButton));
const menuShown = (Date.now() - started) / 1000;
const runtimeReady = await page.evaluate(() => {
  const mark = performance.getEntriesByName('brickvale-runtime-ready')[0];
  return mark ? mark.startTime / 1000 : NaN;
});
await shot('1-menu');
await play();
const playAnswered = (Date.now() - started) / 1000;
r = await intoWorld('the World scene with chunks drawn');
const firstWorldFrame = (Date.now() - started) / 1000;
console.log(`     runtime ready ${runtimeReady.toFixed(1)} s, menu ${menuShown.toFixed(1)} s, play answered ` +
  `${playAnswered.toFixed(1)} s, World ${firstWorldFrame.toFixed(1)} s with ${r.render.chunks_drawn} chunks drawn`);
// The page marks each scene's arrival: where the time of the start went.
const arrivals = await page.evaluate(() => performance.getEntriesByType('mark')
  .filter((m) => m.name.startsWith('brickvale-scene-'))
  .map((m) => `${m.name.substring('brickvale-scene-'.length)} ${(m.startTime / 1000).toFixed(2)}`));
console.log(`     scenes arrived (s after page load): ${arrivals.join(', ')}`);
// A figure, not a check: on a busy machine a timed check would fail at random.
console.log(`     page load to the first World frame: ${firstWorldFrame.toFixed(1)} s (goal < 8 s)`);

// A new player is shown the guide first, and an ad may follow it (its close
// button comes after a countdown, beside its own 'Play'); closing them leads
// to the play screen.
const closeGuide = () => tapAway('the play screen', ['_goBack', 'Close'],
  (x) => !widget(x, '_goBack') && !widget(x, 'Close') && !widget(x, 'Play') && widget(x, 'ButtonJump') && x.game.player.on_ground);
r = await closeGuide();
await shot('2-world');

// Look down until the screen's centre rests on open ground a few blocks
// ahead: the top of a block below the player's feet, where a tap builds
// without touching the player. Water and plants take no block on top, and
// leaves or a wall at eye height would put the block in odd places.
const { width: w, height: h } = page.viewportSize();
const ground = new Set(['Grass', 'Dirt', 'Stone', 'Sand', 'Sandstone', 'Gravel', 'Snow', 'Clay', 'Cobblestone']);
const goodTarget = (x) => {
  const at = x.game.player.looking_at;
  if (!at || x.game.player.pitch <= 0 || !ground.has(at.block)) return false;
  const d = horizontalDistance(x);
  return d > 2 && d < 4.5 && at.cell[1] < Math.floor(x.game.player.position[1]);
};
async function aim() {
  for (let i = 0; i < 24; ++i) {
    const x = await report();
    if (goodTarget(x)) return x;
    const at = x.game.player.looking_at;
    const down = !at || x.game.player.pitch <= 0 || horizontalDistance(x) >= 3.2;
    // A target no good at this distance: turn a little to find other ground.
    const turn = at && !ground.has(at.block) ? w * 0.08 : 0;
    await drag([w * 0.7, h * 0.5], [w * 0.7 + turn, h * (down ? 0.58 : 0.46)]);
  }
  return report();
}
// Turns the view by finger drags until it rests on `cell` (or gives up):
// each drag's effect on yaw and pitch is measured and the next one sized from it.
const wrap = (a) => ((a + 540) % 360) - 180;
const bearing = (from, cell) => Math.atan2(cell[0] + 0.5 - from[0], cell[2] + 0.5 - from[2]) * 180 / Math.PI;
async function lookAt(cell) {
  let x = await report();
  const perPixel = { yaw: null, pitch: null };
  let sign = 1;  // whether the game's yaw turns as the bearings here do
  for (let i = 0; i < 20; ++i) {
    const me = x.game.player, at = me.looking_at, p = me.position;
    if (at && at.cell.every((v, k) => v === cell[k])) return x;
    if (at && Math.abs(wrap(bearing(p, at.cell) + me.yaw)) < Math.abs(wrap(bearing(p, at.cell) - me.yaw)) - 20) sign = -1;
    const yawError = wrap(sign * bearing(p, cell) - me.yaw);
    const near = Math.hypot(cell[0] + 0.5 - p[0], cell[2] + 0.5 - p[2]);
    const seenNear = at ? Math.hypot(at.cell[0] + 0.5 - p[0], at.cell[2] + 0.5 - p[2]) : 99;
    let moveX = 0, moveY = 0;
    if (Math.abs(yawError) > 5) {
      moveX = perPixel.yaw ? Math.max(-w * 0.3, Math.min(w * 0.3, yawError / perPixel.yaw)) : w * 0.03;
    } else {
      const down = seenNear > near;  // resting beyond the cell: look further down
      moveY = (down ? 1 : -1) * (perPixel.pitch ? Math.min(h * 0.2, 3 / perPixel.pitch) : h * 0.03);
    }
    await drag([w * 0.7, h * 0.5], [w * 0.7 + moveX, h * 0.5 + moveY]);
    await page.waitForTimeout(200);
    x = await report();
    const turnedYaw = wrap(x.game.player.yaw - me.yaw), turnedPitch = x.game.player.pitch - me.pitch;
    if (moveX !== 0 && Math.abs(turnedYaw) > 0.5) perPixel.yaw = turnedYaw / moveX;
    if (moveY !== 0 && Math.abs(turnedPitch) > 0.5) perPixel.pitch = Math.abs(turnedPitch / moveY);
  }
  return x;
}
const describe = (x) => {
  const at = x.game.player.looking_at;
  return at ? `${at.block} at ${at.cell}, ${horizontalDistance(x).toFixed(1)} blocks away, pitch ${x.game.player.pitch.toFixed(1)}`
    : `nothing, pitch ${x.game.player.pitch.toFixed(1)}`;
};

// A tap at the centre builds one block from the stock onto what the view
// rests on. A tap that builds nothing leaves the stock alone, and the player
// aims again and taps once more.
let stockBefore = null;
let savesBefore = null;
let syncsBefore = null;
let target = null;
for (let attempt = 1; attempt <= 3 && !target; ++attempt) {
  r = await aim();
  const aimed = r;
  stockBefore = r.game.player.blocks_in_stock;
  savesBefore = r.game.saves_written;
  syncsBefore = await storesDone();
  await tap(w / 2, h / 2);
  r = await until('a block placed', (x) => x.game.player.blocks_in_stock !== stockBefore, 15).catch(() => null);
  if (r) target = aimed;
  else console.log(`     tap ${attempt} built nothing on ${describe(aimed)}; aiming again`);
}
if (!target) throw new Error('no tap built a block');
check(goodTarget(target), `a tap built a block on open ground: ${describe(target)}`);
const stockAfter = r.game.player.blocks_in_stock;
const placed = r.game.player.last_placed;
check(stockAfter === stockBefore - 1, `one block left the stock (${stockBefore} -> ${stockAfter})`);
r = await until('the view on the new block', (x) => sameCell(x.game.player.looking_at, placed), 10).catch(() => r);
check(sameCell(r.game.player.looking_at, placed), `the view rests on the new ${placed && placed.block} at ${placed && placed.cell}`);
// The chunk is meshed again on a worker: give the picture a moment.
await page.waitForTimeout(3000);
await shot('3-placed');
// Well before the next autosave the page saves the change and stores it in
// IndexedDB; once it has, the page is reloaded.
await until('the change saved', (x) => x.game.saves_written > savesBefore, 30);
// The page stores the data folder after each file the game writes. Once a
// store has finished since the change and no other has come for a while,
// IndexedDB holds the save; the reload then shows whether it does.
let stored = false;
for (let last = await storesDone(), since = Date.now(), end = Date.now() + 30000; Date.now() < end && !stored;) {
  await page.waitForTimeout(200);
  const now = await storesDone();
  if (now !== last) { last = now; since = Date.now(); }
  stored = last > syncsBefore && Date.now() - since >= 1500;
}
check(stored, 'the save reached IndexedDB within seconds of the change');
const reloadStarted = Date.now();
await page.reload();
await play();
r = await intoWorld('the World scene after the reload');
r = await closeGuide();
console.log(`     the World again ${((Date.now() - reloadStarted) / 1000).toFixed(1)} s after the reload`);
check(r.game.player.blocks_in_stock === stockAfter, `the stock is kept over the reload (${r.game.player.blocks_in_stock})`);
// The player may stand a little elsewhere after the reload (a creature can
// push them before the save): turn the view onto the placed cell by finger,
// as a player would, then look at what rests there.
r = await lookAt(placed.cell);
check(sameCell(r.game.player.looking_at, placed),
  `the block is there after the reload (the view rests on ${JSON.stringify(r.game.player.looking_at)})`);
await shot('4-reloaded');

check(gameErrors.length === 0, `the game logged no error${gameErrors.length ? `: ${gameErrors.slice(0, 3).join(' | ')}` : ''}`);

await browser.close();
console.log(`${failures.length === 0 ? 1 : 0} passed, ${failures.length === 0 ? 0 : 1} failed`);
process.exit(failures.length === 0 ? 0 : 1);
})().catch((error) => { console.log(`FAIL ${error.message}`); console.log('0 passed, 1 failed'); process.exit(1); });
