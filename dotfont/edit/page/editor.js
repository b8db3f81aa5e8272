// SPDX-License-Identifier: MIT
// The editor's page: draws the state that dotfont edit sends, and sends
// each change back as an edit. The server holds the font and its history;
// the page holds what is shown: the chosen glyph, the cursor, the copied
// rows.
'use strict';

const token = new URLSearchParams(location.search).get('token') || '';
const root = document.documentElement;
const $ = (selector) => document.querySelector(selector);

let state = null;      // the last state the server sent
let selected = 0;      // the chosen glyph's position
let cursor = {row: 0, col: 0};
let copied = null;     // rows
let stroke = null;     // while dragging: the state the first cell got
let queue = Promise.resolve(); // requests one after another
let waiting = 0;       // requests not yet answered
let ended = false;
let version = 0;       // of the last state the server sent, shown or not
// The answers not yet shown, in order: the last whole state among them, if
// any, then the glyphs and diagnostics changed since, and the last answer's
// flags (unsaved, can_undo ...). An answer of another page's changes, or a
// refused edit, asks for the whole state again.
let pending = null;
let outOfStep = false;

function hex2(n) {
  return n.toString(16).toUpperCase().padStart(2, '0');
}

// The row bytes as dotasm's .DATA.B line has them.
function dataBytes(rows) {
  return rows.map((row) => "H'0" + hex2(row)).join(',');
}

function request(method, path, body) {
  const options = {method, headers: {'X-Dotfont-Token': token}};
  if (body !== undefined) {
    options.headers['Content-Type'] = 'application/json';
    options.body = JSON.stringify(body);
  }
  return fetch(path, options).then(async (response) => ({status: response.status, body: await response.json()}));
}

// An answer's state, added to the pending ones: a whole state replaces
// them, what changed goes on top.
function take(body) {
  if (body.texts)
    translatePage(body.texts);
  if (body.glyphs) {
    pending = {whole: body, changed: new Map(), diagnostics: body.diagnostics, flags: body};
  } else {
    if (body.since !== version)
      outOfStep = true;
    pending = pending || {whole: null, changed: new Map(), diagnostics: undefined, flags: body};
    for (const g of body.changed)
      pending.changed.set(g.position, g);
    if (body.diagnostics)
      pending.diagnostics = body.diagnostics;
    pending.flags = body;
  }
  version = body.version;
}

// The state after the pending answers: the glyphs they changed replace
// those shown, drawn ahead of the answers while they were awaited.
function showPending() {
  const {whole, changed, diagnostics, flags} = pending;
  pending = null;
  const base = whole || state;
  const glyphs = whole ? whole.glyphs : state.glyphs.slice();
  for (const [position, g] of changed)
    glyphs[position] = {code: g.code, rows: g.rows, lines: g.lines, warned: g.warned};
  show({version: flags.version, unsaved: flags.unsaved, can_undo: flags.can_undo, can_redo: flags.can_redo,
        glyphs, diagnostics: diagnostics || base.diagnostics});
}

// Runs `send` after the requests before it; the state shown is the one
// that the answers bring, once the last is in.
// The root is data-busy="true" while any request is unanswered.
function enqueue(send) {
  waiting++;
  root.dataset.busy = 'true';
  const done = queue.then(send).then((answer) => {
    waiting--;
    if (answer.status === 200 && (answer.body.glyphs || answer.body.changed))
      take(answer.body);
    else if (answer.status === 400)
      outOfStep = true;
    if (waiting === 0 && outOfStep) {
      outOfStep = false;
      pending = null;
      enqueue(() => request('GET', '/api/font'));
    } else if (waiting === 0) {
      delete root.dataset.busy;
      if (pending && (state || pending.whole))
        showPending();
    }
    return answer;
  }, (error) => {
    waiting--;
    if (waiting === 0)
      delete root.dataset.busy;
    say(t('the editor does not answer:') + ' ' + error);
    return {status: 0, body: {}};
  });
  queue = done;
  return done;
}

function edit(operation) {
  root.dataset.state = 'unsaved';
  return enqueue(() => request('POST', '/api/edit', operation));
}

// The page's texts in the user's language, which the whole state brings:
// each English text of the page's files, as a text or as a title or label,
// replaced by its translation.
let texts = {};

function t(text) {
  return texts[text] || text;
}

function translatePage(table) {
  texts = table;
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = node.nodeValue.trim();
    if (text && texts[text])
      node.nodeValue = node.nodeValue.replace(text, texts[text]);
  }
  for (const element of document.querySelectorAll('[title], [aria-label]')) {
    for (const name of ['title', 'aria-label']) {
      const text = element.getAttribute(name);
      if (text && texts[text])
        element.setAttribute(name, texts[text]);
    }
  }
}

