// Reads the ECMAScript built-in objects from TypeScript's standard library declarations
// (lib.es5.d.ts and the lib.es2015 ... lib.es2024 feature files) into the script-object
// sets "JS-core" and "JS-regexp": each object with its properties and methods, argument
// lists, result types as object paths, the first paragraph of the doc comment as
// description, and @deprecated marks.
//
// The object model of the sets: a constructor such as String is one object whose instance
// members (interface String) are plain and whose constructor members (StringConstructor)
// are static; code insight lists the static ones after the bare name and the instance ones
// for a value of that type. Math, JSON and Reflect are single objects reachable from the
// global scope, so they are root items with plain members.
import fs from 'node:fs';
import path from 'node:path';

const typedArrays = ['Int8Array', 'Uint8Array', 'Uint8ClampedArray', 'Int16Array', 'Uint16Array', 'Int32Array',
  'Uint32Array', 'Float32Array', 'Float64Array', 'BigInt64Array', 'BigUint64Array'];
const coreConstructors = ['Object', 'Function', 'Array', 'String', 'Number', 'Boolean', 'Symbol', 'BigInt', 'Date',
  'Error', 'EvalError', 'RangeError', 'ReferenceError', 'SyntaxError', 'TypeError', 'URIError', 'AggregateError',
  'Promise', 'Map', 'Set', 'WeakMap', 'WeakSet', 'WeakRef', 'FinalizationRegistry', 'ArrayBuffer', 'DataView',
  'Proxy', ...typedArrays];
const coreSingletons = ['Math', 'JSON', 'Reflect'];
const regexpConstructors = ['RegExp'];
// Result objects of regular-expression matching: arrays of strings with extra members.
const regexpResults = ['RegExpMatchArray', 'RegExpExecArray', 'RegExpIndicesArray'];

// The lib files that define the finished language editions, in a fixed order: ES5 first,
// then the feature files by name. Aggregates (lib.es2015.d.ts), the "full" files (which
// pull in the DOM) and the internationalisation API are left out.
function libFiles(libDir) {
  const features = fs.readdirSync(libDir)
    .filter((f) => /^lib\.es20(1[5-9]|2[0-4])\.[a-z.]+\.d\.ts$/.test(f))
    .filter((f) => !/\.(full|intl)\.d\.ts$/.test(f))
    .sort();
  return ['lib.es5.d.ts', ...features].map((f) => path.join(libDir, f));
}

const oneLine = (s) => String(s ?? '').split(/\n\s*\n/)[0].replace(/\s+/g, ' ').trim();

