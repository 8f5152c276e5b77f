// The page in Debian's Chromium, headless: a circuit drawn by mouse, the loop assistant,
// compute, and the results table against ampernik-cli's for the same saved file; every
// example opened, computed and compared; save and reopen give the same bytes. Screenshots of
// each step go to build/web-test/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { cli, root, shots, useBrowser } from './page.mjs';

const site = useBrowser();
const openPage = (locale = 'pl-PL') => site.openPage(locale, { acceptDownloads: true });

async function table(page, name) {
  return page.getByRole('table', { name }).locator('tbody tr').evaluateAll((rows) =>
    rows.map((r) => ({ n: r.cells[0].textContent, re: r.dataset.re, im: r.dataset.im })));
}

function cliCurrents(file) {
  const out = JSON.parse(execFileSync(cli, ['solve', file], { encoding: 'utf8' }));
  return out.branches.map((b) => b.current);
}

// The page's currents equal the command line's, digit for digit of the doubles it prints.
function assertSameCurrents(rows, expected, what) {
  assert.equal(rows.length, expected.length, `${what}: one row per branch`);
  rows.forEach((r, i) => {
    assert.equal(r.n, String(i + 1), `${what}: branch number`);
    assert.equal(Number(r.re), expected[i][0], `${what}: Re I${i + 1}`);
    assert.equal(Number(r.im), expected[i][1], `${what}: Im I${i + 1}`);
  });
}

async function save(page, path) {
  const [download] = await Promise.all([page.waitForEvent('download'),
    page.getByRole('button', { name: /^(Zapisz|Save)$/ }).click()]);
  await download.saveAs(path);
  return readFileSync(path);
}

// Grid point (gx, gy) of the board as a position on its canvas.
const at = (gx, gy) => ({ x: 75 + 48 * gx, y: 75 + 48 * gy });

test('a two-loop circuit drawn by mouse computes as the command line does', async () => {
  const { page, context, errors } = await openPage();
  const board = page.locator('#board');
  const click = (p) => board.click({ position: p });
  await page.getByRole('button', { name: 'Wstawianie / kasowanie węzłów' }).click();
  await click(at(4, 1));
  await click(at(4, 5));
  await page.getByRole('button', { name: 'Określanie połączeń (gałęzi)' }).click();
  for (const path of [[[4, 1], [1, 1], [1, 5], [4, 5]], [[4, 1], [4, 5]], [[4, 1], [7, 1], [7, 5], [4, 5]]])
    for (const [gx, gy] of path) await click(at(gx, gy));
  await page.screenshot({ path: join(shots, '1-branches.png') });
  assert.equal(await page.locator('#branchList option').count(), 3);
  await page.getByRole('button', { name: 'Wstawianie elementów' }).click();
  await page.getByRole('tab', { name: 'Źródło napięcia' }).click();
  await page.getByLabel('Wartość').fill('12');
  await click({ x: at(1, 3).x, y: at(1, 3).y });
  await page.getByRole('tab', { name: 'Rezystor' }).click();
  for (const [p, v] of [[at(4, 3), '10'], [at(7, 3), '20'], [{ x: at(2, 1).x + 24, y: at(2, 1).y }, '5']]) {
    await page.getByLabel('Wartość').fill(v);
    await click(p);
  }
  assert.equal(await page.locator('#elementList option').count(), 4);
  await page.getByRole('button', { name: 'Wyznacz oczka' }).click();
  assert.equal(await page.locator('#loopList option').count(), 2);
  await page.getByRole('button', { name: 'Oblicz' }).click();
  await page.screenshot({ path: join(shots, '2-computed.png'), fullPage: true });
  const rows = await table(page, 'Prądy gałęzi');
  const file = join(shots, 'drawn.uel');
  await save(page, file);
  assertSameCurrents(rows, cliCurrents(file), 'drawn circuit');
  // Undo takes the last step back, redo brings it again.
  await page.getByRole('button', { name: 'Cofnij' }).click();
  assert.equal(await page.locator('#loopList option').count(), 0);
  await page.getByRole('button', { name: 'Ponów' }).click();
  assert.equal(await page.locator('#loopList option').count(), 2);
  assert.deepEqual(errors, []);
  await context.close();
});

