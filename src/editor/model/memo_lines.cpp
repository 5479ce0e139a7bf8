// The model's Lines list, tab stops and the display form of lines, and loading and
// saving of the whole text.
#include <algorithm>
#include <array>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>

#include "editor/model/memo_source.h"
#include "foundation/file_io.h"
#include "foundation/large_blocks.h"
#include "foundation/text_replace.h"

namespace editor {

namespace {

std::function<bool()>& CtrlQuery() {
    static std::function<bool()> query;
    return query;
}

bool HasTabIn(std::string_view text, size_t count) {
    count = std::min(count, text.size());
    return count > 0 && std::memchr(text.data(), '\t', count) != nullptr;
}

// Splits at CR LF, CR or LF, giving each line with the kind of its break; a final line
// break gives no empty item of its own.
template <class F>
void ForEachLine(std::string_view text, F&& f) {
    const char* const data = text.data();
    const size_t n = text.size();
    size_t start = 0;
    while (start < n) {
        // The next CR or LF, each byte looked at once.
        const size_t at = static_cast<size_t>(foundation::NextLineBreak(data + start, data + n) - data);
        if (at == n) {
            f(text.substr(start), lbUsual);
            break;
        }
        if (data[at] == '\r') {
            const bool pair = at + 1 < n && data[at + 1] == '\n';
            f(text.substr(start, at - start), pair ? lbCrLf : lbCr);
            start = pair ? at + 2 : at + 1;
        } else {
            f(text.substr(start, at - start), lbLf);
            start = at + 1;
        }
    }
}

// Lines up to this long are decoded through a scratch text (see SetTextFromBytes).
constexpr size_t kScratchedLine = 4096;

size_t TrimmedLength(std::string_view s) {
    size_t end = s.size();
    while (end > 0 && s[end - 1] == ' ') --end;
    return end;
}

std::string TrimTrailingBlanks(std::string s) {
    s.resize(TrimmedLength(s));
    return s;
}

// The stored form of a loaded line with tabs: each tab becomes `width` blanks, copied in
// runs straight into the line record (a byte-by-byte append made loading a tab-indented
// file several times slower than one without tabs). Trailing blanks and tabs go first
// unless kept: a trailing tab would only become trailing blanks.
void AssignExpanded(std::string& out, std::string_view line, int width, bool keepBlanks) {
    if (!keepBlanks) {
        size_t end = line.size();
        while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
        line = line.substr(0, end);
    }
    const size_t w = static_cast<size_t>(std::max(width, 0));
    const size_t tabs = static_cast<size_t>(std::count(line.begin(), line.end(), '\t'));
    out.resize(line.size() - tabs + tabs * w);
    char* to = out.data();
    const char* from = line.data();
    const char* const end = from + line.size();
    while (from < end) {
        const void* tab = std::memchr(from, '\t', static_cast<size_t>(end - from));
        const char* stop = tab ? static_cast<const char*>(tab) : end;
        std::memcpy(to, from, static_cast<size_t>(stop - from));
        to += stop - from;
        if (!tab) break;
        std::memset(to, ' ', w);
        to += w;
        from = stop + 1;
    }
}

std::string ReadAll(std::istream& stream) {
    std::ostringstream buffer;
    buffer << stream.rdbuf();
    if (stream.bad()) throw foundation::Error("Stream read error");
    return std::move(buffer).str();
}

} // namespace

void SetCtrlKeyQuery(std::function<bool()> query) { CtrlQuery() = std::move(query); }
bool CtrlKeyDown() { return CtrlQuery() ? CtrlQuery()() : false; }

foundation::AnsiString ExpandTabs(std::string_view text, int count) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\t') out.append(static_cast<size_t>(std::max(count, 0)), ' ');
        else out += c;
    }
    return out;
}

void ExpandTabsInList(const TStrings& source, TStrings& dest, int count) {
    dest.clear();
    for (const auto& s : source) dest.push_back(ExpandTabs(s, count));
}

// ---- tab stops and display columns

int TCustomMemoSource::GetLastTabInterval() const {
    const size_t n = tabStopList_.size();
    if (n >= 2) return tabStopList_[n - 1] - tabStopList_[n - 2];
    if (n == 1) return tabStopList_[0];
    return 8;
}

int TCustomMemoSource::GetTabStop(int n) const {
    const int count = static_cast<int>(tabStopList_.size());
    if (n < 0) return 0;
    if (n < count) return tabStopList_[static_cast<size_t>(n)];
    const int last = count > 0 ? tabStopList_.back() : 0;
    return last + (n - count + 1) * GetLastTabInterval();
}

