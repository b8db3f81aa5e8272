// SPDX-License-Identifier: MIT
// dotfont edit's page in a real browser: Debian's chromium, headless,
// driven by playwright-core. Each test starts the built dotfont edit on a
// scratch file, works the page through its stable hooks (data-row,
// data-action, aria-pressed ...) and compares the saved file byte for byte;
// the built dotasm and dotfont check are the oracles for what it holds.
import {chromium} from 'playwright-core';
import assert from 'node:assert/strict';
import {spawn, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';

const {DOTFONT, DOTASM, CHROMIUM, SOURCE_DIR} = process.env;
const sample = fs.readFileSync(path.join(SOURCE_DIR, 'examples/ascii_kana8x8.txt'));
const DOT = Buffer.from([0x81, 0x97]), CLEAR = Buffer.from([0x81, 0x40]);

let browser;
before(async () => {
  browser = await chromium.launch({executablePath: CHROMIUM, args: ['--no-sandbox']});
});
after(async () => {
  await browser.close();
});

function scratch() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'dotfont edit '));
}

// dotfont edit on `font` (in `dir`), its address read from its first line;
// `env` over the tests' environment.
async function startEditor(dir, args, env = {}) {
  const proc = spawn(DOTFONT, ['edit', '--no-open', ...args],
                     {cwd: dir, stdio: ['ignore', 'pipe', 'pipe'], env: {...process.env, ...env}});
  let stdout = '', stderr = '';
  proc.stderr.on('data', (data) => { stderr += data; });
  const exited = new Promise((resolve) => proc.on('exit', (code, signal) => resolve({code, signal})));
  const url = await new Promise((resolve, reject) => {
    proc.stdout.on('data', (data) => {
      stdout += data;
      if (stdout.includes('\n'))
        resolve(stdout.slice(0, stdout.indexOf('\n')));
    });
    exited.then(() => reject(new Error('dotfont edit ended: ' + stderr)));
  });
  assert.match(url, /^http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]{64}$/);
  return {proc, url, exited, stderr: () => stderr};
}

async function stopEditor(editor) {
  editor.proc.kill('SIGINT');
  assert.deepEqual(await editor.exited, {code: 0, signal: null});
}

// The page, loaded, with every script error kept for the test to see.
async function openPage(editor) {
  const context = await browser.newContext({viewport: {width: 1280, height: 760}});
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(String(error)));
  await page.goto(editor.url);
  await page.locator('[data-output="sheet"] [data-code]').first().waitFor();
  await settle(page);
  return page;
}

async function settle(page) {
  await page.waitForFunction(() => !document.documentElement.dataset.busy);
}

async function pageState(page) {
  return page.getAttribute('html', 'data-state');
}

async function save(page) {
  await page.keyboard.press('Control+s');
  await settle(page);
}

const cell = (page, row, col) => page.locator(`[data-output="grid"] [data-row="${row}"][data-col="${col}"]`);

async function chooseGlyph(page, code) {
  await page.locator(`[data-output="sheet"] [data-code="${code}"]`).first().click();
}

// The large grid as eight rows of eight booleans.
async function grid(page) {
  return page.$$eval('[data-output="grid"] [data-row]', (cells) => {
    const rows = Array.from({length: 8}, () => Array(8).fill(false));
    for (const c of cells)
      rows[Number(c.dataset.row)][Number(c.dataset.col)] = c.getAttribute('aria-pressed') === 'true';
    return rows;
  });
}

// ANK8H.FNT that the built dotasm makes of `font`.
function dotasm(font) {
  const dir = scratch();
  fs.writeFileSync(path.join(dir, 'font.txt'), font);
  const run = spawnSync(DOTASM, ['font.txt'], {cwd: dir});
  assert.equal(run.status, 0, String(run.stderr));
  const output = fs.readFileSync(path.join(dir, 'ANK8H.FNT'));
  fs.rmSync(dir, {recursive: true});
  return output;
}

// The .DATA.B lines of ANK8H.FNT: header -> the row bytes' text.
function dataLines(fnt) {
  const lines = {};
  for (const match of fnt.toString('latin1').matchAll(/\t\.DATA\.B\t([^\t]*)\t; ([^\r]*)\r\n/g))
    lines[match[2]] = match[1];
  return lines;
}

function rowBytes(text) {
  return text.split(',').map((constant) => parseInt(constant.slice(2), 16));
}

