// The web build in a real browser: headless Chromium (Debian's) at a phone's
// viewport, driven by playwright-core with touch events.
//
//   node browser_test.mjs BUILD_APP_DIR ASSETS_DIR [SCREENSHOT_DIR]
//
// Run 1 (the browser's default autoplay policy): the page opens on the
// tap-to-start view; a tap starts the intro, whose disc and rings move; a
// tap on the arrow opens the calculator; 1 2 . 5 x 8 = shows 100; the page
// survives a lost and restored WebGL context with the same picture; turned
// sideways it stays fitted, and a mouse click on C clears the display; of two
// fingers only the first presses a key, and their pinch does not zoom.
// Run 2 (autoplay allowed): the intro pulses with the music that plays and
// ends by itself. Runs 3 and 4 (no Web Audio at all; an AudioContext that is
// never let start): the intro runs on the frames' time and ends by itself too.
import { strict as assert } from 'node:assert';
import fs from 'node:fs';
import path from 'node:path';
import { CANVAS, PHONE, SCREEN, lastFrame, openPhonePage, pageFromCanvas, sceneName, tapCanvasRectangle,
         waitFrames, waitForScene } from './phone.mjs';
import { decodePng, countDiffering, inkIn } from './png.mjs';
import { serveFolder } from './serve.mjs';

const [appDir, assetsDir, shotDir = fs.mkdtempSync('/tmp/web-shots-')] = process.argv.slice(2);
assert(appDir && assetsDir, 'usage: browser_test.mjs BUILD_APP_DIR ASSETS_DIR [SCREENSHOT_DIR]');
fs.mkdirSync(shotDir, { recursive: true });

// 12 s of music and a fade; on the frames' time a slow machine (below 10 fps,
// where each frame is capped at 0.1 s) stretches it.
const INTRO_SECONDS_LIMIT = 60;

const scenes = (name) => JSON.parse(fs.readFileSync(path.join(assetsDir, 'Scenes', name), 'utf8'));
const calculatorFields = scenes('Game.json').objects[0].fields;
const introFields = scenes('Intro.json').objects[0].fields;

async function screenshot(page, name) {
    const png = await page.screenshot({ path: path.join(shotDir, name) });
    return decodePng(png);
}

const labels = (frame) => frame.filter((draw) => draw.kind === 'gui-label').map((draw) => draw.text);
const discRadius = (frame) => {
    const disc = frame.find((draw) => draw.shader === 'Gfx/Shader/CircleFillShader');
    return disc ? disc.properties.find((p) => p.name === 'Size').value : undefined;
};

// The screen's rectangle (canvas units) in screenshot pixels.
async function shotRectangle(page, [x, y, width, height]) {
    const a = await pageFromCanvas(page, x, y);
    const b = await pageFromCanvas(page, x + width, y + height);
    const f = PHONE.deviceScaleFactor;
    return { left: Math.round(a.x * f), top: Math.round(a.y * f), right: Math.round(b.x * f), bottom: Math.round(b.y * f) };
}

async function samplesDuringIntro(page, seconds) {
    const radii = [];
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end && (await sceneName(page)) === 'Intro Scene') {
        const radius = discRadius(await lastFrame(page));
        if (radius !== undefined) radii.push(radius);
        await page.waitForTimeout(50);
    }
    return radii;
}

// A lost WebGL context, then restored: the same picture, textures included.
async function contextLossKeepsPicture(page, before) {
    await page.evaluate(() => {
        window.loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
        loseContext.loseContext();
    });
    await page.waitForTimeout(300);
    assert.ok(await page.evaluate(() => document.getElementById('canvas').getContext('webgl2').isContextLost()));
    await page.evaluate(() => loseContext.restoreContext());
    await waitFrames(page, 5);
    const restored = await screenshot(page, 'web-calculator-restored.png');
    const changed = countDiffering(before, restored, await shotRectangle(page, [0, 0, CANVAS.width, CANVAS.height]), 8);
    assert.ok(changed < 200, `after the context came back ${changed} pixels differ`);
    assert.deepEqual(labels(await lastFrame(page)), ['100']);
}

