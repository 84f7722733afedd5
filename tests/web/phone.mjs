// A phone in headless Chromium (Debian's, driven by playwright-core): the
// browser test and the web benchmark open the page through this.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

// Phones as the browser is told to emulate them: CSS viewport, device pixels per CSS pixel, touch.
export const PHONES = {
    tall: { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
    narrow: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    sideways: { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
    small: { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
};
export const PHONE = PHONES.tall;
export const SCREEN = { width: 1080, height: 1920 };  // the page's default phone screen: its aspect
export const CANVAS = { width: 1000, height: 1500 };  // the screens' reference canvas units

function browserArguments(extra) {
    const args = ['--disable-gpu', '--enable-unsafe-swiftshader', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic', ...extra];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    return args;
}

const chromiumPath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

// With software compositing the browser reads every presented WebGL frame
// back, and its GL layer reports that as a stall: a bare canvas cleared each
// frame prints it too, so it says nothing about the page.
const COMPOSITOR_READBACK = /GL Driver Message \(OpenGL, Performance, .*\): GPU stall due to ReadPixels/;

export const waitForFirstFrame = (page) =>
    page.waitForFunction(() => window.Module && Module.firstFrameTime > 0, null, { timeout: 30000 });

// Counts the page's WebGL draws and clears in window.glDraws (an init script).
export function countGlDraws() {
    window.glDraws = 0;
    for (const name of ['drawArrays', 'drawElements', 'clear', 'drawArraysInstanced', 'drawElementsInstanced']) {
        const original = WebGL2RenderingContext.prototype[name];
        WebGL2RenderingContext.prototype[name] = function (...args) {
            ++window.glDraws;
            return original.apply(this, args);
        };
    }
}

// The drawing buffer the page gives the screen in a `css` box of a phone
// with `ratio` device pixels per CSS pixel, at `scale`: the side that fills
// the box in whole device pixels, the other at the screen's aspect.
export function fittedBuffer(css, ratio, scale = 1) {
    const aspect = SCREEN.width / SCREEN.height;
    if (css.width <= css.height * aspect) {
        const width = Math.round(css.width * ratio * scale);
        return { width, height: Math.round(width / aspect) };
    }
    const height = Math.round(css.height * ratio * scale);
    return { width: Math.round(height * aspect), height };
}

export const bufferSize = (page) => page.evaluate(() => ({ width: canvas.width, height: canvas.height }));
export const bufferScale = (page) => page.evaluate(() => Module._PlatformBufferScale());

// A fresh browser (its own profile) on the page, after its first frame
// unless `firstFrame` is false. The app's frame capture is on when `capture`
// is. The drawing buffer is held at `bufferScale` (steady pictures to
// compare), or with 0 follows the frame rate. `problems` collects page errors and console errors and warnings.
// `profile`: a browser profile folder to start with again (a phone's next
// start of the app), kept at close; by default a fresh one, removed.
export async function openPhonePage(server, { extraArguments = [], initScript, capture = true, phone = PHONE,
                                              firstFrame = true, profile, bufferScale = 1 } = {}) {
    const userDataDir = profile || fs.mkdtempSync(path.join(os.tmpdir(), 'web-phone-profile-'));
    const context = await chromium.launchPersistentContext(userDataDir, {
        executablePath: chromiumPath, headless: true, args: browserArguments(extraArguments), ...phone });
    const page = context.pages()[0] || await context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(String(error)));
    page.on('console', (message) => {
        const kind = message.type();
        if ((kind === 'error' || kind === 'warning') && !COMPOSITOR_READBACK.test(message.text()))
            problems.push(`${kind}: ${message.text()}`);
    });
    for (const script of [initScript].flat().filter(Boolean)) await page.addInitScript(script);
    const close = () => closeBrowser(context, userDataDir, Boolean(profile));
    await page.goto(`${server.url}/calculator.html`);
    if (!firstFrame) return { page, context, problems, close };
    await waitForFirstFrame(page);
    await page.evaluate((scale) => Module._PlatformHoldBufferScale(scale), bufferScale);
    if (capture) await page.evaluate(() => Module._PlatformSetFrameCapture(1));
    return { page, context, problems, close };
}

async function closeBrowser(context, userDataDir, keep) {
    await context.close();
    if (!keep) fs.rmSync(userDataDir, { recursive: true, force: true });
}

export const sceneName = (page) => page.evaluate(() => UTF8ToString(Module._PlatformSceneName()));
export const lastFrame = (page) => page.evaluate(() => JSON.parse(UTF8ToString(Module._PlatformLastFrame())));
export const frames = (page) => page.evaluate(() => Module._PlatformFrames());

export async function waitForScene(page, name, seconds) {
    await page.waitForFunction((wanted) => UTF8ToString(Module._PlatformSceneName()) === wanted, name,
                               { timeout: seconds * 1000, polling: 50 });
}

export async function waitFrames(page, count) {
    const start = await frames(page);
    await page.waitForFunction((until) => Module._PlatformFrames() >= until, start + count, { polling: 'raf' });
}

// A point in canvas units to the page's CSS pixels: the canvas element fills
// the viewport and shows its buffer letterboxed (object-fit: contain).
export async function pageFromCanvas(page, x, y) {
    const box = await page.evaluate(() => {
        const element = document.getElementById('canvas');
        const r = element.getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height,
                 bufferWidth: element.width, bufferHeight: element.height };
    });
    const scale = Math.min(box.width / box.bufferWidth, box.height / box.bufferHeight);
    const shownWidth = box.bufferWidth * scale, shownHeight = box.bufferHeight * scale;
    const left = box.left + (box.width - shownWidth) / 2;
    const top = box.top + (box.height - shownHeight) / 2;
    return { x: left + (x / CANVAS.width) * shownWidth, y: top + (y / CANVAS.height) * shownHeight };
}

export async function tapCanvasRectangle(page, [x, y, width, height]) {
    const point = await pageFromCanvas(page, x + width / 2, y + height / 2);
    await page.touchscreen.tap(point.x, point.y);
    await waitFrames(page, 2);
}

