// One open document.
#include "documents/file_object.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>

#include <QCoreApplication>

#include "editor/model/linear_offsets.h"
#include "editor/model/sticky_positions.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/str_search.h"
#include "foundation/text_replace.h"
#include "language/parsers.h"
#include "platform/ansi_text.h"
#include "platform/code_pages.h"

namespace documents {

using namespace foundation;

const char* const kUntitledName = "[bez_nazwy]";

AnsiString ShownFileName(const AnsiString& fileName)
{
    if (fileName != kUntitledName)
        return fileName;
    return platform::QStringToAnsi(QCoreApplication::translate("Vorlan", kUntitledName));
}

namespace {

std::mutex gHooksMutex;
FileObjectHooks gHooks;

FileObjectHooks Hooks()
{
    std::lock_guard lock(gHooksMutex);
    return gHooks;
}

double NowAsDateTime()
{
    using namespace std::chrono;
    const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
    return 25569.0 + seconds / 86400.0;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) { return AnsiUpperCase(a) == AnsiUpperCase(b); }

// The code points of a file's bytes in an encoding, as the decoder reads them (marks
// dropped); nullopt when the encoding gives the bytes unchanged.
std::optional<std::u16string> SourceCharacters(std::string_view bytes, TEncodingCode code)
{
    auto hasPrefix = [&](std::string_view p) { return bytes.substr(0, p.size()) == p; };
    if (code == kEncUtf8) {
        if (hasPrefix("\xEF\xBB\xBF"))
            bytes.remove_prefix(3);
        return platform::Utf8ToUtf16Escaped(bytes);
    }
    if (code == kEncUtf16LE || code == kEncUtf16BE) {
        bool bigEndian = code == kEncUtf16BE;
        if (hasPrefix("\xFF\xFE")) {
            bytes.remove_prefix(2);
            bigEndian = false;
        } else if (hasPrefix("\xFE\xFF")) {
            bytes.remove_prefix(2);
            bigEndian = true;
        }
        std::u16string out;
        out.reserve(bytes.size() / 2);
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
            out += static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
        }
        return out;
    }
    return foundation::TablePageToWide(bytes, code);
}

} // namespace

AnsiString AnsiUpperCase(std::string_view text)
{
    AnsiString out(text);
    for (char& c : out)
        c = UpCaseChar(c);
    return out;
}

void SetFileObjectHooks(FileObjectHooks hooks)
{
    std::lock_guard lock(gHooksMutex);
    gHooks = std::move(hooks);
}

TFileObject::TFileObject() : MemoSource(std::make_unique<editor::TMemoSource>())
{
    MemoSource->SetUseGlobalOptions(true);
    const AnsiString tabs = ReadSettingString("CodeEdit\\MemoSource", "TabStopSpaces", "4");
    int spaces = 4;
    try {
        spaces = std::stoi(tabs);
    } catch (...) {
    }
    MemoSource->SetSpacesInTab(spaces);
    // References the user types out are kept as typed, like those the file had.
    MemoSource->ReferenceTypedHook = [this](editor::TCustomMemoSource& model, int line, int column) {
        const std::string& stored = model.LineStore().RawRef(line);
        const int at = model.DisplayToStoredColumn(stored, column);
        const int length = editor::CharacterReferenceAt(stored, static_cast<size_t>(at));
        if (length <= 0 || MemoSource->IsLiteralReferenceAt(line, column))
            return;
        editor::TPosition position;
        position.Line = line;
        position.Column = column;
        editor::TPosition* tracked = model.CopyPosition(position);
        AnsiString text = stored.substr(static_cast<size_t>(at), static_cast<size_t>(length));
        editor::MakePositionSticky(tracked, text);
        literals_.push_back({tracked, std::move(text)});
    };
    MemoSource->ReferenceDroppedHook = [this](editor::TCustomMemoSource&, int line, int column) {
        DropLiteralsAt(line, column);
    };
    MemoSource->LiteralReferenceHook = [this](const editor::TCustomMemoSource& model, int line, int column) {
        return HoldsLiteralAt(model, line, column);
    };
    MemoSource->UndoneHook = [this](editor::TCustomMemoSource& model) {
        // Back at the start when no change is left to undo (caret records may be).
        const editor::TUndoList& history = model.UndoList();
        for (int i = 0; i < history.Count(); ++i)
            if (history[i].IsTextChange())
                return;
        RestoreOpenedLiterals();
    };
    // The line-end kind chosen is saved with the text: a change that Undo takes back.
    MemoSource->RecordedPropertyHook = [this](editor::TCustomMemoSource&, int value) {
        EndOfLine = static_cast<uint8_t>(value);
    };
    LiveSpell = foundation::LiveSpell;
    FileName = kUntitledName;
    LastUsed = NowAsDateTime();
    WordWrap = ReadSettingBool("Editor", "WordWrap", false);
    ShowAllChars = ReadSettingBool("Editor", "Special", false);
    BracketHighlight = ReadSettingBool("Editor", "HighlightedBracket_Enabled", true);
    LineHighlight = ReadSettingBool("Editor", "LineHighlightVisible", true);
    WysiwygMode = foundation::Wysiwyg;
    AutoCorrectCapitals = foundation::AutoCorrect_Wersaliki;
    AutoCorrect = foundation::AutoCorrect_UseReplaceTable;
}