function say(text) {
  $('[data-output="status"]').textContent = text ? text + ' \u2014 ' : '';
}

function glyph() {
  return state && state.glyphs[selected];
}

// ---- drawing ----

function drawGlyph(canvas, rows) {
  const context = canvas.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, 8, 8);
  context.fillStyle = '#111';
  rows.forEach((row, y) => {
    for (let x = 0; x < 8; x++)
      if (row >> x & 1)
        context.fillRect(x, y, 1, 1);
  });
}

function sheetKey(glyphs) {
  return glyphs.map((g) => g.code).join(',');
}

let shownSheet = '';
let shownRows = [];

function setIfChanged(element, name, value) {
  if (element.getAttribute(name) !== value)
    element.setAttribute(name, value);
}

function showSheet() {
  const sheet = $('[data-output="sheet"]');
  const key = sheetKey(state.glyphs);
  if (key !== shownSheet) {
    sheet.replaceChildren(...state.glyphs.map((g, position) => {
      const item = document.createElement('button');
      item.type = 'button';
      item.setAttribute('role', 'option');
      item.dataset.code = g.code < 0 ? '' : hex2(g.code);
      item.dataset.position = position;
      item.title = t('line') + ' ' + g.lines[0];
      const canvas = document.createElement('canvas');
      canvas.width = canvas.height = 8;
      item.append(canvas, document.createTextNode(g.code < 0 ? '--' : hex2(g.code)));
      return item;
    }));
    shownSheet = key;
    shownRows = [];
  }
  state.glyphs.forEach((g, position) => {
    const item = sheet.children[position];
    if (String(shownRows[position]) !== String(g.rows)) {
      drawGlyph(item.querySelector('canvas'), g.rows);
      shownRows[position] = g.rows.slice();
    }
    // Set only when changed: on a large font, every attribute set costs a
    // style pass over the whole sheet.
    setIfChanged(item, 'data-warned', g.warned ? 'true' : 'false');
    setIfChanged(item, 'aria-selected', position === selected ? 'true' : 'false');
  });
}

function showGrid() {
  const grid = $('[data-output="grid"]');
  if (grid.children.length === 0)
    for (let row = 0; row < 8; row++)
      for (let col = 0; col < 8; col++) {
        const cell = document.createElement('button');
        cell.type = 'button';
        cell.tabIndex = -1;
        cell.dataset.row = row;
        cell.dataset.col = col;
        cell.setAttribute('aria-label', 'row ' + row + ', column ' + col);
        grid.append(cell);
      }
  const g = glyph();
  const rows = g ? g.rows : [0, 0, 0, 0, 0, 0, 0, 0];
  for (const cell of grid.children) {
    const row = Number(cell.dataset.row), col = Number(cell.dataset.col);
    cell.setAttribute('aria-pressed', rows[row] >> col & 1 ? 'true' : 'false');
    if (row === cursor.row && col === cursor.col)
      cell.dataset.cursor = 'true';
    else
      delete cell.dataset.cursor;
  }
  $('[data-output="bytes"]').textContent = g ? dataBytes(g.rows) : '';
  $('[data-output="code"]').textContent = g ? ':' + (g.code < 0 ? '??' : hex2(g.code)) : t('(none)');
  $('[data-output="lines"]').textContent = g ? t('lines') + ' ' + g.lines[0] + '\u2013' + g.lines[8] : '';
}

let shownDiagnostics = '';

function showDiagnostics() {
  const key = JSON.stringify(state.diagnostics);
  if (key === shownDiagnostics)
    return;
  shownDiagnostics = key;
  const list = $('[data-output="diagnostics"]');
  list.replaceChildren(...state.diagnostics.map((d) => {
    const item = document.createElement('li');
    item.dataset.line = d.line;
    item.dataset.column = d.column;
    item.dataset.name = d.name;
    item.dataset.glyph = d.glyph;
    item.dataset.row = d.row;
    item.textContent = d.line + ':' + d.column + ': ' + d.severity + ': ' + d.message + ' [-W' + d.name + ']';
    return item;
  }));
  if (state.diagnostics.length === 0) {
    const item = document.createElement('p');
    item.textContent = t('Nothing to report.');
    list.append(item);
  }
}

let previewGlyphs = [];