int TCustomMemoSource::NextTabStop(int column) const {
    const int last = tabStopList_.empty() ? 0 : tabStopList_.back();
    if (column < last) return *std::upper_bound(tabStopList_.begin(), tabStopList_.end(), column);
    const int interval = std::max(GetLastTabInterval(), 1);
    return last + ((column - last) / interval + 1) * interval;
}

// Both walks go from tab to tab: the characters between two tabs are counted at once (a long
// line is walked at each caret move and each typed key).
int TCustomMemoSource::StoredToDisplayColumn(std::string_view text, int count) const {
    if (count <= 0) return 0;
    const size_t len = text.size();
    const size_t upto = std::min(static_cast<size_t>(count), len);
    int extra = static_cast<int>(static_cast<size_t>(count) - upto);
    if (!HasTabIn(text, upto)) return count;
    int col = 0;
    for (size_t i = 0; i < upto;) {
        const void* tab = std::memchr(text.data() + i, '\t', upto - i);
        if (!tab) {
            col += static_cast<int>(upto - i);
            break;
        }
        const size_t at = static_cast<size_t>(static_cast<const char*>(tab) - text.data());
        col = NextTabStop(col + static_cast<int>(at - i));
        i = at + 1;
    }
    return col + extra;
}

int TCustomMemoSource::DisplayToStoredColumn(std::string_view text, int column) const {
    if (column <= 0) return 0;
    if (!HasTabIn(text, static_cast<size_t>(column))) return column;
    int d = 0;
    for (size_t i = 0; i < text.size();) {
        const void* tab = std::memchr(text.data() + i, '\t', text.size() - i);
        const size_t at = tab ? static_cast<size_t>(static_cast<const char*>(tab) - text.data()) : text.size();
        // The characters before the tab, one column each.
        if (column < d + static_cast<int>(at - i)) return static_cast<int>(i) + (column - d);
        d += static_cast<int>(at - i);
        if (!tab) break;
        const int next = NextTabStop(d);
        if (column < next) return static_cast<int>(at);
        d = next;
        i = at + 1;
    }
    return static_cast<int>(text.size()) + (column - d);
}

std::string TCustomMemoSource::DisplayForm(std::string_view text) const {
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '\t') out.append(static_cast<size_t>(NextTabStop(static_cast<int>(out.size())) - static_cast<int>(out.size())), ' ');
        else out += c;
    }
    return out;
}

const std::string& TCustomMemoSource::DisplayRef(int line) const {
    const std::string& stored = store_.RawRef(line);
    if (store_.RawRead() || !HasTabIn(stored, stored.size())) return stored;
    displayScratch_ = DisplayForm(stored);
    return displayScratch_;
}

std::string TCustomMemoSource::StoreForm(std::string_view text) const {
    if (tabsKept_ > 0 || HasOption(soUseTabCharacter) || text.find('\t') == std::string_view::npos) return std::string(text);
    return ExpandTabs(text, spacesInTab_);
}

bool TCustomMemoSource::LineHasTab(int line) const {
    const std::string& s = store_.RawRef(line);
    return HasTabIn(s, s.size());
}

void TCustomMemoSource::GetDisplayLine(int line, bool withSymbols, char spaceSymbol, char tabSymbol,
                                       std::string& text) const {
    if (!withSymbols || (spaceSymbol == 0 && tabSymbol == 0)) {
        text = store_.Get(line);
        return;
    }
    if (line < 0 || line >= GetLineCount()) {
        text.clear();
        return;
    }
    const std::string& stored = store_.RawRef(line);
    text.clear();
    text.reserve(stored.size());
    for (char c : stored) {
        if (c == '\t') {
            const int col = static_cast<int>(text.size());
            const int n = NextTabStop(col) - col;
            text.append(static_cast<size_t>(n), ' ');
            if (tabSymbol != 0) text[static_cast<size_t>(col + std::max(n / 2 - 1, 0))] = tabSymbol;
        } else if (c == ' ' && spaceSymbol != 0) {
            text += spaceSymbol;
        } else {
            text += c;
        }
    }
}

// ---- Lines

int TExternalStrings::Count() const { return model_.store_.Count(); }
foundation::AnsiString TExternalStrings::Get(int index) const { return model_.store_.Get(index); }

