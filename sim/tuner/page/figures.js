// The figures: when tiredness comes, the charts, and the status line.

function run(setName) {
  const set = state.sets[setName];
  return set && set.result && set.result.preview && set.result.preview.runs ? set.result.preview.runs[0] : null;
}

function shownSets() {
  return ['A', 'B'].filter((name) => run(name));
}

// The three moments: the spread from the figures, the words from the engine,
// as torporline-sim's short preview gives them.
function moments(setName) {
  const r = run(setName);
  const brief = state.sets[setName].result.brief || [];
  return [
    { level: 'tired', spread: r.figures.reached.tired.playHours, text: brief[0] || '' },
    { level: 'veryTired', spread: r.figures.reached.veryTired.playHours, text: brief[1] || '' },
    { level: 'firstPassOut', spread: r.figures.firstPassOutHours, text: brief[2] || '' },
  ];
}

function spreadText(spread) {
  if (!spread || !spread.sessions) return '';
  const m = (h) => Math.round(h * 60);
  return `p10 to p90: ${m(spread.p10)} to ${m(spread.p90)} minutes of play`;
}

function renderMoments(sets) {
  const names = { tired: 'tired', veryTired: 'very tired', firstPassOut: 'first pass-out' };
  const columns = sets.map((name) => ({ name, rows: moments(name) }));
  const head = `<tr><th></th>${columns.map((c) => `<th class="set-${c.name.toLowerCase()}">${escape(labelOf(c.name))}</th>`).join('')}</tr>`;
  const body = Object.keys(names).map((level, i) => `<tr><th>${names[level]}</th>${columns.map((c) =>
    `<td data-set="${c.name}" data-level="${level}"><span class="moment">${escape(c.rows[i].text)}</span>` +
    `<br><span class="spread">${escape(spreadText(c.rows[i].spread))}</span></td>`).join('')}</tr>`).join('');
  $('moments').innerHTML = head + body;
}

function legendOf(sets, make) {
  const out = [];
  for (const name of sets) out.push(...make(name));
  return out;
}

