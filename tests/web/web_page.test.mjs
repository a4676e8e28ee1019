// The web page in a real headless Chromium, against the native tool: the engine's answers through
// window.quendalrix.cli equal the tool's json, the page's own views show those figures, picking a
// triangle opens its dimension, and nothing is logged as an error. Ends with the benchmark of the page
// against the tool (page ready, a 5-dimension exact design), as ratios measured in the same run.
//
// Environment: QUENDALRIX_WEB (the built page, default build/web), QUENDALRIX_CLI (the native tool,
// default build/default/bin/quendalrix-cli), QUENDALRIX_CHROMIUM (the browser, default the first of
// chromium, chromium-headless-shell on PATH), QUENDALRIX_SCREENSHOTS (a folder: the page's pictures for
// the help page are saved there), QUENDALRIX_WEB_BENCH (a file: the benchmark's figures as json).
import assert from 'node:assert/strict';
import {execFileSync, spawn, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const webFolder = process.env.QUENDALRIX_WEB || path.join(root, 'build', 'web');
const cli = process.env.QUENDALRIX_CLI || path.join(root, 'build', 'default', 'bin', 'quendalrix-cli');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quendalrix-web-'));

function findBrowser() {
  if (process.env.QUENDALRIX_CHROMIUM) return process.env.QUENDALRIX_CHROMIUM;
  for (const name of ['chromium', 'chromium-headless-shell', 'chromium-browser']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).stdout.trim();
    if (found) return found;
  }
  throw new Error('no Chromium on PATH: install Debian\'s chromium, or set QUENDALRIX_CHROMIUM');
}

// The native tool, run from the scratch folder (so that no default.qdx of the tree is read).
function native(args) {
  const run = spawnSync(cli, args, {cwd: scratch, encoding: 'utf8'});
  return {status: run.status, stdout: run.stdout, stderr: run.stderr};
}

function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
                         {stdio: ['ignore', 'pipe', 'pipe']});
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const port = /port (\d+)/.exec(seen);
      if (port) resolve({server, url: `http://127.0.0.1:${port[1]}/`});
    });
    server.stderr.resume();
    server.on('exit', (code) => reject(new Error(`the web server ended (${code})`)));
  });
}

const design5 = ['design', '--largest', 'Stature=95', '--largest', 'Weight=95', '--largest', 'Sitting height=95',
                 '--largest', 'Buttock-knee length=95', '--largest', 'Hip breadth sitting=95'];