TFileObject::~TFileObject()
{
    TodoItems.clear();
    CustomBookmarks.clear();
    ClearLiteralReferences();
}

void TFileObject::Changed()
{
    if (const FileObjectHooks hooks = Hooks(); hooks.viewOptionsChanged)
        hooks.viewOptionsChanged(*this);
}

void TFileObject::SetSchemeName(const AnsiString& name)
{
    if (name == SchemeName)
        return;
    if (name.empty()) {
        MemoSource->SetSyntaxParser(nullptr);
        SchemeName.clear();
        Changed();
        return;
    }
    language::TParsers& parsers = language::Parsers();
    AnsiString used = name;
    editor::TSyntaxParser* parser = parsers.GetParser(used);
    if (!parser) {
        used = parsers.GetDefaultSchemeName();
        parser = used.empty() ? nullptr : parsers.GetParser(used);
    }
    if (!parser) {
        MemoSource->SetSyntaxParser(nullptr);
        SchemeName.clear();
    } else {
        if (MemoSource->SyntaxParser() != parser)
            MemoSource->SetSyntaxParser(parser);
        SchemeName = used;
    }
    Changed();
}

std::pair<int, int> TFileObject::GetSelection() const
{
    editor::TCustomMemoSource& model = *MemoSource;
    const int start = static_cast<int>(editor::GetSelStart(model));
    const int length = static_cast<int>(editor::GetSelLength(model));
    return {start, std::max(length, 0)};
}

void TFileObject::SetSelection(int start, int length)
{
    editor::SetSelStart(*MemoSource, start);
    editor::SetSelLength(*MemoSource, length);
}

void TFileObject::SetWordWrap(bool on)
{
    WordWrap = on;
    Changed();
}

void TFileObject::SetLineNumbers(bool on)
{
    LineNumbers = on;
    Changed();
}

void TFileObject::SetShowAllChars(bool on)
{
    ShowAllChars = on;
    Changed();
}

void TFileObject::SetBracketHighlight(bool on)
{
    BracketHighlight = on;
    Changed();
}

void TFileObject::SetLineHighlight(bool on)
{
    LineHighlight = on;
    Changed();
}

void TFileObject::SetLiveSpell(bool on)
{
    if (LiveSpell == on)
        return;
    LiveSpell = on;
    SpellRecheckPending = true;
    Changed();
}

AnsiString TFileObject::GetPreviewDocument() const
{
    return EffectivePreviewDocument(UsePreview, PreviewDocument, FileName);
}

AnsiString EffectivePreviewDocument(int usePreview, const AnsiString& own, const AnsiString& fileName)
{
    if (usePreview == 1)
        return own;
    if (usePreview == 2) {
        const FileObjectHooks hooks = Hooks();
        return hooks.projectPreviewDocument ? hooks.projectPreviewDocument(fileName) : AnsiString();
    }
    return {};
}

namespace {

void FillIncludes(const TFileObject& doc, const std::vector<AnsiString>& own, int kind, std::vector<AnsiString>& list)
{
    list = own;
    const FileObjectHooks hooks = Hooks();
    if (!hooks.projectIncludes)
        return;
    for (const AnsiString& path : hooks.projectIncludes(doc.FileName, kind)) {
        if (std::find(list.begin(), list.end(), path) != list.end())
            continue;
        if (kind == 1 && !FileExistsSafe(path) && !DirExistsSafe(path))
            continue;
        list.push_back(path);
    }
}

} // namespace

void TFileObject::GetJsIncludePaths(std::vector<AnsiString>& list) const
{
    FillIncludes(*this, VirtualIncludes.JsFiles, 0, list);
}

void TFileObject::GetPhpIncludePaths(std::vector<AnsiString>& list) const
{
    FillIncludes(*this, VirtualIncludes.PhpFiles, 1, list);
}

