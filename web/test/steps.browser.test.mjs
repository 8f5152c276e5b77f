// "Krok po kroku" in Debian's Chromium, headless: the step-through of an example through every
// step by both methods, its texts against ampernik-cli's `solve --steps`, the board's highlight
// and its end; the preview's "Kroki" box adding the report's pages of the steps. Screenshots go
// to build/web-test/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { cli, root, shots, useBrowser } from './page.mjs';

const site = useBrowser();
const openPage = (locale = 'pl-PL') => site.openPage(locale);

function cliSteps(file, lang, nodes) {
  const args = ['--lang', lang, 'solve', file, '--steps', ...(nodes ? ['--method', 'nodes'] : [])];
  return JSON.parse(execFileSync(cli, args, { encoding: 'utf8' })).steps;
}

// What the panel shows of a step, as the page puts the command line's texts together.
function shownText(step) {
  const parts = [...step.notes];
  for (const it of step.items)
    for (const k of ['symbolic', 'numeric', 'text']) if (it[k]) parts.push(it[k]);
  return parts;
}

// The board's pixels, summed up (a difference anywhere changes it).
const boardPixels = (page) => page.locator('#board').evaluate((c) => {
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let h = 0;
  for (let i = 0; i < d.length; ++i) h = (h * 31 + d[i]) >>> 0;
  return h;
});

for (const [locale, lang, names] of [
  ['pl-PL', 'pl', { steps: 'Krok po kroku', next: 'Dalej', back: 'Wstecz', close: 'Zamknij',
    open: 'Otwórz', method: 'Metoda', nodes: 'Metoda potencjałów węzłowych', compute: 'Oblicz',
    pages: 'Kroki', counter: (i, n) => `Krok ${i} z ${n}` }],
  ['en-GB', 'en', { steps: 'Step by step', next: 'Next', back: 'Back', close: 'Close',
    open: 'Open', method: 'Method', nodes: 'Node-voltage method', compute: 'Solve',
    pages: 'Steps', counter: (i, n) => `Step ${i} of ${n}` }],
]) {
  test(`${lang}: the step-through shows the command line's steps and highlights the board`, async () => {
    const { page, context, errors } = await openPage(locale);
    // With nothing to solve it says what "Oblicz" says, and no steps open.
    await page.getByRole('button', { name: names.steps }).click();
    const refused = await page.locator('#message').textContent();
    assert.equal(await page.getByRole('dialog').count(), 0);
    await page.getByRole('button', { name: names.compute }).click();
    assert.ok(refused.length > 0);
    assert.equal(await page.locator('#message').textContent(), refused);
    const file = join(root, 'examples', 'mostek.uel');
    await page.getByLabel(names.open).setInputFiles(file);
    await page.getByRole('button', { name: names.compute }).click();
    const plain = await boardPixels(page);
    await page.getByRole('button', { name: names.steps }).click();
    const dialog = page.getByRole('dialog', { name: names.steps });
    await dialog.waitFor();
    for (const [nodes, steps] of [[false, cliSteps(file, lang, false)], [true, cliSteps(file, lang, true)]]) {
      if (nodes) await dialog.getByLabel(names.method).selectOption({ label: names.nodes });
      for (let k = 0; k < steps.length; ++k) {
        assert.equal(await dialog.locator('#stepCounter').textContent(), names.counter(k + 1, steps.length));
        assert.equal(await dialog.locator('#stepTitle').textContent(), steps[k].title);
        const shown = await dialog.locator('#stepText').innerText();
        for (const part of shownText(steps[k]))
          assert.ok(shown.includes(part.replace(/_([A-Za-z0-9,]+)/g, '$1')), `${lang} step ${k + 1}: "${part}"`);
        await page.screenshot({ path: join(shots, `steps-${lang}-${nodes ? 'nodes' : 'loops'}-${k + 1}.png`) });
        if (steps[k].kind === 'branch_currents' && !nodes) {
          // ▸ shows one item's branch alone: the step's other branches lose their highlight.
          const whole = await boardPixels(page);
          await dialog.locator('.stepFocus').first().click();
          assert.notEqual(await boardPixels(page), whole, 'one branch alone');
          await page.screenshot({ path: join(shots, `steps-${lang}-focus.png`) });
        }
        if (k + 1 < steps.length) await dialog.getByRole('button', { name: names.next }).click();
      }
      assert.ok(await dialog.getByRole('button', { name: names.next }).isDisabled(), 'the last step');
    }
    // The steps highlight on the board; closing puts the board back as it was.
    await dialog.getByRole('button', { name: names.back }).click();
    assert.notEqual(await boardPixels(page), plain, 'the step highlights its branches');
    await dialog.getByRole('button', { name: names.close }).click();
    assert.equal(await dialog.isVisible(), false);
    assert.equal(await boardPixels(page), plain, 'the board without the highlight');
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('the preview\'s "Kroki" box adds the report\'s pages of the steps', async () => {
  const { page, context, errors } = await openPage('pl-PL');
  await page.getByLabel('Otwórz').setInputFiles(join(root, 'examples', 'dzielnik_dc.uel'));
  await page.getByRole('button', { name: 'Oblicz' }).click();
  const without = await page.locator('#pageList option').allTextContents();
  await page.getByLabel('Kroki').check();
  const withSteps = await page.locator('#pageList option').allTextContents();
  assert.ok(withSteps.length > without.length, 'more pages with the steps');
  // As many pages as the command line's report adds with --steps.
  const file = join(root, 'examples', 'dzielnik_dc.uel');
  const pdfPages = (steps) => {
    const pdf = join(shots, `steps-report-${steps}.pdf`);
    execFileSync(cli, ['report', file, '--out', pdf, ...(steps ? ['--steps'] : [])]);
    return Number(/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [pdf], { encoding: 'utf8' }))[1]);
  };
  assert.equal(withSteps.length - without.length, pdfPages(true) - pdfPages(false));
  assert.deepEqual(withSteps.slice(0, without.length), without, 'the other pages as they were');
  await page.locator('#pageList').selectOption(String(without.length));
  await page.screenshot({ path: join(shots, 'steps-pages.png'), fullPage: true });
  await page.getByLabel('Kroki').uncheck();
  assert.deepEqual(await page.locator('#pageList option').allTextContents(), without);
  assert.deepEqual(errors, []);
  await context.close();
});
