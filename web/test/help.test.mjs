// The page's tool-tips and its guide in headless Chromium: every button has its tip in the
// page's language, F1 and "Pomoc" open the guide at the page of the board's mode, Esc closes it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { shots, useBrowser } from './page.mjs';

const site = useBrowser();
const openPage = (locale = 'pl-PL') => site.openPage(locale, { viewport: { width: 1366, height: 768 }, acceptDialogs: false });

// Buttons, the file input and the check boxes the user can reach without a tip (the guide's own page
// list names its pages; the element pages' tabs name their kinds).
const untipped = (page) => page.evaluate(() =>
  [...document.querySelectorAll('button, label.file, label:has(> input[type=checkbox])')]
    .filter((el) => !el.closest('#tabs, #helpPages') && !el.title)
    .map((el) => el.id || el.textContent.trim()));

test('every control has its tip, in the page\'s language', async () => {
  const cases = [
    ['pl-PL', {
      compute: 'Rozwiąż układ metodą oczkową i pokaż wyniki (F9)',
      suggest: 'Zastępuje listę oczek pełnym zbiorem oczek niezależnych: oczkami rysunku albo oczkami drzewa rozpinającego',
      redo: 'Ponów (Ctrl+Y)',
      help: 'Krótki przewodnik po programie, na stronie bieżącego trybu (F1)',
    }],
    ['en-GB', {
      compute: 'Solve the circuit by the loop method and show the results (F9)',
      addLoop: 'Add a loop of the branches selected on the board or in the “Branches” list',
      save: 'Save the circuit to a .uel file (a download by the browser)',
      view2: 'The diagram with the branch currents at the large scale',
    }],
  ];
  for (const [locale, tips] of cases) {
    const { page, context, errors } = await openPage(locale);
    // The preview's controls too, hidden until a circuit is computed.
    await page.evaluate(() => { document.getElementById('results').hidden = false; });
    assert.deepEqual(await untipped(page), [], `${locale}: controls without a tip`);
    for (const [id, tip] of Object.entries(tips)) {
      assert.equal(await page.locator(`#${id}`).getAttribute('title'), tip, `${locale}: ${id}`);
    }
    assert.deepEqual(errors, []);
    await context.close();
  }
  // A change of language changes the tips at once.
  const { page, context } = await openPage('pl-PL');
  await page.locator('#lang').selectOption('en');
  assert.equal(await page.locator('#clear').getAttribute('title'), 'Clear the board: a new, empty circuit');
  assert.equal(await page.locator('#help').textContent(), 'Help');
  await context.close();
});

test('F1 and the help button open the guide at the mode\'s page; Esc closes it', async () => {
  const { page, context, errors } = await openPage('pl-PL');
  const panel = page.getByRole('dialog', { name: 'Ampernik — pomoc' });
  const heading = () => panel.locator('#helpBody h1').textContent();
  await page.getByRole('button', { name: 'Wstawianie elementów' }).click();
  await page.keyboard.press('F1');
  await assert.doesNotReject(panel.waitFor({ state: 'visible' }));
  assert.equal(await heading(), 'Tryb elementów');
  // The page's table of typed values, rendered as a table.
  assert.equal(await panel.locator('#helpBody table tbody tr').count(), 5);
  assert.equal(await panel.locator('#helpBody code').first().textContent(), '4,7k');
  await page.screenshot({ path: join(shots, 'help-elements.png') });
  // The page list: one entry per page, each heading shown by a click.
  assert.deepEqual(await panel.locator('#helpPages button').allTextContents(),
    ['Ampernik — krótki przewodnik', 'Tryb węzłów', 'Tryb gałęzi', 'Tryb elementów', 'Metoda oczkowa']);
  await panel.getByRole('button', { name: 'Metoda oczkowa' }).click();
  assert.equal(await heading(), 'Metoda oczkowa');
  await page.keyboard.press('Escape');
  await panel.waitFor({ state: 'hidden' });

  // In English, from the button, in branch mode; "Close" closes it.
  await page.locator('#lang').selectOption('en');
  await page.getByRole('button', { name: 'Define connections (branches)' }).click();
  await page.getByRole('button', { name: 'Help', exact: true }).click();
  const en = page.getByRole('dialog', { name: 'Ampernik — help' });
  await en.waitFor({ state: 'visible' });
  assert.equal(await en.locator('#helpBody h1').textContent(), 'Branch mode');
  await en.getByRole('button', { name: 'Close' }).click();
  await en.waitFor({ state: 'hidden' });
  assert.deepEqual(errors, []);
  await context.close();
});
