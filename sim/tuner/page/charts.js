// The page's charts: uPlot (from npm, built into the page) draws them on a
// canvas, fast enough to redraw at every change, with a readout of the values
// under the pointer in its legend and beside the pointer, which a tap or the
// arrow keys on a focused chart move too. The three moments stand on each
// chart as labelled rules; the charts over time of play share one axis and
// one cursor. Each chart is kept between draws and given
// new data; it is made anew only when its series change (a set added or
// dropped). Beside each canvas a table holds the same figures for assistive
// technology, which cannot read a canvas.

import uPlot from 'uplot';
import { escape } from './state.js';

const FONT = '12px system-ui, "Segoe UI", Verdana, sans-serif';  // the least chart text at any width
const HEIGHT = 240;
const TABLE_ROWS = 48;  // rows at most in a chart's table: the figures at even steps
const kept = {};        // by chart id: { plot, signature, box }

// The chart's box, made once: its title and note, the canvas's place, the table.
function box(container, plan) {
  let element = document.getElementById(`chart-${plan.id}`);
  if (!element) {
    element = document.createElement('figure');
    element.className = 'chart';
    element.id = `chart-${plan.id}`;
    element.setAttribute('aria-labelledby', `chart-${plan.id}-title`);
    element.innerHTML = `<h2 id="chart-${plan.id}-title"></h2><p class="note"></p>` +
      `<div class="plot" tabindex="0" role="group" aria-labelledby="chart-${plan.id}-title chart-${plan.id}-keys"` +
      ` aria-describedby="chart-${plan.id}-readout"><p class="readout" id="chart-${plan.id}-readout" aria-live="polite"` +
      ` hidden></p></div><span class="visually-hidden" id="chart-${plan.id}-keys">the left and right arrow keys` +
      ' move the readout</span><div class="visually-hidden"><table></table></div>';
    container.appendChild(element);
  }
  // Written only when they change, so that a redraw lays out no text.
  const title = element.querySelector('h2'), note = element.querySelector('.note');
  if (title.textContent !== plan.title) title.textContent = plan.title;
  if (note.textContent !== (plan.note || '')) note.textContent = plan.note || '';
  return element;
}

// The page's own colours, light or dark as the player's system asks, read
// once for each draw of all the charts: each read of the computed style lays
// out the styles again once a chart before has touched the page, so reading
// them for each axis and each mark cost a recalculation of the whole page's
// styles per chart.
const palette = {};
function readPalette() {
  const style = getComputedStyle(document.documentElement);
  for (const name of ['--ink', '--faint', '--line']) palette[name] = style.getPropertyValue(name).trim();
}
// Read when a chart is to be made, and again once the player's system turns
// dark or light: a redraw of the charts kept reads none of them.
let paletteRead = false;
matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => { paletteRead = false; });
const colour = (name) => palette[name];

function axis(title, format) {
  const made = { label: title, font: FONT, labelFont: FONT, labelSize: 18, stroke: colour('--ink'),
    grid: { stroke: colour('--faint'), width: 1 }, ticks: { stroke: colour('--line'), width: 1 } };
  if (format) made.values = (u, splits) => splits.map(format);
  return made;
}

// `holder.plan` is the plan last drawn: the scales and the readout follow it.
function options(holder, width) {
  const plan = holder.plan;
  const series = [{ label: plan.x.title, value: (u, v) => (v == null ? '' : holder.plan.x.readout(v)) }];
  for (const line of plan.series) {
    const made = { label: line.label, stroke: line.color, width: 2, dash: line.dash || undefined,
      value: (u, v) => (v == null ? '–' : holder.plan.y.readout(v)), points: { show: false } };
    if (line.steps) {  // a share for each stretch of x, from its start: a histogram's outline, lightly filled
      made.paths = uPlot.paths.stepped({ align: 1 });
      made.fill = line.color + '26';
    }
    if (line.dots) {
      made.paths = () => null;
      made.points = { show: true, size: 5, stroke: line.color, fill: line.color };
    }
    if (line.edge) {  // an edge of a band: drawn only as the band's fill
      made.stroke = 'transparent';
      made.width = 0;
    }
    series.push(made);
  }
  const bands = (plan.bands || []).map((band) => ({ series: [band.upper + 1, band.lower + 1], fill: band.fill }));
  return {
    width, height: HEIGHT, series, bands,
    legend: { live: true, markers: { width: 3, dash: (u, i) => (u.series[i].dash ? 'dashed' : 'solid') } },
    cursor: { drag: { x: false, y: false }, points: { size: 7 },
      sync: plan.x.sync ? { key: plan.x.sync, setSeries: false } : undefined },
    // The marks under the curves, so that no label hides a figure.
    hooks: { drawAxes: [(u) => drawMarks(u, holder)], setCursor: [(u) => showReadout(u, holder)] },
    scales: { x: { time: false, range: () => [holder.plan.x.min, holder.plan.x.max] },
      y: { range: () => [holder.plan.y.min, holder.plan.y.max] } },
    axes: [axis(plan.x.title, plan.x.format), axis(plan.y.title, plan.y.format)],
  };
}

