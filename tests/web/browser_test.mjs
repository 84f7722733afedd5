// The web build in a real browser: headless Chromium (Debian's) at a phone's
// viewport, driven by playwright-core with touch events.
//
//   node browser_test.mjs BUILD_APP_DIR ASSETS_DIR [SCREENSHOT_DIR]
//
// Run 1 (the browser's default autoplay policy): the page opens on the
// tap-to-start view, the page around it white like the view's edge; a tap
// starts the intro, whose disc and rings move; a tap on the arrow opens the
// calculator, and the page around it turns the keypad's colour; 1 2 . 5 x 8 =
// shows 100; idle, the calculator makes no GL draws and its sound rests; the
// page survives a lost and restored WebGL context with the same picture;
// turned sideways it stays centred on the edge colour with the display text
// kept, and a mouse click on C clears the display; of two fingers only the
// first presses a key, and their pinch does not zoom.
// Run 2 (autoplay allowed): the intro pulses with the music that plays; a
// hidden page rests the sound and the frames, and shown again the intro goes
// on and ends by itself; a long task on the page's thread deepens the sound's
// queue to last through such a task, and steady it shortens again. Runs 3 and 4 (no Web Audio at all; an AudioContext
// that is never let start): the intro runs on the frames' time and ends by
// itself too. Run 4b (no AudioWorklet, as over plain http on a LAN address):
// the script-node fallback plays the music.
// Run 5 (390 x 844 at 3 device pixels): the page is installable, its service
// worker caches it, a second build is picked up with the old cache gone, and
// the next start runs it and takes taps with the network off.
// Late music: the intro's music, fetched after the first frame, holds a tap
// on the tap-to-start view until it has arrived, then plays.
// Run 6: without WebGL 2, with the wasm missing, and with the music not
// arriving, the page says so; over a slow link a loading bar shows how far
// the downloads are.
// Run 7 (the CPU throttled): the drawing buffer comes down a step at a time,
// and at the lower scale the calculator draws the same picture.
// No run prints a console warning or error.
import { strict as assert } from 'node:assert';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { CANVAS, PHONE, PHONES, bufferScale, bufferSize, countGlDraws, fittedBuffer, frames, lastFrame, openPhonePage,
         pageFromCanvas, sceneName, tapCanvasRectangle, waitFrames, waitForFirstFrame, waitForScene } from './phone.mjs';
import { decodePng, countDiffering, inkIn } from './png.mjs';
import { serveFolder } from './serve.mjs';

const [appDir, assetsDir, shotDir = fs.mkdtempSync('/tmp/web-shots-')] = process.argv.slice(2);
assert(appDir && assetsDir, 'usage: browser_test.mjs PAGE_DIR ASSETS_DIR [SCREENSHOT_DIR]');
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
    const f = await page.evaluate(() => devicePixelRatio);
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

const WHOLE_SCREEN = [0, 0, CANVAS.width, CANVAS.height];
const rgb = (pixel) => pixel.slice(0, 3);

// Every pixel of the page outside the screen has the colour of the screen's
// own edge (no black bars, no seams); gives that colour.
async function pageAroundTakesTheEdgeColour(page, shot, what) {
    const screen = await shotRectangle(page, WHOLE_SCREEN);
    const edge = shot.pixel(screen.left + 2, screen.top + 2);
    const bars = screen.top > 2
        ? [{ left: 0, top: 0, right: shot.width, bottom: screen.top - 1 },
           { left: 0, top: screen.bottom + 1, right: shot.width, bottom: shot.height }]
        : [{ left: 0, top: 0, right: screen.left - 1, bottom: shot.height },
           { left: screen.right + 1, top: 0, right: shot.width, bottom: shot.height }];
    for (const bar of bars) {
        assert.ok(bar.bottom - bar.top > 10 && bar.right - bar.left > 10, `${what}: a bar to look at (${JSON.stringify(bar)})`);
        const unlike = countDiffering(shot, { pixel: () => edge }, bar, 3);
        assert.equal(unlike, 0, `${what}: ${unlike} pixels around the screen are not its edge colour ${rgb(edge)}`);
    }
    return rgb(edge);
}

