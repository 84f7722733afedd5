// The web build's size and speed in headless Chromium at phone viewports
// (software WebGL): file sizes as sent, navigation to first frame (warm from
// the service worker's cache, cold over emulated fast 3G and 4G), the idle
// calculator's page work, frames per second on the intro and the calculator
// at each viewport, and at 4x CPU throttle beside a bare canvas cleared
// every frame.
//
//   node bench/web_bench.mjs BUILD_APP_DIR ASSETS_DIR [SCREENSHOT_DIR]
//
// WEB_BENCH_PARTS (comma-separated: start, introstart, idle, viewports,
// throttle; all by default) runs only those parts.
// With SCREENSHOT_DIR it also saves the calculator at each viewport there
// (docs/screen-sizes.md shows them). Uses the browser test's npm package
// (scripts/web.sh test installs it).
import fs from 'node:fs';
import path from 'node:path';

import { PHONES, openPhonePage, tapCanvasRectangle, waitForFirstFrame, waitForScene } from '../tests/web/phone.mjs';
import { serveFolder } from '../tests/web/serve.mjs';

const [appDir, assetsDir, shotDir] = process.argv.slice(2);
if (!appDir || !assetsDir) {
    console.error('usage: web_bench.mjs BUILD_APP_DIR ASSETS_DIR [SCREENSHOT_DIR]');
    process.exit(2);
}
// The machine's load moves these figures a lot: each is measured in several
// fresh browsers and given as the median with the range.
const LAUNCHES = 3;
const SAMPLE_SECONDS = 3;
const IDLE_SECONDS = 5;
const THROTTLE = 4;
// Chromium's DevTools presets.
const LINKS = {
    'fast 3G': { latency: 150, downloadThroughput: (1.6e6 * 0.9) / 8, uploadThroughput: (750e3 * 0.9) / 8 },
    '4G': { latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 },
};
const VIEWPORTS = ['tall', 'narrow', 'sideways', 'small'];
const sceneFields = (name) => JSON.parse(fs.readFileSync(path.join(assetsDir, 'Scenes', name), 'utf8')).objects[0].fields;
const arrow = sceneFields('Intro.json').ArrowRectangle;
const keys = sceneFields('Game.json');

const kilobytes = (bytes) => (bytes / 1024).toFixed(0);
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const spread = (values, digits) =>
    `${median(values).toFixed(digits)} (${Math.min(...values).toFixed(digits)}–${Math.max(...values).toFixed(digits)})`;
const size = (phone) => `${phone.viewport.width}×${phone.viewport.height}`;

for (const name of ['calculator.wasm', 'calculator.data', 'calculator.js', 'calculator.html']) {
    const bytes = (suffix) => fs.statSync(path.join(appDir, name + suffix)).size;
    console.log(`${name}: ${kilobytes(bytes(''))} KB, gzip -9 ${kilobytes(bytes('.gz'))} KB, brotli ${kilobytes(bytes('.br'))} KB`);
}

const server = await serveFolder(appDir);

// Frames per second of requestAnimationFrame-driven frames over a few seconds.
async function framesPerSecond(page, read) {
    const sample = () => page.evaluate((expression) => ({ frames: eval(expression), now: performance.now() }), read);
    const start = await sample();
    await page.waitForTimeout(SAMPLE_SECONDS * 1000);
    const end = await sample();
    return ((end.frames - start.frames) * 1000) / (end.now - start.now);
}

// A bare 1080x1920 WebGL 2 canvas cleared to a new colour every frame, for comparison.
const BARE_CANVAS = `<body style="margin:0"><canvas id="c" width="1080" height="1920"
  style="position:fixed;inset:0;width:100%;height:100%;object-fit:contain"></canvas><script>
  const gl = c.getContext('webgl2'); window.frames = 0;
  (function frame() { gl.clearColor((++window.frames % 60) / 60, 0.2, 0.3, 1); gl.clear(gl.COLOR_BUFFER_BIT);
                      requestAnimationFrame(frame); })();</script></body>`;

async function bareCanvasFps(phone, throttle) {
    const { page, context, close } = await openPhonePage(server, { phone, capture: false });
    try {
        await page.setContent(BARE_CANVAS);
        const cdp = await context.newCDPSession(page);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
        await page.waitForTimeout(500);
        return await framesPerSecond(page, 'window.frames');
    } finally {
        await close();
    }
}

