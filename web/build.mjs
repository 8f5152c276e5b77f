// Builds the site into build/web/: the bundled page, the WebAssembly core (built before by
// emcmake into build/wasm/), the board picture and the fonts from the system's packages.
import { build } from 'esbuild';
import { copyFileSync, mkdirSync, existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const out = join(root, 'build', 'web');
const core = join(root, 'build', 'wasm', 'web');
mkdirSync(join(out, 'fonts'), { recursive: true });

await build({
  entryPoints: [join(root, 'web', 'src', 'main.js')],
  bundle: true,
  format: 'esm',
  minify: true,
  target: 'es2020',
  platform: 'browser',
  // The module's Node.js branch asks for these; the page never runs it.
  external: ['fs', 'path'],
  outfile: join(out, 'main.js'),
  // The guide's Markdown pages go into the script as strings (help.js).
  loader: { '.md': 'text' },
  logLevel: 'warning',
});
for (const f of ['index.html', 'style.css']) copyFileSync(join(root, 'web', 'src', f), join(out, f));
copyFileSync(join(core, 'ampernik-core.wasm'), join(out, 'ampernik-core.wasm'));
copyFileSync(join(root, 'data', 'ampernik.dat'), join(out, 'ampernik.dat'));
const fontDir = '/usr/share/fonts/truetype/liberation2';
const fonts = ['LiberationSans-Regular', 'LiberationSans-Bold', 'LiberationSans-Italic',
  'LiberationMono-Regular', 'LiberationMono-Bold', 'LiberationSerif-Regular',
  'LiberationSerif-Bold', 'LiberationSerif-Italic'];
for (const f of fonts) {
  const src = join(fontDir, `${f}.ttf`);
  if (!existsSync(src)) throw new Error(`missing font ${src} (Debian package fonts-liberation2)`);
  copyFileSync(src, join(out, 'fonts', `${f}.ttf`));
}
console.log(out);