void TFileObject::GetCssIncludePaths(std::vector<AnsiString>& list) const
{
    FillIncludes(*this, VirtualIncludes.CssFiles, 2, list);
}

void TFileObject::AddCustomBookmark(const AnsiString& name, int column, int line)
{
    editor::TPoint at{};
    for (int number = kFirstNamedMark; number <= kLastNamedMark; ++number) {
        if (MemoSource->GetBookmark(number, at))
            continue;
        if (std::any_of(CustomBookmarks.begin(), CustomBookmarks.end(),
                        [&](const auto& b) { return b->Number == number; }))
            continue;
        MemoSource->SetBookmark(number, {column, line});
        CustomBookmarks.push_back(std::make_unique<TFileObjectCustomBookmark>(TFileObjectCustomBookmark{name, number}));
        return;
    }
}

void TFileObject::GoToCustomBookmark(const AnsiString& name)
{
    for (const auto& b : CustomBookmarks)
        if (SameIgnoringCase(b->Name, name)) {
            MemoSource->GotoBookmark(b->Number);
            return;
        }
}

void TFileObject::DeleteCustomBookmark(const AnsiString& name)
{
    for (auto it = CustomBookmarks.begin(); it != CustomBookmarks.end(); ++it)
        if (SameIgnoringCase((*it)->Name, name)) {
            MemoSource->ClearBookmark((*it)->Number);
            CustomBookmarks.erase(it);
            return;
        }
}

bool TFileObject::HasCustomBookmark(const AnsiString& name) const
{
    return std::any_of(CustomBookmarks.begin(), CustomBookmarks.end(),
                       [&](const auto& b) { return SameIgnoringCase(b->Name, name); });
}

void TFileObject::RenameCustomBookmark(const AnsiString& name, const AnsiString& newName)
{
    for (const auto& b : CustomBookmarks)
        if (SameIgnoringCase(b->Name, name)) {
            b->Name = newName;
            return;
        }
}

void TFileObject::AddTodoItem(const TFileObjectTodoItem& item, int column, int line)
{
    if (HasTodoItem(item.Name))
        return;
    line = std::min(line, std::max(MemoSource->GetLineCount() - 1, 0));
    editor::TPoint at{};
    for (int number = kFirstTodoMark; number <= kLastTodoMark; ++number) {
        if (MemoSource->GetBookmark(number, at) ||
            std::any_of(TodoItems.begin(), TodoItems.end(), [&](const auto& t) { return t->Number == number; }))
            continue;
        auto added = std::make_unique<TFileObjectTodoItem>(item);
        added->Number = number;
        MemoSource->SetBookmark(number, {column, line});
        TodoItems.push_back(std::move(added));
        Changed();
        return;
    }
}

void TFileObject::GoToTodoItem(const AnsiString& name)
{
    if (const TFileObjectTodoItem* item = FindTodoItem(name))
        MemoSource->GotoBookmark(item->Number);
}

void TFileObject::MoveTodoItem(const AnsiString& name, int column, int line)
{
    if (const TFileObjectTodoItem* item = FindTodoItem(name)) {
        MemoSource->SetBookmark(item->Number, {column, line});
        Changed();
    }
}

void TFileObject::DeleteTodoItem(const AnsiString& name)
{
    for (auto it = TodoItems.begin(); it != TodoItems.end(); ++it)
        if (SameIgnoringCase((*it)->Name, name)) {
            MemoSource->ClearBookmark((*it)->Number);
            TodoItems.erase(it);
            Changed();
            return;
        }
}

TFileObjectTodoItem* TFileObject::FindTodoItem(const AnsiString& name) const
{
    for (const auto& t : TodoItems)
        if (SameIgnoringCase(t->Name, name))
            return t.get();
    return nullptr;
}

TFileObjectTodoItem* TFileObject::TodoItemAtLine(int line) const
{
    editor::TPoint at{};
    for (const auto& t : TodoItems)
        if (MemoSource->GetBookmark(t->Number, at) && at.Y == line)
            return t.get();
    return nullptr;
}

int TFileObject::GetTodoItemLine(const AnsiString& name) const
{
    if (name.empty())
        return -1;
    const TFileObjectTodoItem* item = FindTodoItem(name);
    editor::TPoint at{};
    if (!item || !MemoSource->GetBookmark(item->Number, at))
        return -1;
    return at.Y + 1;
}

int TFileObject::NumberedBookmarkAtLine(int line) const
{
    editor::TPoint at{};
    for (int key = 1; key <= 10; ++key)
        if (MemoSource->GetBookmark(key, at) && at.Y == line)
            return key;
    return -1;
}