// Intro and calculator frame rates; the calculator's includes the frames at
// rest, which the loop runs but does not draw. The drawing buffer follows the
// frame rate, as on a phone; its scale at the end of the intro is given too.
async function screens(phone, throttle, shotName) {
    const { page, context, close } = await openPhonePage(server, { phone, capture: false, bufferScale: 0 });
    try {
        const cdp = await context.newCDPSession(page);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
        await page.touchscreen.tap(phone.viewport.width / 2, phone.viewport.height / 2);
        await waitForScene(page, 'Intro Scene', 10);
        await page.waitForTimeout(1000);  // past the first frames and the fade-in
        const underrunsAtFirstSecond = await page.evaluate(() => PageAudio.underruns);
        const intro = await framesPerSecond(page, 'Module._PlatformFrames()');
        const introScale = await page.evaluate(() => Module._PlatformBufferScale());
        const sound = await page.evaluate((early) => ({ early, later: PageAudio.underruns - early,
                                                        leadBlocks: PageAudio.leadBlocks }), underrunsAtFirstSecond);
        await tapCanvasRectangle(page, arrow);
        await waitForScene(page, 'Game Scene', 10);
        for (const key of ['Tile9', 'Tile8', 'Tile7', 'TileMul', 'Tile6', 'TileEqual'])
            await tapCanvasRectangle(page, keys[`${key}Rectangle`]);
        await page.waitForTimeout(500);
        if (shotName) await page.screenshot({ path: path.join(shotDir, shotName) });
        return { intro, introScale, sound, calculator: await framesPerSecond(page, 'Module._PlatformFrames()') };
    } finally {
        await close();
    }
}

// The page's own work on the main thread (script, style, layout, paint
// tasks) while the calculator stands idle, as a share of one core.
async function idleWork() {
    const { page, context, close } = await openPhonePage(server, { capture: false });
    try {
        const cdp = await context.newCDPSession(page);
        await cdp.send('Performance.enable');
        await page.touchscreen.tap(206, 457);
        await waitForScene(page, 'Intro Scene', 10);
        await tapCanvasRectangle(page, arrow);
        await waitForScene(page, 'Game Scene', 10);
        await page.waitForTimeout(1000);
        const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
                                                          .map((m) => [m.name, m.value]));
        const start = await metric();
        const appStart = await page.evaluate(() => Module._PlatformWorkMilliseconds());
        await page.waitForTimeout(IDLE_SECONDS * 1000);
        const end = await metric();
        const appEnd = await page.evaluate(() => Module._PlatformWorkMilliseconds());
        const seconds = end.Timestamp - start.Timestamp;
        return { page: (100 * (end.TaskDuration - start.TaskDuration)) / seconds,
                 app: (appEnd - appStart) / 10 / seconds };
    } finally {
        await close();
    }
}

// Navigation to first frame: cold (a fresh profile) over an emulated link,
// or warm (a second start in the same browser, from the worker's cache).
async function firstFrame(link) {
    const { page, context, close } = await openPhonePage(server, { capture: false, firstFrame: false });
    try {
        await waitForFirstFrame(page);
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.waitForTimeout(500);
        if (!link) {
            await page.reload();
            await waitForFirstFrame(page);
            return await page.evaluate(() => Module.firstFrameTime);
        }
        const fresh = await context.newPage();
        await page.close();
        const cdp = await context.newCDPSession(fresh);
        await cdp.send('Network.enable');
        await cdp.send('Network.setBypassServiceWorker', { bypass: true });
        await cdp.send('Network.emulateNetworkConditions', { offline: false, ...LINKS[link] });
        await fresh.goto(`${server.url}/calculator.html`);
        await waitForFirstFrame(fresh);
        return await fresh.evaluate(() => Module.firstFrameTime);
    } finally {
        await close();
    }
}

async function startParts() {
    for (const link of [undefined, ...Object.keys(LINKS)]) {
        const times = [];
        for (let i = 0; i < LAUNCHES; ++i) times.push(await firstFrame(link));
        console.log(`navigation to first frame, ${link ? `cold over ${link}` : 'warm'}: ${spread(times, 0)} ms`);
    }
}