// Each request, as the tool's arguments after `--format json`.
const requests = [
  ['groups'],
  ['--infant', 'groups'],
  ['dimensions', '--group', 'US Army Female 2012', '--age', '17-58 years'],
  ['from', '--dimension', 'Stature'],
  ['from', '--dimension', 'Stature', '--smallest', '5', '--largest', '95'],
  ['from', '--dimension', 'Stature', '--smallest', '0.001', '--largest', '99.999'],
  ['--units', 'imperial', 'from', '--dimension', 'Weight', '--smallest', '2.5', '--largest', '97.5'],
  ['from', '--dimension', 'Sitting height', '--group', 'US Army Female 1988', '--age', '17-24 years'],
  ['from', '--dimension', 'Stature', '--dimension', 'Weight', '--dimension', 'Hip breadth sitting'],
  ['from', '--dimension', 'Stature', '--optional-name', 'Shoes', '--optional-smallest', '20', '--optional-largest', '30.5'],
  ['--infant', 'from', '--dimension', 'Recumbent length', '--smallest', '10', '--largest', '90'],
  ['from', '--dimension', 'Hip breadth, sitting'],
  ['to', '--dimension', 'Stature', '--value', '1755'],
  ['to', '--dimension', 'Stature', '--value', '3000'],
  ['to', '--dimension', 'Weight', '--value', '70.5'],
  ['to', '--dimension', 'Stature', '--dimension', 'Weight', '--value', '1700', '--value', '80'],
  ['--units', 'imperial', 'to', '--dimension', 'Stature', '--value', '65', '--group', 'US Army Female 2012', '--age', '17-58 years'],
  ['connected', '--dimension', 'Stature', '--connected', 'Weight', '--at', '50'],
  ['connected', '--dimension', 'Stature', '--connected', 'Sitting height', '--connected', 'Weight', '--at', '95',
   '--smallest', '5', '--largest', '95'],
  ['connected', '--dimension', 'Sitting height', '--connected', 'Popliteal height', '--at', '20', '--group',
   'US Army Female 2012', '--age', '17-58 years'],
  ['design', '--largest', 'Stature=95'],
  ['design', '--smallest', 'Stature=5', '--largest', 'Stature=95', '--largest', 'Weight=95'],
  design5,
  ['design', '--smallest', 'Stature=5', '--smallest', 'Weight=5', '--smallest', 'Sitting height=5', '--smallest',
   'Popliteal height=5', '--smallest', 'Buttock-knee length=5', ...design5.slice(1)],
  ['design', '--group', 'US Army Female 2012', '--age', '17-58 years', '--largest', 'Stature=90', '--largest',
   'Eye height sitting=90', '--largest', 'Knee height sitting=90'],
  ['--units', 'imperial', 'design', '--smallest', 'Popliteal height=5', '--largest', 'Buttock-popliteal length=95'],
  ['design', '--method', 'monte-carlo', '--seed', '7', '--points', '10000', '--largest', 'Stature=95', '--largest',
   'Sitting height=95'],
  ['design', '--method', 'monte-carlo', '--seed', '11', '--points', '20000', '--smallest', 'Stature=5', '--smallest',
   'Weight=5', '--smallest', 'Popliteal height=5'],
  ['design', '--method', 'monte-carlo', '--seed', '3', '--points', '10000', '--max-samples', '100', '--largest',
   'Stature=99', '--largest', 'Weight=99', '--largest', 'Hip breadth sitting=99'],
  ['design', '--largest', 'Stature=auto', '--largest', 'Weight=95', '--target-largest', '90'],
  ['design', '--smallest', 'Stature=auto', '--smallest', 'Sitting height=auto', '--target-smallest', '10'],
  ['design', '--method', 'monte-carlo', '--seed', '5', '--points', '10000', '--largest', 'Stature=auto', '--largest',
   'Weight=auto', '--target-largest', '95'],
  ['design', '--largest', 'Stature=95', '--target-largest', '5'],
  ['cases', '--dimension', 'Stature', '--dimension', 'Sitting height', '--accommodate', '95', '--predict', 'Weight'],
  ['cases', '--dimension', 'Stature', '--dimension', 'Weight', '--dimension', 'Sitting height', '--dimension',
   'Buttock-knee length', '--dimension', 'Hip breadth sitting', '--group', 'US Army Female 2012', '--age', '17-58 years'],
  ['design', '--largest', 'Stature=abc'],
];

// The composite the test makes on the page's User Groups view; these run with the page's settings file.
const compositeName = 'Army mixed 2012';
const compositeRequests = [
  ['groups'],
  ['from', '--dimension', 'Stature', '--group', compositeName],
  ['to', '--dimension', 'Stature', '--value', '1700', '--group', compositeName],
  ['design', '--group', compositeName, '--largest', 'Stature=95', '--largest', 'Weight=95', '--smallest', 'Stature=5'],
];

let browser;
let page;
let server;
let url;
const problems = [];
let readyMilliseconds;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

before(async () => {
  assert.ok(fs.existsSync(path.join(webFolder, 'index.html')), `no page in ${webFolder}: build the "web" preset`);
  assert.ok(fs.existsSync(cli), `no native tool at ${cli}`);
  ({server, url} = await serve(webFolder));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${path.join(scratch, 'profile')}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses to start as root without it
  browser = await puppeteer.launch({executablePath: findBrowser(), headless: true, args});
  page = await browser.newPage();
  page.on('console', (message) => { if (message.type() === 'error') problems.push(`console: ${message.text()}`); });
  page.on('pageerror', (error) => problems.push(`page: ${error.message}`));
  page.on('requestfailed', (request) => problems.push(`request: ${request.url()} ${request.failure()?.errorText}`));
  await page.setViewport({width: 1360, height: 980});
  await page.goto(url);
  readyMilliseconds = await page.evaluate(async () => {
    await window.quendalrix.ready;
    return performance.now();
  });
  await page.evaluate(() => window.quendalrix.pageReady);
});

after(async () => {
  await browser?.close();
  server?.kill();
  fs.rmSync(scratch, {recursive: true, force: true});
});

async function pageRun(args) {
  return page.evaluate((list) => window.quendalrix.run(list), args);
}

