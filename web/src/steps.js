// "Krok po kroku": the worked solution of the circuit one step at a time, the board highlighting
// what each step speaks of, as the desktop's window shows it; and the preview's "Kroki" box,
// which adds the report's pages of the same steps. The steps and their texts are the core's.

const TEXTS = {
  pl: {
    steps: 'Krok po kroku', stepsTitle: 'Rozwiązanie krok po kroku, z podświetleniem na schemacie',
    loopMethod: 'Metoda oczkowa', nodeMethod: 'Metoda potencjałów węzłowych',
    back: 'Wstecz', next: 'Dalej', close: 'Zamknij', counter: 'Krok %1 z %2',
    stepPages: 'Kroki', stepPagesTitle: 'Strony rozwiązania krok po kroku w raporcie',
    method: 'Metoda', show: 'Pokaż na schemacie',
  },
  en: {
    steps: 'Step by step', stepsTitle: 'The solution step by step, highlighted on the diagram',
    loopMethod: 'Loop method', nodeMethod: 'Node-voltage method',
    back: 'Back', next: 'Next', close: 'Close', counter: 'Step %1 of %2',
    stepPages: 'Steps', stepPagesTitle: 'Pages of the step-by-step solution in the report',
    method: 'Method', show: 'Show on the diagram',
  },
};

const escape = (s) => s.replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
const letterOrDigit = (c) => /[\p{L}\p{N}]/u.test(c);

// A step's text as HTML: "Z_I,II" with its index as a subscript, the rest as it is.
export function stepHtml(s) {
  let out = '';
  for (let i = 0; i < s.length; ++i) {
    const c = s[i];
    if (c === '_' && i + 1 < s.length && letterOrDigit(s[i + 1])) {
      let end = i + 1;
      while (end < s.length && (letterOrDigit(s[end]) || s[end] === ',') && s.charCodeAt(end) < 128)
        ++end;
      out += `<sub>${escape(s.slice(i + 1, end))}</sub>`;
      i = end - 1;
      continue;
    }
    out += escape(c);
  }
  return out;
}

function element(tag, attrs = {}, parent = null) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, v);
  if (parent) parent.appendChild(e);
  return e;
}

// env: session, lang() (the page's language), prepare() (what "Oblicz" stores first),
// message(text), recompute() (the preview again after the "Kroki" box changed).
export function setupSteps(env) {
  const { session } = env;
  const t = (k) => TEXTS[env.lang()][k];

  const button = element('button', { id: 'steps' });
  document.getElementById('compute').after(button);

  const pagesLabel = element('label', {}, document.querySelector('#results .previewBar'));
  const pagesBox = element('input', { type: 'checkbox', id: 'stepPages' }, pagesLabel);
  const pagesText = element('span', {}, pagesLabel);
  pagesLabel.insertBefore(document.createTextNode(' '), pagesText);

  const dialog = element('dialog', { id: 'stepsDialog', 'aria-labelledby': 'stepsCaption' },
    document.body);
  const caption = element('h2', { id: 'stepsCaption' }, dialog);
  const method = element('select', { id: 'stepMethod' }, dialog);
  const loopOption = element('option', { value: '0' }, method);
  const nodeOption = element('option', { value: '1' }, method);
  const title = element('h3', { id: 'stepTitle' }, dialog);
  const text = element('div', { id: 'stepText', tabindex: '0' }, dialog);
  const row = element('div', { class: 'stepButtons' }, dialog);
  const counter = element('span', { id: 'stepCounter', 'aria-live': 'polite' }, row);
  const back = element('button', { id: 'stepBack' }, row);
  const next = element('button', { id: 'stepNext' }, row);
  const close = element('button', { id: 'stepClose' }, row);

  function texts() {
    button.textContent = t('steps');
    button.title = t('stepsTitle');
    pagesText.textContent = t('stepPages');
    pagesLabel.title = t('stepPagesTitle');
    caption.textContent = t('steps');
    method.setAttribute('aria-label', t('method'));
    loopOption.textContent = t('loopMethod');
    nodeOption.textContent = t('nodeMethod');
    back.textContent = t('back');
    next.textContent = t('next');
    close.textContent = t('close');
  }

  // The step shown, with `error` (why the nodal path was refused) above it.
  function show(error = '') {
    const st = JSON.parse(session.stepsCurrent());
    if (!st.open) return;
    method.value = String(st.method);
    title.textContent = st.title;
    counter.textContent = t('counter').replace('%1', st.index + 1).replace('%2', st.count);
    let html = error ? `<p><b>${stepHtml(error)}</b></p>` : '';
    for (const n of st.notes) html += `<p class="stepNote"><i>${stepHtml(n)}</i></p>`;
    st.items.forEach((it, k) => {
      html += '<p>';
      // What names a branch, loop or node shows it alone on the board.
      if (it.branch || it.loop || it.point)
        html += `<button class="stepFocus" data-item="${k}" title="${escape(t('show'))}" ` +
          `aria-label="${escape(`${t('show')}: ${it.label || ''}`)}">&#9656;</button> `;
      const parts = [];
      if (it.symbolic) parts.push(stepHtml(it.symbolic));
      if (it.numeric) {
        let numeric = stepHtml(it.numeric);
        // A short fraction beside its decimal, where the text does not give it already.
        const exact = it.exact || '';
        if (exact.includes('/') && !(it.text || '').includes(exact) && exact.length <= 24)
          numeric += ` &nbsp;(= ${stepHtml(exact)})`;
        parts.push(`<span class="stepNumeric">${numeric}</span>`);
      }
      if (it.text) parts.push(stepHtml(it.text));
      html += `${parts.join('<br>')}</p>`;
    });
    text.innerHTML = html;
    text.scrollTop = 0;
    back.disabled = !st.canBack;
    next.disabled = !st.canNext;
  }

  button.addEventListener('click', () => {
    env.prepare();
    const r = session.stepsStart();
    env.message(r);
    if (r || !JSON.parse(session.stepsCurrent()).open) return;
    show();
    dialog.showModal();
    next.focus();
  });
  back.addEventListener('click', () => { session.stepsBack(); show(); });
  next.addEventListener('click', () => { session.stepsNext(); show(); });
  // The board comes back at once; Esc closes the dialog too, and its close event comes later.
  const end = () => { if (JSON.parse(session.stepsCurrent()).open) session.stepsClose(); };
  close.addEventListener('click', () => { end(); dialog.close(); });
  dialog.addEventListener('close', end);
  // The window's shortcuts wait while the steps are shown, as behind the desktop's dialog.
  dialog.addEventListener('keydown', (e) => e.stopPropagation());
  method.addEventListener('change', () => show(session.stepsMethod(Number(method.value))));
  text.addEventListener('click', (e) => {
    const b = e.target.closest('.stepFocus');
    if (b) session.stepsFocus(Number(b.dataset.item));
  });
  pagesBox.addEventListener('change', () => {
    session.setStepPages(pagesBox.checked);
    env.recompute();
  });

  texts();
  return { texts };
}