// The offset of row `row`'s line in the glyph whose header is `header`.
function rowOffset(font, header, row) {
  let at = font.indexOf(header + '\r\n');
  for (let line = 0; line <= row; line++)
    at = font.indexOf('\n', at) + 1;
  return at;
}

function differingOffsets(a, b) {
  assert.equal(a.length, b.length);
  const offsets = [];
  for (let i = 0; i < a.length; i++)
    if (a[i] !== b[i])
      offsets.push(i);
  return offsets;
}

async function withEditor(font, run, args = ['font.txt'], env = {}) {
  const dir = scratch();
  if (font !== null)
    fs.writeFileSync(path.join(dir, 'font.txt'), font);
  const editor = await startEditor(dir, args, env);
  const page = await openPage(editor);
  try {
    await run({dir, editor, page, file: path.join(dir, 'font.txt')});
    assert.deepEqual(page.errors, []);
  } finally {
    await page.context().close();
    if (editor.proc.exitCode === null)
      await stopEditor(editor);
    fs.rmSync(dir, {recursive: true});
  }
}

test('one toggled dot changes one cell of one row, and ANK8H.FNT by that bit', () => withEditor(sample, async ({page, file}) => {
  await chooseGlyph(page, '41');
  assert.equal(await page.getAttribute('[data-code="41"]', 'aria-selected'), 'true');
  await cell(page, 2, 3).click();
  await settle(page);
  assert.equal(await cell(page, 2, 3).getAttribute('aria-pressed'), 'true');
  assert.equal(await pageState(page), 'unsaved');
  await save(page);
  assert.equal(await pageState(page), 'saved');
  const saved = fs.readFileSync(file);
  const cellAt = rowOffset(sample, ':41', 2) + 2 * 3;
  for (const offset of differingOffsets(sample, saved))
    assert.ok(offset >= cellAt && offset < cellAt + 2, `byte ${offset} changed`);
  assert.deepEqual(sample.subarray(cellAt, cellAt + 2), CLEAR);
  assert.deepEqual(saved.subarray(cellAt, cellAt + 2), DOT);

  const before = dataLines(dotasm(sample)), afterwards = dataLines(dotasm(saved));
  assert.deepEqual(Object.keys(afterwards), Object.keys(before));
  for (const header of Object.keys(before)) {
    if (header === ':41')
      continue;
    assert.equal(afterwards[header], before[header], header);
  }
  const xor = rowBytes(before[':41']).map((row, i) => row ^ rowBytes(afterwards[':41'])[i]);
  assert.deepEqual(xor, [0, 0, 1 << 3, 0, 0, 0, 0, 0]);
  // The bytes shown are those that dotasm writes.
  assert.equal(await page.textContent('[data-output="bytes"]'), afterwards[':41']);
}));

test('a dot toggled back, by click, key, undo or redo, leaves the file identical', () => withEditor(sample, async ({page, file}) => {
  const ways = {
    'click twice': async () => { await cell(page, 4, 4).click(); await cell(page, 4, 4).click(); },
    'Space twice': async () => {
      await page.focus('[data-output="grid"]');
      await page.keyboard.press('Space');
      await page.keyboard.press('Space');
    },
    'click, undo': async () => { await cell(page, 0, 7).click(); await page.keyboard.press('Control+z'); },
    'click, undo, redo, undo': async () => {
      await cell(page, 7, 0).click();
      await page.click('[data-action="undo"]');
      await settle(page);
      await page.click('[data-action="redo"]');
      await settle(page);
      await page.keyboard.press('Control+z');
    },
  };
  await chooseGlyph(page, 'B1');
  for (const [name, way] of Object.entries(ways)) {
    await way();
    await settle(page);
    assert.equal(await pageState(page), 'saved', name);
    await save(page);
    assert.ok(fs.readFileSync(file).equals(sample), name);
  }
}));