// Turned sideways the screen is centred, as tall as the page, on its edge
// colour; the display keeps its text, and a mouse click lands on the key under it.
async function rotationKeepsTheScreenFitted(page, edge) {
    await page.setViewportSize({ width: PHONES.sideways.viewport.width, height: PHONES.sideways.viewport.height });
    await waitFrames(page, 3);
    await page.waitForTimeout(100);  // the page's colour follows a frame later
    const sideways = await screenshot(page, 'web-calculator-sideways.png');
    // The buffer follows: as tall as the page's 412 CSS pixels in device pixels.
    assert.deepEqual(await bufferSize(page), fittedBuffer(PHONES.sideways.viewport, PHONE.deviceScaleFactor));
    assert.deepEqual(await bufferSize(page), { width: 609, height: 1082 });
    await displayShowsOneHundred(page, sideways, 'sideways');
    const screen = await shotRectangle(page, WHOLE_SCREEN);
    assert.ok(screen.left > 300 && Math.abs(screen.left - (sideways.width - screen.right)) <= 2, 'centred, page at the sides');
    assert.ok(screen.top <= 1 && screen.bottom >= sideways.height - 1, 'as tall as the page');
    assert.deepEqual(await pageAroundTakesTheEdgeColour(page, sideways, 'sideways'), edge);
    assert.deepEqual(labels(await lastFrame(page)), ['100'], 'the display keeps its text');
    const [x, y, width, height] = calculatorFields.TileCRectangle;
    const point = await pageFromCanvas(page, x + width / 2, y + height / 2);
    await page.mouse.click(point.x, point.y);
    await waitFrames(page, 2);
    assert.deepEqual(labels(await lastFrame(page)), ['0'], 'C clears the display');
}

function startViewIsDrawn(shot, whole, what) {
    const centre = (whole.left + whole.right) >> 1;
    assert.deepEqual(shot.pixel(centre, whole.top + 20).slice(0, 3), [255, 255, 255], `${what}: white background`);
    assert.ok(shot.pixel(centre, Math.round(whole.top + (whole.bottom - whole.top) * 0.45))[1] < 40, `${what}: red disc`);
}

async function typeOneHundred(page) {
    for (const key of ['Tile1', 'Tile2', 'TileDot', 'Tile5', 'TileMul', 'Tile8', 'TileEqual'])
        await tapCanvasRectangle(page, calculatorFields[`${key}Rectangle`]);
    assert.deepEqual(labels(await lastFrame(page)), ['100']);
}

async function displayShowsOneHundred(page, shot, what) {
    const display = await shotRectangle(page, calculatorFields.NumberRectangle);
    const digits = inkIn(shot, display, shot.pixel(display.left + 4, display.top + 4), 80);
    assert.ok(digits.count > 500 && digits.left > (display.left + display.right) / 2,
              `${what}: "100" is drawn right-aligned in the display (${JSON.stringify(digits)})`);
}

// The mean colour of the middle of every key's tile (its legend and face).
async function keyColours(page, shot) {
    const colours = {};
    for (const name of Object.keys(calculatorFields).filter((field) => /^Tile.*Rectangle$/.test(field))) {
        const [x, y, width, height] = calculatorFields[name];
        const box = await shotRectangle(page, [x + width * 0.3, y + height * 0.3, width * 0.4, height * 0.4]);
        const sum = [0, 0, 0];
        let count = 0;
        for (let py = box.top; py < box.bottom; ++py)
            for (let px = box.left; px < box.right; ++px, ++count)
                shot.pixel(px, py).slice(0, 3).forEach((channel, i) => { sum[i] += channel; });
        colours[name] = sum.map((channel) => Math.round(channel / count));
    }
    return colours;
}

