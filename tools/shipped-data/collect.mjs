// Reads the public web data packages installed in the scratch folder given as the first
// argument, and the W3C DTDs of the folder given as the second (Debian's w3c-sgml-lib),
// and prints one JSON document for the writer program. Everything is sorted so
// that the same inputs always give the same output.
import { createRequire } from 'node:module';
import path from 'node:path';
import { loadCatalog, readTagSet } from './dtd_sets.mjs';
import { readScriptObjectSets } from './ts_lib.mjs';
import { addTagSupport, supportOf } from './bcd.mjs';

const scratch = path.resolve(process.argv[2] ?? '.');
const dtdRoot = process.argv[3] ?? '/usr/share/xml/w3c-sgml-lib/schema/dtd';
const require = createRequire(path.join(scratch, 'package.json'));
const htmlStd = require('@webref/elements/html.json');
const vsHtml = require('@vscode/web-custom-data/data/browsers.html-data.json');
const vsCss = require('@vscode/web-custom-data/data/browsers.css-data.json');
const webrefCss = require('@webref/css/css.json');
const mdnProps = require('mdn-data/css/properties.json');
const mdnSyntaxes = require('mdn-data/css/syntaxes.json');
const colours = require('css-color-names/css-color-names.json');
const bcd = require('@mdn/browser-compat-data');
const { htmlElementAttributes } = await import(
  path.join(scratch, 'node_modules/html-element-attributes/index.js'));

const byName = (a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0);
const text = (d) => (d == null ? '' : typeof d === 'string' ? d : d.value ?? '');
// Descriptions are kept to their first paragraph, on one line.
// Hints show plain text: a Markdown link keeps its words and drops its address.
const oneLine = (s) => text(s).split(/\n\s*\n/)[0].replace(/\s+/g, ' ').trim()
  .replace(/\[([^\]]*)\]\(([^)\s]*)\)/g, '$1');
const uniqSorted = (xs) => [...new Set(xs)].sort();

const valueSets = new Map(vsHtml.valueSets.map((v) => [v.name, v.values.map((x) => x.name)]));
const vsTags = new Map(vsHtml.tags.map((t) => [t.name, t]));
const voidElements = new Set(['area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link',
  'meta', 'source', 'track', 'wbr']);

function attrType(name, valueSet) {
  if (valueSet === 'v') return { type: 'BOOL', values: [] };
  if (valueSet && valueSets.has(valueSet)) return { type: 'ENUM', values: uniqSorted(valueSets.get(valueSet)) };
  if (['href', 'src', 'action', 'cite', 'formaction', 'poster', 'manifest', 'data'].includes(name))
    return { type: name === 'src' || name === 'poster' ? 'URL_IMG' : 'URL', values: [] };
  if (name === 'id') return { type: 'ID', values: [] };
  if (name === 'class') return { type: 'CLASSNAME', values: [] };
  if (name === 'style') return { type: 'STYLE', values: [] };
  if (name === 'lang' || name === 'hreflang' || name === 'srclang') return { type: 'LANGUAGECODE', values: [] };
  if (name === 'charset') return { type: 'CHARSET', values: [] };
  if (name === 'target' || name === 'formtarget') return { type: 'TARGETWINDOW', values: [] };
  if (['width', 'height'].includes(name)) return { type: 'LENGTH', values: [] };
  if (['tabindex', 'colspan', 'rowspan', 'span', 'size', 'maxlength', 'minlength', 'cols', 'rows', 'start']
    .includes(name)) return { type: 'INTEGER', values: [] };
  return { type: 'TEXT', values: [] };
}

// Global attributes of the custom data: "on..." ones are events, the rest attributes of every element.
const globalAttrs = new Map();
const events = new Map();
for (const a of vsHtml.globalAttributes) {
  (a.name.startsWith('on') ? events : globalAttrs).set(a.name, a);
}
for (const g of htmlElementAttributes['*'] ?? []) if (!globalAttrs.has(g)) globalAttrs.set(g, { name: g });

