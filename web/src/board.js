// The board's direct manipulation and its help, as the desktop window wires the core's gestures:
// drags of nodes and elements, Delete, Ctrl+C / Ctrl+V, Esc, the rubber band of an open branch
// (all drawn by the core), the line that says what a click does, the results under the cursor
// after a compute, the element values box and the BMP exports of the board and the preview.

const DRAG_NODE = 1;
const DRAG_ELEMENT = 2;

// A mouse position as a pixel of the board's image (the canvas may be shown scaled).
function boardPoint(board, e) {
  const r = board.getBoundingClientRect();
  return {
    x: Math.round((e.clientX - r.left - board.clientLeft) * board.width / board.clientWidth),
    y: Math.round((e.clientY - r.top - board.clientTop) * board.height / board.clientHeight),
  };
}

// Keys typed into a text field stay the field's: copy, paste and delete of its text.
function typing(target) {
  return target instanceof HTMLElement &&
    (target.tagName === 'TEXTAREA' || (target.tagName === 'INPUT' &&
      !['checkbox', 'radio', 'button', 'file'].includes(target.type)) || target.isContentEditable);
}

// The base of the circuit's file name with another suffix.
export function withSuffix(name, suffix) {
  return `${name.replace(/\.[^./\\]*$/, '') || 'obwod'}${suffix}`;
}

// A canvas as the bytes of a 24-bit BMP file, encoded by the core.
export function canvasBmp(session, canvas) {
  const { width: w, height: h } = canvas;
  const data = canvas.getContext('2d').getImageData(0, 0, w, h).data;
  return session.encodeBmp(data, w, h);
}

// The board's image as its outputs show it: in print mode, without the editor's highlights.
export function boardBmp(session, board) {
  session.setPrintMode(true);
  try {
    return canvasBmp(session, board);
  } finally {
    session.setPrintMode(false);
  }
}

// The hint line under the board follows every command (main.js calls it after each).
export function syncBoardHelp(session) {
  const hint = document.getElementById('clickHint');
  if (hint) hint.textContent = session.hint();
  const box = document.getElementById('showValues');
  if (box) box.checked = session.showValues();
}

// ctx: { session, run, storeElementPage, download, fileName(), resultsShown(), recompute() }.
export function bindBoard(ctx) {
  const { session, run } = ctx;
  const board = document.getElementById('board');
  const tip = document.getElementById('boardTip');

  const hideTip = () => {
    tip.hidden = true;
    tip.textContent = '';
  };
  const showTip = (e, p) => {
    const text = session.tip(p.x, p.y);
    if (!text) {
      hideTip();
      return;
    }
    tip.textContent = text;
    tip.hidden = false;
    // Beside the cursor, kept within the board so that it never covers the lists.
    const box = board.parentElement.getBoundingClientRect();
    const x = e.clientX - box.left, y = e.clientY - box.top;
    const left = Math.min(x + 14, box.width - tip.offsetWidth - 2);
    const top = y + 18 + tip.offsetHeight <= box.height ? y + 18 : y - 8 - tip.offsetHeight;
    tip.style.left = `${Math.max(0, left)}px`;
    tip.style.top = `${Math.max(0, top)}px`;
  };

  board.addEventListener('contextmenu', (e) => e.preventDefault());
  // Pointer events, so that a finger or a pen works the board as the mouse does; the board
  // keeps the pointer while a button is down, so a drag ends where it is released.
  board.addEventListener('pointerdown', (e) => {
    if (e.button !== 0 && e.button !== 2 && e.button !== 1) return;
    e.preventDefault();
    board.focus({ preventScroll: true });
    if (e.button === 0) board.setPointerCapture(e.pointerId);
    ctx.storeElementPage();
    hideTip();
    const p = boardPoint(board, e);
    const buttons = e.button === 0 ? 1 : e.button === 2 ? 2 : 4;
    run(() => session.mouseDown(p.x, p.y, buttons, e.shiftKey, e.ctrlKey, false));
  });
  // The board follows the cursor: the rubber band, a drag's or a paste's outline; no command.
  board.addEventListener('pointermove', (e) => {
    const p = boardPoint(board, e);
    const r = session.mouseMove(p.x, p.y);
    if (r) ctx.message(r);
    if (e.buttons === 0 && e.pointerType === 'mouse') showTip(e, p);
  });
  board.addEventListener('pointerleave', () => {
    hideTip();
    const g = session.gesture();
    if (g !== DRAG_NODE && g !== DRAG_ELEMENT) session.mouseLeave();
  });
  // A drag ends where the button is released, on the board or not (off it, it is refused).
  const release = (e) => {
    if (e.button !== 0) return;
    const g = session.gesture();
    if (g !== DRAG_NODE && g !== DRAG_ELEMENT) return;
    const p = boardPoint(board, e);
    run(() => session.mouseUp(p.x, p.y));
  };
  board.addEventListener('pointerup', release);
  // A pointer taken away by the system (a touch turned into a gesture) drops the drag.
  board.addEventListener('pointercancel', () => {
    const g = session.gesture();
    if (g === DRAG_NODE || g === DRAG_ELEMENT) run(() => session.escape());
  });

  document.addEventListener('keydown', (e) => {
    if (e.defaultPrevented || e.altKey || e.metaKey) return;
    const key = e.key.length === 1 ? e.key.toLowerCase() : e.key;
    let command = null;
    // Esc is the board's only while there is something to drop; otherwise it stays the page's.
    if (key === 'Escape') {
      if (session.gesture() !== 0 || session.branchOpen()) command = () => session.escape();
    }
    else if (!typing(e.target)) {
      if (key === 'Delete' && !e.ctrlKey) command = () => session.deleteSelected();
      else if (e.ctrlKey && !e.shiftKey && key === 'c') command = () => session.copySelected();
      else if (e.ctrlKey && !e.shiftKey && key === 'v') command = () => session.paste();
    }
    if (!command) return;
    e.preventDefault();
    hideTip();
    run(command);
  });

  // What a click would insert changes as the element page is typed into.
  for (const id of ['elName', 'elValue']) {
    document.getElementById(id).addEventListener('input', () => {
      ctx.storeElementPage();
      syncBoardHelp(session);
    });
  }

  document.getElementById('showValues').addEventListener('change', (e) => {
    run(() => session.setShowValues(e.target.checked));
    // The report's diagram shows them too.
    if (ctx.resultsShown()) ctx.recompute();
  });

  document.getElementById('boardBmp').addEventListener('click', () => {
    let bytes = null;
    run(() => { bytes = boardBmp(session, board); });
    if (bytes && bytes.length) ctx.download(bytes, withSuffix(ctx.fileName(), '.bmp'));
  });
  document.getElementById('pageBmp').addEventListener('click', () => {
    // The preview's picture as it is shown, not drawn again.
    const bytes = canvasBmp(session, document.getElementById('page'));
    if (bytes.length) ctx.download(bytes, withSuffix(ctx.fileName(), '.bmp'));
  });
}
