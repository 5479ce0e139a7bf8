#!/usr/bin/env python3
"""Finds the interface texts written in the sources (Polish, the source language) and checks
that each has its English in the translation.

  collect_texts.py --check     fails, listing them, when a text has no English, or when an
                               English line still reads Polish (below)
  collect_texts.py --missing   prints the texts without English, one per line, escaped

A text is a string literal (adjacent literals joined) that holds a Polish letter, or one
given to a text-making call (Q, U, T, tr, setText, QLabel, ...) that reads as words.
Texts that are not the interface (markup written into pages, names of settings) may be
listed in forms_en.tsv with themselves as English.

An English line reads Polish when it holds a Polish letter though it differs from its
source (a half-translated line), or when it is its source unchanged and holds a word that
the Polish dictionary knows and the English ones do not (asked of the `hunspell` program).
Texts kept in Polish on purpose (written into documents, Polish abbreviations and letters)
are listed in kept_polish.txt, one per line, escaped.
"""
import collections
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

POLISH = re.compile("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]")
LITERAL = r'(?:u8)?"(?:[^"\\\n]|\\.)*"'
GROUP = re.compile(r"(?<![A-Za-z0-9_'])((?:" + LITERAL + r"\s*)+)")
ONE = re.compile(r'(?:u8)?"((?:[^"\\\n]|\\.)*)"')
CALL = re.compile(
    r"\b(QT_TRANSLATE_NOOP|QT_TR_NOOP|Txt|set[A-Z]\w*Label|Q|U|T|Tr|TrQ|tr|TrText|translate|fromUtf8|setText|setWindowTitle|setToolTip|setTitle|addItem|addItems|"
    r"setPlaceholderText|QLabel|QPushButton|QCheckBox|QRadioButton|QGroupBox|addTab|addAction|addMenu|QAction|"
    r"setStatusTip|Warn|Ask\w*|Show\w*|Error)\s*\(\s*(?:(?:[A-Za-z_:]+|\"[^\"\n]*\")\s*,\s*)?$")
ESCAPES = {"n": 10, "r": 13, "t": 9, '"': 34, "\\": 92, "'": 39, "a": 7}


def Decode(body):
    data = body.encode("utf-8")
    out = bytearray()
    i = 0
    while i < len(data):
        c = data[i]
        if c == 0x5C and i + 1 < len(data):
            n = chr(data[i + 1])
            if n in ESCAPES:
                out.append(ESCAPES[n])
                i += 2
                continue
            if n == "x":
                j = i + 2
                while j < len(data) and chr(data[j]) in "0123456789abcdefABCDEF":
                    j += 1
                out.append(int(data[i + 2:j], 16) & 255)
                i = j
                continue
            if n in "01234567":
                j = i + 1
                while j < len(data) and j < i + 4 and chr(data[j]) in "01234567":
                    j += 1
                out.append(int(data[i + 1:j], 8) & 255)
                i = j
                continue
            out.append(data[i + 1])
            i += 2
            continue
        out.append(c)
        i += 1
    return out.decode("utf-8", errors="replace")


def Collect(src):
    texts = collections.OrderedDict()
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                source = f.read()
            for m in GROUP.finditer(source):
                text = Decode("".join(ONE.findall(m.group(1))))
                if not text.strip():
                    continue
                before = source[max(0, m.start() - 60):m.start()]
                line = before.split("\n")[-1].lstrip()
                if line.startswith("#include") or line.startswith("//") or line.startswith("*"):
                    continue
                if not POLISH.search(text):
                    if not CALL.search(before) or not re.search(r"[a-z]{3,}", text):
                        continue
                    if " " not in text and re.fullmatch(r"[A-Za-z0-9_./\\:-]*", text) and \
                            not re.fullmatch(r"&?[A-Z]?[a-z]+[.:]*", text):
                        continue
                texts.setdefault(text, []).append(os.path.relpath(path, ROOT))
    return texts


def Escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\r", "\\r").replace("\n", "\\n")


def Unescape(text):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "r": "\r", "t": "\t"}.get(m.group(1), m.group(1)), text)


def ReadTable(path=os.path.join(HERE, "forms_en.tsv")):
    """The forms' texts: Polish and English, tab between, escapes \\n \\r \\t \\\\."""
    pairs = collections.OrderedDict()
    if not os.path.exists(path):
        return pairs
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.count("\t") != 1:
                raise SystemExit("%s:%d: one tab expected between the Polish and the English" % (path, number))
            pl, en = line.split("\t")
            pairs[Unescape(pl)] = Unescape(en)
    return pairs


def Known():
    sys.path.insert(0, HERE)
    import make_ts
    known = set(ReadTable())
    for pairs in make_ts.ENGLISH.values():
        known.update(source for source, _ in pairs)
    return known


WORD = re.compile(r"[^\W\d_]{2,}")


def RejectedWords(words, dictionary):
    """The words the hunspell dictionary does not know."""
    import subprocess
    try:
        run = subprocess.run(["hunspell", "-d", dictionary, "-l", "-i", "utf-8"], input="\n".join(words),
                             capture_output=True, text=True, check=True)
    except (OSError, subprocess.CalledProcessError) as error:
        raise SystemExit("the check of English lines needs the hunspell program and its %s dictionary: %s"
                         % (dictionary, error))
    return set(run.stdout.split())


def ReadsPolish(pairs, kept):
    """The English lines that still read Polish."""
    found = [pl for pl, en in pairs.items() if en != pl and POLISH.search(en)]
    unchanged = [pl for pl, en in pairs.items() if en == pl and pl not in kept]
    words = sorted({w for pl in unchanged for w in WORD.findall(pl)})
    if words:
        polish = set(words) - RejectedWords(words, "pl_PL")
        english = set(words) - (RejectedWords(words, "en_US") & RejectedWords(words, "en_GB"))
        foreign = polish - english
        found += [pl for pl in unchanged if POLISH.search(pl) or any(w in foreign for w in WORD.findall(pl))]
    return found


def ReadKept(path=os.path.join(HERE, "kept_polish.txt")):
    kept = set()
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if line and not line.startswith("#"):
                    kept.add(Unescape(line))
    return kept


def main():
    texts = Collect(os.path.join(ROOT, "src"))
    known = Known()
    if "--check" in sys.argv:
        polish = ReadsPolish(ReadTable(), ReadKept())
        if polish:
            print("%d English lines of translations/forms_en.tsv still read Polish (translate them, or list a "
                  "text kept in Polish on purpose in translations/kept_polish.txt):" % len(polish))
            for text in polish[:200]:
                print("  " + Escape(text))
            return 1
    missing = [t for t in texts if t not in known]
    if "--missing" in sys.argv:
        for text in missing:
            print(Escape(text))
        return 0
    if missing:
        print("%d interface texts have no English in translations/forms_en.tsv:" % len(missing))
        for text in missing[:200]:
            print("  %s   (%s)" % (Escape(text), texts[text][0]))
        return 1
    print("all %d interface texts have their English" % len(texts))
    return 0


if __name__ == "__main__":
    sys.exit(main())
