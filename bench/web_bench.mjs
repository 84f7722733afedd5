// The web build's size and speed in headless Chromium at a phone viewport
// (software WebGL): file sizes, navigation to first frame, frames per second
// on the intro and the calculator, and the app's own time per frame.
//
//   node bench/web_bench.mjs BUILD_APP_DIR ASSETS_DIR
//
// Uses the browser test's npm package (scripts/web.sh test installs it).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { openPhonePage, tapCanvasRectangle, waitForScene } from '../tests/web/phone.mjs';
import { serveFolder } from '../tests/web/serve.mjs';

const [appDir, assetsDir] = process.argv.slice(2);
if (!appDir || !assetsDir) {
    console.error('usage: web_bench.mjs BUILD_APP_DIR ASSETS_DIR');
    process.exit(2);
}
// The machine's load moves these figures a lot: each is measured in several
// fresh browsers and given as the median with the range.
const LAUNCHES = 5;          // first-frame times
const SCREEN_RUNS = 3;       // frame rate and work per screen
const SAMPLE_SECONDS = 4;
const arrow = JSON.parse(fs.readFileSync(path.join(assetsDir, 'Scenes', 'Intro.json'), 'utf8')).objects[0].fields
                  .ArrowRectangle;

const kilobytes = (bytes) => (bytes / 1024).toFixed(0);
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

for (const kind of ['wasm', 'data', 'js']) {
    const bytes = fs.readFileSync(path.join(appDir, `calculator.${kind}`));
    console.log(`calculator.${kind}: ${kilobytes(bytes.length)} KB, gzip -9 ${kilobytes(zlib.gzipSync(bytes, { level: 9 }).length)} KB`);
}

// Frames and app work over a few seconds on the current screen.
async function sample(page) {
    const read = () => page.evaluate(() => ({ frames: Module._PlatformFrames(), work: Module._PlatformWorkMilliseconds(),
                                              now: performance.now() }));
    const start = await read();
    await page.waitForTimeout(SAMPLE_SECONDS * 1000);
    const end = await read();
    const count = end.frames - start.frames;
    return { fps: (count * 1000) / (end.now - start.now), work: (end.work - start.work) / count };
}

const spread = (values, digits) =>
    `${median(values).toFixed(digits)} (${Math.min(...values).toFixed(digits)}–${Math.max(...values).toFixed(digits)})`;

async function screens() {
    const { page, close } = await openPhonePage(server, { capture: false });
    try {
        await page.touchscreen.tap(206, 457);
        await waitForScene(page, 'Intro Scene', 5);
        await page.waitForTimeout(1000);  // past the first frames and the fade-in
        const intro = await sample(page);
        await tapCanvasRectangle(page, arrow);
        await waitForScene(page, 'Game Scene', 5);
        await page.waitForTimeout(500);
        return { intro, calculator: await sample(page) };
    } finally {
        await close();
    }
}

const server = await serveFolder(appDir);
try {
    const firstFrames = [];
    for (let i = 0; i < LAUNCHES; ++i) {
        const { page, close } = await openPhonePage(server, { capture: false });
        firstFrames.push(await page.evaluate(() => Module.firstFrameTime));
        await close();
    }
    console.log(`navigation to first frame: ${spread(firstFrames, 0)} ms`);
    const runs = [];
    for (let i = 0; i < SCREEN_RUNS; ++i) runs.push(await screens());
    for (const name of ['intro', 'calculator']) {
        console.log(`${name}: ${spread(runs.map((run) => run[name].fps), 1)} fps, app work ` +
                    `${spread(runs.map((run) => run[name].work), 2)} ms per frame`);
    }
} finally {
    server.close();
}
