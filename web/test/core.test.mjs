// The WebAssembly core under Node.js, without a page: random circuits built through the same
// calls the page makes (mouse presses on the board, the element pages, the loop assistant),
// computed, saved, and solved again by ampernik-cli from the saved bytes. The currents and
// voltages must be the same doubles, and a circuit that one refuses the other refuses with the
// same message.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const cli = process.env.AMPERNIK_CLI || join(root, 'build', 'release', 'ampernik-cli');
const require = createRequire(import.meta.url);
const AmpernikCore = require(join(root, 'build', 'wasm', 'web', 'ampernik-core.js'));

// No canvas under Node.js: the drawing calls are dropped, text is measured at a fixed pitch.
const noCanvas = {
  state() {}, rect() {}, polygon() {}, arc() {}, line() {}, text() {}, image() {}, clear() {},
  measure: (id, s) => [s.length * 7, 14],
};

let seed = 34;
function random(n) {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return Math.floor((seed / 2147483648) * n);
}
const at = (gx, gy) => [75 + 48 * gx, 75 + 48 * gy];

// A ladder: rungs at some columns between rows 1 and 5, joined along both rails; one element
// in the middle of every branch. DC or AC, values over several decades.
function buildRandom(s, ac, magnitude = () => String((1 + random(99)) * 10 ** (random(7) - 3))) {
  const press = ([x, y]) => s.mouseDown(x, y, 1, false, false, false);
  s.clear();
  s.setDC(!ac);
  if (ac) s.setOmegaText(String(1 + random(2000)));
  const columns = [];
  for (let c = 1; c <= 9; c += 2) if (columns.length < 2 || random(3) > 0) columns.push(c);
  s.mode(1);
  for (const c of columns) {
    press(at(c, 1));
    press(at(c, 5));
  }
  s.mode(2);
  const places = [];
  for (const c of columns) {
    press(at(c, 1));
    press(at(c, 5));
    places.push(at(c, 3));
  }
  for (let i = 0; i + 1 < columns.length; ++i)
    for (const row of [1, 5]) {
      press(at(columns[i], row));
      press(at(columns[i + 1], row));
      places.push([at(columns[i], row)[0] + 48, at(columns[i], row)[1]]);
    }
  s.mode(3);
  const names = [0, 0, 0, 0, 0];
  places.forEach((p, i) => {
    // Pages: 0 voltage source, 1 resistor, 2 current source, 3 capacitor, 4 inductor.
    let page = i === 0 ? 0 : [1, 1, 1, 0, 2][random(5)];
    if (ac && page === 1 && random(3) === 0) page = 3 + random(2);
    const value = page === 0 || page === 2 ? String(1 + random(30)) : magnitude();
    s.setElementPage(page, String(++names[page]), value, random(2) === 0);
    const r = s.mouseDown(p[0], p[1], 1, false, false, false);
    assert.equal(r, '', `element on the board: ${r}`);
  });
  s.suggestLoops();
}

function solveWithCli(bytes, dir, n) {
  const file = join(dir, `random-${n}.uel`);
  writeFileSync(file, bytes);
  try {
    return { out: JSON.parse(execFileSync(cli, ['solve', file], { encoding: 'utf8', stdio: 'pipe' })) };
  } catch (e) {
    return { error: String(e.stderr) };
  }
}

test('random circuits compute in WebAssembly exactly as ampernik-cli computes them', async () => {
  const M = await AmpernikCore({ ampCanvas: noCanvas, ampQuestion: () => true });
  const s = new M.Session();
  s.setLanguage('pl');
  const dir = mkdtempSync(join(tmpdir(), 'ampernik-web-'));
  let solved = 0, refused = 0;
  for (let n = 0; n < 60; ++n) {
    buildRandom(s, n % 2 === 1);
    const message = s.compute();
    const bytes = s.save();
    assert.equal(s.lastError(), '');
    const native = solveWithCli(bytes, dir, n);
    if (native.error !== undefined) {
      assert.notEqual(message, '', `circuit ${n}: the command line refused it: ${native.error}`);
      assert.ok(native.error.includes(message), `circuit ${n}: "${message}" vs "${native.error}"`);
      ++refused;
      continue;
    }
    assert.equal(message, '', `circuit ${n}`);
    const web = JSON.parse(s.results());
    assert.equal(web.branches.length, native.out.branches.length);
    web.branches.forEach((b, i) => {
      for (const q of ['current', 'voltage'])
        assert.deepEqual(b[q], native.out.branches[i][q], `circuit ${n}, branch ${i + 1}, ${q}`);
    });
    ++solved;
  }
  console.log(`${solved} solved, ${refused} refused alike`);
  assert.ok(solved >= 40, 'most random circuits are solvable');
});

