// Browser support codes from @mdn/browser-compat-data. The program's codes name old
// browsers: Internet Explorer 3.0-6.0, Netscape 4.0-7.0, Opera 3.5-7.0 and Safari 1.2.
// The compat data no longer records exact versions that old for many features: it says
// "≤11", or "15" for Opera where the Presto history was dropped (15 was the first Blink
// Opera). A code is left out when the data says for sure that the browser did not have
// the feature in that version: added later, removed by then, never added, or only behind
// a prefix or a flag. Where the data cannot tell, the feature's age decides: a feature
// that Firefox 1 or Internet Explorer 6 had fully, for sure, counts as supported, a newer one not.
// Netscape 6 and 7 were Gecko browsers and follow Firefox 1; Netscape 4 needs both
// Firefox 1 and Internet Explorer 4 (what neither engine of that time had, it lacked too).
// A feature no code is left out for is "*".
const codes = [
  ['ie30', 'ie', '3'], ['ie40', 'ie', '4'], ['ie50', 'ie', '5'], ['ie55', 'ie', '5.5'], ['ie60', 'ie', '6'],
  ['nn40', 'firefox', '1', 'ie', '4'], ['nn60', 'firefox', '1'], ['nn70', 'firefox', '1'],
  ['op35', 'opera', '3.5'], ['op40', 'opera', '4'], ['op50', 'opera', '5'], ['op60', 'opera', '6'],
  ['op70', 'opera', '7'], ['sf12', 'safari', '1.2'],
];

// Versions compare part by part as numbers; "preview" is later than any release.
const compareVersions = (a, b) => {
  const pa = a.split('.').map(Number);
  const pb = b.split('.').map(Number);
  for (let i = 0; i < Math.max(pa.length, pb.length); ++i) {
    const d = (pa[i] ?? 0) - (pb[i] ?? 0);
    if (d) return d;
  }
  return 0;
};

// 'yes', 'partial', 'no' or 'unknown' for one browser version.
function statusAt(statements, version, opera = false) {
  if (statements === undefined) return 'unknown';
  const list = (Array.isArray(statements) ? statements : [statements])
    .filter((s) => !s.prefix && !s.alternative_name && !s.flags);
  if (!list.length) return 'no';
  let best = 'no';
  for (const s of list) {
    const added = s.version_added;
    if (added === false) continue;
    if (added === null || added === true || typeof added !== 'string' || added.startsWith('≤')
      || (opera && added === '15')) return 'unknown';
    if (added === 'preview' || compareVersions(added, version) > 0) continue;
    const removed = s.version_removed;
    if (typeof removed === 'string' && !removed.startsWith('≤') && removed !== 'preview'
      && compareVersions(removed, version) <= 0) continue;
    if (!s.partial_implementation) return 'yes';
    best = 'partial';
  }
  return best;
}

// The support text of one compat entry (an object with __compat), "*" when there is none.
export function supportOf(entry) {
  const support = entry?.__compat?.support;
  if (!support) return '*';
  const old = statusAt(support.firefox, '1') === 'yes' || statusAt(support.ie, '6') === 'yes';
  const at = (browser, version) => {
    const s = statusAt(support[browser], version, browser === 'opera');
    return s === 'unknown' ? (old ? 'yes' : 'no') : s;
  };
  const items = [];
  let all = true;
  for (const [code, browser, version, browser2, version2] of codes) {
    let status = at(browser, version);
    if (browser2 && status !== 'no') {
      const second = at(browser2, version2);
      if (second !== 'yes') status = second;
    }
    if (status === 'no') all = false;
    else if (status === 'partial') {
      all = false;
      items.push(`${code}!`);
    } else items.push(code);
  }
  return all ? '*' : items.join('|');
}

// The compat subtree of the elements and global attributes of a tag set's language.
export function compatOfSet(bcd, setName) {
  if (setName === 'SVG 1.1') return bcd.svg;
  if (setName === 'MathML') return bcd.mathml;
  return bcd.html;
}

// Fills the support fields of a tag set's tags and attributes (events keep "*": the compat
// data files them under the DOM interfaces, not under the elements).
export function addTagSupport(bcd, set) {
  const tree = compatOfSet(bcd, set.name);
  // SVG names keep their letter case (linearGradient, viewBox); HTML names are lower case.
  const find = (table, name) => {
    const entry = table?.[name] ?? table?.[name.toLowerCase()];
    return entry?.__compat ? entry : undefined;
  };
  for (const tag of set.tags) {
    const element = find(tree.elements, tag.name);
    tag.support = supportOf(element);
    for (const attr of tag.attributes)
      attr.support = supportOf(find(element, attr.name) ?? find(tree.global_attributes, attr.name));
  }
}