// Turned sideways the screen is letterboxed left and right, centred, and a
// mouse click lands on the key under it.
async function rotationKeepsTheScreenFitted(page) {
    await page.setViewportSize({ width: PHONE.viewport.height, height: PHONE.viewport.width });
    await waitFrames(page, 3);
    const sideways = await screenshot(page, 'web-calculator-sideways.png');
    const screen = await shotRectangle(page, [0, 0, CANVAS.width, CANVAS.height]);
    assert.ok(screen.left > 300 && Math.abs(screen.left - (sideways.width - screen.right)) <= 2, 'centred, bars at the sides');
    assert.deepEqual(sideways.pixel(screen.left - 10, sideways.height >> 1).slice(0, 3), [0, 0, 0]);
    assert.notDeepEqual(sideways.pixel(screen.left + 10, sideways.height >> 1).slice(0, 3), [0, 0, 0]);
    const [x, y, width, height] = calculatorFields.TileCRectangle;
    const point = await pageFromCanvas(page, x + width / 2, y + height / 2);
    await page.mouse.click(point.x, point.y);
    await waitFrames(page, 2);
    assert.deepEqual(labels(await lastFrame(page)), ['0'], 'C clears the display');
}

// Two fingers: the first is the pointer, the second presses nothing, and
// spreading them (a pinch) leaves the page unzoomed.
async function secondFingerIsIgnoredAndPinchDoesNotZoom(page) {
    const centre = async (name) => {
        const [x, y, width, height] = calculatorFields[`${name}Rectangle`];
        return pageFromCanvas(page, x + width / 2, y + height / 2);
    };
    const first = await centre('Tile7');
    const second = await centre('Tile9');
    const cdp = await page.context().newCDPSession(page);
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
        type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
    await touch('touchStart', [[first.x, first.y]]);
    await touch('touchStart', [[first.x, first.y], [second.x, second.y]]);
    for (let step = 1; step <= 5; ++step)
        await touch('touchMove', [[first.x, first.y - 20 * step], [second.x, second.y + 20 * step]]);
    await touch('touchEnd', [[second.x, second.y + 100]]);
    await touch('touchEnd', []);
    await waitFrames(page, 2);
    assert.deepEqual(labels(await lastFrame(page)), ['7'], 'only the first finger pressed a key');
    assert.equal(await page.evaluate(() => visualViewport.scale), 1, 'the pinch did not zoom');
    await cdp.detach();
}