// The intro's start at 1x, the buffer following the frame rate: after the
// start view has waited a while for its tap (as a person takes to tap), the
// time from the tap to the intro's first frame (the scene's load and the
// music's decoding) and the intervals of the intro's first frames, taken
// from the page's animation frames; with the buffer scale a second later.
const INTRO_FIRST_FRAMES = 4;
const START_VIEW_SECONDS = 2;
async function introStart() {
    const { page, close } = await openPhonePage(server, { capture: false, bufferScale: 0 });
    try {
        await page.waitForTimeout(START_VIEW_SECONDS * 1000);
        await page.evaluate(() => {
            window.introFrames = [];
            (function record(now) {
                window.introFrames.push({ now, scene: UTF8ToString(Module._PlatformSceneName()) });
                requestAnimationFrame(record);
            })(performance.now());
        });
        const tapped = await page.evaluate(() => performance.now());
        await page.touchscreen.tap(PHONES.tall.viewport.width / 2, PHONES.tall.viewport.height / 2);
        await waitForScene(page, 'Intro Scene', 10);
        await page.waitForTimeout(1000);
        const recorded = await page.evaluate(() => window.introFrames);
        const first = recorded.findIndex((frame) => frame.scene === 'Intro Scene');
        const intervals = [];
        for (let i = first + 1; i <= first + INTRO_FIRST_FRAMES; ++i) intervals.push(recorded[i].now - recorded[i - 1].now);
        return { toIntro: recorded[first].now - tapped, intervals,
                 scale: await page.evaluate(() => Module._PlatformBufferScale()) };
    } finally {
        await close();
    }
}

async function introStartPart() {
    const runs = [];
    for (let i = 0; i < LAUNCHES; ++i) runs.push(await introStart());
    const frame = (i) => spread(runs.map((r) => r.intervals[i]), 0);
    console.log(`intro start at 1x: tap to the intro's first frame ${spread(runs.map((r) => r.toIntro), 0)} ms, ` +
                `its next ${INTRO_FIRST_FRAMES} frames ` +
                `${runs[0].intervals.map((_, i) => frame(i)).join(', ')} ms, ` +
                `buffer scale a second in ${spread(runs.map((r) => r.scale), 3)}`);
}

async function idlePart() {
    const idle = [];
    for (let i = 0; i < LAUNCHES; ++i) idle.push(await idleWork());
    console.log(`idle calculator: page main-thread work ${spread(idle.map((r) => r.page), 2)} % of a core, ` +
                `the app's frames ${spread(idle.map((r) => r.app), 2)} %`);
}

async function viewportsPart() {
    if (shotDir) fs.mkdirSync(shotDir, { recursive: true });
    for (const name of VIEWPORTS) {
        const phone = PHONES[name];
        const runs = [];
        for (let i = 0; i < LAUNCHES; ++i)
            runs.push(await screens(phone, 1, shotDir && i === 0 ? `web-${phone.viewport.width}x${phone.viewport.height}.png` : undefined));
        console.log(`${size(phone)} ×${phone.deviceScaleFactor}: intro ${spread(runs.map((r) => r.intro), 1)} fps ` +
                    `(buffer scale ${spread(runs.map((r) => r.introScale), 3)}), ` +
                    `calculator ${spread(runs.map((r) => r.calculator), 1)} fps, ` +
                    `sound lead ${spread(runs.map((r) => r.sound.leadBlocks), 0)} blocks (ran dry ` +
                    `${spread(runs.map((r) => r.sound.early), 0)} times in the first second, ` +
                    `${spread(runs.map((r) => r.sound.later), 0)} after)`);
    }
}

async function throttlePart() {
    const bare = [], app = [];
    for (let i = 0; i < LAUNCHES; ++i) {
        bare.push(await bareCanvasFps(PHONES.tall, THROTTLE));
        app.push(await screens(PHONES.tall, THROTTLE));
    }
    console.log(`${THROTTLE}× CPU throttle at ${size(PHONES.tall)}: bare cleared canvas ${spread(bare, 1)} fps, ` +
                `intro ${spread(app.map((r) => r.intro), 1)} fps (buffer scale ${spread(app.map((r) => r.introScale), 3)}), ` +
                `calculator ${spread(app.map((r) => r.calculator), 1)} fps`);
    console.log(`the intro's sound at ${THROTTLE}× throttle: worklet ran dry ${spread(app.map((r) => r.sound.early), 0)} ` +
                `times in its first second and ${spread(app.map((r) => r.sound.later), 0)} times in the ${SAMPLE_SECONDS} s ` +
                `after, lead at the end ${spread(app.map((r) => r.sound.leadBlocks), 0)} blocks of 1024 frames`);
}

const PARTS = { start: startParts, introstart: introStartPart, idle: idlePart, viewports: viewportsPart,
                throttle: throttlePart };
const chosen = (process.env.WEB_BENCH_PARTS || Object.keys(PARTS).join(',')).split(',');
try {
    for (const name of chosen) {
        if (!PARTS[name]) throw new Error(`WEB_BENCH_PARTS: no part '${name}' (${Object.keys(PARTS).join(', ')})`);
        await PARTS[name]();
    }
} finally {
    server.close();
}
