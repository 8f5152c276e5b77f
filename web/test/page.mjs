// What the browser tests share: the paths, the built site served on 127.0.0.1 with Debian's
// Chromium to look at it, and a fresh page of its own for each test.
import { before, after } from 'node:test';
import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from './server.mjs';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const cli = process.env.AMPERNIK_CLI || join(root, 'build', 'release', 'ampernik-cli');
export const shots = join(root, 'build', 'web-test');

// Serves build/web and starts the browser before the file's tests, and stops both after them.
// openPage(locale, options) loads the page in a context of its own and collects its script
// errors; by default it accepts the page's dialogs.
export function useBrowser() {
  mkdirSync(shots, { recursive: true });
  const site = {};
  before(async () => {
    site.server = await serve(join(root, 'build', 'web'));
    site.browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
  });
  after(async () => {
    await site.browser?.close();
    site.server?.close();
  });
  site.openPage = async (locale = 'pl-PL',
    { viewport = { width: 1280, height: 900 }, acceptDownloads = false, acceptDialogs = true } = {}) => {
    const context = await site.browser.newContext({ locale, viewport, acceptDownloads });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    if (acceptDialogs) page.on('dialog', (d) => d.accept());
    await page.goto(site.server.url);
    await page.waitForSelector('body[data-ready="true"]');
    return { page, context, errors };
  };
  return site;
}