describe('window.quendalrix.cli answers as the native tool', () => {
  test('with the factory settings', async () => {
    assert.ok(requests.length >= 30);
    for (const args of requests) {
      const expected = native(['--format', 'json', ...args]);
      const text = await page.evaluate((list) => window.quendalrix.cli(list), args);
      assert.equal(text, expected.stdout, `cli(${JSON.stringify(args)})`);
      // Errors too: the same status and message.
      if (expected.status !== 0) {
        const run = await pageRun(['--format', 'json', ...args]);
        assert.equal(run.status, expected.status, JSON.stringify(args));
        assert.equal(run.stderr, expected.stderr, JSON.stringify(args));
      }
    }
  });
});

async function textOf(selector) {
  return page.$eval(selector, (node) => node.textContent);
}

async function cellsOf(selector) {
  return page.$$eval(`${selector} tbody tr`, (rows) => rows.map((row) => [...row.children].map((cell) => cell.textContent)));
}

async function pickFromList(name) {
  await page.click('#tab-list');
  await page.$eval('#dimension-search', (input) => { input.value = ''; });
  await page.type('#dimension-search', name);
  await page.waitForFunction((wanted) => [...document.querySelectorAll('#dimension-list option')].some((option) => option.value === wanted), {}, name);
  await page.select('#dimension-list', name);
  await page.focus('#dimension-list');
  await page.keyboard.press('Enter');
  await page.waitForFunction((wanted) => document.getElementById('current-dimension').textContent === wanted, {}, name);
}

async function setValue(selector, value) {
  await page.$eval(selector, (input, text) => { input.value = text; }, value);
}

async function screenshot(name, selector) {
  const folder = process.env.QUENDALRIX_SCREENSHOTS;
  if (!folder) return;
  if (selector) await (await page.$(selector)).screenshot({path: path.join(folder, name)});
  else await page.screenshot({path: path.join(folder, name)});
}