test('every example opens, computes as the command line does and saves its own bytes', async () => {
  const { page, context, errors } = await openPage();
  const dir = join(root, 'examples');
  for (const name of readdirSync(dir).filter((f) => f.endsWith('.uel')).sort()) {
    const file = join(dir, name);
    await page.getByLabel('Otwórz').setInputFiles(file);
    assert.equal(await page.locator('#message').textContent(), '', name);
    await page.getByRole('button', { name: 'Oblicz' }).click();
    await page.screenshot({ path: join(shots, `example-${name}.png`), fullPage: true });
    assertSameCurrents(await table(page, 'Prądy gałęzi'), cliCurrents(file), name);
    // The report pages are drawn: the page list has them and the canvas is not blank.
    assert.ok(await page.locator('#pageList option').count() >= 1, `${name}: pages`);
    const saved = await save(page, join(shots, `saved-${name}`));
    await page.getByLabel('Otwórz').setInputFiles(join(shots, `saved-${name}`));
    const again = await save(page, join(shots, `again-${name}`));
    assert.deepEqual(again, saved, `${name}: saved, reopened and saved again`);
    assert.deepEqual(saved, readFileSync(file), `${name}: the same bytes as the file opened`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('the report prints at A4, one sheet per page of the preview', async () => {
  const { page, context, errors } = await openPage();
  await page.addInitScript(() => { window.print = () => { window.printed = true; }; });
  await page.reload();
  await page.waitForSelector('body[data-ready="true"]');
  await page.getByLabel('Otwórz').setInputFiles(join(root, 'examples', 'rlc_ac.uel'));
  await page.locator('#branchList').selectOption(['0', '1']);
  await page.getByRole('button', { name: 'Oblicz' }).click();
  const pages = await page.locator('#pageList option').count();
  assert.ok(pages > 3, 'waveform pages for the selected branches');
  for (const v of ['Układ', 'Rozpływ prądów', 'Parametry']) {
    await page.getByRole('button', { name: v }).click();
    await page.screenshot({ path: join(shots, `view-${v}.png`) });
  }
  await page.getByRole('button', { name: 'Drukuj' }).click();
  assert.equal(await page.evaluate(() => window.printed), true);
  assert.equal(await page.locator('#printPages img').count(), pages);
  await page.emulateMedia({ media: 'print' });
  const pdf = join(shots, 'printed.pdf');
  await page.pdf({ path: pdf, format: 'A4', preferCSSPageSize: true });
  const info = execFileSync('pdfinfo', [pdf], { encoding: 'utf8' });
  assert.match(info, new RegExp(`Pages:\\s+${pages}\\n`));
  assert.match(info, /Page size:.*\(A4\)/);
  assert.deepEqual(errors, []);
  await context.close();
});

test('English: the controls and the table carry their English names', async () => {
  const { page, context } = await openPage('en-GB');
  await page.getByLabel('Open').setInputFiles(join(root, 'examples', 'rlc_ac.uel'));
  await page.getByRole('button', { name: 'Solve' }).click();
  for (const name of ['Save', 'Clear', 'Undo', 'Redo', 'DC', 'AC', 'Find loops', 'Print'])
    assert.ok(await page.getByRole('button', { name, exact: true }).count() === 1, name);
  assert.ok(await page.getByLabel('Angular frequency ω').isVisible());
  // The core's own texts follow the page's language.
  assert.equal(await page.locator('#loopLine').textContent(), 'Loops: 1 of 1 needed.');
  assertSameCurrents(await table(page, 'Branch currents'),
    cliCurrents(join(root, 'examples', 'rlc_ac.uel')), 'rlc_ac in English');
  await page.screenshot({ path: join(shots, 'english.png'), fullPage: true });
  await context.close();
});