// The moments as rules across the plot, each labelled above, the labels set
// in rows where they would meet. Kept for the tests as drawn: [{label, left}].
const MARK_FONT_PX = 12;
function drawMarks(u, holder) {
  const marks = holder.plan.marks || [];
  const ctx = u.ctx, ratio = window.devicePixelRatio || 1;
  const { left, top, width, height } = u.bbox;
  const drawn = [];
  const rowEnds = [];
  ctx.save();
  ctx.font = `${MARK_FONT_PX * ratio}px system-ui, "Segoe UI", Verdana, sans-serif`;
  ctx.textBaseline = 'top';
  for (const mark of marks.slice().sort((a, b) => a.x - b.x)) {
    const x = u.valToPos(mark.x, 'x', true);
    if (!(x >= left - 0.5 && x <= left + width + 0.5)) continue;
    ctx.strokeStyle = mark.color;
    ctx.lineWidth = 1.5 * ratio;
    ctx.setLineDash(mark.dash ? [3 * ratio, 3 * ratio] : [6 * ratio, 3 * ratio]);
    ctx.beginPath();
    ctx.moveTo(x, top);
    ctx.lineTo(x, top + height);
    ctx.stroke();
    if (mark.label) {
      const textWidth = ctx.measureText(mark.label).width + 6 * ratio;
      const start = Math.min(Math.max(x - textWidth / 2, left), left + width - textWidth);
      let row = rowEnds.findIndex((end) => end <= start);
      if (row < 0) { row = rowEnds.length; rowEnds.push(0); }
      rowEnds[row] = start + textWidth;
      const y = top + 2 * ratio + row * (MARK_FONT_PX + 4) * ratio;
      ctx.fillStyle = mark.textColor || colour('--ink');
      ctx.fillText(mark.label, start + 3 * ratio, y);
      drawn.push({ label: mark.label, left: x / ratio, row });
    } else {
      drawn.push({ label: '', left: x / ratio, row: -1 });
    }
  }
  ctx.restore();
  holder.marks = drawn;
}

// The readout beside the pointer: the time, then each line's value, with the
// band's eight sessions in ten where a line has one.
function showReadout(u, holder) {
  const readout = u.root.parentElement.querySelector('.readout');
  const at = u.cursor.idx;
  if (!readout) return;
  if (at == null || u.cursor.left < 0) {
    readout.hidden = true;
    return;
  }
  const plan = holder.plan;
  const parts = [];
  plan.series.forEach((line, i) => {
    if (line.edge) return;
    const value = u.data[i + 1][at];
    if (value == null) return;
    let text = `${line.label} ${plan.y.readout(value)}`;
    const band = (plan.bands || []).find((b) => b.lower === i + 1);
    if (band) {
      const low = u.data[band.lower + 1][at], high = u.data[band.upper + 1][at];
      if (low != null && high != null) text += ` (8 sessions in 10: ${plan.y.readout(low)} to ${plan.y.readout(high)})`;
    }
    parts.push(text);
  });
  readout.innerHTML = `<b>${escape(plan.x.readout(u.data[0][at]))}</b><br>${parts.map(escape).join('<br>')}`;
  readout.hidden = false;
  const room = u.over.clientWidth;
  const left = u.over.offsetLeft + u.cursor.left;
  readout.style.left = left > room / 2 ? '' : `${left + 12}px`;
  readout.style.right = left > room / 2 ? `${u.root.clientWidth - left + 12}px` : '';
}

// The arrow keys on a focused chart: the readout from point to point.
function keyed(event, holder) {
  const u = holder.plot;
  const xs = u.data[0];
  if (!xs || xs.length === 0) return;
  const last = xs.length - 1;
  let at = u.cursor.idx == null ? -1 : u.cursor.idx;
  if (event.key === 'ArrowRight') at = Math.min(at + 1, last);
  else if (event.key === 'ArrowLeft') at = at < 0 ? 0 : Math.max(at - 1, 0);
  else if (event.key === 'Home') at = 0;
  else if (event.key === 'End') at = last;
  else if (event.key === 'Escape') { u.setCursor({ left: -10, top: -10 }, true, true); return; }
  else return;
  event.preventDefault();
  // Only within the axis shown: past its end the cursor has nowhere to stand.
  const end = u.scales.x.max;
  while (at > 0 && xs[at] > end) at -= 1;
  u.setCursor({ left: u.valToPos(xs[at], 'x'), top: u.over.clientHeight / 2 }, true, true);
}