export function readScriptObjectSets(ts, libDir) {
  const interfaces = new Map();  // name -> [declaration]
  const namespaces = new Map();  // name -> [function declaration]
  const variables = new Map();  // name -> declaration statement (declare var String: ...)
  for (const file of libFiles(libDir)) {
    const source = ts.createSourceFile(file, fs.readFileSync(file, 'utf8'), ts.ScriptTarget.Latest, true);
    for (const st of source.statements) {
      if (ts.isInterfaceDeclaration(st)) {
        if (!interfaces.has(st.name.text)) interfaces.set(st.name.text, []);
        interfaces.get(st.name.text).push(st);
      } else if (ts.isModuleDeclaration(st) && st.body && ts.isModuleBlock(st.body)) {
        if (!namespaces.has(st.name.text)) namespaces.set(st.name.text, []);
        for (const f of st.body.statements) if (ts.isFunctionDeclaration(f) && f.name) namespaces.get(st.name.text).push(f);
        if (!variables.has(st.name.text)) variables.set(st.name.text, st);
      } else if (ts.isVariableStatement(st)) {
        for (const d of st.declarationList.declarations)
          if (ts.isIdentifier(d.name) && !variables.has(d.name.text)) variables.set(d.name.text, st);
      }
    }
  }

  const docOf = (node) => {
    const docs = node.jsDoc ?? [];
    const last = docs[docs.length - 1];
    if (!last) return { description: '', deprecated: false };
    const comment = typeof last.comment === 'string' ? last.comment : ts.getTextOfJSDocComment(last.comment);
    const deprecatedTag = (last.tags ?? []).find((t) => t.tagName.text === 'deprecated');
    const note = deprecatedTag ? (typeof deprecatedTag.comment === 'string' ? deprecatedTag.comment
      : ts.getTextOfJSDocComment(deprecatedTag.comment)) : '';
    return { description: oneLine(comment) || oneLine(note), deprecated: deprecatedTag !== undefined };
  };

  // The element type of interfaces that are arrays with extra members (RegExpMatchArray).
  const arrayItemOf = new Map();
  const heritageOf = (name) => (interfaces.get(name) ?? []).flatMap((d) => d.heritageClauses ?? [])
    .flatMap((h) => h.types);

  // A type as an object path: { type, item } where item is the element type of an array.
  const mapType = (node, ctx) => {
    if (!node) return { type: '', item: '' };
    const K = ts.SyntaxKind;
    switch (node.kind) {
      case K.StringKeyword: return { type: 'String', item: '' };
      case K.NumberKeyword: return { type: 'Number', item: '' };
      case K.BooleanKeyword: return { type: 'Boolean', item: '' };
      case K.BigIntKeyword: return { type: 'BigInt', item: '' };
      case K.SymbolKeyword: return { type: 'Symbol', item: '' };
      case K.ObjectKeyword: case K.TypeLiteral: return { type: 'Object', item: '' };
      case K.VoidKeyword: case K.UndefinedKeyword: return { type: 'undefined', item: '' };
      case K.FunctionType: case K.ConstructorType: return { type: 'Function', item: '' };
      case K.TypePredicate: return { type: 'Boolean', item: '' };
      case K.ThisType: return { type: ctx.owner, item: ctx.ownerItem };
      case K.ParenthesizedType: return mapType(node.type, ctx);
      case K.TypeOperator: return mapType(node.type, ctx);
      case K.ArrayType: return { type: 'Array', item: mapType(node.elementType, ctx).type };
      case K.TupleType: return { type: 'Array', item: '' };
      case K.LiteralType: {
        const l = node.literal.kind;
        if (l === K.StringLiteral) return { type: 'String', item: '' };
        if (l === K.NumericLiteral) return { type: 'Number', item: '' };
        if (l === K.TrueKeyword || l === K.FalseKeyword) return { type: 'Boolean', item: '' };
        return { type: '', item: '' };
      }
      case K.UnionType: {
        const parts = node.types.filter((t) => !(t.kind === K.UndefinedKeyword
          || (t.kind === K.LiteralType && t.literal.kind === K.NullKeyword)));
        const mapped = parts.map((t) => mapType(t, ctx));
        const first = mapped[0];
        return first && mapped.every((m) => m.type === first.type && m.item === first.item) ? first : { type: '', item: '' };
      }
      case K.TypeReference: {
        const name = node.typeName.getText();
        if (ctx.typeParams.has(name)) return { type: '', item: '' };
        const args = node.typeArguments ?? [];
        if (['Array', 'ReadonlyArray', 'ConcatArray'].includes(name))
          return { type: 'Array', item: args.length ? mapType(args[0], ctx).type : '' };
        if (name === 'TemplateStringsArray') return { type: 'Array', item: 'String' };
        if (name === 'PromiseLike') return { type: 'Promise', item: '' };
        if (name === 'ArrayLike') return { type: '', item: '' };
        return { type: name, item: arrayItemOf.get(name) ?? '' };
      }
      default: return { type: '', item: '' };
    }
  };
  for (const name of regexpResults) {
    const base = heritageOf(name).find((t) => t.expression.getText() === 'Array');
    if (base) arrayItemOf.set(name, mapType(base.typeArguments?.[0], { typeParams: new Set() }).type);
  }

  const namesOf = (list) => new Set((list ?? []).map((p) => p.name.text));
  const argumentsOf = (params) => params.filter((p) => p.name.getText() !== 'this')
    .map((p) => p.getText().replace(/\s+/g, ' ')).join(', ');

  // Members of the declarations of one interface and those it extends, merged: of overloads
  // the one with the most arguments is kept (the first of equals), a property wins over nothing.
  const collect = (name, isStatic, members, ctx, seen = new Set()) => {
    if (seen.has(name)) return;
    seen.add(name);
    for (const decl of interfaces.get(name) ?? []) {
      const declCtx = { ...ctx, typeParams: new Set([...ctx.typeParams, ...namesOf(decl.typeParameters)]) };
      for (const m of decl.members) {
        // Computed names ([Symbol.iterator]) and quoted names that are no identifier ("$&") are
        // not reachable by a dotted path.
        if (!m.name || !(ts.isIdentifier(m.name) || ts.isStringLiteral(m.name))) continue;
        const memberName = m.name.text;
        if (!/^[A-Za-z_$][A-Za-z0-9_$]*$/.test(memberName)) continue;
        const doc = docOf(m);
        if (ts.isMethodSignature(m)) {
          const args = m.parameters.filter((p) => p.name.getText() !== 'this').length;
          const known = members.get(memberName);
          if (known && (known.kind === 0 || known.argCount >= args)) continue;
          const t = mapType(m.type, { ...declCtx, typeParams: new Set([...declCtx.typeParams, ...namesOf(m.typeParameters)]) });
          members.set(memberName, { name: memberName, kind: 1, argCount: args, arguments: argumentsOf(m.parameters),
            type: t.type, typeOfItem: t.item, static: isStatic,
            description: doc.description || known?.description || '', deprecated: doc.deprecated });
        } else if (ts.isPropertySignature(m) || ts.isGetAccessorDeclaration(m)) {
          if (members.has(memberName)) continue;
          const t = mapType(m.type, declCtx);
          members.set(memberName, { name: memberName, kind: 0, argCount: 0, arguments: '', type: t.type,
            typeOfItem: t.item, static: isStatic, description: doc.description, deprecated: doc.deprecated });
        }
      }
    }
    for (const h of heritageOf(name)) {
      const base = h.expression.getText();
      if (interfaces.has(base) && base !== 'Array') collect(base, isStatic, members, ctx, seen);
    }
  };

  const objectOf = (name, { constructor, singleton }) => {
    const members = new Map();
    const ctx = { owner: name, ownerItem: arrayItemOf.get(name) ?? '', typeParams: new Set() };
    if (interfaces.has(name) && !(singleton && namespaces.has(name))) collect(name, false, members, ctx);
    if (constructor && interfaces.has(`${name}Constructor`)) collect(`${name}Constructor`, true, members, ctx);
    for (const f of singleton ? namespaces.get(name) ?? [] : []) {
      const args = f.parameters.length;
      if ((members.get(f.name.text)?.argCount ?? -1) >= args) continue;
      const t = mapType(f.type, { ...ctx, typeParams: namesOf(f.typeParameters) });
      members.set(f.name.text, { name: f.name.text, kind: 1, argCount: args, arguments: argumentsOf(f.parameters),
        type: t.type, typeOfItem: t.item, static: false, description: docOf(f).description,
        deprecated: docOf(f).deprecated });
    }
    if (!members.size) throw new Error(`no members found for ${name} in the TypeScript library`);
    const declaration = (interfaces.get(name) ?? [])[0];
    const base = heritageOf(name).map((h) => h.expression.getText())[0];
    let description = declaration ? docOf(declaration).description : '';
    if (!description && variables.has(name)) description = docOf(variables.get(name)).description;
    if (!description && base) description = `Inherits from ${base}.`;
    return {
      name, description,
      members: [...members.values()].map(({ argCount, ...m }) => m)
        .sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0)),
    };
  };

  const byName = (a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0);
  const core = [...coreConstructors.map((n) => objectOf(n, { constructor: true })),
    ...coreSingletons.map((n) => objectOf(n, { singleton: true }))].sort(byName);
  const regexp = [...regexpConstructors.map((n) => objectOf(n, { constructor: true })),
    ...regexpResults.map((n) => objectOf(n, {}))].sort(byName);
  return [
    { name: 'JS-core', root: coreSingletons.map((n) => ({ name: n, type: n })).sort(byName), objects: core },
    { name: 'JS-regexp', root: [], objects: regexp },
  ];
}
