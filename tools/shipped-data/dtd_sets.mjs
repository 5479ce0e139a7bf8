// Reads the element and attribute declarations of the W3C DTDs (Debian's w3c-sgml-lib) into
// tag sets: parameter entities (internal and external, found through the package's
// catalog), conditional sections, SGML and XML declaration forms.
import fs from 'node:fs';
import path from 'node:path';

export function loadCatalog(root) {
  const text = fs.readFileSync(path.join(root, 'catalog.xml'), 'utf8');
  const map = new Map();
  for (const m of text.matchAll(/<(public|system)\s+(?:publicId|systemId)="([^"]*)"\s+uri="([^"]*)"/g))
    map.set(m[2], path.join(root, m[3]));
  // The SGML catalog knows the HTML 4 identifiers that the XML one lacks.
  const soc = fs.readFileSync(path.join(root, 'sgml.soc'), 'latin1').replace(/--[\s\S]*?--/g, ' ');
  for (const m of soc.matchAll(/(?:PUBLIC|SYSTEM)\s+"([^"]*)"\s+"([^"]*)"/g))
    if (!map.has(m[1])) map.set(m[1], path.join(root, m[2]));
  return map;
}

function stripSgmlComments(decl) {
  // "-- ... --" pairs outside quotes are comments inside SGML declarations.
  let out = '';
  let i = 0;
  let quote = null;
  while (i < decl.length) {
    const c = decl[i];
    if (quote) { out += c; if (c === quote) quote = null; i++; continue; }
    if (c === '"' || c === "'") { quote = c; out += c; i++; continue; }
    if (decl.startsWith('--', i)) {
      const end = decl.indexOf('--', i + 2);
      i = end < 0 ? decl.length : end + 2;
      out += ' ';
      continue;
    }
    out += c;
    i++;
  }
  return out;
}

function tokens(text) {
  return text.match(/"[^"]*"|'[^']*'|[()|,&+*?]|[^\s()|,&+*?"']+/g) ?? [];
}

export class DtdReader {
  constructor(catalog, entityOverrides = {}) {
    this.catalog = catalog;
    this.pe = new Map(Object.entries(entityOverrides).map(([k, v]) => [k, { value: v }]));
    this.elements = new Map();
    this.attlists = new Map();
    this.order = [];
  }

  resolve(pub, sys, base) {
    if (pub && this.catalog.has(pub)) return this.catalog.get(pub);
    if (sys && this.catalog.has(sys)) return this.catalog.get(sys);
    if (sys && !/^[a-z]+:/.test(sys)) return path.join(path.dirname(base), sys);
    return null;
  }

  expand(text, depth = 0) {
    if (depth > 40) throw new Error('parameter entities nest too deep');
    return text.replace(/%([A-Za-z_][\w.:-]*);?/g, (all, name) => {
      const e = this.pe.get(name);
      if (!e) return all.startsWith('%') && !all.endsWith(';') ? all : '';
      if (e.file) return this.expand(fs.readFileSync(e.file, 'latin1'), depth + 1);
      return this.expand(e.value, depth + 1);
    });
  }

  readFile(file) { this.process(fs.readFileSync(file, 'latin1'), file); }

  process(text, base) {
    let i = 0;
    const n = text.length;
    while (i < n) {
      if (/\s/.test(text[i])) { i++; continue; }
      if (text.startsWith('<!--', i)) { const e = text.indexOf('-->', i + 4); i = e < 0 ? n : e + 3; continue; }
      if (text.startsWith('<?', i)) { const e = text.indexOf('?>', i); i = e < 0 ? n : e + 2; continue; }
      if (text.startsWith('<![', i)) {
        const open = text.indexOf('[', i + 3);
        const keyword = this.expand(text.slice(i + 3, open)).trim().toUpperCase();
        let depth = 1;
        let j = open + 1;
        while (j < n && depth > 0) {
          if (text.startsWith('<![', j)) { depth++; j += 3; } else if (text.startsWith(']]>', j)) { depth--; j += 3; } else j++;
        }
        if (keyword === 'INCLUDE') this.process(text.slice(open + 1, j - 3), base);
        i = j;
        continue;
      }
      if (text.startsWith('<!', i)) {
        let j = i + 2;
        let quote = null;
        let comment = false;
        for (; j < n; j++) {
          const c = text[j];
          if (quote) { if (c === quote) quote = null; continue; }
          if (comment) { if (text.startsWith('--', j)) { comment = false; j++; } continue; }
          if (text.startsWith('--', j) && /^<!(ELEMENT|ATTLIST|ENTITY)/.test(text.slice(i, i + 9))) { comment = true; j++; continue; }
          if (c === '"' || c === "'") { quote = c; continue; }
          if (c === '>') break;
        }
        this.declaration(text.slice(i + 2, j), base);
        i = j + 1;
        continue;
      }
      if (text[i] === '%') {
        const m = /^%([A-Za-z_][\w.:-]*);?/.exec(text.slice(i, i + 200));
        if (m) {
          const e = this.pe.get(m[1]);
          if (e?.file) this.readFile(e.file);
          else if (e) this.process(e.value, base);
          i += m[0].length;
          continue;
        }
      }
      i++;
    }
  }

