// The worked solution in WebAssembly against ampernik-cli's `solve --steps`: every example and
// a set of random circuits (the exercise generator's, with current sources, DC and AC), by both
// methods, in Polish and English. Every text, exact fraction and number of every step is the same.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const cli = process.env.AMPERNIK_CLI || join(root, 'build', 'release', 'ampernik-cli');
const require = createRequire(import.meta.url);
const AmpernikCore = require(join(root, 'build', 'wasm', 'web', 'ampernik-core.js'));

const noCanvas = {
  state() {}, rect() {}, polygon() {}, arc() {}, line() {}, text() {}, image() {}, clear() {},
  measure: (id, s) => [s.length * 7, 14],
};

function circuits() {
  const files = readdirSync(join(root, 'examples')).filter((f) => f.endsWith('.uel'))
    .map((f) => join(root, 'examples', f));
  files.push(join(root, 'bench', 'data', 'piec_oczek.uel'));
  const dir = mkdtempSync(join(tmpdir(), 'ampernik-steps-'));
  for (const [loops, ac, sources] of [[2, false, 1], [3, true, 0], [3, false, 2], [4, true, 1], [5, false, 0], [5, true, 2]]) {
    const out = join(dir, `${loops}-${ac}-${sources}`);
    execFileSync(cli, ['exercise', '--loops', String(loops), ...(ac ? ['--ac'] : []),
      '--current-sources', String(sources), '--count', '2', '--seed', String(7 * loops + sources),
      '--out', out], { stdio: 'pipe' });
    for (const f of readdirSync(out).filter((f) => f.endsWith('.uel')).sort()) files.push(join(out, f));
  }
  return files;
}

test('the worked solution in WebAssembly is the command line\'s, step by step', async () => {
  const M = await AmpernikCore({ ampCanvas: noCanvas, ampQuestion: () => true });
  const s = new M.Session();
  const methods = new Set();
  let compared = 0, fractions = 0;
  for (const file of circuits())
    for (const lang of ['pl', 'en'])
      for (const dc of [false, true]) {
        s.setLanguage(lang);
        assert.equal(s.open(new Uint8Array(readFileSync(file))), '', file);
        if (dc) s.setDC(true);
        for (const nodes of [false, true]) {
          const what = `${file} ${lang}${dc ? ' --dc' : ''}${nodes ? ' nodes' : ''}`;
          const args = ['--lang', lang, 'solve', file, '--steps', ...(dc ? ['--dc'] : []),
            ...(nodes ? ['--method', 'nodes'] : [])];
          const native = JSON.parse(execFileSync(cli, args, { encoding: 'utf8', maxBuffer: 1 << 28 })).steps;
          const web = JSON.parse(s.workedSolution(nodes ? 1 : 0));
          assert.equal(web.error, undefined, `${what}: ${web.error}`);
          assert.equal(web.steps.length, 7, what);
          assert.equal(native.length, 7, what);
          web.steps.forEach((st, k) => {
            const expected = { ...native[k] };
            if (st.kind === 'solution') {
              assert.equal(web.method, expected.method, `${what}: method`);
              methods.add(web.method);
              delete expected.method;
            }
            assert.deepEqual(st, expected, `${what}: step ${k + 1}`);
            fractions += st.items.filter((it) => (it.exact || '').includes('/')).length;
          });
          ++compared;
        }
      }
  console.log(`${compared} worked solutions compared, ${fractions} fractions; methods ${[...methods].join(', ')}`);
  assert.ok(fractions > 100, 'the exact fractions compared too');
  assert.deepEqual([...methods].sort(), ['cramer', 'direct', 'gauss']);
});