describe('the page\'s views show the tool\'s figures', () => {
  test('Measurements FROM percentiles', async () => {
    await pickFromList('Sitting height');
    await setValue('#from-smallest', '5');
    await setValue('#from-largest', '95');
    await page.click('#from-run');
    await page.waitForFunction(() => document.querySelector('#from-result table') &&
                               document.querySelector('#from-result').textContent.includes('Sitting height (mm)') &&
                               document.querySelector('#from-result').textContent.includes('5th'));
    const [row] = JSON.parse(native(['--format', 'json', 'from', '--dimension', 'Sitting height', '--smallest', '5', '--largest', '95']).stdout);
    const cells = await cellsOf('#from-result');
    const byLabel = Object.fromEntries(cells.map((cells) => [cells[0], cells.slice(1)]));
    assert.deepEqual(byLabel['Measurement'], [row.smallest_measurement_text, row.largest_measurement_text]);
    assert.deepEqual(byLabel['TOTAL'], [row.smallest_total_text, row.largest_total_text]);
    assert.deepEqual(byLabel['Percentile'], [row.smallest_percentile_text, row.largest_percentile_text]);
    await screenshot('web-from.png');
  });

  test('clothing and slump reach the figures as a settings file carries them', async () => {
    await page.click('#tab-people');
    await page.$eval('#people-sides .clothing[data-side="largest"][data-item="1"]', (input) => { input.value = '25'; });
    await page.$eval('#people-sides .slump[data-side="smallest"]', (input) => { input.value = '20'; });
    await page.$eval('#people-sides .slumped[data-side="smallest"]', (box) => { box.checked = true; });
    await page.click('#people-apply');
    await pickFromList('Sitting height');
    const file = path.join(scratch, 'clothing.qdx');
    fs.writeFileSync(file, Buffer.from(await page.evaluate(async () => [...await window.quendalrix.settingsFile()])));
    const args = ['from', '--dimension', 'Sitting height', '--smallest', '5', '--largest', '95'];
    const [row] = JSON.parse(native(['--settings', file, '--format', 'json', ...args]).stdout);
    const [factory] = JSON.parse(native(['--format', 'json', ...args]).stdout);
    assert.notEqual(row.smallest_total_text, factory.smallest_total_text, 'the slump changes the total');
    // The view shows the answer with the new settings once it arrives.
    const totals = () => page.$$eval('#from-result tbody tr', (rows) => {
      const total = rows.find((tr) => tr.children[0].textContent === 'TOTAL');
      return total ? [...total.children].slice(1).map((cell) => cell.textContent) : [];
    });
    const expected = [row.smallest_total_text, row.largest_total_text];
    for (let i = 0; i < 100 && JSON.stringify(await totals()) !== JSON.stringify(expected); ++i) {
      await new Promise((done) => setTimeout(done, 50));
    }
    assert.deepEqual(await totals(), expected);
    await page.click('#factory-settings');
    await page.waitForFunction(() => document.getElementById('status').textContent === 'Factory settings');
  });

  test('Design Percentiles, both Users', async () => {
    await page.click('#tab-design');
    const rows = async (side) => page.$$(`#design-${side} tbody tr`);
    const set = async (side, i, name, percentile) => {
      const row = (await rows(side))[i];
      await row.$eval('.design-dimension', (select, value) => { select.value = value; }, name);
      await row.$eval('.design-percentile', (input, value) => { input.value = value; }, percentile);
      await row.$eval('.design-auto', (box) => { box.checked = false; });
    };
    await set('smallest', 0, 'Stature', '5');
    await set('largest', 0, 'Stature', '95');
    await set('largest', 1, 'Weight', '95');
    await set('largest', 2, 'Sitting height', '95');
    for (const side of ['smallest', 'largest']) {
      for (const [i, row] of (await rows(side)).entries()) {
        if (i >= (side === 'smallest' ? 1 : 3)) await row.$eval('.design-dimension', (select) => { select.value = ''; });
      }
    }
    await page.select('#design-method', 'exact');
    await page.click('#design-run');
    await page.waitForSelector('#design-result .design-figures');
    const [row] = JSON.parse(native(['--format', 'json', 'design', '--smallest', 'Stature=5', '--largest', 'Stature=95',
                                     '--largest', 'Weight=95', '--largest', 'Sitting height=95', '--method', 'exact']).stdout);
    const byLabel = Object.fromEntries((await cellsOf('#design-result .design-figures')).map((cells) => [cells[0], cells.slice(1)]));
    assert.deepEqual(byLabel['Design Percentile'], [row.lower_design_percentile_text, row.upper_design_percentile_text]);
    assert.equal(await textOf('#design-result .accommodated strong'), row.accommodated_text);
    const limits = await cellsOf('#design-result .limits');
    assert.equal(limits.length, row.largest_limits.length + row.smallest_limits.length);
    assert.equal(limits.filter((cells) => cells[4] === 'binding').length,
                 [...row.largest_limits, ...row.smallest_limits].filter((limit) => limit.binding).length);
    // The plot over the binding pair, with both Users' limits.
    await page.waitForSelector('#design-result svg.plot.design polyline');
    assert.ok(await page.$$eval('#design-result svg.plot.design .limit', (lines) => lines.length) >= 2);
    await screenshot('web-design.png');
    await screenshot('web-design-results.png', '#design-result');
  });

  test('Boundary cases', async () => {
    await page.click('#tab-cases');
    await setValue('#cases-accommodate', '95');
    await page.click('#cases-run');
    await page.waitForSelector('#cases-result table');
    const rows = JSON.parse(native(['--format', 'json', 'cases', '--dimension', 'Stature', '--dimension', 'Sitting height',
                                    '--accommodate', '95']).stdout);
    const cells = await cellsOf('#cases-result');
    assert.deepEqual(cells, rows.map((row) => [row.name, row.values.Stature_text, row.values['Sitting height_text']]));
  });

  test('picking a triangle opens its dimension', async () => {
    await page.click('#tab-pictures');
    const picked = await page.evaluate(() => {
      // A triangle with a single dimension of its own.
      for (const polygon of document.querySelectorAll('#picture-triangles .triangle')) {
        const names = polygon.getAttribute('aria-label');
        if (names && !names.includes(',') && names !== 'no dimension') return {triangle: polygon.dataset.triangle, name: names};
      }
      return null;
    });
    assert.ok(picked, 'no triangle with one dimension on the first picture');
    await page.click(`#picture-triangles .triangle[data-triangle="${picked.triangle}"]`);
    await page.waitForFunction((wanted) => document.getElementById('current-dimension').textContent.toLowerCase() === wanted.toLowerCase(), {}, picked.name);
    // Its FROM figures follow (the answer to the earlier question may still be shown for a moment).
    await page.waitForFunction((wanted) => {
      const unit = document.querySelector('#from-result .unit');
      return !document.getElementById('view-from').hidden && unit && unit.textContent.toLowerCase().startsWith(wanted.toLowerCase());
    }, {timeout: 10000}, picked.name);
    // The keyboard picks as well: Enter on a focused triangle.
    await page.click('#tab-list');
    await page.click('#tab-pictures');
    await page.$eval(`#picture-triangles .triangle[data-triangle="${picked.triangle}"]`, (polygon) => polygon.focus());
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.getElementById('view-from').hidden);
    await screenshot('web-pictures.png');
  });

  test('a composite User Group made on the page answers as in the tool', async () => {
    await page.click('#tab-groups');
    await setValue('#composite-name', compositeName);
    await setValue('#composite-age', '17-58 years');
    const parts = await page.$$('#composite-parts tbody tr');
    await parts[0].$eval('.part-group', (select) => { select.value = JSON.stringify(['US Army Male 2012', '17-58 years']); });
    await parts[1].$eval('.part-group', (select) => { select.value = JSON.stringify(['US Army Female 2012', '17-58 years']); });
    await page.click('#composite-create');
    await page.waitForFunction((name) => document.getElementById('groups-table').textContent.includes(name), {}, compositeName);
    const bytes = await page.evaluate(async () => [...await window.quendalrix.settingsFile()]);
    const file = path.join(scratch, 'composite.qdx');
    fs.writeFileSync(file, Buffer.from(bytes));
    for (const args of compositeRequests) {
      const expected = native(['--settings', file, '--format', 'json', ...args]);
      assert.equal(expected.status, 0, expected.stderr);
      const text = await page.evaluate((list) => window.quendalrix.cli(list), ['--settings', '/page/settings.qdx', ...args]);
      assert.equal(text, expected.stdout, JSON.stringify(args));
    }
    await screenshot('web-groups.png');
  });

  test('results are copied as the tool\'s text and downloaded as the records of new export files', async () => {
    await pickFromList('Stature');
    await setValue('#from-smallest', '5');
    await setValue('#from-largest', '95');
    await page.click('#from-run');
    await page.waitForFunction(() => document.querySelector('#from-result').textContent.includes('Stature (mm)') &&
                               document.querySelector('#from-result').textContent.includes('95th'));
    const args = ['from', '--dimension', 'Stature', '--smallest', '5', '--largest', '95'];
    await browser.defaultBrowserContext().overridePermissions(url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await page.click('#copy-result');
    await page.waitForFunction(() => document.getElementById('output-note').textContent !== '');
    assert.equal(await textOf('#output-note'), 'Copied.');
    // The page's settings file now holds the composite; the figures are those of the factory groups.
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(copied, native(['--format', 'text', ...args]).stdout, 'the copied text');

    const downloads = path.join(scratch, 'downloads');
    fs.mkdirSync(downloads);
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    for (const [button, name] of [['#download-csv', 'quendalrix.csv'], ['#download-txt', 'quendalrix.txt']]) {
      await page.click(button);
      const file = path.join(downloads, name);
      // Chromium writes a download under another name and renames it when it is complete.
      for (let i = 0; i < 400 && !fs.existsSync(file); ++i) await new Promise((done) => setTimeout(done, 50));
      const expectedFile = path.join(scratch, `new-${name}`);
      const run = native(['export', '--to', expectedFile, ...args]);
      assert.equal(run.status, 0, run.stderr);
      assert.equal(fs.readFileSync(file, 'latin1'), fs.readFileSync(expectedFile, 'latin1'), name);
    }
  });

  test('a settings file is opened, and a damaged one is refused with its name and nothing changed', async () => {
    const good = path.join(scratch, 'composite.qdx');
    await page.click('#factory-settings');
    await page.waitForFunction(() => document.getElementById('status').textContent === 'Factory settings');
    await page.click('#tab-groups');
    assert.ok(!(await textOf('#groups-table')).includes(compositeName));
    await (await page.$('#open-settings')).uploadFile(good);
    await page.waitForFunction(() => document.getElementById('status').textContent === 'Settings from composite.qdx');
    assert.ok((await textOf('#groups-table')).includes(compositeName));

    const damaged = path.join(scratch, 'damaged.qdx');
    fs.writeFileSync(damaged, 'Quendalrix2 1\nnot a settings file');
    await (await page.$('#open-settings')).uploadFile(damaged);
    await page.waitForFunction(() => document.getElementById('status').classList.contains('error'));
    assert.match(await textOf('#status'), /^damaged\.qdx: /);
    assert.ok((await textOf('#groups-table')).includes(compositeName), 'the settings in use were kept');

    await page.click(`#groups-table button[aria-label="Delete ${compositeName}"]`);
    await page.waitForFunction((name) => !document.getElementById('groups-table').textContent.includes(name), {}, compositeName);
    const settings = Buffer.from(await page.evaluate(async () => [...await window.quendalrix.settingsFile()]));
    fs.writeFileSync(path.join(scratch, 'deleted.qdx'), settings);
    assert.ok(!native(['--settings', path.join(scratch, 'deleted.qdx'), 'groups']).stdout.includes(compositeName));
  });

});

