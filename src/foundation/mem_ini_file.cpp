// TMyMemIniFile: loading, hashed lookups in file order, rendering and the atomic write-back.
#include "foundation/mem_ini_file.h"

#include <array>
#include <cerrno>

#include <QChar>
#include <QString>
#include <sys/stat.h>

#include "foundation/file_io.h"
#include "platform/ansi_text.h"
#include "platform/code_pages.h"

namespace foundation {

namespace {

// Upper-case fold of every byte of the ANSI code page, through Unicode.
const std::array<unsigned char, 256>& FoldTable() {
    // Each thread keeps its own table, so the static data needs no lock. It is refilled in place
    // when the number of the current code page differs from the one it was built for.
    thread_local int page = 0;
    thread_local std::array<unsigned char, 256> table{};
    const platform::CodePage& cp = platform::AnsiCodePageTable();
    if (page != cp.Number()) {
        for (int b = 0; b < 256; ++b) {
            table[b] = static_cast<unsigned char>(b);
            const char16_t u = cp.DecodeByte(static_cast<unsigned char>(b));
            const char16_t up = QChar::toUpper(u);
            // Digits, signs and letters that are already capitals keep the identity entry set
            // above.
            if (up == u) continue;
            const int back = cp.EncodeChar(up);
            // A letter whose capital has no byte in the code page also keeps its own byte, so it
            // still equals itself but not its capital.
            if (back >= 0) table[b] = static_cast<unsigned char>(back);
        }
        // Recorded last, so a build cut short by an exception is started again on the next call.
        page = cp.Number();
    }
    return table;
}

// The cast matters where char is signed: bytes from 0x80 up would be negative there, count as
// blanks, and national letters at the ends of names would be trimmed away.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Returns a view into the caller's text, valid only as long as that text; a text of blanks alone
// gives an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsTrimmed(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsTrimmed(s.back())) s.remove_suffix(1);
    return s;
}

// The whole file; false when nothing exists at the path. A file that exists but cannot
// be read raises.
bool ReadFileIfPresent(const AnsiString& fileName, std::string& bytes) {
    struct stat st {};
    const std::string native = platform::AnsiToNativePath(fileName);
    // Only these two errors mean that there is no file. Any other stat failure goes on to
    // ReadWholeFile instead of passing for an empty file, whose few new keys UpdateFile would then
    // write over the real content.
    if (::stat(native.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return false;
    bytes = ReadWholeFile(fileName);
    return true;
}

// Clears the read-only attribute, so that the file can be replaced.
void MakeWritable(const AnsiString& fileName) {
    struct stat st {};
    const std::string native = platform::AnsiToNativePath(fileName);
    // Adds the owner's write bit and keeps the other permissions, so 0444 becomes 0644; the mask
    // drops the file type bits, which chmod does not take. Folders and devices are left alone.
    if (::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
        ::chmod(native.c_str(), (st.st_mode & 07777) | S_IWUSR);
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// An empty text has no outer blank, so an empty value can be written.
bool HasOuterBlank(std::string_view s) {
    return !s.empty() && (IsTrimmed(s.front()) || IsTrimmed(s.back()));
}

AnsiString FromUtf8(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

AnsiString Quoted(std::string_view section, std::string_view name) {
    AnsiString out;
    // The three extra bytes are the two brackets and the blank, as in "[Main] Path".
    out.reserve(section.size() + name.size() + 3);
    out.append(1, '[').append(section).append("] ").append(name);
    return out;
}

} // namespace

void CheckIniWritable(std::string_view section, std::string_view name, std::string_view value) {
    // What the file would not give back as written: a line break would start a new
    // line (and possibly a section of its own), a leading ";" or "[" would turn the
    // line into a comment or a section, an "=" in a name would move the split.
    if (section.empty() || HasLineBreak(section) || section.find(']') != std::string_view::npos ||
        HasOuterBlank(section))
        throw IniValueError(FromUtf8("Nieprawidłowa nazwa sekcji pliku INI: \"") + AnsiString(section) + "\"");
    // The empty test must come first, since front() needs at least one character. An empty name is
    // refused because its line would get an empty key, which the index of a section's lines leaves
    // out. An "=" in the value is fine, because Load splits at the first one.
    if (name.empty() || HasLineBreak(name) || name.find('=') != std::string_view::npos ||
        name.front() == ';' || name.front() == '[' || HasOuterBlank(name))
        throw IniValueError(FromUtf8("Nieprawidłowa nazwa klucza pliku INI: ") + Quoted(section, name));
    if (HasLineBreak(value))
        throw IniValueError(FromUtf8("Wartość klucza pliku INI nie może zawierać podziału wiersza: ") +
                            Quoted(section, name));
    // Reading trims blanks and control characters around a value.
    if (HasOuterBlank(value))
        throw IniValueError(FromUtf8("Wartość klucza pliku INI nie może zaczynać się ani kończyć odstępem: ") +
                            Quoted(section, name));
}

void TMyMemIniFile::CheckWritable(std::string_view section, std::string_view name,
                                  std::string_view value) {
    CheckIniWritable(section, name, value);
}

// Folds byte for byte, so the length never changes; ReadString relies on this when it skips the
// name by its size.
AnsiString FoldIniName(std::string_view name) {
    const auto& table = FoldTable();
    AnsiString out(name);
    for (char& c : out) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return out;
}

// ---- HashedList ----

template <class Item>
void TMyMemIniFile::HashedList<Item>::Append(AnsiString key, Item item) {
    // The key must be folded already. try_emplace keeps the earlier position when the key is a
    // duplicate, and the key is copied here because it is moved into keys below. While dirty, the
    // index is left alone, as Find will rebuild it whole.
    if (!dirty && (indexEmptyKeys || !key.empty())) index.try_emplace(key, items.size());
    items.push_back(std::move(item));
    keys.push_back(std::move(key));
}

template <class Item>
long TMyMemIniFile::HashedList<Item>::Find(std::string_view name) {
    // Keeps bare lines out of reach of lookups by an empty name.
    if (!indexEmptyKeys && name.empty()) return -1;
    if (dirty) {
        index.clear();
        // Going upwards lets the first of several equal keys win, as it does in Append.
        for (size_t i = 0; i < keys.size(); ++i)
            if (indexEmptyKeys || !keys[i].empty()) index.try_emplace(keys[i], i);
        dirty = false;
    }
    // Folding happens here, so callers pass the name as they have it.
    auto it = index.find(FoldIniName(name));
    return it == index.end() ? -1 : static_cast<long>(it->second);
}

template <class Item>
void TMyMemIniFile::HashedList<Item>::Remove(size_t pos) {
    items.erase(items.begin() + static_cast<long>(pos));
    keys.erase(keys.begin() + static_cast<long>(pos));
    // Erasing shifts the later positions down and may uncover a duplicate: with keys A, B, A,
    // removing position 0 leaves B, A, and A must now be found at 1.
    dirty = true;
}

template <class Item>
void TMyMemIniFile::HashedList<Item>::Clear() {
    items.clear();
    keys.clear();
    index.clear();
    // An empty index is correct for an empty list, so no rebuild is due. The indexEmptyKeys
    // setting survives.
    dirty = false;
}

// ---- TMyMemIniFile ----

TMyMemIniFile::TMyMemIniFile(const AnsiString& fileName)
    : platform::TCustomIniFile(fileName), ownFileName_(fileName) {
    Load();
}

TMyMemIniFile::~TMyMemIniFile() = default;

void TMyMemIniFile::Load() {
    // Cleared before reading, so a missing or unreadable file leaves no old sections behind.
    sections_.Clear();
    std::string bytes;
    if (ownFileName_.empty() || !ReadFileIfPresent(ownFileName_, bytes)) return;

    Section* current = nullptr;
    // The views below point into bytes; whatever is kept is copied into an AnsiString.
    const std::string_view text(bytes);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(pos, end - pos));
        // A line ends at CR, LF or CR LF.
        pos = end + 1;
        // In "a=1\r\nb=2" the CR is at 3 and pos becomes 4; the LF found there moves it on to 5,
        // the start of the next line.
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;

        if (line.empty() || line.front() == ';') continue;
        // "[]" opens a section with an empty name, which lookups can find. A line with "[" but no
        // closing "]" is stored like any other line.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            auto section = std::make_unique<Section>();
            section->name = AnsiString(Trim(line.substr(1, line.size() - 2)));
            section->lines.indexEmptyKeys = false;
            // The section lives on the heap, so this pointer stays good when sections_ grows and
            // moves its unique_ptrs.
            current = section.get();
            AnsiString key = FoldIniName(section->name);
            // A repeated header adds a second section that is listed and rendered, while lookups
            // by name reach the first one only.
            sections_.Append(std::move(key), std::move(section));
            continue;
        }
        if (!current) continue;  // lines before the first section are not part of any
        Line stored;
        // Only the first "=" splits: "a = b=c" is stored as "a=b=c" with nameLength 1, without the
        // blanks around the split.
        const size_t eq = line.find('=');
        if (eq != std::string_view::npos) {
            const std::string_view name = Trim(line.substr(0, eq));
            stored.text.reserve(line.size());
            stored.text.append(name).append("=").append(Trim(line.substr(eq + 1)));
            stored.nameLength = name.size();
        } else {
            stored.text = AnsiString(line);
        }
        // A bare line has nameLength 0 and so an empty key: it keeps its place and is rendered,
        // but no lookup finds it.
        AnsiString key = FoldIniName(std::string_view(stored.text).substr(0, stored.nameLength));
        current->lines.Append(std::move(key), std::move(stored));
    }
}

// The pointer belongs to sections_ and is valid until that section is erased or everything is
// loaded again.
TMyMemIniFile::Section* TMyMemIniFile::FindSection(std::string_view name) {
    const long i = sections_.Find(name);
    return i < 0 ? nullptr : sections_.items[static_cast<size_t>(i)].get();
}

AnsiString TMyMemIniFile::ReadString(std::string_view section, std::string_view name,
                                     std::string_view def) {
    Section* s = FindSection(section);
    if (!s) return AnsiString(def);
    const long i = s->lines.Find(name);
    if (i < 0) return AnsiString(def);
    const Line& line = s->lines.items[static_cast<size_t>(i)];
    // The stored name may differ in letter case but not in length, so for "Path=x" asked as "PATH"
    // the value starts at 5. The clamp keeps substr from throwing on a short text.
    return line.text.substr(std::min(line.text.size(), name.size() + 1));
}

void TMyMemIniFile::WriteString(std::string_view section, std::string_view name,
                                std::string_view value) {
    // Checked before anything is created, so a refused write does not leave an empty section.
    CheckWritable(section, name, value);
    Section* s = FindSection(section);
    if (!s) {
        auto created = std::make_unique<Section>();
        created->name = AnsiString(section);
        created->lines.indexEmptyKeys = false;
        s = created.get();
        // The move hands over ownership only; s still points to the same section.
        sections_.Append(FoldIniName(section), std::move(created));
    }
    Line line;
    line.text.reserve(name.size() + 1 + value.size());
    line.text.append(name).append("=").append(value);
    line.nameLength = name.size();
    const long i = s->lines.Find(name);
    // Replacing keeps the position and takes the new spelling: "PATH" written over "Path=1" gives
    // "PATH=2". The folded key is the same, so the index needs no change.
    if (i >= 0)
        s->lines.items[static_cast<size_t>(i)] = std::move(line);
    else
        s->lines.Append(FoldIniName(name), std::move(line));
}

// Bare lines give empty strings, so the entries match those of ReadSectionValues position by
// position.
void TMyMemIniFile::ReadSection(std::string_view section, std::vector<AnsiString>& strings) {
    strings.clear();
    Section* s = FindSection(section);
    if (!s) return;
    strings.reserve(s->lines.items.size());
    for (const Line& line : s->lines.items) strings.emplace_back(line.text.substr(0, line.nameLength));
}

void TMyMemIniFile::ReadSections(std::vector<AnsiString>& strings) {
    strings.clear();
    strings.reserve(sections_.items.size());
    for (const auto& s : sections_.items) strings.push_back(s->name);
}

void TMyMemIniFile::ReadSectionValues(std::string_view section, std::vector<AnsiString>& strings) {
    strings.clear();
    Section* s = FindSection(section);
    if (!s) return;
    strings.reserve(s->lines.items.size());
    for (const Line& line : s->lines.items) strings.push_back(line.text);
}

// Removes the first section of that name only; a later duplicate then becomes the one that lookups
// find. DeleteKey treats repeated keys the same way.
void TMyMemIniFile::EraseSection(std::string_view section) {
    const long i = sections_.Find(section);
    if (i >= 0) sections_.Remove(static_cast<size_t>(i));
}

void TMyMemIniFile::DeleteKey(std::string_view section, std::string_view name) {
    Section* s = FindSection(section);
    if (!s) return;
    const long i = s->lines.Find(name);
    if (i >= 0) s->lines.Remove(static_cast<size_t>(i));
}

bool TMyMemIniFile::ValueExists(std::string_view section, std::string_view name) {
    Section* s = FindSection(section);
    return s && s->lines.Find(name) >= 0;
}

// Comments and lines ahead of the first section were skipped by Load, so they do not appear here.
AnsiString TMyMemIniFile::RenderText() const {
    AnsiString out;
    for (const auto& s : sections_.items) {
        out.append("[").append(s->name).append("]\r\n");
        for (const Line& line : s->lines.items) out.append(line.text).append("\r\n");
        out.append("\r\n");
    }
    return out;
}

void TMyMemIniFile::UpdateFile() {
    // An object without a file name works in memory but has nowhere to be written.
    if (ownFileName_.empty()) throw Error("Error writing to ");
    MakeWritable(ownFileName_);
    // Through a temporary file in the same folder, flushed and renamed over the target.
    WriteWholeFile(RenderText(), ownFileName_);
}

} // namespace foundation
