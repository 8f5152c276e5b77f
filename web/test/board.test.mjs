// The board's direct manipulation and help in Debian's Chromium, headless: node and element
// drags, Delete, copy and paste, Esc and the rubber band, each one undo step, checked against
// `ampernik-cli dump` of the saved files; the tool-tips after a compute against a hand
// computation; the click hint; the BMP exports of the board and of the preview.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { cli, root, shots, useBrowser } from './page.mjs';

const bridge = join(root, 'examples', 'mostek.uel');
const site = useBrowser();
const openPage = (locale = 'pl-PL') => site.openPage(locale, { acceptDownloads: true });

const dump = (file) => JSON.parse(execFileSync(cli, ['dump', file], { encoding: 'utf8' }));

async function download(page, button, path) {
  const [d] = await Promise.all([page.waitForEvent('download'), button.click()]);
  await d.saveAs(path);
  return { bytes: readFileSync(path), name: d.suggestedFilename() };
}

const saveButton = (page) => page.getByRole('button', { name: /^(Zapisz|Save)$/ });
const save = async (page, name) => (await download(page, saveButton(page), join(shots, name))).bytes;

// The board's mouse in board units (pixels of the board image from its first grid point).
function boardMouse(page) {
  const board = page.locator('#board');
  const abs = async (x, y) => {
    const b = await board.boundingBox();
    return [b.x + 1 + 75 + x, b.y + 1 + 75 + y];
  };
  return {
    click: (x, y) => board.click({ position: { x: 75 + x, y: 75 + y } }),
    move: async (x, y) => page.mouse.move(...(await abs(x, y)), { steps: 4 }),
    drag: async ([x1, y1], [x2, y2]) => {
      await page.mouse.move(...(await abs(x1, y1)));
      await page.mouse.down();
      await page.mouse.move(...(await abs(x2, y2)), { steps: 6 });
      await page.mouse.up();
    },
  };
}

const mode = (page, name) => page.getByRole('button', { name }).click();
const undo = (page) => page.getByRole('button', { name: 'Cofnij' }).click();

// The circuit after a gesture, one undo step back to the file's own bytes, and forward again.
async function assertOneStep(page, name, expected, original = bridge) {
  const after = await save(page, `${name}.uel`);
  assert.deepEqual(dump(join(shots, `${name}.uel`)), expected, name);
  await undo(page);
  assert.deepEqual(await save(page, `${name}-undone.uel`), readFileSync(original), `${name}: undo`);
  await page.getByRole('button', { name: 'Ponów' }).click();
  assert.deepEqual(await save(page, `${name}-redone.uel`), after, `${name}: redo`);
}