void TFileObject::StoreBookmarkLines()
{
    editor::TPoint at{};
    for (int i = 0; i <= 240; ++i) {
        if (!MemoSource->GetBookmark(i, at))
            BookmarkLines[static_cast<size_t>(i)] = {-1, {}};
        else if (i < 10 || i >= 20)
            BookmarkLines[static_cast<size_t>(i)] = {at.Y, {}};
        else if (i == 10)
            BookmarkLines[0] = {at.Y, {}};  // mark 10 is kept in entry 0
    }
}

void TFileObject::RestoreBookmarkLines()
{
    for (int i = 0; i <= 240; ++i) {
        TSavedMark& entry = BookmarkLines[static_cast<size_t>(i)];
        if (entry.Line >= 0) {
            const int mark = i == 0 ? 10 : i;
            if (i < 10 || i >= 20)
                MemoSource->SetBookmark(mark, {0, entry.Line});
        }
        entry = {-1, {}};
    }
}

void TFileObject::ShiftBookmarkLines(int line)
{
    for (TSavedMark& entry : BookmarkLines)
        if (entry.Line >= line)
            --entry.Line;
}

// ---- literal references

void TFileObject::ReplaceLiteralReferences(const std::vector<editor::TPoint>& at)
{
    FreeLiteralPositions();
    for (const editor::TPoint& p : at)
        if (p.Y >= 0 && p.Y < MemoSource->GetLineCount())
            MemoSource->ReferenceTypedHook(*MemoSource, p.Y, p.X);
}

void TFileObject::KeepOpenedLiterals()
{
    opened_.clear();
    opened_.reserve(literals_.size());
    for (const TLiteralReference& literal : literals_)
        if (!literal.Dropped)
            opened_.push_back({literal.Position->Line, literal.Position->Column, literal.Text});
}

void TFileObject::RestoreOpenedLiterals()
{
    const editor::TCustomMemoSource& model = *MemoSource;
    // Where a reference is held as text now, gathered once: asking the buffer per opened
    // reference walks every tracked one each time.
    std::set<std::pair<int, int>> held;
    for (const TLiteralReference& literal : literals_) {
        const editor::TPosition& p = *literal.Position;
        if (literal.Dropped || p.Line < 0 || p.Line >= model.GetLineCount() ||
            editor::IsPositionDormant(literal.Position))
            continue;
        const std::string& stored = model.LineStore().RawRef(p.Line);
        const int at = model.LineColumns(p.Line).Stored(p.Column);
        if (at >= 0 && editor::CharacterReferenceAt(stored, static_cast<size_t>(at)) > 0)
            held.insert({p.Line, p.Column});
    }
    for (const TOpenedLiteral& o : opened_) {
        if (o.Line >= model.GetLineCount() || !held.insert({o.Line, o.Column}).second)
            continue;
        const std::string& lineText = model.LineStore().RawRef(o.Line);
        const int stored = model.LineColumns(o.Line).Stored(o.Column);
        if (stored < 0 || lineText.compare(static_cast<size_t>(stored), o.Text.size(), o.Text) != 0)
            continue;
        editor::TPosition at;
        at.Line = o.Line;
        at.Column = o.Column;
        editor::TPosition* tracked = MemoSource->CopyPosition(at);
        editor::MakePositionSticky(tracked, o.Text);
        literals_.push_back({tracked, o.Text});
    }
}

bool TFileObject::HoldsLiteralAt(const editor::TCustomMemoSource& model, int line, int column) const
{
    // The '&' the file (or the user) wrote: whatever reference it starts now is text, also
    // one whose digits were edited. One asleep belongs to the history only.
    const auto intact = [&](const TLiteralReference& literal) {
        if (literal.Dropped || editor::IsPositionDormant(literal.Position))
            return false;
        const std::string& stored = model.LineStore().RawRef(line);
        // Asked at each reference of a line in turn: the line's columns are indexed once.
        const int at = model.LineColumns(line).Stored(column);
        return at >= 0 && editor::CharacterReferenceAt(stored, static_cast<size_t>(at)) > 0;
    };
    const auto at = [](const TLiteralReference& literal) {
        return std::pair{literal.Position->Line, literal.Position->Column};
    };
    if (literals_.size() < 64) {
        for (const TLiteralReference& literal : literals_)
            if (at(literal) == std::pair{line, column} && intact(literal))
                return true;
        return false;
    }
    for (const uint32_t i : LiteralsAt(model, line, column))
        if (intact(literals_[i]))
            return true;
    return false;
}

namespace {

uint64_t PlaceKey(int line, int column)
{
    return (uint64_t{static_cast<uint32_t>(line)} << 32) | static_cast<uint32_t>(column);
}

} // namespace