describe('offline', () => {
  test('the page opens again without a network once it was loaded', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    try {
      await page.reload();
      await page.evaluate(() => window.quendalrix.pageReady);
      assert.equal(await page.evaluate(() => window.quendalrix.cli(['to', '--dimension', 'Stature', '--value', '1755'])),
                   native(['--format', 'json', 'to', '--dimension', 'Stature', '--value', '1755']).stdout);
    } finally {
      await page.setOfflineMode(false);
    }
  });
});

describe('benchmark against the native tool', () => {
  test('page ready and a 5-dimension exact design', async () => {
    const rounds = 7;
    const nativeTimes = (args) => {
      const times = [];
      for (let i = 0; i < rounds; ++i) {
        const start = process.hrtime.bigint();
        execFileSync(cli, ['--format', 'json', ...args], {cwd: scratch});
        times.push(Number(process.hrtime.bigint() - start) / 1e6);
      }
      return median(times);
    };
    // Page ready: from the start of a first visit (a fresh profile, nothing kept) until the engine has its
    // data; the tool's counterpart is its start: data loaded and one small answer given.
    const readyTimes = [readyMilliseconds];
    for (let i = 1; i < 5; ++i) {
      const context = await browser.createBrowserContext();
      const fresh = await context.newPage();
      await fresh.goto(url);
      readyTimes.push(await fresh.evaluate(async () => {
        await window.quendalrix.ready;
        return performance.now();
      }));
      await context.close();
    }
    const pageReady = median(readyTimes);
    const nativeStart = nativeTimes(['groups']);
    const webTimes = async (args) => median(await page.evaluate(async (list, count) => {
      const times = [];
      for (let i = 0; i < count; ++i) {
        const start = performance.now();
        await window.quendalrix.cli(list);
        times.push(performance.now() - start);
      }
      return times;
    }, args, rounds));
    // Whole calls on both sides: the tool's process with its data loading, the page's call into its worker.
    const webDesign = await webTimes(design5);
    const nativeDesign = nativeTimes(design5);
    const monteCarlo = ['design', '--method', 'monte-carlo', '--seed', '7', '--points', '10000', '--largest',
                        'Stature=95', '--largest', 'Sitting height=95'];
    const webMonteCarlo = await webTimes(monteCarlo);
    const nativeMonteCarlo = nativeTimes(monteCarlo);
    const figures = {
      page_ready_ms: pageReady,
      native_start_ms: nativeStart,
      page_ready_ratio: pageReady / nativeStart,
      web_design5_exact_ms: webDesign,
      native_design5_exact_ms: nativeDesign,
      design5_exact_ratio: webDesign / nativeDesign,
      // One thread in the page, all cores in the tool.
      web_monte_carlo_ms: webMonteCarlo,
      native_monte_carlo_ms: nativeMonteCarlo,
      monte_carlo_ratio: webMonteCarlo / nativeMonteCarlo,
    };
    console.log(`web benchmark: ${JSON.stringify(figures)}`);
    if (process.env.QUENDALRIX_WEB_BENCH) fs.writeFileSync(process.env.QUENDALRIX_WEB_BENCH, `${JSON.stringify(figures, null, 2)}\n`);
    assert.ok(webDesign > 0 && nativeDesign > 0);
  });
});

describe('the console', () => {
  test('nothing was logged as an error, and no request failed', () => {
    assert.deepEqual(problems, []);
  });
});
