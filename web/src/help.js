// The page's tool-tips and its short guide: the desktop window's tips where the page has the
// same control (reworded where the page does a thing otherwise, e.g. a download for a save),
// and the guide that F1 or "Pomoc" opens in a panel, at the page of the current mode. The
// guide is the desktop's own Markdown (docs/help/), bundled into the script at build time.
import plIndex from '../../docs/help/pl/index.md';
import plNodes from '../../docs/help/pl/nodes.md';
import plBranches from '../../docs/help/pl/branches.md';
import plElements from '../../docs/help/pl/elements.md';
import plLoops from '../../docs/help/pl/loops.md';
import enIndex from '../../docs/help/en/index.md';
import enNodes from '../../docs/help/en/nodes.md';
import enBranches from '../../docs/help/en/branches.md';
import enElements from '../../docs/help/en/elements.md';
import enLoops from '../../docs/help/en/loops.md';

// In the order of the desktop's guide: the start page, then one per mode, then the loops.
export const HELP_PAGES = {
  pl: [plIndex, plNodes, plBranches, plElements, plLoops],
  en: [enIndex, enNodes, enBranches, enElements, enLoops],
};

export const HELP_TEXTS = {
  pl: { help: 'Pomoc', helpTitle: 'Ampernik — pomoc', close: 'Zamknij', helpPages: 'Strony pomocy' },
  en: { help: 'Help', helpTitle: 'Ampernik — help', close: 'Close', helpPages: 'Help pages' },
};

// Element id → [Polish, English].
export const TIPS = {
  clear: ['Wyczyść płytkę: nowy, pusty układ', 'Clear the board: a new, empty circuit'],
  openLabel: ['Otwórz układ z pliku .uel', 'Open a circuit from a .uel file'],
  save: ['Zapisz układ do pliku .uel (pobranie przez przeglądarkę)',
    'Save the circuit to a .uel file (a download by the browser)'],
  undo: ['Cofnij (Ctrl+Z)', 'Undo (Ctrl+Z)'],
  redo: ['Ponów (Ctrl+Y)', 'Redo (Ctrl+Y)'],
  mode1: ['Wstawianie / kasowanie węzłów', 'Insert / delete nodes'],
  mode2: ['Określanie połączeń (gałęzi)', 'Define connections (branches)'],
  mode3: ['Wstawianie elementów', 'Insert elements'],
  compute: ['Rozwiąż układ metodą oczkową i pokaż wyniki (F9)',
    'Solve the circuit by the loop method and show the results (F9)'],
  print: ['Drukuj arkusz wyników na kartkach A4', 'Print the results sheet on A4 sheets'],
  lang: ['Język programu', 'Language of the program'],
  elValue: ['Wartość z przedrostkiem SI i jednostką lub bez: 4,7k, 4k7, 100u, 2,2e-6, 10mH; ' +
    'w AC także 3+4j i postać biegunowa 2e90j (kąt w stopniach).',
  'A value with or without an SI prefix and unit: 4.7k, 4k7, 100u, 2.2e-6, 10mH; ' +
    'in AC also 3+4j and the polar form 2e90j (angle in degrees).'],
  agreeBox: ['Źródło skierowane zgodnie z kierunkiem gałęzi (jej strzałką)',
    'The source points along the branch\'s direction (its arrow)'],
  change: ['Nazwa i wartość ze strony trafiają do zaznaczonego elementu',
    'The name and value on the page go into the selected element'],
  addLoop: ['Dodaj oczko z gałęzi zaznaczonych na płytce lub na liście „Gałęzie”',
    'Add a loop of the branches selected on the board or in the “Branches” list'],
  delLoop: ['Usuń oczko zaznaczone na liście „Oczka”', 'Delete the loop selected in the “Loops” list'],
  suggest: ['Zastępuje listę oczek pełnym zbiorem oczek niezależnych: oczkami rysunku albo ' +
    'oczkami drzewa rozpinającego',
  'Replaces the loop list with a full set of independent loops: the meshes of the drawing or ' +
    'the loops of a spanning tree'],
  elementList: ['Lista wszystkich elementów z ich wartościami',
    'A list of all elements with their values'],
  view1: ['Cały arkusz w małej skali', 'The whole sheet at the small scale'],
  view2: ['Schemat z prądami gałęzi w dużej skali',
    'The diagram with the branch currents at the large scale'],
  view3: ['Tabele w dużej skali', 'The tables at the large scale'],
  zoom: ['Skala podglądu', 'Preview scale'],
  gridLabel: ['Pokaż lub ukryj siatkę punktów płytki', 'Show or hide the board\'s grid of points'],
  impedanceLabel: ['Trzecia kolumna: impedancje gałęzi albo ich napięcia Z·I (AC)',
    'The third column: the branch impedances or their voltages Z·I (AC)'],
  help: ['Krótki przewodnik po programie, na stronie bieżącego trybu (F1)',
    'A short guide to the program, at the page of the current mode (F1)'],
};