// Values over hundreds of decades in one circuit (the results still doubles, as the command
// line prints them): sums that cancel and terms far apart, the arithmetic's rarer cases.
test('circuits with values over hundreds of decades compute as ampernik-cli computes them', async () => {
  const M = await AmpernikCore({ ampCanvas: noCanvas, ampQuestion: () => true });
  const s = new M.Session();
  s.setLanguage('pl');
  const dir = mkdtempSync(join(tmpdir(), 'ampernik-web-'));
  const spans = [12, 60, 140];
  let solved = 0, refused = 0;
  for (let n = 0; n < 30; ++n) {
    const span = spans[n % spans.length];
    buildRandom(s, n % 2 === 1, () => `${1 + random(99)}e${random(2 * span + 1) - span}`);
    const message = s.compute();
    const native = solveWithCli(s.save(), dir, `wide-${n}`);
    if (native.error !== undefined) {
      assert.notEqual(message, '', `circuit ${n}: the command line refused it: ${native.error}`);
      assert.ok(native.error.includes(message), `circuit ${n}: "${message}" vs "${native.error}"`);
      ++refused;
      continue;
    }
    assert.equal(message, '', `circuit ${n}`);
    const web = JSON.parse(s.results());
    web.branches.forEach((b, i) => {
      for (const q of ['current', 'voltage'])
        assert.deepEqual(b[q], native.out.branches[i][q], `circuit ${n}, branch ${i + 1}, ${q}`);
    });
    ++solved;
  }
  console.log(`${solved} wide-range circuits solved, ${refused} refused alike`);
  assert.ok(solved >= 15, 'most wide-range circuits are solvable');
});

// Values near the top of Extended's range, whose sums overflow: refused by both builds alike,
// the browser's explicit checks finding what the desktop's hardware flags find. (A circuit that
// computes may still have results that JSON's doubles cannot hold, which only the command line
// refuses to print.)
test('circuits whose equations overflow are refused as ampernik-cli refuses them', async () => {
  const M = await AmpernikCore({ ampCanvas: noCanvas, ampQuestion: () => true });
  const s = new M.Session();
  s.setLanguage('pl');
  const dir = mkdtempSync(join(tmpdir(), 'ampernik-web-'));
  let overflows = 0;
  for (let n = 0; n < 10; ++n) {
    buildRandom(s, n % 2 === 1, () => `${60 + random(40)}e4930`);
    const message = s.compute();
    const native = solveWithCli(s.save(), dir, `overflow-${n}`);
    assert.notEqual(native.error, undefined, `circuit ${n}: the command line printed its results`);
    if (native.error.includes('JSON')) {
      assert.equal(message, '', `circuit ${n}`);
      continue;
    }
    assert.notEqual(message, '', `circuit ${n}: the command line refused it: ${native.error}`);
    assert.ok(native.error.includes(message), `circuit ${n}: "${message}" vs "${native.error}"`);
    if (message.includes('Floating point overflow')) ++overflows;
  }
  assert.ok(overflows >= 3, `${overflows} overflows found by both`);
});

test('a file that is not a circuit is refused with the desktop text and changes nothing', async () => {
  const M = await AmpernikCore({ ampCanvas: noCanvas, ampQuestion: () => true });
  const s = new M.Session();
  s.setLanguage('pl');
  const before = s.save();
  const r = s.open(new Uint8Array([1, 2, 3]));
  assert.match(r, /niepełny|Nieprawidłowy/);
  assert.deepEqual(s.save(), before);
});

test('numbers read and written as the desktop reads and writes them', () => {
  const native = execFileSync(join(dirname(cli), 'web_number_texts'), { encoding: 'utf8' });
  const wasm = execFileSync(process.execPath, ['--no-experimental-fetch',
    join(root, 'build', 'wasm', 'web', 'number-texts.js')], { encoding: 'utf8' });
  assert.ok(native.split('\n').length > 200);
  assert.equal(wasm, native);
});
