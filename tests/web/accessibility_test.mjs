// The calculator page as a screen reader and a keyboard meet it, in headless
// Chromium (Debian's) at a phone's viewport:
//
//   node accessibility_test.mjs BUILD_APP_DIR ASSETS_DIR [SCREENSHOT_DIR]
//
// The DevTools protocol's accessibility tree shows the nineteen keys as named
// buttons over their tiles, in reading order, and the display as polite live
// text; activating
// "seven", "plus", "two", "equals" (clicked as a screen reader does, or Enter
// and Space with focus) gives "9" in the live region, each press felt as a
// 10 ms vibration; a long press on the display puts its text on the
// clipboard, shows "Copied" on the canvas and enters no key.
import { strict as assert } from 'node:assert';
import fs from 'node:fs';
import path from 'node:path';
import { PHONE, lastFrame, openPhonePage, pageFromCanvas, tapCanvasRectangle, waitFrames,
         waitForScene } from './phone.mjs';
import { countDiffering, decodePng } from './png.mjs';
import { serveFolder } from './serve.mjs';

const [appDir, assetsDir, shotDir = fs.mkdtempSync('/tmp/web-shots-')] = process.argv.slice(2);
assert(appDir && assetsDir, 'usage: accessibility_test.mjs PAGE_DIR ASSETS_DIR [SCREENSHOT_DIR]');
fs.mkdirSync(shotDir, { recursive: true });

const scenes = (name) => JSON.parse(fs.readFileSync(path.join(assetsDir, 'Scenes', name), 'utf8'));
const calculatorFields = scenes('Game.json').objects[0].fields;
const introFields = scenes('Intro.json').objects[0].fields;

// Spoken names with their tiles, in reading order: row by row from the top.
const KEYS = [['clear', 'TileC'], ['plus or minus', 'TilePM'], ['percent', 'TilePercent'], ['divide', 'TileDiv'],
              ['seven', 'Tile7'], ['eight', 'Tile8'], ['nine', 'Tile9'], ['times', 'TileMul'],
              ['four', 'Tile4'], ['five', 'Tile5'], ['six', 'Tile6'], ['minus', 'TileSub'],
              ['one', 'Tile1'], ['two', 'Tile2'], ['three', 'Tile3'], ['plus', 'TileAdd'],
              ['zero', 'Tile0'], ['point', 'TileDot'], ['equals', 'TileEqual']];
const LONG_PRESS_MS = 500;

const labels = (frame) => frame.filter((draw) => draw.kind === 'gui-label').map((draw) => draw.text);

// The canvas rectangle (canvas units) in the page's CSS pixels.
async function pageRectangle(page, [x, y, width, height]) {
    const a = await pageFromCanvas(page, x, y);
    const b = await pageFromCanvas(page, x + width, y + height);
    return { left: a.x, top: a.y, right: b.x, bottom: b.y };
}

async function axTree(cdp) {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const value = (field) => (field ? field.value : undefined);
    const property = (node, name) => value((node.properties || []).find((p) => p.name === name)?.value);
    return {
        buttons: nodes.filter((node) => value(node.role) === 'button' && !node.ignored)
            .map((node) => ({ name: value(node.name), backendNodeId: node.backendDOMNodeId })),
        live: nodes.filter((node) => property(node, 'live') === 'polite' && property(node, 'atomic') !== undefined),
    };
}

async function liveText(page) {
    return page.evaluate(() => document.querySelector('[aria-live="polite"]').textContent);
}

async function cssBox(cdp, backendNodeId) {
    const { model } = await cdp.send('DOM.getBoxModel', { backendNodeId });
    const [left, top, right, , , bottom] = model.border;
    return { left, top, right, bottom };
}

// Activates a button as assistive technology does: a click on the element,
// or its focus and a key.
async function activate(cdp, page, backendNodeId, how) {
    if (how === 'click') {
        const { object } = await cdp.send('DOM.resolveNode', { backendNodeId });
        await cdp.send('Runtime.callFunctionOn', { objectId: object.objectId,
                                                   functionDeclaration: 'function() { this.click(); }' });
    } else {
        await cdp.send('DOM.focus', { backendNodeId });
        await page.keyboard.press(how);
    }
    await waitFrames(page, 2);
}

async function toCalculator(page) {
    await page.touchscreen.tap(206, 457);
    await waitForScene(page, 'Intro Scene', 5);
    await tapCanvasRectangle(page, introFields.ArrowRectangle);
    await waitForScene(page, 'Game Scene', 5);
    await waitFrames(page, 3);
}

async function screenshot(page, name) {
    return decodePng(await page.screenshot({ path: path.join(shotDir, name) }));
}