void* TExternalStrings::GetObject(int index) const {
    const TStringItem* item = model_.store_.GetItem(index);
    return item ? item->Data() : nullptr;
}

void TExternalStrings::PutObject(int index, void* object) {
    if (TStringItem* item = model_.store_.GetItem(index)) item->SetData(object);
}

void TExternalStrings::Put(int index, const foundation::AnsiString& text) {
    if (index < 0 || index >= Count()) return;
    {
        TMemoTransaction t(model_, ckPutLine, true);
        model_.store_.Put(index, model_.StoreForm(text));
        model_.LinesChanged(index, index);
    }
    model_.ClearUndo();
}

void TExternalStrings::Insert(int index, const foundation::AnsiString& text) {
    index = std::clamp(index, 0, Count());
    if (model_.loading_) {
        std::string s = model_.StoreForm(text);
        model_.store_.Insert(index, model_.KeepTrailingBlanks ? std::move(s) : TrimTrailingBlanks(std::move(s)));
        return;
    }
    {
        TMemoTransaction t(model_, ckInsertText, true);
        model_.caret_.Column = 0;
        model_.caret_.Line = index;
        model_.AdjustPositions(2, 0);
        model_.store_.Insert(index, model_.StoreForm(text));
        model_.LinesChanged(index, MaxInt);
    }
    model_.ClearUndo();
}

void TExternalStrings::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    {
        TMemoTransaction t(model_, ckDeleteLine, true);
        model_.caret_.Column = 0;
        model_.caret_.Line = index;
        model_.AdjustPositions(4, model_.DisplayLength(model_.store_.RawRef(index)));
        model_.AdjustPositions(3, 0);
        model_.store_.Delete(index);
        model_.LinesChanged(index, MaxInt);
    }
    model_.ClearUndo();
}

void TExternalStrings::ClearInTransaction() {
    model_.store_.Clear();
    model_.loadedBreak_ = lbUsual;
    model_.caret_.Column = model_.caret_.Line = 0;
    model_.selKind_ = stNotSelected;
    model_.RefreshSavedSelection();
    model_.LinesChanged(0, MaxInt);
    model_.bookmarks_.Clear();
    model_.hidden_.Clear();
    model_.RecalcLongestLine();
}

void TExternalStrings::Clear() {
    {
        TMemoTransaction t(model_, ckClear, true);
        ClearInTransaction();
    }
    model_.ClearUndo();
}

foundation::AnsiString TExternalStrings::GetTextStr() const { return model_.store_.GetTextStr(); }

void TExternalStrings::SetTextStr(std::string&& text) {
    // One long line without a break is taken over instead of copied.
    const bool singleLine = !text.empty() && std::memchr(text.data(), '\n', text.size()) == nullptr &&
                            std::memchr(text.data(), '\r', text.size()) == nullptr &&
                            (model_.HasOption(soUseTabCharacter) || !HasTabIn(text, text.size())) &&
                            (model_.KeepTrailingBlanks || text.back() != ' ');
    if (!singleLine) {
        SetTextStr(std::string_view(text));
        return;
    }
    {
        TMemoTransaction t(model_, ckSetText, true);
        ClearInTransaction();
        std::vector<std::string> texts;
        texts.push_back(std::move(text));
        model_.store_.Assign(std::move(texts));
        model_.LinesChanged(0, MaxInt);
        model_.RecalcLongestLine();
        model_.caret_.Column = model_.caret_.Line = 0;
    }
    model_.ClearUndo();
}

void TExternalStrings::SetTextStr(std::string_view text) {
    SetTextFromBytes(text, nullptr);
}

