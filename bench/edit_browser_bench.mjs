// SPDX-License-Identifier: MIT
// The editor's toggle in the browser: from the click on a dot to the page
// showing the new diagnostics and sheet (the page's data-busy gone), on
// each font given, in Debian's chromium through playwright-core.
//   node edit_browser_bench.mjs DOTFONT CHROMIUM TOGGLES FONT...
// (run by bench/edit_bench.sh, which finds playwright-core.)
import {chromium} from 'playwright-core';
import {spawn} from 'node:child_process';
import path from 'node:path';

const [dotfont, executablePath, toggles, ...fonts] = process.argv.slice(2);
const browser = await chromium.launch({executablePath, args: ['--no-sandbox']});

function percentile(values, p) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.floor(p * (sorted.length - 1))];
}

for (const font of fonts) {
  const editor = spawn(dotfont, ['edit', '--no-open', path.basename(font)], {cwd: path.dirname(font), stdio: ['ignore', 'pipe', 'inherit']});
  const url = await new Promise((resolve) => editor.stdout.once('data', (data) => resolve(String(data).split('\n')[0])));
  const page = await browser.newPage();
  await page.goto(url);
  await page.locator('[data-output="sheet"] [data-code]').first().waitFor({timeout: 120000});
  await page.waitForFunction(() => !document.documentElement.dataset.busy, null, {timeout: 120000});
  // Timed in the page: the pointer press on a dot, to the frame after the
  // answer is shown.
  const times = await page.evaluate(async (count) => {
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    const times = [];
    for (let i = 0; i < count; i++) {
      const cell = document.querySelector(`[data-output="grid"] [data-row="${i % 8}"][data-col="${(i >> 3) % 8}"]`);
      const started = performance.now();
      cell.dispatchEvent(new PointerEvent('pointerdown', {bubbles: true, button: 0}));
      document.dispatchEvent(new PointerEvent('pointerup', {bubbles: true}));
      while (document.documentElement.dataset.busy)
        await new Promise((resolve) => setTimeout(resolve, 1));
      await frame();
      times.push(performance.now() - started);
    }
    return times;
  }, Number(toggles));
  const glyphs = await page.locator('[data-output="sheet"] [data-code]').count();
  console.log(`${path.basename(font).padEnd(14)} ${String(glyphs).padStart(6)} glyphs in the browser: click to shown median ` +
      `${percentile(times, 0.5).toFixed(1)} ms, p99 ${percentile(times, 0.99).toFixed(1)} ms`);
  await page.close();
  editor.kill('SIGINT');
  await new Promise((resolve) => editor.on('exit', resolve));
}
await browser.close();