test('drags, Delete and copy and paste change the circuit as expected, one undo step each', async () => {
  const { page, context, errors } = await openPage();
  const mouse = boardMouse(page);
  await page.getByLabel('Otwórz').setInputFiles(bridge);
  const original = dump(bridge);
  const copy = () => structuredClone(original);

  // The top node one grid step right: E1 keeps its place halfway along the wire that moved.
  await mode(page, 'Wstawianie / kasowanie węzłów');
  await mouse.drag([240, 48], [288, 48]);
  assert.equal(await page.locator('#message').textContent(), '');
  let expected = copy();
  expected.points[0].x = 288;
  expected.elements[0].x = 192;
  await assertOneStep(page, 'drag-node', expected);
  await undo(page);

  // A drop on a point another node holds is refused with a message and changes nothing.
  await mouse.drag([240, 48], [96, 192]);
  assert.notEqual(await page.locator('#message').textContent(), '');
  assert.deepEqual(await save(page, 'drag-refused.uel'), readFileSync(bridge));

  // Released off the board: refused, nothing changed.
  await mouse.drag([240, 48], [700, 48]);
  assert.notEqual(await page.locator('#message').textContent(), '');
  assert.deepEqual(await save(page, 'drag-off.uel'), readFileSync(bridge));

  // R5 from the middle branch onto the bottom left wire: it keeps its number, name and value.
  await mode(page, 'Wstawianie elementów');
  await mouse.drag([240, 192], [168, 336]);
  expected = copy();
  Object.assign(expected.elements[5], { x: 168, y: 336 });
  expected.branches[4].elements = [];
  expected.branches[2].elements = [3, 5];
  await save(page, 'drag-element-first.uel');
  const moved = dump(join(shots, 'drag-element-first.uel'));
  assert.equal(moved.elements[5].kat % 180, 0, 'turned to the horizontal wire');
  expected.elements[5].kat = moved.elements[5].kat;
  await assertOneStep(page, 'drag-element', expected);
  await undo(page);

  // Ctrl+C of R1, Ctrl+V, and the click that places it: a new R6 of 10 Ω on the bottom wire.
  await page.locator('#elementList').selectOption({ index: 1 });
  await page.locator('#board').focus();
  await page.keyboard.press('Control+c');
  await page.keyboard.press('Control+v');
  await mouse.click(168, 336);
  expected = copy();
  expected.elements.push({ ...original.elements[1], x: 168, y: 336, kat: moved.elements[5].kat, nazwa: '6' });
  expected.branches[2].elements = [3, 6];
  await assertOneStep(page, 'paste', expected);
  await undo(page);
  // Esc drops a waiting paste: the next click off the circuit is no paste refused.
  await page.keyboard.press('Control+v');
  await page.keyboard.press('Escape');
  await mouse.click(480, 288);
  assert.equal(await page.locator('#message').textContent(), '');
  assert.deepEqual(await save(page, 'paste-dropped.uel'), readFileSync(bridge));

  // Delete of the selected middle branch takes both loops through it, with a message.
  await mode(page, 'Określanie połączeń (gałęzi)');
  await page.locator('#branchList').selectOption({ index: 4 });
  await page.locator('#board').focus();
  await page.keyboard.press('Delete');
  assert.notEqual(await page.locator('#message').textContent(), '');
  expected = copy();
  expected.branches.pop();
  expected.elements.pop();
  expected.loops = [];
  await assertOneStep(page, 'delete', expected);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the element list has the window\'s columns and units; several rows delete as one step', async () => {
  const { page, context, errors } = await openPage();
  const file = join(root, 'examples', 'rlc_ac.uel');
  await page.getByLabel('Otwórz').setInputFiles(file);
  const head = await page.locator('.elementHead span').allTextContents();
  assert.deepEqual(head, ['Nr', 'Opis', 'Wartości']);
  const rows = await page.locator('#elementList option').evaluateAll((o) =>
    o.map((x) => x.textContent.replace(/\u00a0+/g, ' ')));
  assert.deepEqual(rows, ['1 E[1] U = 10.000 V', '2 R[1] R = 10.000 Ω', '3 L[1] L = 100.000m H',
    '4 C[1] C = 100.000µ F']);
  await mode(page, 'Wstawianie elementów');
  await page.locator('#elementList').selectOption([{ index: 0 }, { index: 2 }]);
  // Delete in a text field deletes the field's text, never the selection.
  await page.locator('#elValue').press('Delete');
  assert.equal(await page.locator('#elementList option').count(), 4);
  await page.locator('#elementList').focus();
  await page.keyboard.press('Delete');
  const expected = dump(file);
  expected.elements = [expected.elements[1], expected.elements[3]];
  // The source's branch is a wire now; R and C keep their branch, renumbered.
  expected.branches[0].elements = [];
  expected.branches[1].elements = [0, 1];
  await assertOneStep(page, 'delete-elements', expected, file);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a finger drags a node as the mouse does', async () => {
  const context = await site.browser.newContext({ locale: 'pl-PL', viewport: { width: 1280, height: 900 }, hasTouch: true, acceptDownloads: true });
  const page = await context.newPage();
  await page.goto(site.server.url);
  await page.waitForSelector('body[data-ready="true"]');
  await page.getByLabel('Otwórz').setInputFiles(bridge);
  await mode(page, 'Wstawianie / kasowanie węzłów');
  const b = await page.locator('#board').boundingBox();
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' ? [] : [{ x: b.x + 76 + x, y: b.y + 76 + y }] });
  await touch('touchStart', 240, 48);
  for (let i = 1; i <= 6; ++i) await touch('touchMove', 240 + 8 * i, 48);
  await touch('touchEnd');
  const expected = dump(bridge);
  expected.points[0].x = 288;
  expected.elements[0].x = 192;
  await save(page, 'touch-drag.uel');
  assert.deepEqual(dump(join(shots, 'touch-drag.uel')), expected);
  await context.close();
});

// Pixels of the rubber band's red in a box of the board canvas.
const redPixels = (page, [x, y, w, h]) => page.evaluate(([x, y, w, h]) => {
  const d = document.getElementById('board').getContext('2d').getImageData(x, y, w, h).data;
  let n = 0;
  for (let i = 0; i < d.length; i += 4) if (d[i] > 200 && d[i + 1] < 80 && d[i + 2] < 80) ++n;
  return n;
}, [x, y, w, h]);

test('an open branch follows the cursor in red, Esc drops it and leaves no undo step', async () => {
  const { page, context, errors } = await openPage();
  const mouse = boardMouse(page);
  await mode(page, 'Wstawianie / kasowanie węzłów');
  await mouse.click(96, 96);
  await mouse.click(384, 96);
  await mode(page, 'Określanie połączeń (gałęzi)');
  const hintBefore = await page.locator('#clickHint').textContent();
  await mouse.click(96, 96);
  assert.notEqual(await page.locator('#clickHint').textContent(), hintBefore, 'the hint of an open branch');
  await mouse.move(96, 288);
  // Between the start and the cursor, clear of both ends.
  const band = [75 + 90, 75 + 150, 12, 80];
  assert.ok(await redPixels(page, band) > 10, 'the rubber band is drawn');
  await page.screenshot({ path: join(shots, 'rubber-band.png') });
  await page.keyboard.press('Escape');
  assert.equal(await redPixels(page, band), 0, 'Esc takes it away');
  assert.equal(await page.locator('#branchList option').count(), 0);
  assert.equal(await page.locator('#clickHint').textContent(), hintBefore);
  // The nodes were the last step: the open branch was none.
  await undo(page);
  await undo(page);
  assert.equal(await page.getByRole('button', { name: 'Cofnij' }).isDisabled(), true);
  assert.deepEqual(errors, []);
  await context.close();
});

test('after a compute the board tells an element\'s I, U and P until the circuit changes', async () => {
  const { page, context } = await openPage();
  const mouse = boardMouse(page);
  await page.getByLabel('Otwórz').setInputFiles(bridge);
  await page.getByRole('button', { name: 'Oblicz' }).click();
  await mouse.move(96, 120);
  const tip = page.getByRole('tooltip');
  // The bridge by hand: I1 = 12/71 A through R1 = 10 Ω.
  assert.match(await tip.textContent(), /^R1 .*\nI = 169\.0 mA, U = 1\.690 V .*\nP = 285\.7 mW/);
  await page.screenshot({ path: join(shots, 'tip.png') });
  await mouse.move(500, 300);
  assert.equal(await tip.isHidden(), true, 'nothing off the circuit');
  // An edit makes the results stale: no tip any more.
  await mode(page, 'Wstawianie / kasowanie węzłów');
  await mouse.click(480, 0);
  await mouse.move(96, 120);
  assert.equal(await page.locator('#boardTip').isHidden(), true);
  await context.close();
});

test('the click hint says what a click inserts, in both languages', async () => {
  for (const [locale, tab, mode3, value, expected, bad] of [
    ['pl-PL', 'Rezystor', 'Wstawianie elementów', '4k7', 'wstawia R = 4k7', 'niczego nie wstawi'],
    ['en-GB', 'Resistor', 'Insert elements', '100u', 'insert R = 100u', 'inserts nothing'],
  ]) {
    const { page, context } = await openPage(locale);
    await mode(page, mode3);
    await page.getByRole('tab', { name: tab }).click();
    await page.locator('#elValue').fill(value);
    assert.match(await page.locator('#clickHint').textContent(), new RegExp(expected), locale);
    await page.locator('#elValue').fill('10x');
    assert.match(await page.locator('#clickHint').textContent(), new RegExp(bad), locale);
    await context.close();
  }
});

// A 24-bit BMP's size and pixels, and whether they equal a canvas's as the page holds it.
function bmpInfo(bytes) {
  const w = bytes.readInt32LE(18), h = bytes.readInt32LE(22);
  return { magic: bytes.toString('latin1', 0, 2), w, h, bits: bytes.readUInt16LE(28),
    size: bytes.readUInt32LE(2), length: bytes.length, stride: Math.ceil((w * 3) / 4) * 4 };
}
const sameAsCanvas = (page, id, bytes) => page.evaluate(([id, b64]) => {
  const b = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
  const v = new DataView(b.buffer);
  const w = v.getInt32(18, true), h = v.getInt32(22, true), stride = Math.ceil((w * 3) / 4) * 4;
  const c = document.getElementById(id);
  if (c.width !== w || c.height !== h) return `canvas ${c.width}x${c.height}, bitmap ${w}x${h}`;
  const d = c.getContext('2d').getImageData(0, 0, w, h).data;
  let diff = 0;
  for (let y = 0; y < h; ++y)
    for (let x = 0; x < w; ++x) {
      const p = 54 + (h - 1 - y) * stride + 3 * x, q = 4 * (y * w + x);
      if (b[p] !== d[q + 2] || b[p + 1] !== d[q + 1] || b[p + 2] !== d[q]) ++diff;
    }
  return diff;
}, [id, bytes.toString('base64')]);

test('the board and the preview export as BMP files of their pictures', async () => {
  const { page, context, errors } = await openPage();
  await page.getByLabel('Otwórz').setInputFiles(bridge);
  const boardButton = page.getByRole('toolbar').getByRole('button', { name: 'Eksport w BMP' });
  const plain = await download(page, boardButton, join(shots, 'board.bmp'));
  assert.equal(plain.name, 'mostek.bmp');
  const info = bmpInfo(plain.bytes);
  assert.deepEqual([info.magic, info.w, info.h, info.bits], ['BM', 630, 441, 24]);
  assert.equal(info.length, 54 + info.stride * info.h);
  assert.equal(info.size, info.length);
  // A selected branch is highlighted on the board, never in its exported picture.
  await mode(page, 'Określanie połączeń (gałęzi)');
  const unselected = await page.locator('#board').evaluate((c) => c.toDataURL());
  await page.locator('#branchList').selectOption({ index: 0 });
  assert.notEqual(await page.locator('#board').evaluate((c) => c.toDataURL()), unselected,
    'the highlight is on the board');
  const selected = await download(page, boardButton, join(shots, 'board-selected.bmp'));
  assert.deepEqual(selected.bytes, plain.bytes, 'the export has no highlight');
  // Values off: the picture loses them.
  await page.getByLabel('Wartości elementów').uncheck();
  const noValues = await download(page, boardButton, join(shots, 'board-no-values.bmp'));
  assert.notDeepEqual(noValues.bytes, plain.bytes);
  await page.getByLabel('Wartości elementów').check();
  assert.deepEqual((await download(page, boardButton, join(shots, 'board-values.bmp'))).bytes, plain.bytes);

  await page.getByRole('button', { name: 'Oblicz' }).click();
  // The report's diagram follows the box too.
  const report = () => page.locator('#page').evaluate((c) => c.toDataURL());
  const withValues = await report();
  await page.getByLabel('Wartości elementów').uncheck();
  assert.notEqual(await report(), withValues, 'the diagram without values');
  await page.getByLabel('Wartości elementów').check();
  assert.equal(await report(), withValues, 'the diagram with values again');
  for (const zoom of ['1', '0.5']) {
    await page.getByLabel('Skala podglądu').selectOption(zoom);
    const pageButton = page.locator('#results').getByRole('button', { name: 'Eksport w BMP' });
    const shown = await download(page, pageButton, join(shots, `preview-${zoom}.bmp`));
    const p = bmpInfo(shown.bytes);
    const size = await page.locator('#page').evaluate((c) => [c.width, c.height]);
    assert.deepEqual([p.magic, p.w, p.h], ['BM', ...size], `preview at ${zoom}`);
    assert.equal(await sameAsCanvas(page, 'page', shown.bytes), 0, `preview at ${zoom} as shown`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('English: the board\'s boxes, buttons and tips', async () => {
  const { page, context } = await openPage('en-GB');
  await page.getByLabel('Open').setInputFiles(bridge);
  assert.equal(await page.getByLabel('Element values').isChecked(), true);
  assert.equal(await page.getByRole('toolbar').getByRole('button', { name: 'Export to BMP' }).getAttribute('title'),
    'Save the board as a BMP picture');
  await page.getByRole('button', { name: 'Solve' }).click();
  await boardMouse(page).move(96, 120);
  assert.match(await page.getByRole('tooltip').textContent(), /^R1 .*\nI = 169\.0 mA, U = 1\.690 V/);
  await context.close();
});
