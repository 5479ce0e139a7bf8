#!/bin/sh
# Regenerates the shipped language data under data/ from public web data packages and the
# PHP found on this machine. Run by hand from anywhere; see the README's section on it.
#   tools/shipped-data/generate.sh [scratch folder]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
scratch=${1:-${TMPDIR:-/tmp}/vorlan-shipped-data}
build="$root/build-tools"

# The inputs, pinned: change a version here, re-run, review the diff of data/.
packages="@webref/elements@2.9.0 @webref/idl@3.85.0 @webref/css@8.7.8 @vscode/web-custom-data@0.6.3 mdn-data@2.38.1
html-element-attributes@3.5.0 css-color-names@1.0.1 typescript@5.9.3 @mdn/browser-compat-data@8.1.9"

command -v node >/dev/null || { echo "node is needed (apt-get install nodejs npm)" >&2; exit 1; }
command -v php >/dev/null || { echo "php is needed (apt-get install php-cli)" >&2; exit 1; }
sgml=/usr/share/xml/w3c-sgml-lib/schema/dtd
[ -f "$sgml/catalog.xml" ] || { echo "the W3C DTDs are needed (apt-get install w3c-sgml-lib)" >&2; exit 1; }

mkdir -p "$scratch"
[ -f "$scratch/package.json" ] || (cd "$scratch" && npm init -y >/dev/null)
# shellcheck disable=SC2086
(cd "$scratch" && npm install --no-audit --no-fund --save-exact $packages >/dev/null)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLAN_BUILD_TOOLS=ON \
  -DVORLAN_BUILD_TESTS=OFF -DVORLAN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j3 --target vorlan_shipped_data
writer="$build/tools/shipped-data/vorlan_shipped_data"

node "$here/collect.mjs" "$scratch" "$sgml" > "$scratch/web.json"
php "$here/php_reflect.php" > "$scratch/php.json"
"$writer" web "$scratch/web.json" "$root/data"
"$writer" php "$scratch/php.json" "$root/data"
"$writer" schemes "$root/data"
# The Apache License of the TypeScript declarations travels with what is derived from them.
mkdir -p "$root/data/licenses"
cp "$scratch/node_modules/typescript/LICENSE.txt" "$root/data/licenses/TypeScript-LICENSE.txt"
echo "data/ regenerated (PHP $(php -r 'echo PHP_VERSION;'))"
