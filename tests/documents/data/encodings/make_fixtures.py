#!/usr/bin/env python3
"""Writes the encoding fixtures of the document round-trip tests: each file in its
encoding as a web author would have saved it. Run from anywhere; the files are kept in
the repository."""
import os

os.chdir(os.path.dirname(os.path.abspath(__file__)))

polish = "Zażółć gęślą jaźń. ŻÓŁW, Świeca, Źdźbło; Šárka, Žena, ľad."
typo = "Cytat: „tak” — i… 100 € ‰"
cyrillic = "Съешь же ещё этих мягких французских булок, да выпей чаю. ЁЖИК"
greek = "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία. ΆΈΉ"
chinese = "我能吞下玻璃而不伤身体。"
emoji = "Emoji: 😀 🎉 👍🏽"
everything = f"<p>{polish}</p>\n<p>{typo}</p>\n<p>{cyrillic}</p>\n<p>{greek}</p>\n<p>{chinese}</p>\n<p>{emoji}</p>\n"
literal = '<script>var s = "&#20013;&#x1F600;"; var t = "&#945;";</script>\n'


def write(name, text, encoding, mark=b"", newline="\n"):
    data = mark + text.replace("\n", newline).encode(encoding)
    with open(name, "wb") as f:
        f.write(data)


write("cp1250_plain.html", f"<html><body>\n<p>{polish}</p>\n<p>{typo}</p>\n</body></html>\n", "cp1250")
write("iso8859_2_meta.html",
      f'<html><head>\n<meta http-equiv="Content-Type" content="text/html; charset=iso-8859-2">\n'
      f"</head><body>\n<p>{polish}</p>\n</body></html>\n", "iso-8859-2", newline="\r\n")
write("latin2_label.html",
      f"<html><head><meta charset='latin2'></head><body><p>{polish}</p></body></html>\n", "iso-8859-2")
write("utf8_meta.html",
      f'<!DOCTYPE html>\n<html><head><meta charset="utf-8"></head><body>\n{everything}{literal}'
      "<p>Own references stay: &#60;b&#62; &#x3C; &amp; &#38;</p>\n</body></html>\n", "utf-8")
write("utf8_bom.txt", everything + literal, "utf-8", mark=b"\xef\xbb\xbf", newline="\r\n")
write("utf16le.html", f"<html><body>\n{everything}{literal}</body></html>\n", "utf-16-le", mark=b"\xff\xfe")
write("utf16be.html", f"<html><body>\n{everything}</body></html>\n", "utf-16-be", mark=b"\xfe\xff")
write("xml_single_quotes.xml",
      f"<?xml version='1.0' encoding = 'ISO-8859-2'?>\n<note><to>{polish}</to></note>\n", "iso-8859-2")
write("charset_utf8.css",
      f'@charset "utf-8";\np:before {{ content: "{greek} → ★ {emoji}"; }}\n.zh:after {{ content: "{chinese}"; }}\n',
      "utf-8")
write("cyrillic_iso8859_5.html",
      '<html><head>\n<meta http-equiv="Content-Type" content="text/html; charset=ISO-8859-5">\n'
      f"</head><body><p>{cyrillic}</p><p>№ § Ѕ ѕ</p></body></html>\n", "iso-8859-5")
write("greek_iso8859_7.xml", f'<?xml version="1.0" encoding="ISO-8859-7"?>\n<text>{greek} ΐ ΰ ώ</text>\n',
      "iso-8859-7")
write("chinese_emoji_utf8.html",
      f'<html><head><meta http-equiv="content-type" content="text/html; charset = UTF-8"></head>\n'
      f"<body><p>{chinese}</p><p>{emoji}</p>\n{literal}</body></html>\n", "utf-8")
