// The page's charts: uPlot (from npm, built into the page) draws them on a
// canvas, fast enough to redraw at every change, with a readout of the values
// under the pointer in its legend. Each chart is kept between draws and given
// new data; it is made anew only when its series change (a set added or
// dropped). Beside each canvas a table holds the same figures for assistive
// technology, which cannot read a canvas.

import uPlot from 'uplot';

const FONT = '12px system-ui, "Segoe UI", Verdana, sans-serif';  // the least chart text at any width
const HEIGHT = 240;
const TABLE_ROWS = 48;  // rows at most in a chart's table: the figures at even steps
const kept = {};        // by chart id: { plot, signature, box }

const escape = (text) =>
  String(text).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);

// The chart's box, made once: its title and note, the canvas's place, the table.
function box(container, plan) {
  let element = document.getElementById(`chart-${plan.id}`);
  if (!element) {
    element = document.createElement('figure');
    element.className = 'chart';
    element.id = `chart-${plan.id}`;
    element.setAttribute('aria-labelledby', `chart-${plan.id}-title`);
    element.innerHTML = `<h2 id="chart-${plan.id}-title"></h2><p class="note"></p>` +
      '<div class="plot" aria-hidden="true"></div><div class="visually-hidden"><table></table></div>';
    container.appendChild(element);
  }
  // Written only when they change, so that a redraw lays out no text.
  const title = element.querySelector('h2'), note = element.querySelector('.note');
  if (title.textContent !== plan.title) title.textContent = plan.title;
  if (note.textContent !== (plan.note || '')) note.textContent = plan.note || '';
  return element;
}

function axis(title, format) {
  const made = { label: title, font: FONT, labelFont: FONT, labelSize: 18, stroke: '#3a4049',
    grid: { stroke: '#eceff3', width: 1 }, ticks: { stroke: '#c9ced6', width: 1 } };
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
    cursor: { drag: { x: false, y: false }, points: { size: 7 } },
    scales: { x: { time: false, range: () => [holder.plan.x.min, holder.plan.x.max] },
      y: { range: () => [holder.plan.y.min, holder.plan.y.max] } },
    axes: [axis(plan.x.title, plan.x.format), axis(plan.y.title, plan.y.format)],
  };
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
// readout}, y: likewise, series: [{ label, color, dash, steps, dots, edge }],
// bands: [{ upper, lower, fill }] (indices of edge series), data: [xs, ys...] }.
// Every box is placed before any width is read, so that the page is laid
// out once for all the charts, not once for each; and a width is read only
// for a chart to be made, as a kept one follows its place's width already.
export function drawAll(container, plans) {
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
    plan.x.title, plan.y.title]);
  let chart = kept[plan.id];
  if (chart && chart.signature !== signature) {
    if (width === null) width = chart.plot.width;  // made again in the same place
    chart.plot.destroy();
    chart = null;
  }
  if (!chart) {
    chart = kept[plan.id] = { signature, plan };
    chart.plot = new uPlot(options(chart, width), plan.data, place);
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