// Frames slowed far below the display's rate (the CPU throttled) take the
// drawing buffer down a step at a time; held there, the calculator draws the
// picture it draws with every device pixel: the same key colours, "100" in
// the display.
async function slowFramesLowerTheBuffer(server) {
    const { page, context, problems, close } = await openPhonePage(server, { bufferScale: 0 });
    try {
        const cdp = await context.newCDPSession(page);
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 12 });
        const scales = [await bufferScale(page)];
        for (const end = Date.now() + 60000; Date.now() < end && scales.at(-1) > 0.75; await page.waitForTimeout(200)) {
            const scale = await bufferScale(page);
            if (scale !== scales.at(-1)) scales.push(scale);
        }
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
        assert.deepEqual(scales, [1, 0.875, 0.75], 'the scale comes down a step at a time');
        await page.evaluate(() => Module._PlatformHoldBufferScale(0.75));
        await waitFrames(page, 2);
        assert.deepEqual(await bufferSize(page), fittedBuffer(PHONE.viewport, PHONE.deviceScaleFactor, 0.75));
        assert.deepEqual(await bufferSize(page), { width: 811, height: 1442 });
        const start = await screenshot(page, 'web-start-lowered.png');
        startViewIsDrawn(start, await shotRectangle(page, WHOLE_SCREEN), 'tap to start, lowered');

        await page.touchscreen.tap(206, 457);
        await waitForScene(page, 'Intro Scene', 5);
        await tapCanvasRectangle(page, introFields.ArrowRectangle);
        await waitForScene(page, 'Game Scene', 5);
        await typeOneHundred(page);
        const lowered = await screenshot(page, 'web-calculator-lowered.png');
        await displayShowsOneHundred(page, lowered, 'lowered');
        await page.evaluate(() => Module._PlatformHoldBufferScale(1));
        await waitFrames(page, 3);
        assert.deepEqual(await bufferSize(page), { width: 1082, height: 1924 });
        const whole = await screenshot(page, 'web-calculator-whole.png');
        await displayShowsOneHundred(page, whole, 'whole');
        assert.deepEqual(labels(await lastFrame(page)), ['100'], 'the display kept its text');
        const [loweredKeys, wholeKeys] = [await keyColours(page, lowered), await keyColours(page, whole)];
        for (const [name, colour] of Object.entries(wholeKeys))
            assert.ok(colour.every((channel, i) => Math.abs(channel - loweredKeys[name][i]) <= 6),
                      `${name}: ${loweredKeys[name]} lowered, ${colour} whole`);
        assert.deepEqual(problems, []);
        console.log(`run 7: 12x slower CPU took the buffer ${scales.join(' -> ')}; the calculator drew the same keys and "100"`);
    } finally {
        await close();
    }
}

// At rest the calculator draws nothing: no WebGL draw or clear for 2 s, and
// its sound device suspended, as nothing plays; a tap draws at once.
async function idleCalculatorRests(page) {
    await page.waitForTimeout(200);
    const before = await page.evaluate(() => ({ draws: glDraws, frames: Module._PlatformFrames() }));
    await page.waitForTimeout(2000);
    const after = await page.evaluate(() => ({ draws: glDraws, frames: Module._PlatformFrames() }));
    assert.ok(after.frames - before.frames > 5, `the frame loop ran, if slowly (${after.frames - before.frames} frames)`);
    assert.equal(after.draws - before.draws, 0, 'the idle calculator made WebGL draws');
    assert.equal(await page.evaluate(() => Module.webAudio.state), 'suspended', 'the sound rests while nothing plays');
    await tapCanvasRectangle(page, calculatorFields.Tile7Rectangle);
    assert.ok(await page.evaluate((draws) => glDraws > draws, after.draws), 'a tap draws');
    await tapCanvasRectangle(page, calculatorFields.TileCRectangle);
    for (const key of ['Tile1', 'Tile0', 'Tile0'])
        await tapCanvasRectangle(page, calculatorFields[`${key}Rectangle`]);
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
    const { page, problems, close } = await openPhonePage(server, { initScript: countGlDraws });
    try {
        // The tap-to-start view, drawn by the app: a white screen with the red disc.
        assert.equal(await sceneName(page), 'Start Scene');
        // The canvas draws the phone screen in the device's own pixels (1081.5 across); CSS only fits it.
        assert.deepEqual(await bufferSize(page), { width: 1082, height: 1924 });
        await waitFrames(page, 2);
        assert.deepEqual(labels(await lastFrame(page)), ['tap to start']);
        const start = await screenshot(page, 'web-start.png');
        startViewIsDrawn(start, await shotRectangle(page, WHOLE_SCREEN), 'tap to start');
        // 412 x 915 is taller than the screen: page above and below it, white as the view's edge.
        assert.deepEqual(await pageAroundTakesTheEdgeColour(page, start, 'tap to start'), [255, 255, 255]);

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
        await typeOneHundred(page);
        const calculator = await screenshot(page, 'web-calculator.png');
        await displayShowsOneHundred(page, calculator, 'calculator');
        const edge = await pageAroundTakesTheEdgeColour(page, calculator, 'calculator');
        assert.ok(edge.some((channel) => channel > 8), `the keypad's edge, not black (${edge})`);

        await idleCalculatorRests(page);
        await contextLossKeepsPicture(page, calculator);
        await rotationKeepsTheScreenFitted(page, edge);
        await secondFingerIsIgnoredAndPinchDoesNotZoom(page);
        assert.deepEqual(problems, []);
        console.log(`run 1: tap to start, intro moving, 12.5 x 8 = 100 on the page coloured ${edge}, idle without draws, ` +
                    'context loss survived, turned sideways, C clicked, second finger ignored');
    } finally {
        await close();
    }
}

