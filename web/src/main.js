// The page around the core: the window's controls, the board's mouse, the lists, the preview
// with its pages and the results tables. Everything the program decides is the core's.
import AmpernikCore from '../../build/wasm/web/ampernik-core.js';
import { makeCanvasBridge } from './canvas.js';
import { TEXTS } from './texts.js';
import { setupSteps } from './steps.js';
import { bindBoard, syncBoardHelp } from './board.js';
import { elementRowText } from './elementlist.js';
import { applyHelpTexts, bindHelp } from './help.js';

const $ = (id) => document.getElementById(id);
let lang = localStorage.getItem('ampernik.lang') ||
  ((navigator.language || 'pl').toLowerCase().startsWith('pl') ? 'pl' : 'en');
let session = null;
let fileName = 'obwod.uel';
let elementPage = 0;
let steps = null;
const t = (k) => TEXTS[lang][k];

function applyTexts() {
  document.documentElement.lang = lang;
  for (const el of document.querySelectorAll('[data-t]')) el.textContent = t(el.dataset.t);
  for (const el of document.querySelectorAll('[data-tip]')) el.title = t(el.dataset.tip);
  for (const el of document.querySelectorAll('[data-label]')) {
    el.setAttribute('aria-label', t(el.dataset.label));
    el.title = t('rangeHint');
  }
  $('board').setAttribute('aria-label', t('board'));
  $('page').setAttribute('aria-label', t('preview'));
  $('dc').title = t('dcTitle');
  $('ac').title = t('acTitle');
  $('lang').value = lang;
  applyHelpTexts(lang);
  buildTabs();
}

function message(text) {
  $('message').textContent = text || '';
}

// Runs a command of the session and shows what it says; then the widgets follow the state.
function run(f) {
  let r = '';
  try {
    r = f() || '';
  } catch (e) {
    r = String(e && e.message ? e.message : e);
  }
  const w = session.takeWarning();
  message([r, w].filter((s) => typeof s === 'string' && s).join('\n'));
  refresh();
  return r;
}

function fillSelect(select, items, label) {
  const keep = select.scrollTop;
  select.textContent = '';
  items.forEach((it, i) => {
    const o = document.createElement('option');
    o.value = String(i);
    o.textContent = label(it, i);
    o.selected = it.selected;
    select.appendChild(o);
  });
  select.scrollTop = keep;
}

function refresh() {
  const lists = JSON.parse(session.lists());
  fillSelect($('branchList'), lists.branches, (b) => [b.caption, ...b.sub].join('  '));
  fillSelect($('loopList'), lists.loops, (l) => `${l.caption}: ${l.sub.join(' ')}`);
  const units = JSON.parse(session.elementUnits());
  fillSelect($('elementList'), lists.elements, (e, i) => elementRowText(e, units[i]));
  $('branchList').setAttribute('aria-labelledby', 'branchesTitle');
  $('loopList').setAttribute('aria-labelledby', 'loopsTitle');
  $('elementList').setAttribute('aria-labelledby', 'elementsTitle');
  $('loopLine').textContent = lists.loopLine;
  const mode = session.currentMode();
  for (let m = 1; m <= 3; ++m) $(`mode${m}`).setAttribute('aria-pressed', String(mode === m));
  const ac = session.acMode();
  $('dc').setAttribute('aria-pressed', String(!ac));
  $('ac').setAttribute('aria-pressed', String(ac));
  $('omegaBox').hidden = !ac;
  if (document.activeElement !== $('omega')) $('omega').value = session.omegaText();
  $('undo').disabled = !session.canUndo();
  $('redo').disabled = !session.canRedo();
  $('elementPages').hidden = mode !== 3;
  showElementPage();
  syncBoardHelp(session);
}

function buildTabs() {
  const tabs = $('tabs');
  tabs.textContent = '';
  const ac = session ? session.acMode() : false;
  TEXTS[lang].kinds.forEach((k, i) => {
    if (!ac && i >= 3) return;
    const b = document.createElement('button');
    b.textContent = k;
    b.setAttribute('role', 'tab');
    b.setAttribute('aria-selected', String(i === elementPage));
    b.addEventListener('click', () => {
      storeElementPage();
      elementPage = i;
      session.selectElementPage(i);
      const p = JSON.parse(session.elementPage());
      $('elName').value = p.name;
      $('elValue').value = p.value;
      $('elAgree').checked = p.agree;
      $('agreeBox').hidden = !(i === 0 || i === 2);
      buildTabs();
    });
    tabs.appendChild(b);
  });
}