function showPreview() {
  const out = $('[data-output="preview"]');
  out.replaceChildren(...previewGlyphs.map((position) => {
    const box = document.createElement('div');
    box.className = 'preview-glyph' + (position < 0 ? ' missing' : '');
    const rows = position >= 0 && state.glyphs[position] ? state.glyphs[position].rows : [0, 0, 0, 0, 0, 0, 0, 0];
    for (let row = 0; row < 8; row++)
      for (let col = 0; col < 8; col++) {
        const cell = document.createElement('span');
        cell.setAttribute('aria-pressed', rows[row] >> col & 1 ? 'true' : 'false');
        box.append(cell);
      }
    return box;
  }));
}

function updatePreview() {
  const text = $('[data-input="preview"]').value;
  return request('GET', '/api/preview?text=' + encodeURIComponent(text)).then((answer) => {
    if (answer.status === 200) {
      previewGlyphs = answer.body.glyphs;
      showPreview();
    }
  });
}

function show(next) {
  const codesChanged = !state || sheetKey(state.glyphs) !== sheetKey(next.glyphs);
  const diagnosticsChanged = !state || next.diagnostics !== state.diagnostics;
  state = next;
  selected = Math.max(0, Math.min(selected, state.glyphs.length - 1));
  root.dataset.state = state.unsaved ? 'unsaved' : 'saved';
  $('[data-action="undo"]').disabled = !state.can_undo;
  $('[data-action="redo"]').disabled = !state.can_redo;
  showSheet();
  showGrid();
  if (diagnosticsChanged)
    showDiagnostics();
  if (codesChanged)
    updatePreview();
  else
    showPreview();
}

// ---- changes ----

function select(position) {
  if (!state || position < 0 || position >= state.glyphs.length)
    return;
  selected = position;
  showSheet();
  showGrid();
  const item = $('[data-output="sheet"]').children[position];
  if (item)
    item.scrollIntoView({block: 'nearest'});
}

// The chosen glyph gets `rows`: shown at once, sent as an edit.
function setRows(rows) {
  const g = glyph();
  if (!g || String(rows) === String(g.rows))
    return;
  g.rows = rows;
  showSheet();
  showGrid();
  showPreview();
  edit({op: 'set-rows', glyph: selected, rows});
}

function setDot(row, col, on) {
  const g = glyph();
  if (!g)
    return;
  const rows = g.rows.slice();
  rows[row] = on ? rows[row] | 1 << col : rows[row] & ~(1 << col);
  setRows(rows);
}

function dotAt(row, col) {
  const g = glyph();
  return Boolean(g && g.rows[row] >> col & 1);
}

function reverseBits(byte) {
  let out = 0;
  for (let bit = 0; bit < 8; bit++)
    if (byte >> bit & 1)
      out |= 1 << (7 - bit);
  return out;
}

// The glyph commands: each the chosen glyph's new rows from its rows.
// Bit 0 is the leftmost dot.
const transforms = {
  'clear': (rows) => rows.map(() => 0),
  'invert': (rows) => rows.map((row) => ~row & 0xFF),
  'shift-up': (rows) => [...rows.slice(1), 0],
  'shift-down': (rows) => [0, ...rows.slice(0, 7)],
  'shift-left': (rows) => rows.map((row) => row >> 1),
  'shift-right': (rows) => rows.map((row) => row << 1 & 0xFF),
  'flip-horizontal': (rows) => rows.map(reverseBits),
  'flip-vertical': (rows) => rows.slice().reverse(),
};

function codeInput() {
  const text = $('[data-input="code"]').value.trim();
  if (!/^[0-9A-Fa-f]{1,2}$/.test(text)) {
    say(t('a code is one or two hexadecimal digits'));
    return null;
  }
  return parseInt(text, 16);
}

function save() {
  return enqueue(() => request('POST', '/api/save', {version})).then((answer) => {
    if (answer.status === 200) {
      say('');
    } else if (answer.body.conflict) {
      $('[data-output="conflict-message"]').textContent = t('Not saved:') + ' ' + answer.body.error + '.';
      $('[data-output="conflict"]').hidden = false;
    } else {
      say(t('not saved:') + ' ' + answer.body.error);
    }
  });
}

function quit() {
  if (root.dataset.state === 'unsaved' && !confirm(t('Quit without saving the changes?')))
    return;
  queue.then(() => request('POST', '/api/quit', {})).then(() => {
    ended = true;
    document.body.replaceChildren(Object.assign(document.createElement('p'),
        {textContent: 'dotfont edit has ended; this page can be closed.'}));
  });
}