void TFileObject::UpdateLiteralIndex(const editor::TCustomMemoSource& model) const
{
    // Commands ask about every reference of a large text in turn: the references sorted by
    // place, kept while the text does not change (tracked positions move only with the
    // text; a drop only flags its entry). A paste appends a reference after asking about
    // it, thousands in a row: those go into a side table until it is as large as the sorted
    // part, instead of a sort of the whole list for each.
    const uint64_t stamp = model.LineStore().TextStamp();
    const bool appendedOnly = literalIndexStamp_ == stamp && literalIndexReordered_ == literalsReordered_ &&
                              literalIndexCovers_ <= literals_.size();
    if (appendedOnly && literalIndexCovers_ == literals_.size())
        return;
    if (appendedOnly &&
        literalTail_.size() + literals_.size() - literalIndexCovers_ <= std::max<size_t>(64, literalIndex_.size())) {
        for (size_t i = literalIndexCovers_; i < literals_.size(); ++i)
            literalTail_.emplace(PlaceKey(literals_[i].Position->Line, literals_[i].Position->Column),
                                 static_cast<uint32_t>(i));
        literalIndexCovers_ = literals_.size();
        return;
    }
    const auto at = [](const TLiteralReference& literal) {
        return std::pair{literal.Position->Line, literal.Position->Column};
    };
    literalIndex_.resize(literals_.size());
    for (size_t i = 0; i < literals_.size(); ++i)
        literalIndex_[i] = static_cast<uint32_t>(i);
    std::sort(literalIndex_.begin(), literalIndex_.end(),
              [&](uint32_t a, uint32_t b) { return at(literals_[a]) < at(literals_[b]); });
    literalTail_.clear();
    literalIndexCovers_ = literals_.size();
    literalIndexStamp_ = stamp;
    literalIndexReordered_ = literalsReordered_;
}

std::vector<uint32_t> TFileObject::LiteralsAt(const editor::TCustomMemoSource& model, int line, int column) const
{
    UpdateLiteralIndex(model);
    std::vector<uint32_t> found;
    const std::pair wanted{line, column};
    const auto at = [&](uint32_t i) { return std::pair{literals_[i].Position->Line, literals_[i].Position->Column}; };
    auto it = std::lower_bound(literalIndex_.begin(), literalIndex_.end(), wanted,
                               [&](uint32_t i, const std::pair<int, int>& p) { return at(i) < p; });
    for (; it != literalIndex_.end() && at(*it) == wanted; ++it)
        found.push_back(*it);
    if (!literalTail_.empty()) {
        const auto [from, to] = literalTail_.equal_range(PlaceKey(line, column));
        for (auto t = from; t != to; ++t)
            found.push_back(t->second);
    }
    return found;
}

void TFileObject::DropLiteralsAt(int line, int column)
{
    // One asleep belongs to the history: the undo that brings its text back wakes it.
    const auto drop = [&](TLiteralReference& literal) {
        if (literal.Dropped || literal.Position->Line != line || literal.Position->Column != column ||
            editor::IsPositionDormant(literal.Position))
            return;
        // No longer a mark (the model's own search for marks passes it by); the position
        // itself goes with the others in one pass.
        editor::ForgetStickyPosition(literal.Position);
        literal.Dropped = true;
        ++dropped_;
    };
    if (literals_.size() < 64) {
        for (TLiteralReference& literal : literals_)
            drop(literal);
    } else {
        // A command dropping many references asks about each first: the index is made by then.
        for (const uint32_t i : LiteralsAt(*MemoSource, line, column))
            drop(literals_[i]);
    }
    // Compacted once half the list is dropped: each drop pays a constant share of the pass
    // and of the index made again after it.
    if (dropped_ == 0 || dropped_ * 2 < literals_.size())
        return;
    std::vector<editor::TPosition*> positions;
    positions.reserve(dropped_);
    for (const TLiteralReference& literal : literals_)
        if (literal.Dropped)
            positions.push_back(literal.Position);
    MemoSource->FreePositions(positions);
    literals_.erase(std::remove_if(literals_.begin(), literals_.end(), [](const TLiteralReference& l) { return l.Dropped; }),
                    literals_.end());
    dropped_ = 0;
    ++literalsReordered_;
}

void TFileObject::ClearLiteralReferences()
{
    opened_.clear();
    FreeLiteralPositions();
}

void TFileObject::FreeLiteralPositions()
{
    std::vector<editor::TPosition*> positions;
    positions.reserve(literals_.size());
    for (const TLiteralReference& literal : literals_)
        positions.push_back(literal.Position);
    MemoSource->FreePositions(positions);
    literals_.clear();
    dropped_ = 0;
    ++literalsReordered_;
}

