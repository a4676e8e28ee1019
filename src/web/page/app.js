// The web page of Quendalrix. Every figure comes from the engine in worker.js, through the tool's own
// commands: window.quendalrix.cli(args) answers as `quendalrix-cli --format json ARGS` does with the
// shipped data and factory settings, and the page's views ask the same commands with the page's settings
// file (/page/settings.qdx in the engine's file system: groups, percentiles, clothing, slump, units,
// composite groups), so they show the desktop program's figures.
'use strict';

(() => {
  const SETTINGS_PATH = '/page/settings.qdx';
  const EXPORT_PATH = '/page/export.qdx';
  const FORMAT_MULTILINE = 0x1;
  const FORMAT_CSV = 0x10;
  const FORMAT_TXT = 0x20;
  const DESIGN_ROWS = 5;
  const SVG = 'http://www.w3.org/2000/svg';

  // ---- the engine, in its worker ----
  const worker = new Worker('worker.js');
  const pending = new Map();
  let nextId = 1;
  let engineReady;
  const engineStarted = new Promise((resolve, reject) => { engineReady = {resolve, reject}; });
  worker.onmessage = (event) => {
    const data = event.data;
    if (data.ready) return engineReady.resolve();
    if (data.failed) return engineReady.reject(new Error(data.failed));
    const call = pending.get(data.id);
    if (!call) return;
    pending.delete(data.id);
    if ('error' in data) call.reject(new Error(data.error)); else call.resolve(data.result);
  };
  worker.onerror = (event) => engineReady.reject(new Error(event.message || 'the engine did not start'));

  function engine(kind, payload = {}) {
    const id = nextId++;
    return new Promise((resolve, reject) => {
      pending.set(id, {resolve, reject});
      worker.postMessage({id, kind, ...payload});
    });
  }

  const utf8 = new TextDecoder('utf-8');
  const latin1 = new TextDecoder('latin1');
  const textOf = (bytes) => utf8.decode(bytes);
  const nameOf = (bytes) => latin1.decode(bytes);
  function bytesOf(text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) {
      const code = text.charCodeAt(i);
      if (code > 0xFF) throw new Error(`"${text}" holds a character a settings file cannot keep: ${text[i]}`);
      bytes[i] = code;
    }
    return bytes;
  }

  async function run(args) {
    const result = await engine('run', {args: args.map(String)});
    return {status: result.status, stdout: textOf(result.stdout), stderr: textOf(result.stderr)};
  }

  // ---- the page's state ----
  const state = {
    content: null,        // the settings file's content, as the engine reads it
    factoryFile: null,    // the factory settings file
    clothing: {adult: [], infant: []},
    settingsWritten: false,
    groups: [],
    dimensions: [],
    pictures: [],
    dimension: null,
    last: null,           // the last result's request: {args}
  };

  const $ = (id) => document.getElementById(id);
  const infant = () => $('infant').checked;
  const sideIndex = (side) => (infant() ? 2 : 0) + (side === 'largest' ? 1 : 0);
  const metric = () => state.content.metricUnits !== 0;

  function say(text, isError = false) {
    $('status').textContent = text;
    $('status').classList.toggle('error', isError);
  }

  // Writes the page's settings into the engine when they changed since the last call.
  async function writeSettings() {
    if (state.settingsWritten) return;
    const bytes = await engine('writeSettings', {content: state.content});
    if (bytes.problem) throw new Error(bytes.problem);
    await engine('writeFile', {path: SETTINGS_PATH, bytes});
    state.settingsWritten = true;
  }

  function settingsChanged() { state.settingsWritten = false; }

  function commonArgs(path = SETTINGS_PATH) {
    return ['--settings', path, '--units', metric() ? 'metric' : 'imperial', ...(infant() ? ['--infant'] : [])];
  }

  // The tool with the page's settings: the parsed json, or an Error with the tool's message.
  async function tool(args) {
    await writeSettings();
    const result = await run([...commonArgs(), '--format', 'json', ...args]);
    if (result.status !== 0) throw new Error(result.stderr.trim().replace(/^quendalrix-cli: /, ''));
    return JSON.parse(result.stdout);
  }

  // ---- building the page ----
  function element(tag, attributes = {}, ...children) {
    const node = document.createElement(tag);
    for (const [key, value] of Object.entries(attributes)) {
      if (key === 'text') node.textContent = value;
      else if (key === 'className') node.className = value;
      else node.setAttribute(key, value);
    }
    for (const child of children) node.append(child);
    return node;
  }

  function table(headings, rows, className = 'figures') {
    const head = element('tr', {}, ...headings.map((text) => element('th', {scope: 'col', text})));
    const body = rows.map((row) => element('tr', {}, ...row.map((cell, i) =>
      element(i === 0 ? 'th' : 'td', i === 0 ? {scope: 'row', text: cell} : {text: cell}))));
    return element('table', {className}, element('thead', {}, head), element('tbody', {}, ...body));
  }

  function showError(target, error) {
    target.replaceChildren(element('p', {className: 'error', role: 'alert', text: error.message}));
  }

  // Each view shows the answer to its latest request only, whatever order the answers come in.
  const latest = new Map();
  function begin(view) {
    const ticket = (latest.get(view) || 0) + 1;
    latest.set(view, ticket);
    return () => latest.get(view) === ticket;
  }

  function setLast(args) {
    state.last = {args};
    for (const id of ['copy-result', 'download-csv', 'download-txt']) $(id).disabled = false;
  }

  // ---- groups and dimensions ----
  function groupKey(name, age) { return JSON.stringify([name, age]); }

  function fillGroupSelects() {
    for (const select of document.querySelectorAll('.side-group')) {
      const side = state.content.sides[sideIndex(select.dataset.side)];
      const current = groupKey(nameOf(side.groupName), nameOf(side.groupAge));
      select.replaceChildren(...state.groups.map((group) => element('option', {value: groupKey(group.name, group.age), text: `${group.name} ${group.age}`})));
      select.value = current;
    }
    $('to-group').textContent = groupText('largest');
    const tables = [...new Set(state.groups.filter((group) => !group.composite).map((group) => group.correlation_table))];
    $('composite-table').replaceChildren(...tables.map((name) => element('option', {value: name, text: name})));
    // Composites first: they are the page's own.
    const ordered = [...state.groups.filter((group) => group.composite), ...state.groups.filter((group) => !group.composite)];
    $('groups-table').querySelector('tbody').replaceChildren(...ordered.map((group) => {
      const cells = [group.name, group.age, group.correlation_table].map((text) => element('td', {text}));
      const last = element('td');
      if (group.composite) {
        const remove = element('button', {type: 'button', text: 'Delete', 'aria-label': `Delete ${group.name}`});
        remove.addEventListener('click', () => deleteComposite(group.name).catch((error) => say(error.message, true)));
        last.append('yes ', remove);
      }
      return element('tr', {}, ...cells, last);
    }));
  }

  function groupText(side) {
    const record = state.content.sides[sideIndex(side)];
    return `${nameOf(record.groupName)} ${nameOf(record.groupAge)}`;
  }

  async function loadGroupsAndDimensions() {
    state.groups = await tool(['groups']);
    fillGroupSelects();
    state.dimensions = await tool(['dimensions']);
    fillDimensionList();
    const names = state.dimensions.map((entry) => entry.name);
    $('connected-dimension').replaceChildren(...names.map((name) => element('option', {value: name, text: name})));
    if (!state.dimension || !names.includes(state.dimension)) selectDimension(names.includes('Stature') ? 'Stature' : names[0], false);
    fillDesignRows();
    fillCasesForm();
    fillPeople();
    fillPercentiles();
  }

  function fillDimensionList() {
    const wanted = $('dimension-search').value.trim().toLowerCase();
    const list = $('dimension-list');
    const shown = state.dimensions.filter((entry) => entry.name.toLowerCase().includes(wanted));
    list.replaceChildren(...shown.map((entry) => element('option', {value: entry.name, text: entry.available ? entry.name : `${entry.name} (no data)`})));
    if (state.dimension) list.value = state.dimension;
  }

  function fillPercentiles() {
    const small = state.content.sides[sideIndex('smallest')].percentile;
    const large = state.content.sides[sideIndex('largest')].percentile;
    $('from-smallest').value = $('connected-smallest').value = String(small);
    $('from-largest').value = $('connected-largest').value = String(large);
  }

  // Makes `name` the current dimension and shows its FROM figures.
  function selectDimension(name, show = true) {
    state.dimension = name;
    $('current-dimension').textContent = name;
    $('dimension-list').value = name;
    const entry = state.dimensions.find((known) => known.name === name);
    $('to-unit').textContent = entry ? entry.unit : '';
    if (show) {
      openTab('from');
      calculateFrom();
    }
  }

  // ---- the four questions ----
  function adjustmentRows(row, valueKeys) {
    return row.adjustments.filter((entry) => entry.smallest_text !== '' || entry.largest_text !== '')
      .map((entry) => [entry.label, entry[`smallest${valueKeys}`], entry[`largest${valueKeys}`]]);
  }

  async function calculateFrom() {
    const target = $('from-result');
    if (!state.dimension) return;
    const args = ['from', '--dimension', state.dimension, '--smallest', $('from-smallest').value, '--largest', $('from-largest').value];
    const current = begin('from');
    try {
      const [row] = await tool(args);
      if (!current()) return;
      target.replaceChildren(
        element('p', {className: 'unit', text: `${row.dimension} (${row.unit})`}),
        table(['', 'Smallest User', 'Largest User'], [
          ['User Group', row.smallest_group, row.largest_group],
          ['Percentile', row.smallest_percentile_text, row.largest_percentile_text],
          ['Measurement', row.smallest_measurement_text, row.largest_measurement_text],
          ...adjustmentRows(row, '_text'),
          ['TOTAL', row.smallest_total_text, row.largest_total_text],
        ]),
        ...(row.notes ? [element('p', {className: 'notes', text: row.notes})] : []));
      setLast(args);
    } catch (error) {
      if (current()) showError(target, error);
    }
  }

  async function calculateTo() {
    const target = $('to-result');
    const args = ['to', '--dimension', state.dimension, '--value', $('to-value').value.trim()];
    try {
      const [row] = await tool(args);
      target.replaceChildren(table(['Dimension', 'User Group', 'Measurement', 'Percentile'], [
        [row.dimension, row.group, `${row.value_text} ${row.unit}`, row.percentile_text],
      ]));
      setLast(args);
    } catch (error) {
      showError(target, error);
    }
  }

  async function calculateConnected() {
    const target = $('connected-result');
    const args = ['connected', '--dimension', state.dimension, '--connected', $('connected-dimension').value,
                  '--at', $('connected-at').value, '--smallest', $('connected-smallest').value, '--largest', $('connected-largest').value];
    try {
      const [row] = await tool(args);
      target.replaceChildren(
        element('p', {className: 'unit', text: `${row.connected} (${row.unit}) when ${row.dimension} is at its ${row.percentile_text} percentile`}),
        table(['', 'Smallest', 'Largest'], [
          ['Percentile', row.smallest_percentile_text, row.largest_percentile_text],
          ['Measurement', row.smallest_value_text, row.largest_value_text],
          ...adjustmentRows(row, '_text'),
          ['TOTAL', row.smallest_total_text, row.largest_total_text],
        ]));
      setLast(args);
    } catch (error) {
      showError(target, error);
    }
  }

  // ---- design percentiles ----
  function designRowCells(side, i, name, percentile) {
    const names = ['', ...state.dimensions.map((entry) => entry.name)];
    const select = element('select', {'aria-label': `${side} dimension ${i + 1}`, className: 'design-dimension'},
      ...names.map((known) => element('option', {value: known, text: known || '(none)'})));
    select.value = names.includes(name) ? name : '';
    const auto = percentile < 0;
    const value = element('input', {'aria-label': `${side} percentile ${i + 1}`, className: 'design-percentile', inputmode: 'decimal', size: '7', value: auto ? '' : String(percentile)});
    const check = element('input', {type: 'checkbox', 'aria-label': `${side} dimension ${i + 1} Auto`, className: 'design-auto'});
    check.checked = auto;
    return element('tr', {}, element('td', {}, select), element('td', {}, value), element('td', {}, check));
  }

  function fillDesignRows() {
    const design = state.content.design;
    for (const [side, row] of [['smallest', 0], ['largest', 1]]) {
      const count = infant() ? 0 : (row === 0 ? design.smallestCount : design.largestCount);
      const body = $(`design-${side}`).querySelector('tbody');
      const rows = [];
      for (let i = 0; i < DESIGN_ROWS; ++i) {
        const name = i < count ? nameOf(design.dimensionNames[row][i]) : '';
        const percentile = i < count ? design.dimensionPercentiles[row][i] : (row === 0 ? 5 : 95);
        rows.push(designRowCells(side, i, name, percentile));
      }
      body.replaceChildren(...rows);
    }
    if (!infant() && design.targetFrom >= 0) $('design-smallest-target').value = String(design.targetFrom);
    if (!infant() && design.targetTo >= 0) $('design-largest-target').value = String(design.targetTo);
    $('design-method').value = state.content.designMethod === 1 ? 'monte-carlo' : 'exact';
  }

  function addCurrentToDesign() {
    for (const side of ['largest', 'smallest']) {
      const free = [...$(`design-${side}`).querySelectorAll('.design-dimension')].find((select) => select.value === '');
      if (free) {
        free.value = state.dimension;
        free.focus();
        return;
      }
    }
  }

  function designArgs() {
    const args = ['design'];
    for (const side of ['smallest', 'largest']) {
      for (const tr of $(`design-${side}`).querySelectorAll('tbody tr')) {
        const name = tr.querySelector('.design-dimension').value;
        if (!name) continue;
        const auto = tr.querySelector('.design-auto').checked;
        args.push(`--${side}`, `${name}=${auto ? 'auto' : tr.querySelector('.design-percentile').value.trim()}`);
      }
      const target = $(`design-${side}-target`).value.trim();
      if (target) args.push(`--target-${side}`, target);
    }
    args.push('--method', $('design-method').value);
    const seed = $('design-seed').value.trim();
    if (seed) args.push('--seed', seed);
    return args;
  }

  function limitRows(limits) {
    return limits.map((limit) => [limit.dimension, String(limit.percentile), limit.excluded_alone.toFixed(1),
                                  `+${limit.gain_if_removed.toFixed(1)}`, limit.binding ? 'binding' : '']);
  }

  // What each limit costs, as bars: excluded alone, and the gain if it were removed.
  function limitsPlot(row) {
    const ns = 'http://www.w3.org/2000/svg';
    const sides = [['Largest user limit ', row.largest_limits], ['Smallest user limit ', row.smallest_limits]];
    const entries = sides.flatMap(([label, limits]) => limits.map((limit) => ({label, limit})));
    const svg = document.createElementNS(ns, 'svg');
    if (entries.length === 0) return svg;
    const width = 520, rowHeight = 22, left = 230, scale = (width - left - 40) / Math.max(1, ...entries.map((e) => e.limit.excluded_alone));
    svg.setAttribute('viewBox', `0 0 ${width} ${entries.length * rowHeight + 24}`);
    svg.setAttribute('class', 'plot');
    svg.setAttribute('role', 'img');
    svg.setAttribute('aria-label', 'Percent of the group outside each limit alone (bar) and the gain if it were removed (dark part)');
    entries.forEach(({label, limit}, i) => {
      const y = i * rowHeight + 4;
      const text = document.createElementNS(ns, 'text');
      text.setAttribute('x', 0); text.setAttribute('y', y + 14);
      text.textContent = `${label.trim()}: ${limit.dimension} ${limit.percentile}`;
      const bar = document.createElementNS(ns, 'rect');
      bar.setAttribute('x', left); bar.setAttribute('y', y); bar.setAttribute('height', 16);
      bar.setAttribute('width', Math.max(1, limit.excluded_alone * scale));
      bar.setAttribute('class', limit.binding ? 'bar binding' : 'bar');
      const gain = document.createElementNS(ns, 'rect');
      gain.setAttribute('x', left); gain.setAttribute('y', y + 4); gain.setAttribute('height', 8);
      gain.setAttribute('width', Math.max(0, limit.gain_if_removed * scale));
      gain.setAttribute('class', 'gain');
      const value = document.createElementNS(ns, 'text');
      value.setAttribute('x', left + Math.max(1, limit.excluded_alone * scale) + 4); value.setAttribute('y', y + 14);
      value.textContent = `${limit.excluded_alone.toFixed(1)} %`;
      svg.append(text, bar, gain, value);
    });
    return svg;
  }

  // The design plot over two of the design's dimensions, as the desktop's results window draws it: the
  // groups' contour ellipses (50, 90 and 99 %) and the limits of each User; the box between them is the
  // accommodated region.
  function designPlotPanel(row) {
    const percentiles = new Map();
    const note = (list, side) => list.forEach((entry) => {
      const known = percentiles.get(entry.dimension) || {smallest: -1, largest: -1};
      known[side] = entry.percentile;
      percentiles.set(entry.dimension, known);
    });
    note(row.largest_dimensions, 'largest');
    note(row.smallest_dimensions, 'smallest');
    const names = [...percentiles.keys()];
    const panel = element('div', {className: 'design-plot'});
    if (names.length < 2) return panel;
    // The binding pair first: the two limits whose removal gains most.
    const ranked = [...row.largest_limits, ...row.smallest_limits].sort((a, b) => b.gain_if_removed - a.gain_if_removed)
      .map((limit) => limit.dimension).filter((name, i, all) => all.indexOf(name) === i);
    const first = ranked[0] || names[0];
    const second = ranked.find((name) => name !== first) || names.find((name) => name !== first);
    const choose = (label, value) => {
      const select = element('select', {'aria-label': label}, ...names.map((name) => element('option', {value: name, text: name})));
      select.value = value;
      return select;
    };
    const across = choose('Across', first);
    const up = choose('Up', second);
    const picture = element('div', {className: 'plot-picture', 'aria-live': 'polite'});
    const draw = async () => {
      const x = percentiles.get(across.value);
      const y = percentiles.get(up.value);
      if (across.value === up.value) return picture.replaceChildren(element('p', {text: 'Choose two different dimensions.'}));
      const plot = await engine('designPlot', {args: commonArgs(), x: across.value, y: up.value,
                                               percentiles: [x.smallest, x.largest, y.smallest, y.largest]});
      picture.replaceChildren(plot.problem ? element('p', {className: 'error', text: plot.problem}) : plotSvg(plot));
    };
    across.addEventListener('change', draw);
    up.addEventListener('change', draw);
    draw().catch((error) => showError(picture, error));
    panel.append(element('h3', {text: 'Plot'}), element('label', {}, 'Across ', across), element('label', {}, 'Up ', up), picture);
    return panel;
  }

  function plotSvg(plot) {
    const width = 560, height = 420, left = 70, right = 20, top = 20, bottom = 50;
    const px = (v) => left + (v - plot.x.low) / (plot.x.high - plot.x.low) * (width - left - right);
    const py = (v) => height - bottom - (v - plot.y.low) / (plot.y.high - plot.y.low) * (height - top - bottom);
    const svg = document.createElementNS(SVG, 'svg');
    svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
    svg.setAttribute('class', 'plot design');
    svg.setAttribute('role', 'img');
    svg.setAttribute('aria-label', `${plot.yName} against ${plot.xName}, with the Users' limits`);
    const add = (tag, attributes, text) => {
      const node = document.createElementNS(SVG, tag);
      for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
      if (text !== undefined) node.textContent = text;
      svg.append(node);
      return node;
    };
    const x0 = px(plot.x.low), x1 = px(plot.x.high), y0 = py(plot.y.low), y1 = py(plot.y.high);
    // The accommodated region: between the lower and the upper limits where there are some.
    const bx0 = px(plot.xLower ?? plot.x.low), bx1 = px(plot.xUpper ?? plot.x.high);
    const by0 = py(plot.yLower ?? plot.y.low), by1 = py(plot.yUpper ?? plot.y.high);
    add('rect', {x: Math.min(bx0, bx1), y: Math.min(by0, by1), width: Math.abs(bx1 - bx0), height: Math.abs(by1 - by0), class: 'region'});
    plot.groups.forEach((group, g) => {
      for (const contour of group.contours) {
        const points = [];
        for (let i = 0; i < contour.points.length; i += 2) points.push(`${px(contour.points[i]).toFixed(1)},${py(contour.points[i + 1]).toFixed(1)}`);
        add('polyline', {points: points.join(' '), class: `contour group${g}`});
      }
      add('text', {x: x0 + 6, y: y1 + 14 + 14 * g, class: `legend group${g}`}, nameOf(group.label));
    });
    for (const [value, cls] of [[plot.xLower, 'lower'], [plot.xUpper, 'upper']]) {
      if (value !== null) add('line', {x1: px(value), x2: px(value), y1: y0, y2: y1, class: `limit ${cls}`});
    }
    for (const [value, cls] of [[plot.yLower, 'lower'], [plot.yUpper, 'upper']]) {
      if (value !== null) add('line', {x1: x0, x2: x1, y1: py(value), y2: py(value), class: `limit ${cls}`});
    }
    add('rect', {x: x0, y: y1, width: x1 - x0, height: y0 - y1, class: 'frame'});
    for (const tick of plot.x.ticks) add('text', {x: px(tick), y: y0 + 16, 'text-anchor': 'middle'}, String(tick));
    for (const tick of plot.y.ticks) add('text', {x: x0 - 6, y: py(tick) + 4, 'text-anchor': 'end'}, String(tick));
    add('text', {x: (x0 + x1) / 2, y: height - 10, 'text-anchor': 'middle'}, `${plot.xName} (${plot.xUnit})`);
    add('text', {x: 14, y: (y0 + y1) / 2, 'text-anchor': 'middle', transform: `rotate(-90 14 ${(y0 + y1) / 2})`}, `${plot.yName} (${plot.yUnit})`);
    return svg;
  }

  async function calculateDesign() {
    const target = $('design-result');
    const args = designArgs();
    const current = begin('design');
    target.replaceChildren(element('p', {text: 'Calculating, please wait…'}));
    try {
      const [row] = await tool(args);
      if (!current()) return;
      const dims = (list) => list.map((entry) => `${entry.dimension} ${entry.percentile_text}${entry.auto ? ' (Auto)' : ''}`).join('; ');
      target.replaceChildren(
        element('h3', {text: 'Design Percentile, results'}),
        table(['', 'Smallest User', 'Largest User'], [
          ['User Group', groupText('smallest'), groupText('largest')],
          ['Dimensions', dims(row.smallest_dimensions), dims(row.largest_dimensions)],
          ['Design Percentile', row.lower_design_percentile_text, row.upper_design_percentile_text],
          ['Standard error', row.smallest_standard_error_text, row.largest_standard_error_text],
          ['Samples', row.smallest_sample_count === null ? '' : String(row.smallest_sample_count),
           row.largest_sample_count === null ? '' : String(row.largest_sample_count)],
        ], 'figures design-figures'),
        element('p', {className: 'accommodated'}, 'Accommodated altogether: ', element('strong', {text: row.accommodated_text})),
        element('p', {className: 'method', text: row.method || ''}),
        element('h3', {text: 'Limits'}),
        table(['Dimension', 'Percentile', '% excluded alone', 'Gain if removed', ''],
              [...limitRows(row.largest_limits).map((r) => [`Largest: ${r[0]}`, ...r.slice(1)]),
               ...limitRows(row.smallest_limits).map((r) => [`Smallest: ${r[0]}`, ...r.slice(1)])], 'figures limits'),
        limitsPlot(row),
        designPlotPanel(row),
        element('p', {className: 'trace', text: `Correlation table: ${row.correlation_table}. Data set ${row.data_set_version}.${row.seed !== null ? ` Seed ${row.seed}.` : ''}`}));
      setLast(args);
    } catch (error) {
      showError(target, error);
    }
  }

  // ---- boundary cases ----
  function fillCasesForm() {
    const names = ['', ...state.dimensions.map((entry) => entry.name)];
    const options = () => names.map((name) => element('option', {value: name, text: name || '(none)'}));
    const defaults = ['Stature', 'Sitting height', '', '', ''];
    $('cases-dimensions').replaceChildren(...defaults.map((name, i) => {
      const select = element('select', {className: 'cases-dimension', 'aria-label': `Boundary case dimension ${i + 1}`}, ...options());
      select.value = names.includes(name) ? name : '';
      return select;
    }));
    $('cases-predict').replaceChildren(...options());
  }

  async function calculateCases() {
    const target = $('cases-result');
    const args = ['cases'];
    for (const select of document.querySelectorAll('.cases-dimension')) if (select.value) args.push('--dimension', select.value);
    args.push('--accommodate', $('cases-accommodate').value.trim());
    if ($('cases-predict').value) args.push('--predict', $('cases-predict').value);
    try {
      const rows = await tool(args);
      const names = rows.length ? Object.keys(rows[0].units) : [];
      target.replaceChildren(
        element('p', {text: rows.length ? `${rows[0].group}: ${rows[0].accommodate_text} % accommodated` : ''}),
        table(['Case', ...names.map((name) => `${name} (${rows[0].units[name]})`)],
              rows.map((row) => [row.name, ...names.map((name) => row.values[`${name}_text`])]), 'figures cases'));
      setLast(args);
      for (const id of ['download-csv', 'download-txt']) $(id).disabled = true;  // no export record of cases
    } catch (error) {
      showError(target, error);
    }
  }

  // ---- groups, clothing, slump ----
  async function changeSideGroup(select) {
    const [name, age] = JSON.parse(select.value);
    const side = state.content.sides[sideIndex(select.dataset.side)];
    side.groupName = bytesOf(name);
    side.groupAge = bytesOf(age);
    settingsChanged();
    fillGroupSelects();
    state.dimensions = await tool(['dimensions']);
    fillDimensionList();
  }

  function compositePartRow() {
    const options = state.groups.filter((group) => !group.composite)
      .map((group) => element('option', {value: groupKey(group.name, group.age), text: `${group.name} ${group.age}`}));
    return element('tr', {}, element('td', {}, element('select', {className: 'part-group', 'aria-label': 'Constituent group'}, ...options)),
                   element('td', {}, element('input', {className: 'part-proportion', inputmode: 'numeric', size: '4', value: '50', 'aria-label': 'Proportion %'})));
  }

  async function createComposite() {
    try {
      const parts = [...$('composite-parts').querySelectorAll('tbody tr')].map((tr) => {
        const [name, age] = JSON.parse(tr.querySelector('.part-group').value);
        const proportion = Number.parseInt(tr.querySelector('.part-proportion').value, 10);
        if (!Number.isFinite(proportion)) throw new Error('A proportion is a whole number of percent');
        return {name: bytesOf(name), age: bytesOf(age), proportion};
      });
      const name = $('composite-name').value.trim();
      if (!name) throw new Error('The composite User Group needs a name');
      const previous = state.content.composites;
      state.content.composites = [...previous, {name: bytesOf(name), age: bytesOf($('composite-age').value.trim()),
        infant: infant(), correlationFile: bytesOf($('composite-table').value), readable: true, constituents: parts}];
      settingsChanged();
      try {
        state.groups = await tool(['groups']);
      } catch (error) {
        state.content.composites = previous;
        settingsChanged();
        throw error;
      }
      fillGroupSelects();
      say(`The composite User Group "${name}" was added`);
    } catch (error) {
      say(error.message, true);
    }
  }

  async function deleteComposite(name) {
    state.content.composites = state.content.composites.filter((composite) => !(nameOf(composite.name) === name && composite.infant === infant()));
    settingsChanged();
    await loadGroupsAndDimensions();
    say(`The composite User Group "${name}" was deleted`);
  }

  function fillPeople() {
    const captions = infant() ? state.clothing.infant : state.clothing.adult;
    const panels = ['smallest', 'largest'].map((side) => {
      const record = state.content.sides[sideIndex(side)];
      const items = captions.map((caption, i) => element('label', {}, `${caption} (mm) `,
        element('input', {className: 'clothing', 'data-side': side, 'data-item': String(i), inputmode: 'decimal', size: '6', value: String(record.adjustments[i])})));
      const slumped = element('input', {type: 'checkbox', className: 'slumped', 'data-side': side});
      slumped.checked = record.slumped !== 0;
      return element('fieldset', {}, element('legend', {text: side === 'smallest' ? 'Smallest User' : 'Largest User'}),
        element('label', {}, slumped, ' Slumped'),
        element('label', {}, 'Slump (mm) ', element('input', {className: 'slump', 'data-side': side, inputmode: 'numeric', size: '5', value: String(record.slumpValue)})),
        ...items);
    });
    $('people-sides').replaceChildren(...panels);
  }

  function applyPeople() {
    try {
      for (const input of document.querySelectorAll('#people-sides .clothing')) {
        const value = Number(input.value);
        if (!Number.isFinite(value) || value < 0) throw new Error(`A clothing thickness is a number of millimetres, not "${input.value}"`);
        state.content.sides[sideIndex(input.dataset.side)].adjustments[Number(input.dataset.item)] = value;
      }
      for (const input of document.querySelectorAll('#people-sides .slump')) {
        const value = Number.parseInt(input.value, 10);
        if (!Number.isInteger(value) || value < 0 || value > 32767) throw new Error(`A slump is a whole number of millimetres, not "${input.value}"`);
        state.content.sides[sideIndex(input.dataset.side)].slumpValue = value;
      }
      for (const input of document.querySelectorAll('#people-sides .slumped')) {
        state.content.sides[sideIndex(input.dataset.side)].slumped = input.checked ? 1 : 0;
      }
      settingsChanged();
      say('Clothing and slump applied');
      calculateFrom();
    } catch (error) {
      say(error.message, true);
    }
  }

  // ---- illustrations ----

  function fillPictures() {
    const shown = state.pictures.filter((picture) => picture.infant === infant() && !picture.problem);
    $('picture').replaceChildren(...shown.map((picture) => element('option', {value: picture.name, text: nameOf(picture.title) || picture.name})));
    showPicture();
  }

  function showPicture() {
    const picture = state.pictures.find((known) => known.name === $('picture').value);
    const svg = $('picture-triangles');
    svg.replaceChildren();
    $('picture-choices').replaceChildren();
    if (!picture) return;
    const image = $('picture-image');
    image.alt = nameOf(picture.title);
    image.onload = () => svg.setAttribute('viewBox', `0 0 ${image.naturalWidth} ${image.naturalHeight}`);
    image.src = `pictures/${picture.name}.png`;
    picture.triangles.forEach((corners, i) => {
      const names = linkedNames(picture, i);
      const polygon = document.createElementNS(SVG, 'polygon');
      polygon.setAttribute('points', `${corners[0]},${corners[1]} ${corners[2]},${corners[3]} ${corners[4]},${corners[5]}`);
      polygon.setAttribute('class', 'triangle');
      polygon.setAttribute('tabindex', '0');
      polygon.setAttribute('role', 'button');
      polygon.setAttribute('data-triangle', String(i));
      polygon.setAttribute('aria-label', names.join(', ') || 'no dimension');
      const title = document.createElementNS(SVG, 'title');
      title.textContent = names.join(', ');
      polygon.append(title);
      polygon.addEventListener('click', () => pickTriangle(picture, i));
      polygon.addEventListener('keydown', (event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          pickTriangle(picture, i);
        }
      });
      svg.append(polygon);
    });
  }

  // The dimensions drawn from a triangle (and from the triangle paired with it).
  function linkedNames(picture, triangle) {
    const together = new Set([triangle]);
    for (const [a, b] of picture.pairs) {
      if (a === triangle) together.add(b);
      if (b === triangle) together.add(a);
    }
    const names = picture.links.filter((link) => together.has(link.first) || together.has(link.second)).map((link) => nameOf(link.name));
    return [...new Set(names)];
  }

  function knownDimension(name) {
    return state.dimensions.find((entry) => entry.name.toLowerCase() === name.toLowerCase());
  }

  function pickTriangle(picture, triangle) {
    const names = linkedNames(picture, triangle).filter((name) => knownDimension(name));
    const choices = $('picture-choices');
    if (names.length === 1) {
      choices.replaceChildren();
      selectDimension(knownDimension(names[0]).name);
      return;
    }
    if (names.length === 0) {
      choices.replaceChildren(element('p', {text: 'No dimension of this data set starts here.'}));
      return;
    }
    const buttons = names.map((name) => {
      const button = element('button', {type: 'button', text: name});
      button.addEventListener('click', () => selectDimension(knownDimension(name).name));
      return button;
    });
    choices.replaceChildren(element('p', {text: 'Dimensions here:'}), ...buttons);
    buttons[0].focus();
  }

  // ---- tabs ----
  function openTab(name) {
    for (const tab of document.querySelectorAll('#questions [role=tab]')) {
      const selected = tab.id === `tab-${name}`;
      tab.setAttribute('aria-selected', String(selected));
      tab.tabIndex = selected ? 0 : -1;
      $(tab.getAttribute('aria-controls')).hidden = !selected;
    }
  }

  function wireTabs(container, onOpen) {
    const tabs = [...container.querySelectorAll('[role=tab]')];
    tabs.forEach((tab, i) => {
      tab.tabIndex = tab.getAttribute('aria-selected') === 'true' ? 0 : -1;
      tab.addEventListener('click', () => onOpen(tab));
      tab.addEventListener('keydown', (event) => {
        const step = event.key === 'ArrowRight' ? 1 : event.key === 'ArrowLeft' ? -1 : 0;
        if (!step) return;
        const next = tabs[(i + step + tabs.length) % tabs.length];
        next.focus();
        onOpen(next);
      });
    });
  }

  // ---- files ----
  function download(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], {type}));
    const link = element('a', {href: url, download: name});
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  async function openSettingsFile(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const content = await engine('readSettings', {bytes});
    if (content.problem) return say(`${file.name}: ${content.problem}`, true);
    const previous = state.content;
    state.content = content;
    settingsChanged();
    try {
      await loadGroupsAndDimensions();
      $('units').value = metric() ? 'metric' : 'imperial';
      say(`Settings from ${file.name}`);
    } catch (error) {
      state.content = previous;
      settingsChanged();
      await loadGroupsAndDimensions();
      say(`${file.name}: ${error.message}`, true);
    }
  }

  async function saveSettingsFile() {
    const bytes = await engine('writeSettings', {content: state.content});
    if (bytes.problem) return say(bytes.problem, true);
    download('settings.qdx', bytes, 'application/octet-stream');
  }

  async function record(format) {
    const content = {...state.content, exportOptions: [...state.content.exportOptions]};
    content.exportOptions[2] = format | FORMAT_MULTILINE;
    const bytes = await engine('writeSettings', {content});
    if (bytes.problem) throw new Error(bytes.problem);
    await engine('writeFile', {path: EXPORT_PATH, bytes});
    const result = await run(['export', '--to', '-', ...commonArgs(EXPORT_PATH), ...state.last.args]);
    if (result.status !== 0) throw new Error(result.stderr.trim());
    return result.stdout;
  }

  async function copyResult() {
    try {
      await writeSettings();
      const result = await run([...commonArgs(), '--format', 'text', ...state.last.args]);
      await navigator.clipboard.writeText(result.stdout);
      $('output-note').textContent = 'Copied.';
    } catch (error) {
      $('output-note').textContent = `Not copied: ${error.message}`;
    }
  }

  async function downloadRecord(format, name, type) {
    try {
      download(name, await record(format), type);
      $('output-note').textContent = `${name} downloaded.`;
    } catch (error) {
      $('output-note').textContent = error.message;
    }
  }

  // ---- start ----
  function wire() {
    wireTabs($('questions'), (tab) => openTab(tab.id.replace('tab-', '')));
    wireTabs($('dimension-panel'), (tab) => {
      for (const other of $('dimension-panel').querySelectorAll('[role=tab]')) {
        const selected = other === tab;
        other.setAttribute('aria-selected', String(selected));
        other.tabIndex = selected ? 0 : -1;
        $(other.getAttribute('aria-controls')).hidden = !selected;
      }
    });
    $('from-run').addEventListener('click', calculateFrom);
    $('to-run').addEventListener('click', calculateTo);
    $('connected-run').addEventListener('click', calculateConnected);
    $('design-run').addEventListener('click', calculateDesign);
    $('design-add-current').addEventListener('click', addCurrentToDesign);
    $('cases-run').addEventListener('click', calculateCases);
    for (const id of ['from-smallest', 'from-largest']) {
      $(id).addEventListener('keydown', (event) => { if (event.key === 'Enter') calculateFrom(); });
    }
    $('to-value').addEventListener('keydown', (event) => { if (event.key === 'Enter') calculateTo(); });
    for (const select of document.querySelectorAll('.side-group')) {
      select.addEventListener('change', () => changeSideGroup(select).catch((error) => say(error.message, true)));
    }
    $('dimension-search').addEventListener('input', fillDimensionList);
    $('dimension-search').addEventListener('keydown', (event) => {
      if (event.key === 'ArrowDown') { event.preventDefault(); $('dimension-list').focus(); $('dimension-list').selectedIndex = 0; }
      if (event.key === 'Enter' && $('dimension-list').options.length) selectDimension($('dimension-list').options[0].value);
    });
    $('dimension-list').addEventListener('keydown', (event) => { if (event.key === 'Enter' && $('dimension-list').value) selectDimension($('dimension-list').value); });
    $('dimension-list').addEventListener('dblclick', () => { if ($('dimension-list').value) selectDimension($('dimension-list').value); });
    $('dimension-list').addEventListener('click', () => { if ($('dimension-list').value) selectDimension($('dimension-list').value); });
    $('picture').addEventListener('change', showPicture);
    $('units').addEventListener('change', () => {
      state.content.metricUnits = $('units').value === 'metric' ? 1 : 0;
      settingsChanged();
      tool(['dimensions']).then((dimensions) => { state.dimensions = dimensions; selectDimension(state.dimension, false); calculateFrom(); })
        .catch((error) => say(error.message, true));
    });
    $('infant').addEventListener('change', async () => {
      try {
        state.dimension = null;
        await loadGroupsAndDimensions();
        fillPictures();
        calculateFrom();
      } catch (error) {
        say(error.message, true);
      }
    });
    $('open-settings').addEventListener('change', () => {
      const file = $('open-settings').files[0];
      if (file) openSettingsFile(file).catch((error) => say(error.message, true));
      $('open-settings').value = '';
    });
    $('open-settings-label').addEventListener('keydown', (event) => {
      if (event.key === 'Enter' || event.key === ' ') { event.preventDefault(); $('open-settings').click(); }
    });
    $('save-settings').addEventListener('click', () => saveSettingsFile().catch((error) => say(error.message, true)));
    $('factory-settings').addEventListener('click', async () => {
      state.content = await engine('readSettings', {bytes: state.factoryFile});
      settingsChanged();
      await loadGroupsAndDimensions();
      $('units').value = 'metric';
      say('Factory settings');
    });
    $('composite-add-part').addEventListener('click', () => $('composite-parts').querySelector('tbody').append(compositePartRow()));
    $('composite-create').addEventListener('click', createComposite);
    $('people-apply').addEventListener('click', applyPeople);
    $('copy-result').addEventListener('click', copyResult);
    $('download-csv').addEventListener('click', () => downloadRecord(FORMAT_CSV, 'quendalrix.csv', 'text/csv'));
    $('download-txt').addEventListener('click', () => downloadRecord(FORMAT_TXT, 'quendalrix.txt', 'text/plain'));
  }

  async function start() {
    await engineStarted;
    const factory = await engine('factorySettings');
    if (!factory.file) throw new Error(`the factory settings could not be made: ${factory.messages}`);
    state.factoryFile = factory.file;
    state.clothing.adult = factory.adultClothing.map(nameOf);
    state.clothing.infant = factory.infantClothing.map(nameOf);
    state.content = await engine('readSettings', {bytes: factory.file});
    if (state.content.problem) throw new Error(state.content.problem);
    state.pictures = await engine('pictures');
    await loadGroupsAndDimensions();
    for (let i = 0; i < 2; ++i) $('composite-parts').querySelector('tbody').append(compositePartRow());
    fillPictures();
    say('Ready');
  }

  const ready = new Promise((resolve, reject) => {
    const begin = () => {
      wire();
      start().then(resolve, reject);
    };
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', begin); else begin();
  });
  ready.then(() => calculateFrom(), (error) => say(`The engine could not start: ${error.message}`, true));

  // The engine's interface for scripts: what `quendalrix-cli --format json ARGS` prints with the shipped
  // data and factory settings; run() also gives the exit status and the messages.
  window.quendalrix = {
    ready: engineStarted,
    pageReady: ready,
    cli: async (args) => (await run(['--format', 'json', ...args])).stdout,
    run: (args) => run(args),
    // The page's settings, as "Save settings" writes them (the engine has them as /page/settings.qdx).
    settingsFile: async () => {
      await writeSettings();
      return engine('writeSettings', {content: state.content});
    },
  };

  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(() => { /* the page works without being kept */ });
  }
})();