// The figures as a table: the x values at even steps, a column a series.
function table(element, plan, data) {
  const shown = plan.series.map((line, i) => ({ line, i })).filter(({ line }) => !line.edge);
  const rows = [];
  const xs = data[0];
  const step = Math.max(1, Math.ceil(xs.length / TABLE_ROWS));
  for (let r = 0; r < xs.length; r += step) {
    rows.push(`<tr><th scope="row">${escape(plan.x.readout(xs[r]))}</th>${shown.map(({ i }) =>
      `<td>${data[i + 1][r] == null ? '–' : escape(plan.y.readout(data[i + 1][r]))}</td>`).join('')}</tr>`);
  }
  element.querySelector('.visually-hidden table').innerHTML = `<caption>${escape(plan.title)}</caption>` +
    `<tr><th scope="col">${escape(plan.x.title)}</th>${shown.map(({ line }) =>
      `<th scope="col">${escape(line.label)}</th>`).join('')}</tr>${rows.join('')}`;
}

// Draws plans, each a { id, title, note, x: {min, max, title, format,
// readout, sync}, y: likewise, series: [{ label, color, dash, steps, dots, edge }],
// bands: [{ upper, lower, fill }] (indices of edge series), marks: [{ x,
// label, color, dash }], data: [xs, ys...] }.
// Every box is placed before any width is read, so that the page is laid
// out once for all the charts, not once for each; and a width is read only
// for a chart to be made, as a kept one follows its place's width already.
export function drawAll(container, plans) {
  if (!paletteRead || plans.some((plan) => !kept[plan.id])) {
    readPalette();
    paletteRead = true;
  }
  const elements = plans.map((plan) => box(container, plan));
  const widths = elements.map((element, i) => (kept[plans[i].id] ? null :
    Math.max(Math.floor(element.querySelector('.plot').clientWidth), 200)));
  plans.forEach((plan, i) => plot(elements[i], plan, widths[i]));
  return elements;
}

function plot(element, plan, width) {
  const place = element.querySelector('.plot');
  // The series' names are not in it: a set's name changes at its first edit
  // ("Default, edited"), which must not cost making every chart again.
  const signature = JSON.stringify([plan.series.map((s) => [s.color, s.dash, !!s.steps, !!s.dots, !!s.edge]),
    plan.x.title, plan.y.title, plan.x.sync || '']);
  let chart = kept[plan.id];
  if (chart && chart.signature !== signature) {
    if (width === null) width = chart.plot.width;  // made again in the same place
    chart.plot.destroy();
    chart = null;
  }
  if (!chart) {
    chart = kept[plan.id] = { signature, plan };
    chart.plot = new uPlot(options(chart, width), plan.data, place);
    chart.plot.root.setAttribute('aria-hidden', 'true');
    if (!place.dataset.keyed) {
      place.dataset.keyed = '1';
      place.addEventListener('keydown', (event) => keyed(event, kept[plan.id]));
    }
    // A band's edges draw only its fill: the legend reads out the line inside it.
    const rows = chart.plot.root.querySelectorAll('.u-legend .u-series');
    plan.series.forEach((line, i) => { if (line.edge && rows[i + 1]) rows[i + 1].hidden = true; });
  } else {
    chart.plan = plan;
    renameSeries(chart.plot, plan);
    chart.plot.setData(plan.data);
  }
  tableLater(plan.id, element, plan);
}

// The series' names in the chart and its legend, where they changed.
function renameSeries(made, plan) {
  const rows = made.root.querySelectorAll('.u-legend .u-series');
  plan.series.forEach((line, i) => {
    if (made.series[i + 1].label === line.label) return;
    made.series[i + 1].label = line.label;
    const name = rows[i + 1] && rows[i + 1].querySelector('.u-label');
    if (name) name.textContent = line.label;
  });
}

// The tables follow the charts a moment after the last draw: a reader of
// them needs no frame rate, and the draw while a slider moves stays light.
const TABLE_DELAY_MS = 300;
const tablesDue = new Map();
let tableTimer = 0;
function tableLater(id, element, plan) {
  tablesDue.set(id, { element, plan });
  clearTimeout(tableTimer);
  tableTimer = setTimeout(() => {
    for (const { element: e, plan: p } of tablesDue.values()) if (e.isConnected) table(e, p, p.data);
    tablesDue.clear();
  }, TABLE_DELAY_MS);
}

// Charts no longer drawn go, with their uPlot.
export function keepOnly(ids) {
  for (const id of Object.keys(kept)) {
    if (ids.includes(id)) continue;
    kept[id].plot.destroy();
    delete kept[id];
    const element = document.getElementById(`chart-${id}`);
    if (element) element.remove();
  }
}

// Each chart as wide as its place when the layout changes.
const resized = new ResizeObserver(() => {
  for (const id of Object.keys(kept)) {
    const place = document.querySelector(`#chart-${id} .plot`);
    const width = Math.max(Math.floor(place.clientWidth), 200);
    if (Math.abs(kept[id].plot.width - width) >= 1) kept[id].plot.setSize({ width, height: HEIGHT });
  }
});
export function watch(container) { resized.observe(container); }

window.tunerCharts = kept;  // read by the browser tests