namespace {

// Walks the source characters and the decoded text side by side: an ASCII character is
// itself in both; any other character is one byte of the code page or one reference the
// decoder wrote. A reference spelled in ASCII in the source is literal. A step out of
// line answers false.
class LiteralReferenceWalk {
public:
    struct Found {
        size_t offset;  // in the decoded text walked
        size_t length;
        int line;
    };

    void Start(std::string_view decoded, int line)
    {
        decoded_ = decoded;
        j_ = 0;
        line_ = line;
    }
    size_t Walked() const { return j_; }
    std::vector<Found>& Results() { return found_; }

    // A run of ASCII source characters: the same bytes in the decoded text.
    bool AsciiRun(const char* run, size_t n)
    {
        if (n > decoded_.size() - j_ || decoded_.compare(j_, n, std::string_view(run, n)) != 0)
            return false;
        for (size_t k = decoded_.find('&', j_); k != std::string_view::npos && k < j_ + n;
             k = decoded_.find('&', k + 1)) {
            char32_t value = 0;
            const size_t length = platform::ParseCharReference(decoded_, k, value);
            // Only references that saving would turn into characters need keeping.
            if (length > 0) {
                const std::u16string one =
                    value <= 0xFFFF ? std::u16string(1, static_cast<char16_t>(value)) : std::u16string();
                const bool inPage = !one.empty() && platform::Utf16ToAnsi(one, ansiPage_).size() == 1;
                if (!inPage)
                    found_.push_back({k, length, line_});
            }
        }
        j_ += n;
        return true;
    }

    // Source characters of which none is ASCII (a surrogate pair counts as one).
    bool OtherRun(std::u16string_view s)
    {
        for (size_t i = 0; i < s.size();) {
            const char16_t c = s[i];
            if (c < 0x80) {
                const char ascii = static_cast<char>(c);
                if (!AsciiRun(&ascii, 1))
                    return false;
                ++i;
                continue;
            }
            char32_t cp = c;
            size_t units = 1;
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
                cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (s[i + 1] - 0xDC00);
                units = 2;
            }
            if (j_ < decoded_.size() && decoded_[j_] == '&') {
                char32_t value = 0;
                const size_t length = platform::ParseCharReference(decoded_, j_, value);
                if (length == 0 || value != cp)
                    return false;
                j_ += length;
            } else {
                if (j_ >= decoded_.size())
                    return false;
                ++j_;
            }
            i += units;
        }
        return true;
    }

    // UTF-8 keeps ASCII as it is, and no multi-byte sequence holds an ASCII byte: the
    // source is walked in runs of ASCII bytes and runs of other bytes, the latter decoded
    // alone as the whole text would decode them.
    bool Utf8(std::string_view rest)
    {
        size_t i = 0;
        while (i < rest.size()) {
            size_t e = i;
            const bool ascii = static_cast<unsigned char>(rest[i]) < 0x80;
            while (e < rest.size() && (static_cast<unsigned char>(rest[e]) < 0x80) == ascii)
                ++e;
            const bool inStep = ascii ? AsciiRun(rest.data() + i, e - i)
                                      : OtherRun(platform::Utf8ToUtf16Escaped(rest.substr(i, e - i)));
            if (!inStep)
                return false;
            i = e;
        }
        return true;
    }

private:
    std::string_view decoded_;
    size_t j_ = 0;
    int line_ = 0;
    const int ansiPage_ = platform::AnsiCodePage();
    std::vector<Found> found_;
};

bool LiteralAsciiOnly(std::string_view s)
{
    constexpr uint64_t kHighs = 0x8080808080808080ULL;
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        if (word & kHighs)
            return false;
    }
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    return true;
}

// Walks the decoded text beside the bytes it came from; false when they are out of line.
bool WalkLiteralReferences(std::string_view bytes, TEncodingCode code, std::string_view decoded,
                           LiteralReferenceWalk& walk)
{
    walk.Start(decoded, 0);
    if (code == kEncUtf8) {
        std::string_view rest = bytes;
        if (rest.substr(0, 3) == "\xEF\xBB\xBF")
            rest.remove_prefix(3);
        return walk.Utf8(rest);
    }
    const std::optional<std::u16string> source = SourceCharacters(bytes, code);
    // An encoding that gives the bytes unchanged (the ANSI page itself) decoded nothing:
    // every reference in them is the file's own text.
    if (!source)
        return walk.AsciiRun(bytes.data(), bytes.size()) && walk.Walked() == decoded.size();
    return walk.OtherRun(*source);
}

} // namespace

