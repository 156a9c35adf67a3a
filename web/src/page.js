// The certificate viewer: the input's octets go to the WebAssembly build of
// the files layer and the inspection (velt_web.cpp), the fingerprints come
// from WebCrypto, and each entry's JSON, the object `velt info --json`
// prints, is drawn into #result. Nothing is sent anywhere.
(function () {
  'use strict';

  const SHA1_SIZE = 20;
  const SHA256_SIZE = 32;
  // A bundle's entries drawn at most; the rest are counted.
  const MAX_SHOWN = 200;
  // Rows of the hex view before and after the failing octet.
  const HEX_ROWS_BEFORE = 8;
  const HEX_ROWS_AFTER = 16;

  const engine = createVeltModule();

  // ---- Reading through the module.

  function digest(name, octets) {
    return crypto.subtle.digest(name, octets).then((d) => new Uint8Array(d));
  }

  function cString(module, pointer) {
    if (!pointer) throw new Error('the page ran out of memory');
    return module.UTF8ToString(pointer);
  }

  // Entry i's octets, and the promise of its digests when it decoded.
  function prepareEntry(module, reading, i) {
    const parsed = module._velt_web_inspect(reading, i);
    if (parsed < 0) throw new Error('the page ran out of memory');
    const at = module._velt_web_octets(reading, i);
    const octets = module.HEAPU8.slice(at, at + module._velt_web_octets_size(reading, i));
    if (!parsed) return { octets: octets, digests: null };
    const keyAt = module._velt_web_key_offset(reading, i);
    const keySize = module._velt_web_key_size(reading, i);
    return {
      octets: octets,
      digests: Promise.all([
        digest('SHA-1', octets),
        digest('SHA-256', octets),
        keySize ? digest('SHA-256', octets.subarray(keyAt, keyAt + keySize)) : null,
      ]),
    };
  }

  // Entry i's JSON, with its digests when it decoded; for a refusal, the
  // outline of its elements too.
  function finishEntry(module, reading, i, octets, digests) {
    if (!digests) {
      return {
        json: cString(module, module._velt_web_json(reading, i, 0, 0, 0)),
        octets: octets,
        outline: JSON.parse(cString(module, module._velt_web_outline(reading, i))),
      };
    }
    const buffer = module._malloc(SHA1_SIZE + 2 * SHA256_SIZE);
    try {
      module.HEAPU8.set(digests[0], buffer);
      module.HEAPU8.set(digests[1], buffer + SHA1_SIZE);
      if (digests[2]) module.HEAPU8.set(digests[2], buffer + SHA1_SIZE + SHA256_SIZE);
      const pin = digests[2] ? buffer + SHA1_SIZE + SHA256_SIZE : 0;
      const json = module._velt_web_json(reading, i, buffer, buffer + SHA1_SIZE, pin);
      return { json: cString(module, json), octets: octets };
    } finally {
      module._free(buffer);
    }
  }

  // The first `limit` entries of an input, and how many it holds. Every
  // entry's digests are asked for at once: WebCrypto works on them
  // together.
  async function readEntries(bytes, limit) {
    const module = await engine;
    const input = module._malloc(Math.max(bytes.length, 1));
    module.HEAPU8.set(bytes, input);
    const reading = module._velt_web_read(input, bytes.length);
    module._free(input);
    if (!reading) throw new Error('the page ran out of memory');
    try {
      const total = module._velt_web_count(reading);
      const prepared = [];
      for (let i = 0; i < Math.min(total, limit); i++) prepared.push(prepareEntry(module, reading, i));
      const digests = await Promise.all(prepared.map((p) => p.digests));
      const entries = prepared.map((p, i) => finishEntry(module, reading, i, p.octets, digests[i]));
      return { entries: entries, total: total };
    } finally {
      module._velt_web_free(reading);
    }
  }

  // Pasted text as octets. Bare base64 (a certificate's starts with "MI",
  // its SEQUENCE header) is read as one certificate block would be.
  function textOctets(text) {
    if (!text.includes('-----BEGIN') && /^\s*MI[A-Za-z0-9+\/=\s]*$/.test(text))
      text = '-----BEGIN CERTIFICATE-----\n' + text.trim() + '\n-----END CERTIFICATE-----\n';
    return new TextEncoder().encode(text);
  }

  // ---- Drawing.

  function el(tag, attributes, ...children) {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes || {})) {
      if (name === 'text') node.textContent = value;
      else node.setAttribute(name, value);
    }
    for (const child of children) if (child != null) node.append(child);
    return node;
  }

  function fields(rows) {
    const list = el('dl', { class: 'fields' });
    for (const [name, value] of rows) {
      if (value == null) continue;
      list.append(el('dt', { text: name }), el('dd', {}, value));
    }
    return list;
  }

  const hex = (text) => el('code', { class: 'hex', text: text });

  // An extension's decoded value, whatever its shape.
  function value(v) {
    if (v === null || v === undefined) return el('span', { class: 'muted', text: 'none' });
    if (Array.isArray(v)) {
      if (v.length === 0) return el('span', { class: 'muted', text: 'empty' });
      // Lists of records (policies, distribution points) as blocks of
      // their own; lists of words and names as bullets.
      const records = v.some((item) => item !== null && typeof item === 'object' && !isTyped(item) &&
        !isNamedOid(item));
      return el('ul', { class: records ? 'value records' : 'value' },
        ...v.map((item) => el('li', {}, value(item))));
    }
    if (typeof v !== 'object') return document.createTextNode(String(v));
    const keys = Object.keys(v);
    if (isTyped(v)) return document.createTextNode(v.type + ': ' + v.value);
    if (isNamedOid(v)) return oidText(v);
    const list = el('dl', { class: 'value' });
    for (const key of keys) list.append(el('dt', { text: key }), el('dd', {}, value(v[key])));
    return list;
  }

  // A general name, or any other typed value: "dNSName: example.com".
  function isTyped(v) {
    return Object.keys(v).length === 2 && 'type' in v && 'value' in v && typeof v.value !== 'object';
  }

  function isNamedOid(v) {
    return Object.keys(v).length === 2 && 'oid' in v && 'name' in v;
  }

  function oidText(named) {
    return document.createTextNode(named.name ? named.name + ' (' + named.oid + ')' : named.oid);
  }

  function timeLeft(notAfter, notBefore) {
    const now = Date.now();
    const day = 86400e3;
    const span = (ms) => {
      const days = Math.floor(ms / day);
      if (days < 1) return Math.max(1, Math.floor(ms / 3600e3)) + ' hours';
      if (days < 730) return days + ' days';
      return Math.floor(days / 365.25) + ' years';
    };
    if (Date.parse(notBefore) > now)
      return el('span', { class: 'expired', text: 'not valid before ' + notBefore + ' (in ' + span(Date.parse(notBefore) - now) + ')' });
    const left = Date.parse(notAfter) - now;
    if (!(left > 0)) return el('span', { class: 'expired', text: 'expired ' + span(-left) + ' ago' });
    return el('span', { class: 'valid', text: span(left) + ' left' });
  }

  function copyButton(label, text) {
    const button = el('button', { type: 'button', 'aria-label': 'Copy the ' + label, text: 'Copy' });
    button.addEventListener('click', () => {
      navigator.clipboard.writeText(text).then(
        () => { button.textContent = 'Copied'; },
        () => { button.textContent = 'Not copied'; });
      setTimeout(() => { button.textContent = 'Copy'; }, 1500);
    });
    return button;
  }

  function fingerprint(label, text) {
    if (!text) return null;
    return el('div', { class: 'fingerprint' }, hex(text), copyButton(label, text));
  }

  // The name a certificate goes by: its subject's last common name, else
  // the whole subject.
  function commonName(name) {
    const names = [].concat(...name.rdns).filter((a) => a.name === 'CN' && a.value != null);
    return names.length ? names[names.length - 1].value : name.rfc4514;
  }

  function keyText(key) {
    const parts = [key.type];
    if (key.bits != null) parts.push(key.bits + ' bits');
    if (key.curve && key.curve !== key.type) parts.push(key.curve);
    return parts.join(', ');
  }

  function serialText(serial) {
    return el('span', {}, hex(serial.hex || '0'),
      serial.decimal != null ? el('span', { class: 'muted', text: ' (' + serial.decimal + ')' }) : null);
  }

  function extension(ext) {
    const title = el('div', { class: 'title' }, ext.name || ext.oid,
      ext.name ? el('span', { class: 'muted', text: ' ' + ext.oid }) : null,
      ext.critical ? el('span', { class: 'badge critical', text: 'critical' }) : null);
    const body = 'value' in ext ? value(ext.value) : el('span', {}, 'not decoded: ', hex(ext.der || ''));
    return el('div', { class: 'extension' }, title, body);
  }

  // Findings of one severity, as a list ("deviation" is the inspection's;
  // the linter's severities will sit beside it).
  function findings(title, severity, list) {
    if (!list.length) return null;
    return el('section', { class: 'findings' },
      el('h3', {}, title, el('span', { class: 'badge ' + severity, text: String(list.length) })),
      el('ul', {}, ...list.map((d) => el('li', {},
        el('code', { text: d.code }), ' at ', el('code', { text: d.path || '(top)' }),
        ', offset ' + d.offset + ': ' + d.message + (d.more ? ' (and ' + d.more + ' more)' : '')))));
  }

  function rawJson(json) {
    return el('details', {}, el('summary', { text: 'JSON' }), el('pre', { class: 'json', text: json }));
  }

  function certificateView(c, heading, json) {
    const fp = c.fingerprints || {};
    const key = c.subjectPublicKeyInfo;
    return el('article', { class: 'certificate' },
      el('h2', {}, heading, commonName(c.subject) || el('span', { class: 'muted', text: '(empty subject)' })),
      fields([
        ['Subject', c.subject.rfc4514 || '(empty)'],
        ['Issuer', c.issuer.rfc4514 || '(empty)'],
        ['Valid', el('span', {}, el('span', { class: 'nowrap', text: c.validity.notBefore }), ' to ',
          el('span', { class: 'nowrap', text: c.validity.notAfter }), ' · ',
          timeLeft(c.validity.notAfter, c.validity.notBefore))],
        ['Key', keyText(key)],
        ['Serial', serialText(c.serialNumber)],
        ['Signature', oidText(c.signatureAlgorithm)],
        ['Version', String(c.version)],
        ['SHA-256', fingerprint('SHA-256 fingerprint', fp.sha256)],
        ['SHA-1', fingerprint('SHA-1 fingerprint', fp.sha1)],
        ['Key pin', fingerprint('key pin (SHA-256 of the key, base64)', key.sha256Pin)],
      ]),
      el('h3', { text: 'Extensions (' + c.extensions.length + ')' }),
      c.extensions.length ? el('div', {}, ...c.extensions.map(extension))
        : el('p', { class: 'muted', text: 'none' }),
      // The linter's findings and the path checks will follow the
      // deviations here, a list per severity.
      findings('Deviations from DER', 'error', c.deviations) ||
        el('p', { class: 'muted', text: 'No deviation from DER.' }),
      rawJson(json));
  }

  // The hex view around the failing octet, with the element that starts
  // there (or the octet alone) marked.
  // Sixteen octets a row, eight on a phone's width.
  function hexView(octets, offset, length) {
    const width = window.matchMedia('(max-width: 36rem)').matches ? 8 : 16;
    const first = Math.max(0, Math.floor(offset / width) - HEX_ROWS_BEFORE);
    const last = Math.min(Math.ceil(octets.length / width), Math.floor(offset / width) + HEX_ROWS_AFTER + 1);
    const view = el('div', { class: 'dump', role: 'region', tabindex: '0', 'aria-label': 'Octets around the failure' });
    if (first > 0) view.append('…\n');
    for (let row = first; row < last; row++) {
      // Offsets in decimal, as the refusal and the element list give them.
      view.append(String(row * width).padStart(6, ' ') + '  ');
      // The row in runs: before the element, its first octet, the rest of
      // it, after it; each run one node.
      const end = Math.min(row * width + width, octets.length);
      const runs = [[], [], [], []];
      for (let i = row * width; i < end; i++) {
        const run = i < offset ? 0 : i === offset ? 1 : i < offset + length ? 2 : 3;
        runs[run].push(octets[i].toString(16).padStart(2, '0') + (i % 8 === 7 && i + 1 < end ? ' ' : ''));
      }
      const kinds = [null, 'span', 'mark', null];
      runs.forEach((run, k) => {
        if (!run.length) return;
        const text = run.join(' ');
        view.append(kinds[k] ? el(kinds[k], k === 1 ? { class: 'at', text: text } : { text: text }) : text);
        if (k < 3 && runs.slice(k + 1).some((r) => r.length)) view.append(' ');
      });
      view.append('\n');
    }
    if (last * width < octets.length) view.append('…\n');
    return view;
  }

  // The elements the cursor read, the deepest one holding the failing
  // octet marked; the element at a refusal's offset when one starts there.
  function outlineView(outline, offset, size) {
    let marked = -1;
    outline.forEach(([at, header, length], i) => {
      if (at <= offset && offset < at + Math.max(header + length, 1)) marked = i;
    });
    const view = el('div', { class: 'dump', role: 'region', tabindex: '0', 'aria-label': 'ASN.1 elements' });
    outline.forEach(([at, header, length, depth, type], i) => {
      const held = Math.min(length, size - at - header);
      const text = String(at).padStart(6, ' ') + ' ' + '  '.repeat(depth) +
        (!type ? '(no header reads: ' + length + ' octets left)'
          : type + ' (' + length + (held < length ? ', cut short: ' + held + ' held' : '') + ')');
      view.append(i === marked ? el('mark', { text: text }) : text, '\n');
    });
    return { view: view, marked: marked };
  }

  function rejectionView(error, entry, heading, json) {
    const offset = error.offset;
    // The message tells the octets needed, the tags expected and the
    // component missing in words; only a PEM error's place is told apart.
    const detail = [];
    if (error.line != null) detail.push('line ' + error.line + ', column ' + error.column);
    const view = el('article', { class: 'rejection' },
      el('h2', {}, heading, 'Rejected', el('span', { class: 'badge error', text: error.reason || String(error.code) })),
      fields([
        ['Reason', error.message],
        ['Code', String(error.code)],
        ['Where', el('span', {}, el('code', { text: error.path || '(top)' }), ', offset ' + offset)],
        ['Place', detail.length ? detail.join('; ') : null],
      ]));
    // Octets that hold no certificate, or text whose line and column tell
    // where, have nothing for the views to show.
    const inside = entry.octets.length > 0 && offset >= 0 && offset < entry.octets.length &&
      error.reason !== 'not-a-certificate' && error.reason !== 'bad-pem';
    if (inside && entry.outline) {
      const outline = outlineView(entry.outline, offset, entry.octets.length);
      const element = outline.marked >= 0 && entry.outline[outline.marked][0] === offset
        ? entry.outline[outline.marked] : null;
      const length = element ? element[1] + element[2]
        : error.needed != null ? entry.octets.length - offset : 1;
      view.append(el('h3', { text: 'Octets' }), hexView(entry.octets, offset, length),
        el('h3', { text: 'ASN.1 elements' }), outline.view);
      view.append(rawJson(json));
      return { view: view, outline: outline };
    }
    view.append(rawJson(json));
    return { view: view, outline: null };
  }

  // ---- The page.

  const result = document.getElementById('result');
  const status = document.getElementById('status');
  let generation = 0;
  let lastRender = Promise.resolve();

  function show(bytes, source) {
    const mine = ++generation;
    const done = readEntries(bytes, MAX_SHOWN).then(({ entries, total }) => {
      if (mine !== generation) return;
      const views = [];
      const scrolls = [];
      let parsed = 0;
      entries.forEach((entry, i) => {
        const object = JSON.parse(entry.json);
        parsed += object.status === 'parsed';
        const heading = total > 1 ? el('span', { class: 'muted', text: (i + 1) + ' of ' + total + ' · ' }) : null;
        if (object.status === 'parsed') {
          views.push(certificateView(object, heading, entry.json));
        } else {
          const shown = rejectionView(object.error, entry, heading, entry.json);
          views.push(shown.view);
          if (shown.outline) scrolls.push(shown.outline);
        }
      });
      if (total > entries.length)
        views.push(el('p', { class: 'muted', text: (total - entries.length) + ' more entries not shown' }));
      result.replaceChildren(...views);
      // The marked element in sight inside its own box, not the page moved.
      for (const { view, marked } of scrolls) {
        if (marked < 0) continue;
        const mark = view.querySelector('mark');
        if (mark) view.scrollTop = Math.max(0, mark.offsetTop - view.offsetTop - view.clientHeight / 3);
      }
      status.textContent = source + ': ' + parsed + ' of ' + total + ' decoded';
    }).catch((e) => {
      if (mine !== generation) return;
      result.replaceChildren(el('p', { class: 'rejection', text: String(e) }));
    });
    lastRender = done;
    return done;
  }

  const input = document.getElementById('input');
  input.addEventListener('input', () => {
    if (input.value.trim() === '') {
      ++generation;
      result.replaceChildren();
      status.textContent = 'Ready';
      return;
    }
    show(textOctets(input.value), 'pasted text');
  });

  function openFile(file) {
    if (!file) return;
    file.arrayBuffer().then((buffer) => show(new Uint8Array(buffer), file.name));
  }
  const chooser = document.getElementById('file');
  document.getElementById('open').addEventListener('click', () => chooser.click());
  chooser.addEventListener('change', () => openFile(chooser.files[0]));
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  // Leaving one element for another inside the page fires dragleave too.
  document.addEventListener('dragleave', (event) => {
    if (!event.relatedTarget) document.body.classList.remove('dragging');
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    openFile(event.dataTransfer.files[0]);
  });

  // window.velt.inspect(text): a promise of the JSON text of the text's
  // first entry (a string, so that no integer loses digits);
  // inspectBytes the same for octets. rendered(): the promise of the last
  // drawing the page started.
  window.velt = {
    ready: engine.then(() => {
      status.textContent = 'Ready';
      return true;
    }),
    inspect: (text) => readEntries(textOctets(text), 1).then((r) => r.entries[0].json),
    inspectBytes: (bytes) => readEntries(bytes, 1).then((r) => r.entries[0].json),
    rendered: () => lastRender,
  };
})();