  declaration(raw, base) {
    const decl = stripSgmlComments(raw);
    const kind = /^\s*([A-Z]+)/.exec(decl)?.[1];
    const rest = decl.replace(/^\s*[A-Z]+/, '');
    if (kind === 'ENTITY') {
      const m = /^\s*%\s+([A-Za-z_][\w.:-]*)\s+([\s\S]*)$/.exec(rest);
      if (!m) return;  // general entities are not needed for the tag sets
      if (this.pe.has(m[1])) return;  // the first declaration wins
      const body = m[2].trim();
      let e;
      const ext = /^(PUBLIC)\s+("[^"]*"|'[^']*')(?:\s+("[^"]*"|'[^']*'))?|^(SYSTEM)\s+("[^"]*"|'[^']*')/.exec(body);
      if (ext) {
        const pub = ext[2] ? ext[2].slice(1, -1) : null;
        const sys = (ext[3] ?? ext[5]) ? (ext[3] ?? ext[5]).slice(1, -1) : null;
        const file = this.resolve(pub, sys, base);
        e = file && fs.existsSync(file) ? { file } : { value: '' };
      } else {
        const q = /^(?:CDATA\s+)?("([^"]*)"|'([^']*)')/.exec(body);
        e = { value: q ? (q[2] ?? q[3]) : '' };
      }
      this.pe.set(m[1], e);
    } else if (kind === 'ELEMENT') {
      const t = tokens(stripSgmlComments(this.expand(rest)));
      const names = [];
      let k = 0;
      if (t[0] === '(') {
        for (k = 1; k < t.length && t[k] !== ')'; k++) if (!'|,&'.includes(t[k])) names.push(t[k]);
        k++;
      } else names.push(t[k++]);
      let closeOptional = false;
      if ((t[k] === '-' || t[k] === 'O') && (t[k + 1] === '-' || t[k + 1] === 'O')) {
        closeOptional = t[k + 1] === 'O';
        k += 2;
      }
      const model = t.slice(k);
      const empty = model[0] === 'EMPTY';
      const any = model[0] === 'ANY';
      const children = [];
      let exclusion = false;
      for (let x = 0; x < model.length; x++) {
        const w = model[x];
        if (w === '-' && model[x + 1] === '(') { exclusion = true; continue; }
        if (w === ')' && exclusion) { exclusion = false; continue; }
        if (exclusion || !/^[A-Za-z]/.test(w) || ['EMPTY', 'ANY', 'CDATA', 'RCDATA'].includes(w)) continue;
        children.push(w);
      }
      for (const name of names) {
        if (this.elements.has(name)) continue;
        this.elements.set(name, { name, empty, closeOptional, any, children: [...new Set(children)] });
        this.order.push(name);
      }
    } else if (kind === 'ATTLIST') {
      const t = tokens(stripSgmlComments(this.expand(rest)));
      const names = [];
      let k = 0;
      if (t[0] === '(') {
        for (k = 1; k < t.length && t[k] !== ')'; k++) if (!'|,&'.includes(t[k])) names.push(t[k]);
        k++;
      } else names.push(t[k++]);
      const attrs = [];
      while (k < t.length) {
        const name = t[k++];
        let type;
        let values = [];
        if (t[k] === '(' || t[k] === 'NOTATION') {
          if (t[k] === 'NOTATION') k++;
          for (k++; k < t.length && t[k] !== ')'; k++) if (t[k] !== '|') values.push(t[k].replace(/^["']|["']$/g, ''));
          k++;
          type = 'ENUM';
        } else type = t[k++];
        let required = false;
        if (t[k] === '#REQUIRED') { required = true; k++; }
        else if (t[k] === '#IMPLIED' || t[k] === '#CURRENT' || t[k] === '#CONREF') k++;
        else if (t[k] === '#FIXED') k += 2;
        else k++;
        if (name && !/^[()|"']/.test(name)) attrs.push({ name, type, values, required });
      }
      for (const el of names) {
        const list = this.attlists.get(el) ?? [];
        for (const a of attrs) if (!list.some((b) => b.name === a.name)) list.push(a);
        this.attlists.set(el, list);
      }
    }
  }
}

// Tags of a set, in name order, from one or more DTD files read in turn.
export function readTagSet(root, catalog, files, { lowerCase, overrides, valueType }) {
  const reader = new DtdReader(catalog, overrides);
  for (const f of files) reader.readFile(path.join(root, f));
  const cased = (s) => (lowerCase ? s.toLowerCase() : s);
  const tags = [...reader.elements.values()].map((el) => {
    const attrs = (reader.attlists.get(el.name) ?? []);
    const plain = attrs.filter((a) => !/^on[a-z]/i.test(a.name));
    const events = attrs.filter((a) => /^on[a-z]/i.test(a.name));
    return {
      name: cased(el.name),
      empty: el.empty,
      closeOptional: el.closeOptional && !el.empty,  // an empty element has no end tag at all
      content: el.any ? '*' : el.children.map(cased).join(','),
      description: '',
      attributes: plain.map((a) => {
        const name = cased(a.name);
        if (a.type === 'ENUM' && a.values.length === 1 && a.values[0].toLowerCase() === name.toLowerCase())
          return { name, type: 'BOOL', values: [], required: a.required, description: '' };
        if (a.type === 'ENUM') return { name, type: 'ENUM', values: a.values.map(cased), required: a.required, description: '' };
        const byName = valueType(name, undefined);
        // These DTDs give "datetime" the one ISO form (%Datetime) that DATETIME checks and picks.
        const type = a.type === 'ID' ? 'ID' : a.type === 'IDREF' || a.type === 'IDREFS' ? 'IDREF'
          : a.type === 'NUMBER' ? 'INTEGER' : name.toLowerCase() === 'datetime' ? 'DATETIME' : byName.type;
        return { name, type, values: [], required: a.required, description: '' };
      }).sort((x, y) => (x.name < y.name ? -1 : x.name > y.name ? 1 : 0)),
      events: events.map((e) => ({ name: cased(e.name), description: '' }))
        .sort((x, y) => (x.name < y.name ? -1 : x.name > y.name ? 1 : 0)),
    };
  });
  tags.sort((x, y) => (x.name < y.name ? -1 : x.name > y.name ? 1 : 0));
  return tags;
}