function showElementPage() {
  if (!session) return;
  const p = JSON.parse(session.elementPage());
  if (p.page !== elementPage) {
    elementPage = p.page;
    buildTabs();
  }
  if (document.activeElement !== $('elName')) $('elName').value = p.name;
  if (document.activeElement !== $('elValue')) $('elValue').value = p.value;
  $('elAgree').checked = p.agree;
  $('agreeBox').hidden = !(elementPage === 0 || elementPage === 2);
}

function storeElementPage() {
  session.setElementPage(elementPage, $('elName').value, $('elValue').value, $('elAgree').checked);
}

function selected(select) {
  return [...select.options].filter((o) => o.selected).map((o) => Number(o.value));
}

function intVector(Module, rows) {
  const v = new Module.IntVector();
  rows.forEach((r) => v.push_back(r));
  return v;
}

// The C form of a number: what the command line's output reads back as the same double.
const cForm = (x) => String(x);

function complexText(z) {
  const [re, im] = z;
  if (im === 0) return cForm(re);
  return `${cForm(re)} ${im < 0 ? '-' : '+'} j${cForm(Math.abs(im))}`;
}

function resultsTables(results) {
  const box = $('tables');
  box.textContent = '';
  const make = (captionKey, key, unitKey) => {
    const table = document.createElement('table');
    const cap = document.createElement('caption');
    cap.textContent = t(captionKey);
    table.appendChild(cap);
    const head = table.createTHead().insertRow();
    for (const h of [t('number'), t(unitKey)]) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = h;
      head.appendChild(th);
    }
    const body = table.createTBody();
    results.branches.forEach((b, i) => {
      const row = body.insertRow();
      row.dataset.re = cForm(b[key][0]);
      row.dataset.im = cForm(b[key][1]);
      row.insertCell().textContent = String(i + 1);
      row.insertCell().textContent = complexText(b[key]);
    });
    box.appendChild(table);
  };
  make('currents', 'current', 'current');
  make('voltages', 'voltage', 'voltage');
}

let Module = null;

function drawPage() {
  const zoom = Number($('zoom').value);
  const w = Math.round(1260 * zoom), h = Math.round(1436 * zoom);
  const r = session.drawPage(Number($('pageList').value || 0), w, h, $('grid').checked, false);
  if (r) message(r);
  const c = $('page');
  c.style.width = `${w}px`;
  c.style.height = `${h}px`;
}

// The preview's three views, as the window's buttons give them: the whole first page small,
// then its lower half large, left (the diagram and the currents) or right (the parameters).
function view(k) {
  $('pageList').value = '0';
  $('zoom').value = k === 1 ? '0.5' : '1';
  drawPage();
  const box = $('pageBox');
  const c = $('page');
  box.scrollTop = k === 1 ? 0 : c.clientHeight * 0.66;
  box.scrollLeft = k === 3 ? c.clientWidth : 0;
}

function showResults() {
  const lists = JSON.parse(session.lists());
  const pl = $('pageList');
  pl.textContent = '';
  lists.pages.forEach((p, i) => {
    const o = document.createElement('option');
    o.value = String(i);
    o.textContent = p.caption;
    pl.appendChild(o);
  });
  $('results').hidden = false;
  resultsTables(JSON.parse(session.results()));
  drawPage();
}

function compute() {
  storeElementPage();
  session.setOmegaText($('omega').value);
  session.setSweepRange($('sweepFrom').value, $('sweepTo').value);
  const r = run(() => session.compute());
  if (!r && session.computed()) showResults();
  else $('results').hidden = true;
}

// Every page of the report at A4, 150 dots per inch, handed to the browser's printing.
function printPages() {
  // The circuit as it is now: it may have changed since the report shown.
  compute();
  if (!session.computed()) return;
  const box = $('printPages');
  box.textContent = '';
  const canvas = document.createElement('canvas');
  Module.ampCanvas.target(1, canvas);
  for (let i = 0; i < session.pageCount(); ++i) {
    session.drawPage(i, 1240, 1754, $('grid').checked, true);
    const img = document.createElement('img');
    img.src = canvas.toDataURL('image/png');
    img.alt = `${t('page')} ${i + 1}`;
    box.appendChild(img);
  }
  Module.ampCanvas.target(1, $('page'));
  window.print();
}

function download(bytes, name) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

