// The full 11 x 8 board's AC analysis in WebAssembly, under Node.js and in Debian's Chromium,
// against the native core, in one run; then the page's first paint from a local server.
// Native and Node.js run FullBoardAc.cpp built both ways; the browser runs the same analysis
// in the page's module on the board file the native program writes. Fails when the builds'
// branch currents differ in any digit.
//   node web/bench/ratio.mjs [native-program] [wasm-program.js]
import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../test/server.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const native = process.argv[2] || join(root, 'build', 'release', 'bench_web_full_board');
const wasm = process.argv[3] || join(root, 'build', 'wasm', 'web', 'bench-full-board.js');
const board = join(mkdtempSync(join(tmpdir(), 'ampernik-bench-')), 'full-board.uel');
const runNative = (args = []) => JSON.parse(execFileSync(native, args, { encoding: 'utf8' }));
const runWasm = () => JSON.parse(execFileSync(process.execPath,
  ['--no-experimental-fetch', wasm], { encoding: 'utf8' }));

// Alternated, best of three each, so that a busy moment of the machine hits both alike.
const n = [runNative([board])], w = [];
for (let i = 0; i < 3; ++i) {
  w.push(runWasm());
  if (i) n.push(runNative());
}
const best = (rs) => rs.reduce((a, b) => (b.ms < a.ms ? b : a));
const nb = best(n), wb = best(w);
const same = JSON.stringify(nb.currents) === JSON.stringify(wb.currents);

const server = await serve(join(root, 'build', 'web'));
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
const paints = [];
let inBrowser = Infinity;
for (let i = 0; i < 3; ++i) {
  const context = await browser.newContext({ locale: 'pl-PL' });
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForSelector('body[data-ready="true"]');
  paints.push(await page.evaluate(() =>
    performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN));
  if (i === 0) {
    await page.getByLabel('Otwórz').setInputFiles(board);
    // The page reads the file asynchronously: until it has, there is no circuit to analyse.
    await page.waitForFunction(() => {
      try {
        window.ampernik.session.timeAnalysis(1);
        return true;
      } catch {
        return false;
      }
    });
    inBrowser = await page.evaluate(() => {
      const s = window.ampernik.session;
      // Warmed up long enough for the engine's optimising compiler to have replaced its first
      // code, which on a busy machine takes more than a few runs; then the best of five, as
      // the other two are timed over half a second or more.
      s.timeAnalysis(100);
      let best = Infinity;
      for (let k = 0; k < 5; ++k) best = Math.min(best, s.timeAnalysis(100));
      return best;
    });
  }
  await context.close();
}
await browser.close();
server.close();

console.log(`native    ${nb.ms.toFixed(3)} ms per AC analysis (${nb.runs} runs)`);
console.log(`Node.js   ${wb.ms.toFixed(3)} ms per AC analysis (${wb.runs} runs, ${process.version})`);
console.log(`Chromium  ${inBrowser.toFixed(3)} ms per AC analysis (the page's module)`);
console.log(`ratio     ${(wb.ms / nb.ms).toFixed(2)} under Node.js, ${(inBrowser / nb.ms).toFixed(2)} in Chromium`);
console.log(`currents  ${same ? 'equal in every digit' : 'DIFFER'}`);
console.log(`first contentful paint ${paints.map((p) => `${p.toFixed(0)} ms`).join(', ')}`);
if (!same) process.exit(1);