test('dragging paints with the first cell\'s new state', () => withEditor(sample, async ({page, file}) => {
  await chooseGlyph(page, '20');
  const centre = async (row, col) => {
    const box = await cell(page, row, col).boundingBox();
    return [box.x + box.width / 2, box.y + box.height / 2];
  };
  const drag = async (cells) => {
    await page.mouse.move(...await centre(...cells[0]));
    await page.mouse.down();
    for (const [row, col] of cells.slice(1))
      await page.mouse.move(...await centre(row, col), {steps: 4});
    await page.mouse.up();
    await settle(page);
  };
  await drag([[1, 1], [1, 2], [1, 3], [2, 3]]);
  await drag([[1, 2], [1, 3]]); // starts on a dot: clears
  const expected = Array.from({length: 8}, () => Array(8).fill(false));
  expected[1][1] = expected[2][3] = true;
  assert.deepEqual(await grid(page), expected);
  await save(page);
  assert.deepEqual(rowBytes(dataLines(dotasm(fs.readFileSync(file)))[':20']), [0, 0x02, 0x08, 0, 0, 0, 0, 0]);
}));

test('the keyboard moves, toggles, turns the glyphs, undoes, redoes and saves', () => withEditor(sample, async ({page, file}) => {
  await page.focus('[data-output="grid"]');
  for (const key of ['ArrowDown', 'ArrowDown', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowUp', 'ArrowLeft', 'ArrowRight'])
    await page.keyboard.press(key);
  assert.equal(await page.getAttribute('[data-cursor="true"]', 'data-row'), '1');
  assert.equal(await page.getAttribute('[data-cursor="true"]', 'data-col'), '3');
  await page.keyboard.press('PageDown');
  await page.keyboard.press('PageDown');
  await page.keyboard.press('PageUp');
  assert.equal(await page.getAttribute('[aria-selected="true"]', 'data-code'), '21');
  await page.keyboard.press('Space');
  await settle(page);
  assert.equal(await cell(page, 1, 3).getAttribute('aria-pressed'), 'false'); // '!' has a dot there
  await page.keyboard.press('Control+z');
  await settle(page);
  assert.equal(await cell(page, 1, 3).getAttribute('aria-pressed'), 'true');
  await page.keyboard.press('Control+y');
  await settle(page);
  assert.equal(await cell(page, 1, 3).getAttribute('aria-pressed'), 'false');
  await save(page);
  const saved = fs.readFileSync(file);
  const cellAt = rowOffset(sample, ':21', 1) + 2 * 3;
  assert.deepEqual(differingOffsets(sample, saved), [cellAt + 1]);
  assert.deepEqual(saved.subarray(cellAt, cellAt + 2), CLEAR);
}));

test('glyph commands change the grid as they say, and undo takes them all back', () => withEditor(sample, async ({page, file}) => {
  await chooseGlyph(page, '41');
  const commands = {
    'invert': (g, r, c) => !g[r][c],
    'shift-down': (g, r, c) => r > 0 && g[r - 1][c],
    'shift-up': (g, r, c) => r < 7 && g[r + 1][c],
    'shift-right': (g, r, c) => c > 0 && g[r][c - 1],
    'shift-left': (g, r, c) => c < 7 && g[r][c + 1],
    'flip-horizontal': (g, r, c) => g[r][7 - c],
    'flip-vertical': (g, r, c) => g[7 - r][c],
    'clear': () => false,
  };
  for (const [action, expected] of Object.entries(commands)) {
    const old = await grid(page);
    await page.click(`[data-action="${action}"]`);
    await settle(page);
    assert.deepEqual(await grid(page), old.map((row, r) => row.map((_, c) => expected(old, r, c))), action);
  }
  for (let step = 0; step < Object.keys(commands).length; step++) {
    await page.keyboard.press('Control+z');
    await settle(page);
  }
  assert.equal(await pageState(page), 'saved');
  // Copy and paste between glyphs.
  const a = await grid(page);
  await page.click('[data-action="copy"]');
  await chooseGlyph(page, '42');
  await page.click('[data-action="paste"]');
  await settle(page);
  assert.deepEqual(await grid(page), a);
  await page.keyboard.press('Control+z');
  await settle(page);
  await save(page);
  assert.ok(fs.readFileSync(file).equals(sample));
}));

test('a glyph is added in the sample\'s layout, deleted, and given a new code', () => withEditor(sample, async ({page, file}) => {
  await page.fill('[data-input="code"]', '80');
  await page.click('[data-action="add"]');
  await settle(page);
  assert.equal(await page.getAttribute('[aria-selected="true"]', 'data-code'), '80');
  await save(page);
  const blank = ':80\r\n' + Array.from({length: 8}, (_, row) => '\x81\x40'.repeat(8) + '; ' + row + '\r\n').join('') + '\r\n';
  const at = sample.indexOf(':A1\r\n');
  assert.ok(fs.readFileSync(file).equals(Buffer.concat([sample.subarray(0, at), Buffer.from(blank, 'latin1'), sample.subarray(at)])));
  await page.click('[data-action="delete"]');
  await settle(page);
  await save(page);
  assert.ok(fs.readFileSync(file).equals(sample));
  await chooseGlyph(page, '7E');
  await page.fill('[data-input="code"]', '7f');
  await page.click('[data-action="set-code"]');
  await settle(page);
  assert.equal(await page.getAttribute('[aria-selected="true"]', 'data-code'), '7F');
  await save(page);
  const headerAt = sample.indexOf(':7E\r\n');
  assert.deepEqual(differingOffsets(sample, fs.readFileSync(file)), [headerAt + 2]);
}));

// The sample with a row pushed one byte right in ':41', a cell that is no
// dot in ':42', and a line after the Ctrl-Z.
function faultyFont() {
  const text = Buffer.from(sample);
  const shifted = rowOffset(text, ':41', 1);
  let font = Buffer.concat([text.subarray(0, shifted), Buffer.from(' '), text.subarray(shifted)]);
  const notDot = rowOffset(font, ':42', 3);
  font[notDot + 1] = 0x9B; // '○'
  return Buffer.concat([font, Buffer.from('after\r\n')]);
}

function checkJson(file) {
  const run = spawnSync(DOTFONT, ['check', '--format=json', path.basename(file)], {cwd: path.dirname(file)});
  assert.ok(run.status === 0 || run.status === 1, String(run.stderr));
  return JSON.parse(run.stdout);
}

async function shownDiagnostics(page) {
  return page.$$eval('[data-output="diagnostics"] [data-line]', (items) => items.map((item) => ({
    line: Number(item.dataset.line), column: Number(item.dataset.column), name: item.dataset.name, text: item.textContent,
  })));
}

function asShown(diagnostics) {
  return diagnostics.map((d) => ({line: d.line, column: d.column, name: d.name,
    text: `${d.line}:${d.column}: ${d.severity}: ${d.message} [-W${d.name}]`}));
}

test('the diagnostics on the page are dotfont check\'s, before and after an edit', () => withEditor(faultyFont(), async ({page, file}) => {
  const expected = asShown(checkJson(file));
  assert.deepEqual(expected.map((d) => d.name), ['shifted-dot', 'not-a-dot', 'after-ctrl-z']);
  assert.deepEqual(await shownDiagnostics(page), expected);
  assert.deepEqual(await page.$$eval('[data-warned="true"]', (items) => items.map((i) => i.dataset.code)), ['41', '42']);
  // A diagnostic chooses its glyph and row.
  await page.click('[data-output="diagnostics"] [data-name="not-a-dot"]');
  assert.equal(await page.getAttribute('[aria-selected="true"]', 'data-code'), '42');
  assert.equal(await page.getAttribute('[data-cursor="true"]', 'data-row'), '3');
  // Drawing the row anew rewrites its cells: the cell that was no dot goes.
  await page.keyboard.press('Space');
  await settle(page);
  await page.keyboard.press('Space');
  await settle(page);
  await save(page);
  const now = asShown(checkJson(file));
  assert.deepEqual(now.map((d) => d.name), ['shifted-dot', 'after-ctrl-z']);
  assert.deepEqual(await shownDiagnostics(page), now);
  assert.deepEqual(await page.$$eval('[data-warned="true"]', (items) => items.map((i) => i.dataset.code)), ['41']);
}));

// An answer holds what changed since the state last sent: a page that
// missed another page's answers must still come to show all of it.
test('two pages on one editor: each shows the other\'s drawing once it draws', () => withEditor(sample, async ({editor, page}) => {
  const other = await openPage(editor);
  // The grid of the glyph `code` on `on`, with the dot at the top left toggled there.
  const toggleTopLeft = async (on, code) => {
    await chooseGlyph(on, code);
    const rows = await grid(on);
    rows[0][0] = !rows[0][0];
    await cell(on, 0, 0).click();
    await settle(on);
    return rows;
  };
  const drawnOnPage = await toggleTopLeft(page, '41');
  const drawnOnOther = await toggleTopLeft(other, '42');
  await chooseGlyph(other, '41');
  assert.deepEqual(await grid(other), drawnOnPage);
  await toggleTopLeft(page, '43');
  await chooseGlyph(page, '42');
  assert.deepEqual(await grid(page), drawnOnOther);
  assert.deepEqual(other.errors, []);
  await other.context().close();
}));

test('a file changed on disk is not overwritten; reload or keep editing', () => withEditor(sample, async ({page, file}) => {
  await chooseGlyph(page, '41');
  await cell(page, 0, 0).click();
  await settle(page);
  const elsewhere = Buffer.from(':41\r\n' + '\x81\x40'.repeat(8) + '; 0\r\n', 'latin1');
  fs.writeFileSync(file, elsewhere);
  await save(page);
  assert.ok(await page.isVisible('[data-output="conflict"]'));
  assert.ok(fs.readFileSync(file).equals(elsewhere));
  await page.click('[data-action="keep-editing"]');
  assert.ok(!await page.isVisible('[data-output="conflict"]'));
  assert.equal(await pageState(page), 'unsaved');
  await save(page);
  assert.ok(await page.isVisible('[data-output="conflict"]'));
  await page.click('[data-action="reload"]');
  await settle(page);
  assert.ok(!await page.isVisible('[data-output="conflict"]'));
  assert.equal(await pageState(page), 'saved');
  assert.equal(await page.locator('[data-output="sheet"] [data-code]').count(), 0); // one row: no glyph
  assert.ok(fs.readFileSync(file).equals(elsewhere));
}));

test('a new font starts as the blank ANK set, written at the first save', () => withEditor(null, async ({page, file}) => {
  assert.equal(await page.locator('[data-output="sheet"] [data-code]').count(), 158); // 0x20-0x7E and 0xA1-0xDF
  assert.equal(await pageState(page), 'unsaved');
  assert.ok(!fs.existsSync(file));
  await save(page);
  assert.equal(await pageState(page), 'saved');
  const cleared = Buffer.from(sample.toString('latin1').replaceAll('\x81\x97', '\x81\x40'), 'latin1');
  assert.ok(fs.readFileSync(file).equals(cleared));
}));

test('--from a real font saves what dotfont import writes, with its warnings', async () => {
  const source = '/usr/share/consolefonts/iso01a-8x8.psf.gz';
  const dir = scratch();
  const imported = spawnSync(DOTFONT, ['import', source], {cwd: dir});
  assert.ok(imported.status === 0 || imported.status === 1);
  const editor = await startEditor(dir, ['--from', source, 'new.txt']);
  const page = await openPage(editor);
  assert.equal(await pageState(page), 'unsaved');
  await save(page);
  assert.ok(fs.readFileSync(path.join(dir, 'new.txt')).equals(imported.stdout));
  assert.equal(editor.stderr(), String(imported.stderr));
  await page.context().close();
  await stopEditor(editor);
  fs.rmSync(dir, {recursive: true});
});

test('the preview sets the text in the font and follows the drawing', () => withEditor(sample, async ({page}) => {
  await page.fill('[data-input="preview"]', 'AB\u00e9');
  await page.waitForFunction(() => document.querySelectorAll('[data-output="preview"] > *').length === 3);
  const previewed = (n) => page.$$eval(`[data-output="preview"] > :nth-child(${n}) [aria-pressed]`,
      (cells) => Array.from({length: 8}, (_, r) => cells.slice(r * 8, r * 8 + 8).map((c) => c.getAttribute('aria-pressed') === 'true')));
  await chooseGlyph(page, '41');
  assert.deepEqual(await previewed(1), await grid(page));
  assert.ok(await page.$eval('[data-output="preview"] > :nth-child(3)', (box) => box.classList.contains('missing')));
  await cell(page, 7, 7).click();
  await settle(page);
  assert.deepEqual(await previewed(1), await grid(page));
  assert.equal((await previewed(1))[7][7], true);
}));

// The language as the editor's locale names it: Japanese through LANGUAGE
// (which C.UTF-8 lets glibc take), English in the C locale.
for (const {language, env, texts} of [
  {language: 'Japanese', env: {LANGUAGE: 'ja', LANG: 'C.UTF-8', LC_ALL: '', LC_MESSAGES: ''},
   texts: {save: '\u4fdd\u5b58', title: '\u4e0a\u3078\u305a\u3089\u3059', heading: '\u30b0\u30ea\u30d5\u4e00\u89a7', flip: '\u88cf\u8fd4\u3057 \u2194',
           conflict: '\u4fdd\u5b58\u3067\u304d\u307e\u305b\u3093: \u8aad\u307f\u8fbc\u307f\u304b\u4fdd\u5b58\u306e\u5f8c\u3067'}},
  {language: 'English', env: {LANGUAGE: '', LANG: '', LC_ALL: 'C', LC_MESSAGES: ''},
   texts: {save: 'Save', title: 'Shift up', heading: 'Glyphs', flip: 'Flip \u2194',
           conflict: 'Not saved: the file changed on disk since it was read or saved'}},
]) {
  test(`the page speaks ${language} when the editor's locale says so`, () => withEditor(faultyFont(), async ({page, file}) => {
    assert.equal(await page.textContent('[data-action="save"]'), texts.save);
    assert.equal(await page.getAttribute('[data-action="shift-up"]', 'title'), texts.title);
    assert.equal(await page.textContent('section.sheet h2'), texts.heading);
    assert.equal(await page.textContent('[data-action="flip-horizontal"]'), texts.flip);
    // The diagnostics in the same language as check gives them there.
    const run = spawnSync(DOTFONT, ['check', '--format=json', path.basename(file)],
                          {cwd: path.dirname(file), env: {...process.env, ...env}});
    const [first] = JSON.parse(run.stdout);
    assert.equal(/[\u3040-\u30ff\u4e00-\u9fff]/.test(first.message), language === 'Japanese', first.message);
    assert.ok((await shownDiagnostics(page))[0].text.includes(first.message));
    // A message of the editor's own, through the page.
    await cell(page, 0, 0).click();
    await settle(page);
    fs.appendFileSync(file, '\r\n');
    await save(page);
    assert.ok((await page.textContent('[data-output="conflict-message"]')).startsWith(texts.conflict));
  }, ['font.txt'], env));
}

test('closing with unsaved changes asks first; quit ends the editor cleanly', async () => {
  const dir = scratch();
  fs.writeFileSync(path.join(dir, 'font.txt'), sample);
  const editor = await startEditor(dir, ['font.txt']);
  const page = await openPage(editor);
  await cell(page, 3, 3).click();
  await settle(page);
  const asked = new Promise((resolve) => page.once('dialog', async (dialog) => {
    resolve(dialog.type());
    await dialog.dismiss();
  }));
  await page.close({runBeforeUnload: true});
  const noDialog = new Promise((resolve) => setTimeout(() => resolve('no dialog within 10 s'), 10000));
  assert.equal(await Promise.race([asked, noDialog]), 'beforeunload');
  const again = await page.context().newPage();
  await again.goto(editor.url);
  await again.locator('[data-output="sheet"] [data-code]').first().waitFor();
  again.once('dialog', (dialog) => dialog.accept());
  await again.click('[data-action="quit"]');
  assert.deepEqual(await editor.exited, {code: 0, signal: null});
  assert.ok(fs.readFileSync(path.join(dir, 'font.txt')).equals(sample));
  await again.context().close();
  fs.rmSync(dir, {recursive: true});
});

// The screenshot for the README, of a font with something to report; the
// browser decodes it again, and it must show more than the background.
test('screenshot of the page, not blank', () => withEditor(faultyFont(), async ({page}) => {
  await chooseGlyph(page, '41');
  const shot = await page.screenshot({path: path.join(SOURCE_DIR, 'docs/dotfont_edit.png')});
  const decoded = await browser.newPage();
  const counts = await decoded.evaluate(async (url) => {
    const image = new Image();
    image.src = url;
    await image.decode();
    const canvas = Object.assign(document.createElement('canvas'), {width: image.width, height: image.height});
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    let dark = 0, orange = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      if (pixels[i] < 64 && pixels[i + 1] < 64 && pixels[i + 2] < 64)
        dark++;
      if (pixels[i] > 200 && pixels[i + 1] > 80 && pixels[i + 1] < 160 && pixels[i + 2] < 60)
        orange++;
    }
    return {width: image.width, dark, orange};
  }, 'data:image/png;base64,' + shot.toString('base64'));
  await decoded.close();
  assert.equal(counts.width, 1280);
  assert.ok(counts.dark > 5000, `only ${counts.dark} dark pixels`);
  assert.ok(counts.orange > 100, `only ${counts.orange} pixels of the warning frames`);
}));