function bind() {
  $('open').addEventListener('change', async (e) => {
    const f = e.target.files[0];
    if (!f) return;
    const bytes = new Uint8Array(await f.arrayBuffer());
    e.target.value = '';
    const r = run(() => session.open(bytes));
    if (!r) {
      fileName = f.name;
      $('results').hidden = true;
    }
  });
  $('save').addEventListener('click', () => {
    session.setOmegaText($('omega').value);
    const bytes = session.save();
    const err = session.lastError();
    if (err) message(err);
    else download(bytes, fileName);
  });
  $('clear').addEventListener('click', () => run(() => session.clear()));
  $('undo').addEventListener('click', () => run(() => { session.undo(); }));
  $('redo').addEventListener('click', () => run(() => { session.redo(); }));
  for (let m = 1; m <= 3; ++m) $(`mode${m}`).addEventListener('click', () => run(() => session.mode(m)));
  $('dc').addEventListener('click', () => { run(() => session.setDC(true)); buildTabs(); });
  $('ac').addEventListener('click', () => { run(() => session.setDC(false)); buildTabs(); });
  $('omega').addEventListener('change', () => run(() => session.setOmegaText($('omega').value)));
  $('compute').addEventListener('click', compute);
  $('print').addEventListener('click', printPages);
  $('lang').addEventListener('change', () => {
    lang = $('lang').value;
    localStorage.setItem('ampernik.lang', lang);
    session.setLanguage(lang);
    applyTexts();
    steps.texts();
    run(() => session.redraw());
    if (session.computed() && !$('results').hidden) compute();
  });
  $('branchList').addEventListener('change', () => {
    session.selectBranches(intVector(Module, selected($('branchList'))));
    session.redraw();
  });
  $('loopList').addEventListener('change', () => {
    session.selectLoops(intVector(Module, selected($('loopList'))));
    session.redraw();
  });
  $('elementList').addEventListener('change', () => {
    session.selectElements(intVector(Module, selected($('elementList'))));
    // The selected elements are marked on the board, as the element list window marks them.
    session.redraw();
    refresh();
  });
  $('addLoop').addEventListener('click', () => run(() => session.addLoop()));
  $('delLoop').addEventListener('click', () => run(() => session.deleteLoop()));
  $('suggest').addEventListener('click', () => run(() => session.suggestLoops()));
  $('change').addEventListener('click', () => { storeElementPage(); run(() => session.changeElement()); });
  for (const id of ['elName', 'elValue', 'elAgree']) $(id).addEventListener('change', storeElementPage);
  $('pageList').addEventListener('change', drawPage);
  for (let k = 1; k <= 3; ++k) $(`view${k}`).addEventListener('click', () => view(k));
  $('zoom').addEventListener('change', drawPage);
  $('grid').addEventListener('change', drawPage);
  $('impedance').addEventListener('change', () => {
    session.setReportOptions($('impedance').checked, true, true);
    compute();
  });
  // The board's mouse and keys, its help and its exports: board.js.
  bindBoard({
    session, run, message, storeElementPage, download,
    fileName: () => fileName,
    resultsShown: () => session.computed() && !$('results').hidden,
    recompute: compute,
  });
  bindHelp({ lang: () => lang, mode: () => session.currentMode() });
  document.addEventListener('keydown', (e) => {
    if (e.key === 'F9') { e.preventDefault(); compute(); }
    if (e.ctrlKey && e.key === 'z') { e.preventDefault(); run(() => { session.undo(); }); }
    if (e.ctrlKey && e.key === 'y') { e.preventDefault(); run(() => { session.redo(); }); }
  });
}

async function start() {
  applyTexts();
  const bridge = makeCanvasBridge([$('board'), $('page')]);
  Module = await AmpernikCore({
    ampCanvas: bridge,
    ampQuestion: (text) => window.confirm(text),
    locateFile: (p) => p,
  });
  await document.fonts.ready;
  session = new Module.Session();
  session.setLanguage(lang);
  const pic = await fetch('ampernik.dat');
  if (pic.ok) session.setBoardPicture(new Uint8Array(await pic.arrayBuffer()));
  session.redraw();
  bind();
  steps = setupSteps({
    session, lang: () => lang, message, recompute: compute,
    prepare: () => {
      storeElementPage();
      session.setOmegaText($('omega').value);
      session.setSweepRange($('sweepFrom').value, $('sweepTo').value);
    },
  });
  refresh();
  buildTabs();
  window.ampernik = { session, Module };
  document.body.dataset.ready = 'true';
}

start();