// The page hidden (as by switching tabs; the page's document says hidden)
// for a while, then shown: hidden, no frames run and the sound is suspended;
// shown, both go on where they were.
async function hiddenPageRests(page) {
    const setHidden = (hidden) => page.evaluate((value) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const state = () => page.evaluate(() => Module.webAudio.state);
    await setHidden(true);
    await page.waitForFunction(() => Module.webAudio.state === 'suspended', null, { timeout: 2000 });
    const hiddenAt = { frames: await frames(page), played: await page.evaluate(() => Module.audioFramesPlayed) };
    await page.waitForTimeout(1000);
    assert.equal(await frames(page), hiddenAt.frames, 'frames ran while hidden');
    assert.equal(await page.evaluate(() => Module.audioFramesPlayed), hiddenAt.played, 'sound played while hidden');
    assert.equal(await sceneName(page), 'Intro Scene');
    await setHidden(false);
    await page.waitForFunction(() => Module.webAudio.state === 'running', null, { timeout: 2000 });
    await waitFrames(page, 3);
    assert.equal(await state(), 'running');
}

// The worklet's queue starts two blocks deep (43 ms); a task that holds the
// page's thread for longer than the queue lasts lets it run dry, and from
// then on the queue is long enough to have lasted through it, the music going
// on; steady, it gives a block back at a time. (The test shortens the steady
// time, and starts from the shortest queue: on a busy machine the run so far
// may already have deepened it past what the hold-up would drain.)
async function longTaskDeepensTheSoundQueue(page) {
    const sound = () => page.evaluate(() => ({ underruns: PageAudio.underruns, lead: PageAudio.leadBlocks,
                                               played: Module.audioFramesPlayed }));
    const blockMilliseconds = await page.evaluate(() => (1000 * PageAudio.blockFrames) / PageAudio.context.sampleRate);
    const mostLeadBlocks = await page.evaluate(() => {
        PageAudio.leadBlocks = PageAudio.leastLeadBlocks;
        PageAudio.steadySince = performance.now();
        return PageAudio.mostLeadBlocks;
    });
    await page.waitForTimeout(mostLeadBlocks * blockMilliseconds); // what was queued beyond it plays out
    const before = await sound();
    assert.ok(before.lead >= 2 && before.lead + 3 <= mostLeadBlocks, `the lead within its bounds (${JSON.stringify(before)})`);
    // Three blocks past what is queued: it runs dry, and the deeper queue still fits under the most.
    const held = Math.max(250, (before.lead + 3) * blockMilliseconds);
    await page.evaluate((milliseconds) => { for (const end = performance.now() + milliseconds; performance.now() < end;); },
                        held);
    await page.waitForFunction((count) => PageAudio.underruns > count, before.underruns, { timeout: 2000 });
    await page.waitForTimeout(300);
    const after = await sound();
    assert.ok(after.lead * blockMilliseconds >= held && after.lead <= 16,
              `the queue would last through the hold-up (${JSON.stringify(after)}, ${blockMilliseconds} ms a block)`);
    assert.ok(after.played > before.played + 4800, `the music goes on (${after.played - before.played} frames)`);
    // The spectrum ends at what is heard: the app is told of the deeper queue
    // (less what was played since the worklet's last report) and the
    // context's own latency, whenever it asks.
    for (let sample = 0; sample < 5; ++sample) {
        const unheard = await page.evaluate(() => {
            const context = PageAudio.context;
            const latency = ((context.baseLatency || 0) + (context.outputLatency || 0)) * context.sampleRate;
            return { queued: PageAudio.unheardFrames() - Math.round(latency), lead: PageAudio.leadBlocks,
                     block: PageAudio.blockFrames };
        });
        // Half the lead below: the page's thread may be late to top it up.
        assert.ok(unheard.queued >= (unheard.lead * unheard.block) / 2 &&
                  unheard.queued <= (unheard.lead + 1) * unheard.block,
                  `the frames unheard follow the queue (${JSON.stringify(unheard)})`);
        await page.waitForTimeout(7);
    }
    await page.evaluate(() => { PageAudio.steadyMilliseconds = 1000; });
    await page.waitForFunction((lead) => PageAudio.leadBlocks < lead, after.lead, { timeout: 3000 });
    const steady = await sound();
    assert.equal(steady.lead, after.lead - 1, `steady, one block given back (${JSON.stringify(steady)})`);
    assert.equal(steady.underruns, after.underruns);
}

// `sound`: 'plays' (on the worklet), 'fallback' (no AudioWorklet: the script
// node plays), 'held' (an AudioContext that stays suspended) or 'none'.
async function introEndsByItself(server, extraArguments, initScript, sound, what) {
    const { page, problems, close } = await openPhonePage(server, { extraArguments, initScript });
    try {
        await page.touchscreen.tap(206, 457);
        await waitForScene(page, 'Intro Scene', 5);
        if (sound === 'plays') {
            await hiddenPageRests(page);
            await longTaskDeepensTheSoundQueue(page);
        }
        const radii = await samplesDuringIntro(page, 4);
        const audio = await page.evaluate(() => ({
            state: Module.webAudio ? Module.webAudio.state : 'none',
            played: Module.audioFramesPlayed || 0 }));
        const plays = sound === 'plays' || sound === 'fallback';
        const expectedState = { plays: 'running', fallback: 'running', held: 'suspended', none: 'none' }[sound];
        assert.equal(audio.state, expectedState);
        if (plays) {
            assert.ok(audio.played > 48000, `the music plays (${audio.played} frames played)`);
            const node = sound === 'plays' ? 'AudioWorkletNode' : 'ScriptProcessorNode';
            assert.ok(await page.evaluate((type) => PageAudio.node instanceof window[type], node), `played by a ${node}`);
        } else {
            assert.equal(audio.played, 0);
        }
        const spread = Math.max(...radii) - Math.min(...radii);
        assert.ok(spread > 0.01, `the disc pulses (radius from ${Math.min(...radii)} to ${Math.max(...radii)})`);
        await waitForScene(page, 'Game Scene', INTRO_SECONDS_LIMIT);
        // The music over, nothing plays: the sound device rests.
        if (plays) await page.waitForFunction(() => Module.webAudio.state === 'suspended', null, { timeout: 2000 });
        // The fallback is the deprecated node, and the browser says so.
        const expected = sound === 'fallback' ? problems.filter((text) => /ScriptProcessorNode is deprecated/.test(text)) : [];
        assert.deepEqual(problems, expected);
        console.log(`${what}: the intro pulsed (radius spread ${spread.toFixed(3)}) and ended by itself`);
    } finally {
        await close();
    }
}

// The page's fetch of the intro's music, held until the test lets it go
// (window.releaseMusic), or refused when `refused`; run in the page by
// musicScript's init script.
function holdTheMusic(refused) {
    const fetchFile = window.fetch;
    window.fetch = (resource, ...rest) => {
        if (!String(resource).endsWith('.ogg')) return fetchFile(resource, ...rest);
        if (refused) return Promise.resolve(new Response('', { status: 404 }));
        return new Promise((release) => { window.releaseMusic = release; }).then(() => fetchFile(resource, ...rest));
    };
}
const musicScript = (refused) => `(${holdTheMusic})(${refused})`;

// The music arrives after the first frame: a tap before it has leaves the
// tap-to-start view running, and the intro starts once the music is here
// and plays it (the tap was the gesture that lets sound start).
async function tapBeforeTheMusicArrives(server) {
    const { page, problems, close } = await openPhonePage(server, { initScript: musicScript(false) });
    try {
        await page.waitForFunction(() => window.releaseMusic !== undefined, null, { timeout: 5000 });
        await page.touchscreen.tap(206, 457);
        const tappedAt = await frames(page);
        await page.waitForTimeout(600);
        assert.equal(await sceneName(page), 'Start Scene', 'the scene waits for its music');
        assert.ok(await frames(page) > tappedAt, 'the view goes on while it waits');
        const waiting = await screenshot(page, 'web-start-waiting.png');
        startViewIsDrawn(waiting, await shotRectangle(page, WHOLE_SCREEN), 'waiting for the music');
        await page.evaluate(() => window.releaseMusic());
        await waitForScene(page, 'Intro Scene', 5);
        await page.waitForFunction(() => Module.webAudio.state === 'running' && Module.audioFramesPlayed > 24000, null,
                                   { timeout: 5000 });
        const radii = await samplesDuringIntro(page, 2);
        assert.ok(Math.max(...radii) - Math.min(...radii) > 0.01, `the disc pulses with the music (${radii})`);
        assert.deepEqual(problems, []);
        console.log('late music: a tap before it arrived held the start view, then the intro played it');
    } finally {
        await close();
    }
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

// The page as an installed app: installable by the browser's own check, its
// worker caching every file, working offline; then a second build (a changed
// file, the build's last step run again) replaces the cache.
async function installsAndRunsOffline() {
    const folder = fs.mkdtempSync('/tmp/web-app-copy-');
    fs.cpSync(appDir, folder, { recursive: true });
    const server = await serveFolder(folder);
    const { page, context, problems, close } = await openPhonePage(server, { phone: PHONES.narrow });
    try {
        const cdp = await context.newCDPSession(page);
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, [], 'the browser finds the page installable');
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
        const [firstCache] = await cacheNames(page);
        assert.deepEqual(await cacheNames(page), [firstCache]);
        const cached = await page.evaluate(async (name) =>
            (await (await caches.open(name)).keys()).map((request) => new URL(request.url).pathname.slice(1)), firstCache);
        for (const file of ['calculator.html', 'calculator.js', 'calculator.wasm', 'calculator.data',
                            'assets/Intro/Audio/IntroAudio.ogg', 'calculator.worklet.js', 'manifest.webmanifest'])
            assert.ok(cached.includes(file), `${file} is cached (${cached})`);

        // A second build (a changed file, the build's last step run again):
        // the browser's check for a new worker (made here at once) installs
        // it, and the old cache goes.
        fs.appendFileSync(path.join(folder, 'calculator.js'), '\nModule.secondBuild = true;\n');
        execFileSync('node', [path.join(sourceRoot, 'platform/backends/web/finish_page.mjs'), folder,
                              path.join(sourceRoot, 'platform/backends/web'), path.join(assetsDir, 'Web/Icon'), sourceRoot]);
        await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
        let names = [];
        for (const end = Date.now() + 15000; Date.now() < end; await page.waitForTimeout(200)) {
            names = await cacheNames(page);
            if (names.length === 1 && names[0] !== firstCache) break;
        }
        assert.ok(names.length === 1 && names[0] !== firstCache, `the new cache replaced ${firstCache}: ${names}`);

        // The next start, offline: the new build runs from the cache and takes taps.
        await context.setOffline(true);
        await page.reload();
        await waitForFirstFrame(page);
        assert.equal(await page.evaluate(() => Module.secondBuild), true, 'the new build runs');
        await page.evaluate(() => Module._PlatformSetFrameCapture(1));
        const shot = await screenshot(page, 'web-offline-start.png');
        assert.deepEqual(await pageAroundTakesTheEdgeColour(page, shot, 'offline at 390 x 844'), [255, 255, 255]);
        await page.touchscreen.tap(195, 422);
        await waitForScene(page, 'Intro Scene', 5);
        assert.deepEqual(problems, []);
        console.log('run 5: installable, cached by its worker, second build picked up with the old cache gone, started and tapped offline');
    } finally {
        await close();
        server.close();
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

// Over a slow link the page shows how far its downloads are: a red bar
// that grows, then gives way to the app's first frame.
async function loadingBarShowsProgress(server) {
    const { page, context, close } = await openPhonePage(server, { firstFrame: false, capture: false });
    try {
        const cdp = await context.newCDPSession(page);
        await cdp.send('Network.enable');
        await cdp.send('Network.setBypassServiceWorker', { bypass: true });
        await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 100, downloadThroughput: 200000,
                                                             uploadThroughput: 100000 });
        await page.goto(`${server.url}/calculator.html`);
        await page.waitForFunction(() => parseFloat(document.getElementById('progress-bar').style.width) > 20, null,
                                   { polling: 50, timeout: 10000 });
        // The bar only grows: what was done when read is red in the later screenshot.
        const bar = await page.evaluate(() => {
            const r = document.getElementById('progress').getBoundingClientRect();
            const done = parseFloat(document.getElementById('progress-bar').style.width) / 100;
            return { left: r.left * devicePixelRatio, top: r.top * devicePixelRatio, width: r.width * devicePixelRatio,
                     bottom: r.bottom * devicePixelRatio, done };
        });
        const shot = await screenshot(page, 'web-loading.png');
        assert.ok(bar.done < 1, `caught while loading (${bar.done})`);
        // Inside the filled part, clear of its anti-aliased rounded edges.
        const edge = 3;
        const filled = { left: Math.ceil(bar.left) + edge, top: Math.ceil(bar.top) + edge, bottom: Math.floor(bar.bottom) - edge,
                         right: Math.floor(bar.left + bar.width * bar.done) - edge };
        const red = inkIn(shot, filled, [217, 58, 58, 255], 30);
        const area = (filled.right - filled.left) * (filled.bottom - filled.top);
        assert.ok(area > 0 && red.count === 0, `the done part of the bar is red (${JSON.stringify(red)} unlike of ${area})`);
        await waitForFirstFrame(page);
        assert.equal(await page.evaluate(() => document.getElementById('status')), null, 'the bar is gone');
        console.log(`loading bar: ${(100 * bar.done).toFixed(0)} % shown in red while loading, gone at the first frame`);
    } finally {
        await close();
    }
}

// Where the app cannot run the page says why, in words for the user.
async function failuresAreShownOnThePage(server) {
    const cases = [
        { what: 'no WebGL 2', shot: 'web-no-webgl.png', expected: /needs WebGL 2/,
          initScript: () => {
              const getContext = HTMLCanvasElement.prototype.getContext;
              HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
                  return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
              };
          } },
        { what: 'the wasm missing', shot: 'web-no-wasm.png', expected: /could not be loaded/, missing: 'calculator.wasm' },
        { what: 'the music not arriving after the first frame', shot: 'web-no-music.png', expected: /could not be loaded/,
          initScript: musicScript(true) },
    ];
    for (const failure of cases) {
        const { page, context, close } = await openPhonePage(server, { initScript: failure.initScript, firstFrame: false });
        try {
            if (failure.missing) {
                await context.route(`**/${failure.missing}`, (route) => route.fulfill({ status: 404 }));
                await page.reload();
            }
            await page.waitForFunction((pattern) => new RegExp(pattern).test(document.getElementById('status').textContent),
                                       failure.expected.source, { timeout: 10000 });
            const text = await page.evaluate(() => document.getElementById('status').textContent);
            assert.doesNotMatch(text, /this\.program|xvfb|headless|Loading/, `${failure.what}: ${text}`);
            const shot = await screenshot(page, failure.shot);
            const status = await page.evaluate(() => {
                const r = document.getElementById('status').getBoundingClientRect();
                return { left: r.left * devicePixelRatio, top: r.top * devicePixelRatio,
                         right: r.right * devicePixelRatio, bottom: r.bottom * devicePixelRatio };
            });
            const ink = inkIn(shot, { left: Math.round(status.left), top: Math.round(status.top),
                                      right: Math.round(status.right), bottom: Math.round(status.bottom) },
                              [255, 255, 255, 255], 80);
            assert.ok(ink.count > 300, `${failure.what}: the message is drawn on the page (${ink.count} dark pixels)`);
            console.log(`run 6 (${failure.what}): "${text}"`);
        } finally {
            await close();
        }
    }
}