void TExternalStrings::SetTextFromBytes(std::string_view text, const LineDecoder& decode) {
    {
        TMemoTransaction t(model_, ckSetText, true);
        struct LoadingFlag {
            bool& flag;
            explicit LoadingFlag(bool& f) : flag(f) { flag = true; }
            ~LoadingFlag() { flag = false; }
        } loading(model_.loading_);
        ClearInTransaction();
        // The line records are built in place: a long text has a great many lines, and
        // every extra pass over them costs more than the line texts themselves.
        const size_t count = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 2;
        std::vector<TStringItem> items;
        items.reserve(TDCStringListEx::LoadRoom(count));
        // Line records of a long text take tens of megabytes, touched once page by page up
        // to the end of the room (the records, then the gap kept for edits): huge pages cut
        // the page faults, which cost more than filling the records.
        const size_t recordBytes = items.capacity() * sizeof(TStringItem);
        foundation::AdviseHugePagesWithin(items.data(), recordBytes, recordBytes);
        // The texts longer than a string holds in place take a heap block each.
        foundation::PrepareHeapForSmallBlocks(text.size() + count * 16);
        const bool keepTabs = model_.HasOption(soUseTabCharacter);
        const bool keepBlanks = model_.KeepTrailingBlanks;
        const int spacesInTab = model_.SpacesInTab();
        std::string decoded;
        // Each line keeps the kind of its break. The kind of the first break is taken as
        // the usual one while reading, so that a text of one kind needs no second pass.
        std::array<size_t, 4> breaks{};
        uint8_t first = lbUsual;
        ForEachLine(text, [&](std::string_view line, uint8_t kind) {
            TStringItem& item = items.emplace_back();
            ++breaks[kind];
            if (first == lbUsual) first = kind;
            item.BreakKind = kind == first ? uint8_t{lbUsual} : kind;
            std::string& s = item.Text;
            if (decode) {
                // A line is decoded into a scratch text, then copied into a block of its own
                // size: a block taken for the undecoded bytes stays as large (UTF-8 letters
                // are two bytes or more), and a long page's texts are touched page by page.
                // A very long line (a minified page) is decoded straight into its record
                // instead, sparing a second copy of it.
                const bool expand = !keepTabs && std::memchr(line.data(), '\t', line.size()) != nullptr;
                const bool direct = !expand && line.size() > kScratchedLine;
                std::string& into = direct ? s : decoded;
                into.clear();
                decode(line, into);
                if (expand) AssignExpanded(s, decoded, spacesInTab, keepBlanks);
                else if (direct && !keepBlanks) s.resize(TrimmedLength(s));
                else if (!direct) s.assign(decoded.data(), keepBlanks ? decoded.size() : TrimmedLength(decoded));
                return;
            }
            if (keepTabs || std::memchr(line.data(), '\t', line.size()) == nullptr) {
                // Without tabs the stored form is the text itself: trim before copying.
                if (!keepBlanks) line = line.substr(0, TrimmedLength(line));
                s.assign(line);
            } else {
                AssignExpanded(s, line, spacesInTab, keepBlanks);
            }
        });
        // A final line break survives as an empty last line.
        if (!text.empty() && (text.back() == '\r' || text.back() == '\n')) items.emplace_back();
        // The most frequent kind is the usual one (CR LF on a tie).
        uint8_t usual = lbCrLf;
        for (uint8_t kind : {lbLf, lbCr})
            if (breaks[kind] > breaks[usual]) usual = kind;
        if (breaks[lbCrLf] + breaks[lbCr] + breaks[lbLf] == 0) usual = lbUsual;
        if (usual != first) {
            for (size_t i = 0; i + 1 < items.size(); ++i) {
                uint8_t& kind = items[i].BreakKind;
                const uint8_t own = kind == lbUsual ? first : kind;
                kind = own == usual ? uint8_t{lbUsual} : own;
            }
        }
        if (!items.empty()) items.back().BreakKind = lbUsual;
        model_.loadedBreak_ = usual;
        model_.store_.AssignItems(std::move(items));
        model_.LinesChanged(0, MaxInt);
        model_.RecalcLongestLine();
        model_.caret_.Column = model_.caret_.Line = 0;
    }
    model_.ClearUndo();
}

void TExternalStrings::LoadFromStream(std::istream& stream) {
    {
        TMemoTransaction t(model_, ckSetText, true);
        try {
            SetTextStr(ReadAll(stream));
        } catch (...) {
            model_.ClearUndo();
            throw;
        }
        model_.caret_.Column = model_.caret_.Line = 0;
    }
    model_.ClearUndo();
}

void TExternalStrings::SaveToStream(std::ostream& stream) const {
    // A line break goes between lines only: a text that ended with one holds an empty
    // last line, so every form writes back the bytes it was loaded from.
    const char* lineBreak = model_.OutFormat == ofMac ? "\r" : model_.OutFormat == ofUnix ? "\n" : "\r\n";
    const bool exclude = model_.HasOption(soExcludeReadOnlyLines);
    bool first = true;
    for (int i = 0, n = Count(); i < n; ++i) {
        const TStringItem& item = *model_.store_.GetItem(i);
        if (exclude && item.HasFlag(lfReadOnly)) continue;
        if (!first) stream << lineBreak;
        first = false;
        stream.write(item.Text.data(), static_cast<std::streamsize>(item.Text.size()));
    }
}

