// The page's pictures: small charts written as SVG text from the engine's
// figures. Each chart keeps its frame and its axes' ranges on the <svg>
// element (data-frame, data-x, data-y), so a reader (or a test) can tell
// where any value lands: x maps linearly onto the frame's width, y onto its
// height, upwards.
'use strict';

const Charts = (() => {
  const WIDTH = 400;
  const HEIGHT = 210;
  const FRAME = { left: 46, top: 10, width: 340, height: 160 };

  function escape(text) {
    return String(text).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
  }

  // Round ticks from min to max, about `count` of them.
  function ticks(min, max, count) {
    const span = max - min;
    if (!(span > 0)) return [min];
    const rough = span / count;
    const power = Math.pow(10, Math.floor(Math.log10(rough)));
    const step = [1, 2, 2.5, 5, 10].map((m) => m * power).find((s) => s >= rough) || 10 * power;
    const out = [];
    for (let t = Math.ceil(min / step - 1e-9) * step; t <= max + step * 1e-9; t += step) out.push(+t.toFixed(10));
    return out;
  }

  // An axis from low to high widened to whole ticks.
  function rounded(low, high, count) {
    if (!(high > low)) high = low + 1;
    const rough = ticks(low, high, count);
    const step = rough.length > 1 ? rough[1] - rough[0] : high - low;
    return { min: Math.floor(low / step) * step, max: Math.ceil(high / step - 1e-9) * step };
  }

  function chart(plan) {
    const x = plan.x, y = plan.y;
    const sx = (v) => FRAME.left + (v - x.min) / (x.max - x.min) * FRAME.width;
    const sy = (v) => FRAME.top + FRAME.height - (v - y.min) / (y.max - y.min) * FRAME.height;
    const clampY = (v) => Math.max(FRAME.top, Math.min(FRAME.top + FRAME.height, sy(v)));
    const f = (v) => v.toFixed(1);
    const parts = [];
    parts.push(`<svg viewBox="0 0 ${WIDTH} ${HEIGHT}" role="img" aria-label="${escape(plan.title)}"` +
      ` data-frame="${FRAME.left} ${FRAME.top} ${FRAME.width} ${FRAME.height}" data-viewbox-width="${WIDTH}"` +
      ` data-x="${x.min} ${x.max}" data-y="${y.min} ${y.max}">`);
    parts.push(`<rect x="${FRAME.left}" y="${FRAME.top}" width="${FRAME.width}" height="${FRAME.height}" fill="#fff" stroke="#c9ced6"/>`);
    for (const t of x.ticks || ticks(x.min, x.max, 8)) {
      parts.push(`<line x1="${f(sx(t))}" y1="${FRAME.top}" x2="${f(sx(t))}" y2="${FRAME.top + FRAME.height}" stroke="#eceff3"/>`);
      parts.push(`<text x="${f(sx(t))}" y="${FRAME.top + FRAME.height + 13}" text-anchor="middle" fill="#444">${escape((x.format || String)(t))}</text>`);
    }
    for (const t of y.ticks || ticks(y.min, y.max, 4)) {
      parts.push(`<line x1="${FRAME.left}" y1="${f(sy(t))}" x2="${FRAME.left + FRAME.width}" y2="${f(sy(t))}" stroke="#eceff3"/>`);
      parts.push(`<text x="${FRAME.left - 4}" y="${f(sy(t) + 4)}" text-anchor="end" fill="#444">${escape((y.format || String)(t))}</text>`);
    }
    parts.push(`<text x="${FRAME.left + FRAME.width / 2}" y="${HEIGHT - 6}" text-anchor="middle" fill="#444">${escape(x.title)}</text>`);
    parts.push(`<text transform="translate(11 ${FRAME.top + FRAME.height / 2}) rotate(-90)" text-anchor="middle" fill="#444">${escape(y.title)}</text>`);
    parts.push(`<g clip-path="inset(0)">`);
    for (const band of plan.bands || []) {
      if (band.points.length === 0) continue;
      const upper = band.points.map((p) => `${f(sx(p[0]))},${f(clampY(p[2]))}`);
      const lower = band.points.slice().reverse().map((p) => `${f(sx(p[0]))},${f(clampY(p[1]))}`);
      parts.push(`<polygon points="${upper.concat(lower).join(' ')}" fill="${band.color}" fill-opacity="0.15" stroke="none"/>`);
    }
    for (const bar of plan.bars || []) {
      const top = clampY(bar.height), bottom = clampY(0);
      parts.push(`<rect x="${f(sx(bar.x0))}" y="${f(top)}" width="${f(Math.max(sx(bar.x1) - sx(bar.x0), 1))}"` +
        ` height="${f(Math.max(bottom - top, 0))}" fill="${bar.color}" data-series="${escape(bar.series || '')}"/>`);
    }
    for (const range of plan.ranges || []) {
      const yy = f(sy(range.y));
      parts.push(`<line x1="${f(sx(range.low))}" y1="${yy}" x2="${f(sx(range.high))}" y2="${yy}" stroke="${range.color}" stroke-width="6" stroke-opacity="0.35"/>`);
      parts.push(`<circle cx="${f(sx(range.middle))}" cy="${yy}" r="5" fill="${range.color}" data-series="${escape(range.series || '')}"/>`);
      parts.push(`<text x="${FRAME.left + 4}" y="${f(sy(range.y) - 7)}" fill="${range.color}">${escape(range.label)}</text>`);
    }
    for (const line of plan.lines || []) {
      if (line.points.length === 0) continue;
      const d = line.points.map((p, i) => `${i ? 'L' : 'M'}${f(sx(p[0]))},${f(clampY(p[1]))}`).join('');
      parts.push(`<path d="${d}" fill="none" stroke="${line.color}" stroke-width="2.2"` +
        `${line.dashed ? ' stroke-dasharray="7 4"' : ''} data-series="${escape(line.series || '')}"/>`);
    }
    for (const dot of plan.dots || [])
      parts.push(`<circle cx="${f(sx(dot.x))}" cy="${f(clampY(dot.y))}" r="2" fill="${dot.color}"/>`);
    parts.push('</g></svg>');
    const legend = (plan.legend || []).map((item) =>
      `<span class="${item.dashed ? 'dashed' : ''}" style="--c:${item.color}">${escape(item.label)}</span>`).join('');
    return `<div class="chart" id="chart-${plan.id}"><h2>${escape(plan.title)}</h2>` +
      `<p class="note">${escape(plan.note || '')}</p>${parts.join('')}<div class="legend">${legend}</div></div>`;
  }

  return { chart, ticks, rounded };
})();