const actions = {
  'save': save,
  'undo': () => edit({op: 'undo'}),
  'redo': () => edit({op: 'redo'}),
  'quit': quit,
  'copy': () => { if (glyph()) copied = glyph().rows.slice(); },
  'paste': () => { if (copied) setRows(copied.slice()); },
  'delete': () => { if (glyph()) edit({op: 'delete', glyph: selected}); },
  'add': () => {
    const code = codeInput();
    if (code !== null)
      edit({op: 'add', code}).then((answer) => { if (answer.status === 200) select(answer.body.added); });
  },
  'set-code': () => {
    const code = codeInput();
    if (code !== null && glyph())
      edit({op: 'set-code', glyph: selected, code});
  },
  'reload': () => {
    $('[data-output="conflict"]').hidden = true;
    enqueue(() => request('POST', '/api/reload', {}));
  },
  'keep-editing': () => { $('[data-output="conflict"]').hidden = true; },
};

function run(name) {
  if (transforms[name]) {
    if (glyph())
      setRows(transforms[name](glyph().rows));
  } else if (actions[name]) {
    actions[name]();
  }
}

// ---- input ----

function cellOf(target) {
  return target instanceof Element ? target.closest('[data-output="grid"] [data-row]') : null;
}

function moveCursor(row, col) {
  cursor = {row: (row + 8) % 8, col: (col + 8) % 8};
  showGrid();
}

function onPointerDown(event) {
  const cell = cellOf(event.target);
  if (!cell || event.button !== 0)
    return;
  event.preventDefault();
  const row = Number(cell.dataset.row), col = Number(cell.dataset.col);
  stroke = !dotAt(row, col);
  cursor = {row, col};
  setDot(row, col, stroke);
  $('[data-output="grid"]').focus();
}

function onPointerOver(event) {
  const cell = cellOf(event.target);
  if (stroke === null || !cell)
    return;
  if (!(event.buttons & 1)) {
    stroke = null;
    return;
  }
  cursor = {row: Number(cell.dataset.row), col: Number(cell.dataset.col)};
  setDot(cursor.row, cursor.col, stroke);
}

function inTextBox(target) {
  return target instanceof HTMLInputElement;
}

const keys = {
  'ArrowUp': () => moveCursor(cursor.row - 1, cursor.col),
  'ArrowDown': () => moveCursor(cursor.row + 1, cursor.col),
  'ArrowLeft': () => moveCursor(cursor.row, cursor.col - 1),
  'ArrowRight': () => moveCursor(cursor.row, cursor.col + 1),
  ' ': () => setDot(cursor.row, cursor.col, !dotAt(cursor.row, cursor.col)),
  'PageUp': () => select(selected - 1),
  'PageDown': () => select(selected + 1),
};

const controlKeys = {'s': 'save', 'z': 'undo', 'y': 'redo'};

function onKeyDown(event) {
  if (!state || ended)
    return;
  if (event.ctrlKey || event.metaKey) {
    let name = controlKeys[event.key.toLowerCase()];
    if (name === 'undo' && event.shiftKey)
      name = 'redo';
    if (!name || (name !== 'save' && inTextBox(event.target)))
      return;
    event.preventDefault();
    run(name);
    return;
  }
  if (event.altKey || inTextBox(event.target) || !keys[event.key])
    return;
  // Space on a command presses it, as on any button.
  if (event.key === ' ' && event.target instanceof HTMLButtonElement && !cellOf(event.target))
    return;
  event.preventDefault();
  keys[event.key]();
}

function onClick(event) {
  const target = event.target instanceof Element ? event.target : null;
  const action = target && target.closest('[data-action]');
  if (action) {
    run(action.dataset.action);
    return;
  }
  const item = target && target.closest('[data-output="sheet"] [data-position]');
  if (item) {
    select(Number(item.dataset.position));
    return;
  }
  const diagnostic = target && target.closest('[data-output="diagnostics"] li');
  if (diagnostic && Number(diagnostic.dataset.glyph) >= 0) {
    select(Number(diagnostic.dataset.glyph));
    moveCursor(Math.max(0, Number(diagnostic.dataset.row)), 0);
  }
}

function start() {
  document.addEventListener('click', onClick);
  document.addEventListener('keydown', onKeyDown);
  const grid = $('[data-output="grid"]');
  grid.addEventListener('pointerdown', onPointerDown);
  grid.addEventListener('pointerover', onPointerOver);
  document.addEventListener('pointerup', () => { stroke = null; });
  $('[data-input="preview"]').addEventListener('input', updatePreview);
  window.addEventListener('beforeunload', (event) => {
    if (root.dataset.state === 'unsaved' && !ended) {
      event.preventDefault();
      event.returnValue = '';
    }
  });
  enqueue(() => request('GET', '/api/font'));
}

start();
