#!/bin/sh
# Makes the encoding fixtures of encodings_test.cpp from UTF-8 sources: iconv writes each
# file in its encoding, and <file>.expected is the internal text the program must read
# from it on a Windows-1250 system (characters outside the page as "&#N;", one per code
# point). Run from anywhere; the generated files are kept in the repository.
set -eu
cd "$(dirname "$0")"

polish='Zażółć gęślą jaźń. ŻÓŁW, Świeca, Źdźbło, Ąka; Šárka, šťáva, Ťava, Žena, žaba, Ľudo, ľad.'
caron='Háček: ˇ, stopnie: °, znak: ¤, ß Ä Ü é.'
cyrillic='Съешь же ещё этих мягких французских булок, да выпей чаю. ЁЖИК'
greek='Ξεσκεπάζω την ψυχοφθόρα βδελυγμία. ΆΈΉ'
chinese='我能吞下玻璃而不伤身体。'
emoji='Emoji: 😀 🎉 👍🏽'
typo='Cytat: „tak” — i… 100 € ‰'

# write <name> <iconv target> <utf-8 text> [mark bytes as printf escapes]
write() {
    name=$1 target=$2 text=$3 mark=${4:-}
    { [ -n "$mark" ] && printf "$mark"; printf '%s' "$text" | iconv -f UTF-8 -t "$target"; } > "$name"
    printf '%s' "$text" | python3 -c '
import sys
text = sys.stdin.buffer.read().decode("utf-8")
sys.stdout.buffer.write(text.encode("cp1250", errors="xmlcharrefreplace"))' > "$name.expected"
}

write cp1250_plain.html CP1250 "<html><body>
<p>$polish</p>
<p>$typo</p>
</body></html>
"

write iso8859_2_meta.html ISO-8859-2 "<html><head>
<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\">
</head><body>
<p>$polish</p>
<p>$caron</p>
</body></html>
"

all="<p>$polish</p>
<p>$typo</p>
<p>$cyrillic</p>
<p>$greek</p>
<p>$chinese</p>
<p>$emoji</p>"

write utf8_meta.html UTF-8 "<!DOCTYPE html>
<html><head><meta charset=\"utf-8\"></head><body>
$all
<p>Own references stay: &#60;b&#62; &#x3C; &amp; &#38;</p>
</body></html>
"

write utf8_bom.txt UTF-8 "$all
" '\357\273\277'

write utf16le.html UTF-16LE "<html><body>
$all
</body></html>
" '\377\376'

write utf16be.html UTF-16BE "<html><body>
$all
</body></html>
" '\376\377'

write xml_decl_iso8859_2.xml ISO-8859-2 "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>
<note><to>$polish</to><body>$caron</body></note>
"

write charset_utf8.css UTF-8 "@charset \"utf-8\";
p:before { content: \"$greek → ★ $emoji\"; }
.pl:after { content: \"$polish\"; }
"

write iso8859_5_meta.html ISO-8859-5 "<html><head>
<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-5\">
</head><body><p>$cyrillic</p><p>№ § Ѕ ѕ</p></body></html>
"

write iso8859_7_decl.xml ISO-8859-7 "<?xml version=\"1.0\" encoding=\"ISO-8859-7\"?>
<text>$greek ΐ ΰ ώ</text>
"