std::optional<std::vector<size_t>> LiteralReferenceOffsets(std::string_view bytes, TEncodingCode code,
                                                           std::string_view decoded)
{
    std::vector<size_t> offsets;
    if (!SourceCharacters(std::string_view(), code)) {
        // Nothing was decoded: every reference stands in the bytes as written.
        for (size_t at = decoded.find("&#"); at != std::string_view::npos; at = decoded.find("&#", at + 1))
            if (editor::CharacterReferenceAt(decoded, at) > 0)
                offsets.push_back(at);
        return offsets;
    }
    if (decoded.find("&#") == std::string_view::npos)
        return offsets;
    LiteralReferenceWalk walk;
    if (!WalkLiteralReferences(bytes, code, decoded, walk))
        return std::nullopt;
    offsets.reserve(walk.Results().size());
    for (const LiteralReferenceWalk::Found& f : walk.Results())
        offsets.push_back(f.offset);
    return offsets;
}

void TFileObject::KeepLiteralReference(int line, size_t stored, std::string_view text)
{
    // The line is read in place and its columns through its index: a long line holding many
    // such references was copied and scanned from its start once per reference.
    const std::string& lineText = MemoSource->LineStore().RawRef(line);
    if (lineText.compare(std::min(stored, lineText.size()), text.size(), text) != 0)
        return;  // the buffer changed the line on loading (tabs, blanks)
    editor::TPosition at;
    at.Line = line;
    at.Column = MemoSource->LineColumns(line).Display(static_cast<int>(stored));
    editor::TPosition* tracked = MemoSource->CopyPosition(at);
    editor::MakePositionSticky(tracked, AnsiString(text));
    literals_.push_back({tracked, AnsiString(text)});
}

void TFileObject::RecordLiteralReferences(std::string_view bytes, TEncodingCode code, std::string_view decoded)
{
    ClearLiteralReferences();
    // Without "&#" in the decoded text there is nothing to keep (the common case).
    if (decoded.find("&#") == std::string_view::npos)
        return;
    // Any step out of line keeps nothing rather than guess.
    LiteralReferenceWalk walk;
    if (!WalkLiteralReferences(bytes, code, decoded, walk))
        return;
    if (walk.Results().empty())
        return;
    // Offsets of the decoded text to (line, display column) of the buffer, whose lines
    // break at CR LF, LF or CR as the decoded text does.
    size_t lineStart = 0, scanned = 0;
    int line = 0;
    for (const LiteralReferenceWalk::Found& f : walk.Results()) {
        while (scanned < f.offset) {
            const char ch = decoded[scanned];
            if (ch == '\r' || ch == '\n') {
                if (ch == '\r' && scanned + 1 < decoded.size() && decoded[scanned + 1] == '\n')
                    ++scanned;
                ++line;
                lineStart = scanned + 1;
            }
            ++scanned;
        }
        KeepLiteralReference(line, f.offset - lineStart, decoded.substr(f.offset, f.length));
    }
    KeepOpenedLiterals();
}