void TExternalStrings::Assign(const TStrings& source) {
    {
        TMemoTransaction t(model_, ckSetText, true);
        ClearInTransaction();
        std::vector<std::string> texts;
        texts.reserve(source.size());
        for (const auto& s : source) texts.push_back(model_.StoreForm(s));
        model_.store_.Assign(std::move(texts));
        model_.LinesChanged(0, MaxInt);
        model_.RecalcLongestLine();
    }
    model_.SetCaretPos(0, 0);
    model_.ClearUndo();
}

void TExternalStrings::BeginUpdate() {
    if (updateCount_++ == 0) SetUpdateState(true);
}

void TExternalStrings::EndUpdate() {
    if (updateCount_ > 0 && --updateCount_ == 0) SetUpdateState(false);
}

void TExternalStrings::SetUpdateState(bool updating) {
    if (updating) {
        model_.BeginExternalUpdate(ckSetText);
    } else {
        model_.EndUpdate();
        model_.ClearUndo();
    }
}

// ---- model operations on the whole text

void TCustomMemoSource::LoadWhole(const std::function<void()>& fill) {
    try {
        TMemoTransaction t(*this, ckLoadFromStream);
        fill();
        State = {msPositionChanged, msUndo,           msBlockChanged,   msInsState,
                 msCountChanged,    msModifiedChanged, msObjNameChanged, msParserChanged};
        ExtendChangedRange(0, MaxInt);
        ResetPositions();
        caret_.Column = caret_.Line = 0;
    } catch (...) {
        ClearUndo();
        throw;
    }
    ClearUndo();
    SetModified(false);
}

void TCustomMemoSource::LoadFromStream(std::istream& stream) {
    LoadWhole([&] { lines_.LoadFromStream(stream); });
}

void TCustomMemoSource::LoadFromFile(const std::string& fileName) {
    // Read first: a failed read leaves the text as it was.
    std::string bytes = foundation::ReadWholeFile(fileName);
    LoadWhole([&] { lines_.SetTextStr(std::move(bytes)); });
}

void TCustomMemoSource::SaveToFile(const std::string& fileName) {
    // A text of one line is written from where it lies.
    if (GetLineCount() == 1 && !(HasOption(soExcludeReadOnlyLines) && IsLineReadOnly(0)))
        foundation::WriteWholeFile(store_.RawRef(0), fileName);
    else
        foundation::WriteWholeFile(SavedText(), fileName);
}

foundation::AnsiString TCustomMemoSource::SavedText() const {
    const char* lineBreak = OutFormat == ofMac ? "\r" : OutFormat == ofUnix ? "\n" : "\r\n";
    const bool exclude = HasOption(soExcludeReadOnlyLines);
    const int n = GetLineCount();
    std::string out;
    out.reserve(static_cast<size_t>(store_.LengthBefore(n)) + 2 * static_cast<size_t>(n));
    bool first = true;
    for (int i = 0; i < n; ++i) {
        const TStringItem& item = *store_.GetItem(i);
        if (exclude && item.HasFlag(lfReadOnly)) continue;
        if (!first) out += lineBreak;
        first = false;
        out += item.Text;
    }
    return out;
}

void TCustomMemoSource::GetBackupName(const std::string& fileName, std::string& backupName) {
    // The program's backup rule: "bak." before the file name, in the same folder.
    const size_t slash = fileName.find_last_of('/');
    backupName = slash == std::string::npos ? "bak." + fileName
                                            : fileName.substr(0, slash + 1) + "bak." + fileName.substr(slash + 1);
    if (OnGetBackupName) OnGetBackupName(*this, fileName, backupName);
}

void TCustomMemoSource::GetTextLines(TStrings& strings, bool selectionOnly) {
    strings.clear();
    const bool exclude = HasOption(soExcludeReadOnlyLines);
    if (selectionOnly) {
        const TRect r = GetSelectionRect();
        for (int i = 0, n = selectionView_.Count(); i < n; ++i) {
            if (exclude && IsLineReadOnly(r.Top + i)) continue;
            strings.push_back(selectionView_.Get(i));
        }
        return;
    }
    for (int i = 0, n = GetLineCount(); i < n; ++i) {
        if (exclude && IsLineReadOnly(i)) continue;
        strings.push_back(store_.Get(i));
    }
}

} // namespace editor