async function tapToCalculator(server) {
    const { page, problems, close } = await openPhonePage(server);
    try {
        // The tap-to-start view, drawn by the app: a white screen with the red disc.
        assert.equal(await sceneName(page), 'Start Scene');
        // The canvas draws the phone screen at its own pixel size; CSS only fits it.
        assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [SCREEN.width, SCREEN.height]);
        await waitFrames(page, 2);
        assert.deepEqual(labels(await lastFrame(page)), ['tap to start']);
        const start = await screenshot(page, 'web-start.png');
        const whole = await shotRectangle(page, [0, 0, CANVAS.width, CANVAS.height]);
        const centre = (whole.left + whole.right) >> 1;
        assert.deepEqual(start.pixel(centre, whole.top + 20).slice(0, 3), [255, 255, 255], 'white background');
        assert.ok(start.pixel(centre, Math.round(whole.top + (whole.bottom - whole.top) * 0.45))[1] < 40, 'red disc');
        // Letterbox bars: the screen's aspect is taller than 412 x 915 is wide, so bars top and bottom.
        assert.deepEqual(start.pixel(centre, 2).slice(0, 3), [0, 0, 0], 'bar above the screen');

        await page.touchscreen.tap(206, 457);
        await waitForScene(page, 'Intro Scene', 5);
        // The tap is the gesture that lets the page's sound start.
        await page.waitForFunction(() => Module.webAudio.state === 'running', null, { timeout: 2000 });
        await page.waitForTimeout(1200);  // past the fade-in
        const introA = await screenshot(page, 'web-intro-a.png');
        await page.waitForTimeout(400);
        const introB = await screenshot(page, 'web-intro-b.png');
        const disc = await shotRectangle(page, [250, 400, 500, 600]);
        const moved = countDiffering(introA, introB, disc, 24);
        assert.ok(moved > 2000, `the disc and rings move between two screenshots (${moved} pixels changed)`);

        await tapCanvasRectangle(page, introFields.ArrowRectangle);
        await waitForScene(page, 'Game Scene', 5);
        for (const key of ['Tile1', 'Tile2', 'TileDot', 'Tile5', 'TileMul', 'Tile8', 'TileEqual'])
            await tapCanvasRectangle(page, calculatorFields[`${key}Rectangle`]);
        assert.deepEqual(labels(await lastFrame(page)), ['100']);
        const calculator = await screenshot(page, 'web-calculator.png');
        const display = await shotRectangle(page, calculatorFields.NumberRectangle);
        const digits = inkIn(calculator, display, calculator.pixel(display.left + 4, display.top + 4), 80);
        assert.ok(digits.count > 500 && digits.left > (display.left + display.right) / 2,
                  `"100" is drawn right-aligned in the display (${JSON.stringify(digits)})`);

        await contextLossKeepsPicture(page, calculator);
        await rotationKeepsTheScreenFitted(page);
        await secondFingerIsIgnoredAndPinchDoesNotZoom(page);
        assert.deepEqual(problems, []);
        console.log('run 1: tap to start, intro moving, 12.5 x 8 = 100, context loss survived, turned sideways, C clicked, second finger ignored');
    } finally {
        await close();
    }
}

// `sound`: 'plays', 'held' (an AudioContext that stays suspended) or 'none'.
async function introEndsByItself(server, extraArguments, initScript, sound, what) {
    const { page, problems, close } = await openPhonePage(server, { extraArguments, initScript });
    try {
        await page.touchscreen.tap(206, 457);
        await waitForScene(page, 'Intro Scene', 5);
        const radii = await samplesDuringIntro(page, 4);
        const audio = await page.evaluate(() => ({
            state: Module.webAudio ? Module.webAudio.state : 'none',
            played: Module.audioFramesPlayed || 0 }));
        const expectedState = { plays: 'running', held: 'suspended', none: 'none' }[sound];
        assert.equal(audio.state, expectedState);
        if (sound === 'plays') assert.ok(audio.played > 48000, `the music plays (${audio.played} frames pulled)`);
        else assert.equal(audio.played, 0);
        const spread = Math.max(...radii) - Math.min(...radii);
        assert.ok(spread > 0.01, `the disc pulses (radius from ${Math.min(...radii)} to ${Math.max(...radii)})`);
        await waitForScene(page, 'Game Scene', INTRO_SECONDS_LIMIT);
        assert.deepEqual(problems, []);
        console.log(`${what}: the intro pulsed (radius spread ${spread.toFixed(3)}) and ended by itself`);
    } finally {
        await close();
    }
}

const server = await serveFolder(appDir);
try {
    await tapToCalculator(server);
    await introEndsByItself(server, ['--autoplay-policy=no-user-gesture-required'], undefined, 'plays',
                            'run 2 (autoplay allowed)');
    await introEndsByItself(server, [], () => { delete window.AudioContext; delete window.webkitAudioContext; },
                            'none', 'run 3 (no Web Audio)');
    await introEndsByItself(server, [], () => { AudioContext.prototype.resume = () => new Promise(() => {}); },
                            'held', 'run 4 (sound refused)');
    console.log(`screenshots in ${shotDir}`);
} finally {
    server.close();
}