const tags = [];
for (const el of [...htmlStd.elements].sort(byName)) {
  if (el.obsolete) continue;
  const vs = vsTags.get(el.name);
  const attrs = new Map(globalAttrs);
  for (const a of htmlElementAttributes[el.name] ?? []) if (!attrs.has(a)) attrs.set(a, { name: a });
  for (const a of vs?.attributes ?? []) attrs.set(a.name, { ...(attrs.get(a.name) ?? {}), ...a });
  tags.push({
    name: el.name,
    empty: voidElements.has(el.name) || vs?.void === true,
    closeOptional: false,
    content: voidElements.has(el.name) || vs?.void === true ? '' : '*',
    description: oneLine(vs?.description),
    attributes: [...attrs.values()].sort(byName).map((a) => {
      const t = attrType(a.name, a.valueSet);
      return { name: a.name, type: t.type, values: t.values, required: false, description: oneLine(a.description) };
    }),
    events: [...events.values()].sort(byName).map((e) => ({ name: e.name, description: oneLine(e.description) })),
  });
}

// CSS: the names come from the W3C CSS drafts, groups from the reference data, values
// and descriptions from the custom data.
const vsProps = new Map(vsCss.properties.map((p) => [p.name, p]));
const keywordsOf = (syntax) => uniqSorted((syntax ?? '').replace(/<[^>]*>/g, ' ').replace(/'[^']*'/g, ' ')
  .split(/[^a-z0-9-]+/).filter((w) => /^[a-z][a-z0-9-]*$/.test(w)));