const server = await serveFolder(appDir);
// Every vibration the page asks for, by length.
const recordVibrations = () => {
    window.vibrations = [];
    navigator.vibrate = (milliseconds) => { window.vibrations.push(milliseconds); return true; };
};
const { page, problems, close } = await openPhonePage(server, { initScript: recordVibrations });
try {
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
    await toCalculator(page);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('DOM.getDocument', { depth: -1 });
    const vibrationsBefore = await page.evaluate(() => window.vibrations.length);

    // Nineteen named buttons, each over its key's tile, row by row.
    const tree = await axTree(cdp);
    assert.deepEqual(tree.buttons.map((button) => button.name), KEYS.map(([name]) => name));
    for (const [i, [name, tile]] of KEYS.entries()) {
        const box = await cssBox(cdp, tree.buttons[i].backendNodeId);
        const expected = await pageRectangle(page, calculatorFields[`${tile}Rectangle`]);
        for (const side of ['left', 'top', 'right', 'bottom'])
            assert.ok(Math.abs(box[side] - expected[side]) < 0.5,
                      `"${name}" lies over its tile (${side} ${box[side]} vs ${expected[side]})`);
    }
    assert.equal(tree.live.length, 1, 'one polite live region');
    assert.equal(await liveText(page), '0');
    const displayBox = await pageRectangle(page, calculatorFields.NumberRectangle);

    // Seven plus two equals nine, through the buttons only.
    const button = (name) => tree.buttons.find((b) => b.name === name).backendNodeId;
    const presses = [['seven', 'click', '7'], ['plus', 'Enter', '0'], ['two', 'Space', '2'], ['equals', 'click', '9']];
    for (const [name, how, shown] of presses) {
        await activate(cdp, page, button(name), how);
        assert.equal(await liveText(page), shown, `after "${name}" (${how})`);
    }
    assert.deepEqual(labels(await lastFrame(page)), ['9'], 'the app shows 9');
    const liveNode = (await axTree(cdp)).live[0];
    const { object } = await cdp.send('DOM.resolveNode', { backendNodeId: liveNode.backendDOMNodeId });
    const { result } = await cdp.send('Runtime.callFunctionOn', { objectId: object.objectId, returnByValue: true,
        functionDeclaration: 'function() { return this.textContent; }' });
    assert.equal(result.value, '9', 'the live region in the accessibility tree holds 9');
    // Tab goes on in reading order, and the focused key shows a ring over its tile only.
    await page.evaluate(() => document.activeElement.blur());
    await waitFrames(page, 2);
    const unfocused = await screenshot(page, 'web-accessible-unfocused.png');
    await cdp.send('DOM.focus', { backendNodeId: button('two') });
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'three');
    const focused = await screenshot(page, 'web-accessible-focus.png');
    const f = PHONE.deviceScaleFactor;
    const inShot = (box) => ({ left: Math.round(box.left * f), top: Math.round(box.top * f),
                               right: Math.round(box.right * f), bottom: Math.round(box.bottom * f) });
    const wholeShot = { left: 0, top: 0, right: focused.width, bottom: focused.height };
    const tile = inShot(await pageRectangle(page, calculatorFields.Tile3Rectangle));
    const three = { left: tile.left - 2, top: tile.top - 2, right: tile.right + 2, bottom: tile.bottom + 2 };
    const ring = countDiffering(unfocused, focused, wholeShot, 24);
    const ringOnThree = countDiffering(unfocused, focused, three, 24);
    assert.ok(ring > 500 && ring === ringOnThree, `the focus ring (${ring} pixels, ${ringOnThree} on the key) lies on "three"`);

    // Each press is felt; a tap on the display is not a key press.
    assert.deepEqual(await page.evaluate((from) => window.vibrations.slice(from), vibrationsBefore), [10, 10, 10, 10]);
    await page.touchscreen.tap((displayBox.left + displayBox.right) / 2, (displayBox.top + displayBox.bottom) / 2);
    await tapCanvasRectangle(page, calculatorFields.Tile5Rectangle);
    assert.deepEqual(await page.evaluate((from) => window.vibrations.slice(from), vibrationsBefore + 4), [10],
                     'a finger on a key vibrates, on the display it does not');
    assert.equal(await liveText(page), '95', 'the 5 goes on after the result, as the key rules have it');

    // A long press on the display copies "95", shows the cue, and enters nothing.
    await page.evaluate(() => navigator.clipboard.writeText('stale'));
    const before = await screenshot(page, 'web-accessible-before-copy.png');
    const middle = { x: (displayBox.left + displayBox.right) / 2, y: (displayBox.top + displayBox.bottom) / 2 };
    const pressed = Date.now();
    await cdp.send('Input.dispatchTouchEvent',
                   { type: 'touchStart', touchPoints: [{ x: middle.x, y: middle.y, id: 1 }] });
    // The app's clock may lag the wall's on a loaded machine: wait for the cue.
    await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._PlatformLastFrame()))
        .some((draw) => draw.kind === 'gui-label' && draw.text === 'Copied'), null, { timeout: 10000, polling: 50 });
    assert.ok(Date.now() - pressed >= LONG_PRESS_MS, 'the copy waits for the long press');
    // A change without input reaches the screen a frame after it is recorded.
    await waitFrames(page, 2);
    const cued = await screenshot(page, 'web-accessible-copied.png');
    assert.deepEqual(labels(await lastFrame(page)), ['95', 'Copied']);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await waitFrames(page, 2);
    const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
    for (const until = Date.now() + 5000; (await clipboard()) !== '95' && Date.now() < until;) await page.waitForTimeout(50);
    assert.equal(await clipboard(), '95');
    assert.equal(await liveText(page), '95', 'the long press entered no key');
    const changed = countDiffering(before, cued, wholeShot, 24);
    const changedOnDisplay = countDiffering(before, cued, inShot(displayBox), 24);
    assert.ok(changed > 1000 && changed === changedOnDisplay,
              `the cue shows on the display only (${changedOnDisplay} of ${changed} pixels)`);
    assert.deepEqual(problems, []);
    await cdp.detach();
    console.log(`nineteen named buttons over the tiles; seven plus two equals 9 in the live region; each key felt; ` +
                `a long press copied the display; screenshots in ${shotDir}`);
} finally {
    await close();
    server.close();
}