const escape = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
  .replace(/"/g, '&quot;');

// Code spans, bold and italic of already escaped text; a code span's text stays as typed.
function inline(text) {
  const parts = escape(text).split(/(`[^`]*`)/);
  return parts.map((p) => (p.startsWith('`') && p.endsWith('`') && p.length > 1
    ? `<code>${p.slice(1, -1)}</code>`
    : p.replace(/\*\*(.+?)\*\*/g, '<strong>$1</strong>')
      .replace(/(^|[^*\w])\*([^*\s][^*]*?)\*(?![*\w])/g, '$1<em>$2</em>'))).join('');
}

const cells = (line) => line.trim().replace(/^\|/, '').replace(/\|$/, '').split('|')
  .map((c) => c.trim());

// The Markdown the guide's pages use: headings, paragraphs, bullet and numbered lists (items
// continued on indented lines), tables, bold, italic and code. Everything is escaped first.
export function renderMarkdown(md) {
  const lines = md.replace(/\r\n?/g, '\n').split('\n');
  const out = [];
  let i = 0;
  while (i < lines.length) {
    const line = lines[i];
    if (!line.trim()) { ++i; continue; }
    const h = /^(#{1,6})\s+(.*)$/.exec(line);
    if (h) {
      out.push(`<h${h[1].length}>${inline(h[2])}</h${h[1].length}>`);
      ++i;
      continue;
    }
    if (line.trim().startsWith('|') && i + 1 < lines.length && /^\s*\|?\s*:?-+/.test(lines[i + 1])) {
      const head = cells(line).map((c) => `<th scope="col">${inline(c)}</th>`).join('');
      const rows = [];
      i += 2;
      while (i < lines.length && lines[i].trim().startsWith('|')) {
        rows.push(`<tr>${cells(lines[i]).map((c) => `<td>${inline(c)}</td>`).join('')}</tr>`);
        ++i;
      }
      out.push(`<table><thead><tr>${head}</tr></thead><tbody>${rows.join('')}</tbody></table>`);
      continue;
    }
    const item = /^(\s*)([-*]|\d+\.)\s+(.*)$/;
    if (item.test(line)) {
      const ordered = /\d/.test(item.exec(line)[2]);
      const items = [];
      while (i < lines.length && (item.test(lines[i]) || (/^\s+\S/.test(lines[i]) && items.length))) {
        const m = item.exec(lines[i]);
        if (m) items.push(m[3]);
        else items[items.length - 1] += ` ${lines[i].trim()}`;
        ++i;
      }
      const tag = ordered ? 'ol' : 'ul';
      out.push(`<${tag}>${items.map((it) => `<li>${inline(it)}</li>`).join('')}</${tag}>`);
      continue;
    }
    const para = [];
    while (i < lines.length && lines[i].trim() && !/^(#|\s*([-*]|\d+\.)\s|\s*\|)/.test(lines[i])) {
      para.push(lines[i].trim());
      ++i;
    }
    if (!para.length) para.push(lines[i++].trim());
    out.push(`<p>${inline(para.join(' '))}</p>`);
  }
  return out.join('\n');
}

// A page's heading is its entry in the page list, as in the desktop's guide.
const pageTitle = (md) => md.split('\n')[0].replace(/^#\s+/, '');

// The guide's page for the board's mode: 1 nodes, 2 branches, 3 elements, else the start.
export const helpPageForMode = (mode) => (mode >= 1 && mode <= 3 ? mode : 0);

let shownPage = 0;

function showHelpPage(lang, p) {
  shownPage = p;
  document.getElementById('helpBody').innerHTML = renderMarkdown(HELP_PAGES[lang][p]);
  for (const b of document.querySelectorAll('#helpPages button')) {
    b.setAttribute('aria-current', String(Number(b.dataset.page) === p));
  }
}

// The tips and the guide's own texts in the page's language; main.js calls it with its own.
export function applyHelpTexts(lang) {
  const k = lang === 'en' ? 1 : 0;
  for (const [id, texts] of Object.entries(TIPS)) {
    const el = document.getElementById(id);
    if (el) el.title = texts[k];
  }
  const tx = HELP_TEXTS[lang];
  document.getElementById('help').textContent = tx.help;
  document.getElementById('helpTitle').textContent = tx.helpTitle;
  document.getElementById('helpClose').textContent = tx.close;
  document.getElementById('helpClose').title = `${tx.close} (Esc)`;
  const list = document.getElementById('helpPages');
  list.setAttribute('aria-label', tx.helpPages);
  list.textContent = '';
  HELP_PAGES[lang].forEach((md, p) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.dataset.page = String(p);
    b.textContent = pageTitle(md);
    b.addEventListener('click', () => showHelpPage(lang, p));
    list.appendChild(b);
  });
  if (!document.getElementById('helpPanel').hidden) showHelpPage(lang, shownPage);
}

// ctx: { lang(), mode() }. F1 anywhere and the "Pomoc" button open the guide; Esc or
// "Zamknij" close it and give the focus back where it was.
export function bindHelp(ctx) {
  const panel = document.getElementById('helpPanel');
  let back = null;
  const open = () => {
    back = document.activeElement;
    showHelpPage(ctx.lang(), helpPageForMode(ctx.mode()));
    panel.hidden = false;
    document.getElementById('helpBody').focus();
  };
  const close = () => {
    panel.hidden = true;
    if (back && back.focus) back.focus();
  };
  document.getElementById('help').addEventListener('click', open);
  document.getElementById('helpClose').addEventListener('click', close);
  document.addEventListener('keydown', (e) => {
    if (e.key === 'F1') {
      e.preventDefault();
      open();
    } else if (e.key === 'Escape' && !panel.hidden) {
      // The guide's Esc only: the board's Esc (a paste, a drag) waits for it closed.
      e.preventDefault();
      e.stopImmediatePropagation();
      close();
    }
  }, true);
}