// The property index of CSS 2.1, which the level flags are measured against.
const css21Names = new Set(`azimuth background background-attachment background-color background-image
background-position background-repeat border border-bottom border-bottom-color border-bottom-style
border-bottom-width border-collapse border-color border-left border-left-color border-left-style
border-left-width border-right border-right-color border-right-style border-right-width border-spacing
border-style border-top border-top-color border-top-style border-top-width border-width bottom
caption-side clear clip color content counter-increment counter-reset cue cue-after cue-before cursor
direction display elevation empty-cells float font font-family font-size font-style font-variant
font-weight height left letter-spacing line-height list-style list-style-image list-style-position
list-style-type margin margin-bottom margin-left margin-right margin-top max-height max-width min-height
min-width orphans outline outline-color outline-style outline-width overflow padding padding-bottom
padding-left padding-right padding-top page-break-after page-break-before page-break-inside pause
pause-after pause-before pitch pitch-range play-during position quotes richness right speak speak-header
speak-numeral speak-punctuation speech-rate stress table-layout text-align text-decoration text-indent
text-transform top unicode-bidi vertical-align visibility voice-family volume white-space widows width
word-spacing z-index`.split(/\s+/));
// Value kinds: the placeholders a value grammar reaches through its types and the
// properties it names, in the order and form of the CSS definition editor (addresses,
// strings, font families, colours, numbers) with the number units as that editor lists
// them. Function types (calc() and its kin) are not followed.
const typeSyntaxes = new Map(Object.entries(mdnSyntaxes).map(([n, t]) => [n, t.syntax]));
for (const t of webrefCss.types) if (t.syntax) typeSyntaxes.set(t.name, t.syntax);
const propertySyntax = (n) => webrefCss.properties.find((p) => p.name === n)?.syntax ?? mdnProps[n]?.syntax;
const baseKinds = {
  url: ['uri'], image: ['uri-image'], string: ['string'],
  'family-name': ['font-family'], 'generic-family': ['font-family'],
  'font-family-name': ['font-family'], 'generic-font-family': ['font-family'],
  color: ['color'],
  integer: ['number', 'integer'], number: ['number', 'real'], length: ['number', 'length'],
  percentage: ['number', 'percentage'], 'length-percentage': ['number', 'length', 'percentage'],
  time: ['number', 'time'], angle: ['number', 'angle'], frequency: ['number', 'frequency'],
};
const unitOrder = ['integer', 'real', 'length', 'percentage', 'time', 'angle', 'frequency'];
function reachKinds(syntax, seen, out) {
  for (const [, quote, name, fn] of (syntax ?? '').matchAll(/<(')?([a-z0-9-]+)(\(\))?[^>]*>/g)) {
    if (fn) continue;
    const key = (quote ? "'" : '') + name;
    if (seen.has(key)) continue;
    seen.add(key);
    if (!quote && baseKinds[name]) baseKinds[name].forEach((k) => out.add(k));
    else reachKinds(quote ? propertySyntax(name) : typeSyntaxes.get(name), seen, out);
  }
}
function valueKinds(syntax) {
  const kinds = new Set();
  reachKinds(syntax, new Set(), kinds);
  const uri = kinds.has('uri-image') ? 'uri-image' : kinds.has('uri') ? 'uri' : null;
  const placeholders = [uri, 'string', 'font-family', 'color', 'number']
    .filter((k) => k && (k === uri || kinds.has(k))).map((k) => `<${k}>`);
  return { placeholders, units: unitOrder.filter((u) => kinds.has(u)) };
}
// Several blank-separated values: a repeated or combined term in the property's own grammar.
const takesSeveral = (syntax) => /\{\d|\+|\|\||&&/.test(syntax ?? '');

const cssNames = new Set();
for (const p of webrefCss.properties) if (!p.name.startsWith('-')) cssNames.add(p.name);
for (const n of Object.keys(mdnProps)) if (!n.startsWith('-')) cssNames.add(n);
const properties = [];
for (const name of [...cssNames].sort()) {
  const w = webrefCss.properties.find((p) => p.name === name);
  const m = mdnProps[name];
  const v = vsProps.get(name);
  const syntax = w?.syntax ?? m?.syntax;
  const kinds = valueKinds(syntax);
  const values = [...kinds.placeholders, ...uniqSorted([...(v?.values ?? []).map((x) => x.name)
    .filter((x) => !x.startsWith('-')), ...keywordsOf(syntax)])];
  const css21 = css21Names.has(name);
  const longhands = w?.longhands ?? [];
  properties.push({
    name,
    group: (m?.groups ?? ['Other'])[0],
    values,
    description: oneLine(v?.description),
    numberUnits: kinds.units,
    multiple: takesSeveral(syntax),
    inherit: (w?.inherited ?? '') === 'yes' || m?.inherited === true,
    shorthand: longhands.length > 0 || /shorthand/i.test(m?.computed ? String(m.computed) : '') ,
    shorthandProperties: [...longhands].sort(),
    css21,
    css3: !css21 || w !== undefined,
    support: supportOf(bcd.css.properties[name]),
  });
}

// JavaScript globals: the global scope of a page (Window and the mixins it includes, from
// the Web IDL of the web platform) and the global functions and values of ECMAScript.
const idl = await require('@webref/idl').parseAll();
const idlDefs = Object.keys(idl).sort().flatMap((k) => idl[k]);
const idlType = (t) => {
  if (!t) return '';
  let s;
  if (t.union) s = t.idlType.map(idlType).join(' or ');
  else if (t.generic) s = `${t.generic}<${t.idlType.map(idlType).join(', ')}>`;
  else s = typeof t.idlType === 'string' ? t.idlType : idlType(t.idlType);
  return t.nullable ? `${s}?` : s;
};
const scopes = new Set(['Window', ...idlDefs.filter((d) => d.type === 'includes' && d.target === 'Window')
  .map((d) => d.includes).filter((n) => !/EventHandlers$/.test(n))]);
const globals = new Map();
for (const d of idlDefs) {
  if (!['interface', 'interface mixin'].includes(d.type) || !scopes.has(d.name)) continue;
  for (const m of d.members) {
    if (!m.name || m.special === 'static') continue;
    // Of overloads, the one with the most arguments is kept (alert(message) over alert()).
    if (m.type === 'operation' && (globals.get(m.name)?.argCount ?? -1) < m.arguments.length) {
      const args = m.arguments.map((a) => `${a.optional ? 'optional ' : ''}${idlType(a.idlType)}${a.variadic ? '...' : ''} ${a.name}`);
      globals.set(m.name, { name: m.name, kind: 0, arguments: args.join(', '), type: idlType(m.idlType),
        argCount: m.arguments.length });
    } else if (m.type === 'attribute' && !globals.has(m.name)) {
      globals.set(m.name, { name: m.name, kind: 1, arguments: '', type: idlType(m.idlType) });
    }
  }
}
const ecmaFunctions = [['decodeURI', 'encodedURI'], ['decodeURIComponent', 'encodedURIComponent'],
  ['encodeURI', 'uri'], ['encodeURIComponent', 'uriComponent'], ['eval', 'x'], ['isFinite', 'number'],
  ['isNaN', 'number'], ['parseFloat', 'string'], ['parseInt', 'string, radix']];
for (const [name, args] of ecmaFunctions) globals.set(name, { name, kind: 0, arguments: args, type: '' });
for (const name of ['Infinity', 'NaN', 'undefined', 'globalThis'])
  globals.set(name, { name, kind: 1, arguments: '', type: name === 'globalThis' ? 'object' : 'number' });
globals.get('undefined').type = 'undefined';
const scriptGlobals = [...globals.values()].map(({ argCount, ...g }) => g).sort(byName);

// The HTML DOM objects ("JS-html"): the interfaces a page script meets most, each with the
// members of its partials and included mixins (event-handler mixins left out).
const htmlInterfaces = new Set(['Window', 'Document', 'Node', 'Element', 'HTMLElement', 'Event', 'EventTarget',
  'Location', 'History', 'Navigator', 'Screen', 'Storage', 'NodeList', 'HTMLCollection', 'DOMTokenList',
  'CSSStyleDeclaration', 'UIEvent', 'MouseEvent', 'KeyboardEvent', 'FocusEvent', 'InputEvent', 'Text',
  'CharacterData', 'Attr', 'DocumentFragment', 'DOMRect', 'XMLHttpRequest', 'FormData', 'URL',
  'URLSearchParams', 'Response', 'Request', 'Headers', 'Blob', 'File', 'FileList', 'CanvasRenderingContext2D',
  'HTMLFormControlsCollection', 'HTMLOptionsCollection', 'ValidityState', 'DOMStringMap',
  ...htmlStd.elements.map((e) => e.interface).filter((n) => n && n !== 'HTMLUnknownElement')]);
const mixinsOf = (name) => idlDefs.filter((d) => d.type === 'includes' && d.target === name)
  .map((d) => d.includes).filter((n) => !/EventHandlers$/.test(n));
const scriptObjects = [];
for (const name of [...htmlInterfaces].sort()) {
  if (name.includes('_')) continue;
  const parts = idlDefs.filter((d) => (d.type === 'interface' && d.name === name)
    || (d.type === 'interface mixin' && mixinsOf(name).includes(d.name)));
  if (!parts.length) continue;
  const base = parts.find((d) => d.type === 'interface' && !d.partial)?.inheritance ?? '';
  const members = new Map();
  for (const d of parts) for (const m of d.members) {
    if (!m.name || members.has(m.name) && m.type !== 'operation') continue;
    if (m.type === 'operation') {
      if ((members.get(m.name)?.argCount ?? -1) >= m.arguments.length) continue;
      members.set(m.name, { name: m.name, kind: 1, argCount: m.arguments.length, static: m.special === 'static',
        arguments: m.arguments.map((a) => `${a.optional ? 'optional ' : ''}${idlType(a.idlType)}${a.variadic ? '...' : ''} ${a.name}`).join(', '),
        type: idlType(m.idlType) });
    } else if (m.type === 'attribute') {
      members.set(m.name, { name: m.name, kind: 0, argCount: 0, static: m.special === 'static', arguments: '',
        type: idlType(m.idlType) });
    } else if (m.type === 'const') {
      members.set(m.name, { name: m.name, kind: 0, argCount: 0, static: true, arguments: '', type: idlType(m.idlType) });
    }
  }
  scriptObjects.push({ name, description: base ? `Inherits from ${base}.` : '',
    // Types name objects, so a nullable mark is dropped.
    members: [...members.values()].map(({ argCount, ...m }) => ({ ...m, type: m.type.replace(/\?$/, '') }))
      .sort(byName) });
}
const objectNames = new Set(scriptObjects.map((o) => o.name));
const scriptRoot = [...globals.values()].filter((g) => g.kind === 1 && objectNames.has(g.type.replace(/\?$/, '')))
  .map((g) => ({ name: g.name, type: g.type.replace(/\?$/, '') })).sort(byName);
scriptRoot.push({ name: 'window', type: 'Window' });
scriptRoot.sort(byName);

const colourList = Object.keys(colours).sort().map((n) => ({ name: n, value: colours[n] }));

const tagSets = [{
  name: 'HTML 5', description: 'HTML 5 (the HTML living standard)', isXml: false, bindToRootTag: false,
  rootTag: 'html', docTypes: [], namespaces: [], tags,
}];
// The older languages, from their DTDs.
const catalog = loadCatalog(dtdRoot);
const dtdSets = [
  ['HTML 4.01', 'HTML 4.01 (Strict, Transitional and Frameset)', false, false, 'html',
    ['-//W3C//DTD HTML 4.01//EN', '-//W3C//DTD HTML 4.01 Transitional//EN', '-//W3C//DTD HTML 4.01 Frameset//EN'],
    [], 'REC-html401-19991224/frameset.dtd'],
  ['XHTML 1.0', 'XHTML 1.0 (Strict, Transitional and Frameset)', true, false, 'html',
    ['-//W3C//DTD XHTML 1.0 Strict//EN', '-//W3C//DTD XHTML 1.0 Transitional//EN',
      '-//W3C//DTD XHTML 1.0 Frameset//EN'], ['http://www.w3.org/1999/xhtml'],
    'REC-xhtml1-20020801/xhtml1-frameset.dtd'],
  ['XHTML 1.1', 'XHTML 1.1', true, false, 'html', ['-//W3C//DTD XHTML 1.1//EN'], [],
    'REC-xhtml11-20101123/xhtml11.dtd'],
  ['SVG 1.1', 'SVG 1.1', true, true, 'svg', ['-//W3C//DTD SVG 1.1//EN'], ['http://www.w3.org/2000/svg'],
    'REC-SVG11-20110816/svg11.dtd'],
  ['MathML', 'MathML 2.0', true, true, 'math', ['-//W3C//DTD MathML 2.0//EN'],
    ['http://www.w3.org/1998/Math/MathML'], 'XX-MathML2-20031104/mathml2.dtd'],
];
for (const [name, description, isXml, bindToRootTag, rootTag, docTypes, namespaces, file] of dtdSets) {
  const tags = readTagSet(dtdRoot, catalog, [file], { lowerCase: !isXml, overrides: {}, valueType: attrType });
  // The frameset DTD gives HTML only (HEAD, FRAMESET); the set also stands for the strict and
  // transitional types, whose HTML holds a BODY.
  if (file.endsWith('frameset.dtd')) {
    const html = tags.find((t) => t.name.toLowerCase() === 'html');
    if (html && !html.content.split(',').includes('body')) html.content = html.content.replace(/^head,/, 'head,body,');
  }
  tagSets.push({ name, description, isXml, bindToRootTag, rootTag, docTypes, namespaces, tags });
}

for (const set of tagSets) addTagSupport(bcd, set);

// The ECMAScript built-in objects ("JS-core", "JS-regexp") from TypeScript's library declarations.
const ts = require('typescript');
const scriptObjectSets = [{ name: 'JS-html', root: scriptRoot, objects: scriptObjects },
  ...readScriptObjectSets(ts, path.dirname(require.resolve('typescript/lib/lib.es5.d.ts')))];

process.stdout.write(JSON.stringify({ tagSets, scriptGlobals, scriptObjectSets, css: { properties },
  colours: colourList }, null, 1) + '\n');