// The page's server: each file with its type, and the build's brotli or gzip
// copy with its Content-Encoding where the request accepts one; the body, decoded, is the file.
async function serverSendsTypesAndCompressedCopies(server) {
    const cases = [
        { file: 'calculator.html', type: 'text/html', accept: 'gzip, deflate, br', encoding: 'br' },
        { file: 'calculator.wasm', type: 'application/wasm', accept: 'gzip', encoding: 'gzip' },
        { file: 'calculator.data', type: 'application/octet-stream', accept: 'br', encoding: 'br' },
        { file: 'calculator.js', type: 'text/javascript', accept: 'identity', encoding: null },
        { file: 'manifest.webmanifest', type: 'application/manifest+json', accept: 'br', encoding: 'br' },
        { file: 'service-worker.js', type: 'text/javascript', accept: 'gzip', encoding: 'gzip' },
        { file: 'icons/AppIcon-512.png', type: 'image/png', accept: 'br', encoding: null },
        { file: 'assets/Intro/Audio/IntroAudio.ogg', type: 'audio/ogg', accept: 'br', encoding: null },
    ];
    for (const { file, type, accept, encoding } of cases) {
        const response = await fetch(`${server.url}/${file}`, { headers: { 'Accept-Encoding': accept } });
        assert.equal(response.status, 200, file);
        assert.ok(response.headers.get('content-type').startsWith(type), `${file}: ${response.headers.get('content-type')}`);
        assert.equal(response.headers.get('content-encoding'), encoding, `${file} for "${accept}"`);
        assert.ok(Buffer.from(await response.arrayBuffer()).equals(fs.readFileSync(path.join(appDir, file))), `${file}: the body`);
    }
    for (const missing of ['nothing.js', '../CMakeCache.txt', 'icons'])
        assert.equal((await fetch(`${server.url}/${missing}`)).status, 404, missing);
    console.log('server: types, brotli and gzip copies, nothing outside the folder');
}

const sourceRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const server = await serveFolder(appDir);
try {
    await serverSendsTypesAndCompressedCopies(server);
    await tapToCalculator(server);
    await slowFramesLowerTheBuffer(server);
    await introEndsByItself(server, ['--autoplay-policy=no-user-gesture-required'], undefined, 'plays',
                            'run 2 (autoplay allowed)');
    await introEndsByItself(server, [], () => { delete window.AudioContext; delete window.webkitAudioContext; },
                            'none', 'run 3 (no Web Audio)');
    await introEndsByItself(server, [], () => { AudioContext.prototype.resume = () => new Promise(() => {}); },
                            'held', 'run 4 (sound refused)');
    await introEndsByItself(server, ['--autoplay-policy=no-user-gesture-required'], () => { delete window.AudioWorkletNode; },
                            'fallback', 'run 4b (no AudioWorklet)');
    await tapBeforeTheMusicArrives(server);
    await installsAndRunsOffline();
    await failuresAreShownOnThePage(server);
    await loadingBarShowsProgress(server);
    console.log(`screenshots in ${shotDir}`);
} finally {
    server.close();
}