function renderCharts(sets) {
  const hours = state.sets[sets[0]].result.preview.options.hours;
  const dashed = (name) => name === 'B';
  const charts = [];
  const hourAxis = { min: 0, max: hours, title: 'hours of play' };

  // When tiredness sets in: the median and the p10 to p90 range of each level.
  {
    const ranges = [];
    let row = 0, highest = 10;
    for (const name of sets) {
      for (const m of moments(name)) {
        if (m.spread && m.spread.sessions) {
          ranges.push({ y: row, low: m.spread.p10 * 60, high: m.spread.p90 * 60, middle: m.spread.p50 * 60,
            color: COLORS[name], label: `${({ tired: 'tired', veryTired: 'very tired', firstPassOut: 'first pass-out' })[m.level]}: ${labelOf(name)}`,
            series: `${name}:${m.level}` });
          highest = Math.max(highest, m.spread.p90 * 60);
        }
        row += 1;
      }
    }
    const x = Charts.rounded(0, highest * 1.05, 6);
    charts.push(Charts.chart({ id: 'moments', title: 'When tiredness sets in',
      note: 'the median session (dot) and the middle 80% of sessions (bar); an in-game hour is 2 minutes of play',
      x: { min: 0, max: x.max, title: 'minutes of play' }, y: { min: row - 0.3, max: -0.7, title: '', ticks: [] }, ranges,
      legend: sets.map((name) => ({ label: labelOf(name), color: COLORS[name] })) }));
  }

  // Heavy blinks in each hour of play.
  {
    const lines = [], bands = [];
    let highest = 5;
    for (const name of sets) {
      const byHour = run(name).heavyBlinksByHour;
      const points = byHour.map((s, i) => [i + 0.5, s.mean || 0]);
      bands.push({ color: COLORS[name], points: byHour.map((s, i) => [i + 0.5, s.p10 || 0, s.p90 || 0]) });
      lines.push({ series: `${name}:blinks`, color: COLORS[name], dashed: dashed(name), points });
      for (const s of byHour) highest = Math.max(highest, s.p90 || 0);
    }
    const y = Charts.rounded(0, highest, 4);
    charts.push(Charts.chart({ id: 'blinks', title: 'Heavy blinks per hour of play',
      note: 'the mean over sessions in each hour; the band holds the middle 80% of sessions',
      x: hourAxis, y: { min: 0, max: y.max, title: 'blinks' }, lines, bands,
      legend: sets.map((name) => ({ label: `${labelOf(name)}: ${run(name).figures.heavyBlinksPerHour.mean.toFixed(1)} an hour`, color: COLORS[name], dashed: dashed(name) })) }));
  }

  // The chance of an effect in a minute step, by minutes awake.
  {
    const lines = [], dots = [];
    let lowest = Infinity, highest = -Infinity;
    for (const name of sets) {
      const rows = run(name).chanceByMinutesAwake;
      for (const effect of ['heavyBlink', 'passOut']) {
        const tried = rows.filter((row) => row[effect].tries > 0);
        const color = effect === 'heavyBlink' ? COLORS[name] : (name === 'A' ? '#7b2cbf' : '#8c564b');
        lines.push({ series: `${name}:${effect}`, color, dashed: dashed(name),
          points: tried.map((row) => [row.minutesAwake, 100 * row[effect].exact]) });
        for (const row of tried) {
          if (row[effect].tries >= 20) dots.push({ x: row.minutesAwake, y: 100 * row[effect].hits / row[effect].tries, color });
          lowest = Math.min(lowest, row.minutesAwake);
          highest = Math.max(highest, row.minutesAwake);
        }
      }
    }
    if (!(highest >= lowest)) { lowest = 0; highest = 100; }
    const x = Charts.rounded(lowest, highest, 6);
    charts.push(Charts.chart({ id: 'chances', title: 'Chance in a minute step, by minutes awake',
      note: 'as the plug-in draws (lines) and as the sessions met it (dots), the player being free',
      x: { min: x.min, max: x.max, title: 'minutes awake' }, y: { min: 0, max: 100, title: 'chance', format: (t) => `${t}%` },
      lines, dots,
      legend: legendOf(sets, (name) => [
        { label: `heavy blink: ${labelOf(name)}`, color: COLORS[name], dashed: dashed(name) },
        { label: `pass-out: ${labelOf(name)}`, color: name === 'A' ? '#7b2cbf' : '#8c564b', dashed: dashed(name) }]) }));
  }

  // The cores over a session.
  {
    const lines = [];
    let highest = 100, lowest = 0;
    for (const name of sets) {
      const minutes = run(name).byMinuteOfPlay.filter((m) => m.steps > 0);
      for (let core = 0; core < 3; ++core) {
        const points = minutes.map((m) => [(m.minute + 0.5) / 60, m.coreSum[core] / m.steps]);
        for (const p of points) { highest = Math.max(highest, p[1]); lowest = Math.min(lowest, p[1]); }
        lines.push({ series: `${name}:core${core}`, color: CORE_COLORS[core], dashed: dashed(name), points });
      }
    }
    const y = Charts.rounded(lowest, highest * 1.05, 4);
    charts.push(Charts.chart({ id: 'cores', title: 'The cores over a session',
      note: 'the mean over sessions; the simulation never refills them, the game would with food and sleep',
      x: hourAxis, y: { min: y.min, max: y.max, title: 'core value' }, lines,
      legend: legendOf(sets, (name) => CORE_NAMES.map((core, i) => ({ label: `${core}: ${labelOf(name)}`, color: CORE_COLORS[i], dashed: dashed(name) }))) }));
  }

  // How much of the play the effects take.
  {
    const bars = [];
    let highest = 1;
    const width = 0.8 / sets.length;
    sets.forEach((name, i) => {
      const r = run(name);
      [r.figures.darkShare, r.figures.heldShare].forEach((share, group) => {
        const value = 100 * (share.mean || 0);
        highest = Math.max(highest, value);
        bars.push({ x0: group + 0.1 + i * width, x1: group + 0.1 + (i + 1) * width, height: value, color: COLORS[name],
          series: `${name}:${group ? 'held' : 'dark'}` });
      });
    });
    const y = Charts.rounded(0, highest, 4);
    charts.push(Charts.chart({ id: 'shares', title: 'How much of the play the effects take',
      note: 'the mean share of the play time: the screen fading or black, and the script held (no minute counts)',
      x: { min: 0, max: 2, title: '', ticks: [0.5, 1.5], format: (t) => (t < 1 ? 'screen dark' : 'script held') },
      y: { min: 0, max: y.max, title: 'share of play', format: (t) => `${t}%` }, bars,
      legend: sets.map((name) => { const r = run(name); return { label: `${labelOf(name)}: dark ${(100 * r.figures.darkShare.mean).toFixed(1)}%, held ${(100 * r.figures.heldShare.mean).toFixed(1)}%`, color: COLORS[name] }; }) }));
  }

  // When the first pass-out came.
  {
    const bars = [];
    let highest = 1;
    sets.forEach((name, i) => {
      const histogram = run(name).firstPassOutHistogram;
      const total = Math.max(histogram.sessions.reduce((a, b) => a + b, 0) + run(name).figures.firstPassOutHours.sessionsWithout, 1);
      const binHours = histogram.binMinutes / 60, barHours = binHours / sets.length;
      histogram.sessions.forEach((count, bin) => {
        const share = 100 * count / total;
        highest = Math.max(highest, share);
        if (count > 0) bars.push({ x0: bin * binHours + i * barHours, x1: bin * binHours + (i + 1) * barHours, height: share, color: COLORS[name], series: `${name}:firstPassOut` });
      });
    });
    const y = Charts.rounded(0, highest, 4);
    charts.push(Charts.chart({ id: 'first-pass-out', title: 'When the first pass-out came',
      note: 'the share of sessions in each stretch of play',
      x: hourAxis, y: { min: 0, max: y.max, title: 'sessions', format: (t) => `${t}%` }, bars,
      legend: sets.map((name) => ({ label: `${labelOf(name)}: none in ${(100 * run(name).figures.firstPassOutHours.sessionsWithout / Math.max(state.sets[name].result.preview.options.sessions, 1)).toFixed(1)}%`, color: COLORS[name] })) }));
  }
  $('charts').innerHTML = charts.join('');
}

function render() {
  const sets = shownSets();
  showFileBox();
  if (sets.length === 0) return;
  renderMoments(sets);
  renderCharts(sets);
  const notes = state.sets[sets[0]].result.preview.notModelled || [];
  $('not-modelled').textContent = notes.length ? `What the simulation does not model: ${notes.join(' ')}` : '';
}

function showStatus() {
  const parts = [];
  for (const name of ['A', 'B']) {
    const set = state.sets[name];
    if (!set) continue;
    const computing = state.changedAt[name] !== undefined;
    const shown = set.shown ? `${set.shown.toLocaleString('en')} sessions of ${state.hours} h` : '';
    parts.push(`${labelOf(name)}: ${computing ? 'computing…' : shown}${!computing && set.shown < MOST_SESSIONS ? ', refining' : ''}`);
  }
  const last = state.timings[state.timings.length - 1];
  if (last) parts.push(`last change drawn in ${Math.round(last.ms)} ms`);
  $('status').className = '';
  $('status').textContent = parts.join(' · ');
}

function showError(text) {
  $('status').className = 'error';
  $('status').textContent = text;
}