void TFileObject::RecordLiteralReferencesOfUtf8Lines(std::string_view body, const LineDecoder& decodeLine)
{
    ClearLiteralReferences();
    // Line by line, as the whole decoded text would be walked: its line breaks are ASCII
    // in the source and in the text alike. A reference the author wrote is spelled in
    // ASCII in the source: a line without '&' holds none, whatever references the decoder
    // wrote for its letters. Any other line is decoded again into one reused text.
    struct Line {
        int index;
        std::string text;
    };
    std::vector<Line> lines;  // the decoded lines walked that hold a reference
    LiteralReferenceWalk walk;
    std::string decoded;
    const char* p = body.data();
    const char* const end = p + body.size();
    int index = 0;
    while (p <= end) {
        const char* const lineEnd = foundation::NextLineBreak(p, end);
        const std::string_view source(p, static_cast<size_t>(lineEnd - p));
        const bool last = lineEnd == end;
        if (std::memchr(source.data(), '&', source.size()) != nullptr) {
            const bool ascii = LiteralAsciiOnly(source);
            decoded.clear();
            if (ascii)
                decoded.assign(source);
            else
                decodeLine(source, decoded);
            const size_t before = walk.Results().size();
            walk.Start(decoded, index);
            if (!walk.Utf8(source))
                return;
            // The text after the line's characters would have met the line break.
            if (!last && walk.Walked() != decoded.size())
                return;
            if (walk.Results().size() > before)
                lines.push_back({index, decoded});
        }
        if (last)
            break;
        p = lineEnd + (lineEnd[0] == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n' ? 2 : 1);
        ++index;
        if (p == end)
            break;  // a final line break: the empty last line holds nothing
    }
    size_t next = 0;
    for (const LiteralReferenceWalk::Found& f : walk.Results()) {
        while (lines[next].index != f.line)
            ++next;
        KeepLiteralReference(f.line, f.offset, std::string_view(lines[next].text).substr(f.offset, f.length));
    }
    KeepOpenedLiterals();
}

TLiteralMarks TFileObject::MarkLiteralReferences(AnsiString& text) const
{
    TLiteralMarks marks;
    if (literals_.empty())
        return marks;
    for (char c = 1; c < 32 && marks.marker == 0; ++c)
        if (c != '\t' && c != '\n' && c != '\r' && text.find(c) == AnsiString::npos)
            marks.marker = c;
    if (marks.marker != 0) {
        text = TextWithLiteralMarkers(marks.marker);
        return marks;
    }
    marks.marker = '\x01';
    marks.shared = true;
    AnsiString marked = TextWithLiteralMarkers(marks.marker);
    if (marked.size() != text.size())
        return {};
    for (size_t i = 0; i < marked.size(); ++i)
        if (marked[i] == marks.marker)
            marks.isMark.push_back(text[i] != marks.marker);
    text = std::move(marked);
    return marks;
}

void TLiteralMarks::Restore(std::string& bytes, bool utf16)
{
    if (marker == 0)
        return;
    if (!utf16 && !shared) {
        std::replace(bytes.begin(), bytes.end(), marker, '&');
        return;
    }
    const size_t step = utf16 ? 2 : 1;
    for (size_t i = 0; i + step <= bytes.size(); i += step) {
        if (bytes[i] != marker || (utf16 && bytes[i + 1] != '\0'))
            continue;
        if (!shared || (seen < isMark.size() && isMark[seen]))
            bytes[i] = '&';
        ++seen;
    }
}

void TLiteralMarks::RestoreEncoded(std::string& bytes, TEncodingCode code)
{
    if (marker == 0)
        return;
    const bool big = code == foundation::kEncUtf16BE;
    const auto swap = [&] {
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            std::swap(bytes[i], bytes[i + 1]);
    };
    if (big)
        swap();
    Restore(bytes, big || code == foundation::kEncUtf16LE);
    if (big)
        swap();
}

AnsiString DecodeMarkingLiterals(std::string_view bytes, TEncodingCode code, bool withMark, TLiteralMarks& marks)
{
    marks = {};
    AnsiString text = foundation::DecodeFromEncoding(bytes, code, withMark);
    if (text.find("&#") == AnsiString::npos)
        return text;
    const std::optional<std::vector<size_t>> offsets = LiteralReferenceOffsets(bytes, code, text);
    if (!offsets || offsets->empty())
        return text;
    for (char c = 1; c < 32 && marks.marker == 0; ++c)
        if (c != '\t' && c != '\n' && c != '\r' && text.find(c) == AnsiString::npos)
            marks.marker = c;
    if (marks.marker == 0)
        return text;
    for (size_t at : *offsets)
        text[at] = marks.marker;
    return text;
}

AnsiString TFileObject::TextWithLiteralMarkers(char marker) const
{
    // Offsets of the still-intact literals in the joined text.
    std::vector<size_t> lineStarts;
    const editor::TCustomMemoSource& model = *MemoSource;
    AnsiString text = model.Lines().GetTextStr();
    if (literals_.empty())
        return text;
    lineStarts.reserve(static_cast<size_t>(model.GetLineCount()));
    size_t offset = 0;
    for (int l = 0; l < model.GetLineCount(); ++l) {
        lineStarts.push_back(offset);
        offset += model.LineStore().GetItem(l)->Text.size() + 2;
    }
    for (const TLiteralReference& literal : literals_) {
        const int line = literal.Position->Line;
        if (literal.Dropped || line < 0 || line >= model.GetLineCount() ||
            editor::IsPositionDormant(literal.Position))
            continue;
        const std::string& lineText = model.LineStore().GetItem(line)->Text;
        // Through the line's column index: many references of one long line with tabs each
        // scanned it from its start.
        const int stored = model.LineColumns(line).Stored(literal.Position->Column);
        if (stored < 0 || editor::CharacterReferenceAt(lineText, static_cast<size_t>(stored)) <= 0)
            continue;  // edited away
        text[lineStarts[static_cast<size_t>(line)] + static_cast<size_t>(stored)] = marker;
    }
    return text;
}

} // namespace documents
