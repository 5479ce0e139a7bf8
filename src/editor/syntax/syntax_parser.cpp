// The parser base and TSyntaxParser: creation, update bracketing, change notification and
// the attribute answers painting asks for.
#include "editor/syntax/syntax_parser.h"

#include <algorithm>

namespace editor {

namespace {

// Ties a syntax scheme to the reader that colours lines by it and to the listeners that must hear
// of changes. TSyntaxParser owns the scheme, gives its reader a reference to it and forwards line
// parsing. Setters end in Changed, which is silent while an update is open and otherwise applies
// fonts and then notifies. A newly assigned or loaded scheme must pass through Prepare, which
// resets the reader and sorts out the comment and string attributes. The appearance pointer and
// the list of live parsers are shared by the whole process.
const IEditorAppearance* gAppearance = nullptr;

// Parsers told about changes of the editor-wide options.
// Never destroyed: parsers owned by other statics (the scheme registry) leave this list
// at exit, after function-local statics made later are already gone.
std::vector<TSyntaxParser*>& LiveParsers() {
    // Built at first use, so a parser created during the static initialisation of another source
    // file already finds the list.
    static auto* parsers = new std::vector<TSyntaxParser*>;
    return *parsers;
}

// One shared object, because the base GetAttrFont returns a reference and needs something that
// lasts.
const TFont& DefaultFont() {
    static const TFont font;
    return font;
}

} // namespace

// Only the pointer is kept, so the object must outlive its use here. Setting it notifies nobody;
// that is the work of GlobalOptionsChanged.
void SetEditorAppearance(const IEditorAppearance* appearance) { gAppearance = appearance; }
const IEditorAppearance* EditorAppearance() { return gAppearance; }

// ---- TSimpleParser ----

TSimpleParser::~TSimpleParser() {
    // A listener may remove itself while told; work on a copy.
    const std::vector<IParserListener*> listeners = listeners_;
    // By now any derived part of the parser is destroyed, so virtual calls a listener makes on it
    // reach only the base versions.
    for (IParserListener* l : listeners) l->ParserFreed(*this);
}

const TFont& TSimpleParser::GetAttrFont(int) const { return DefaultFont(); }

bool TSimpleParser::GetAttrBackColor(int, TColor& color) const {
    color = clWindow;
    return true;
}

void TSimpleParser::InitColorBuffer(int, std::string_view text, std::string& attributes) {
    // One zero attribute per byte of text, so the buffer always has the length of the line.
    attributes.assign(text.size(), '\0');
}

bool TSimpleParser::MatchFoldWord(const std::vector<AnsiString>&, const std::vector<int>&,
                                  const std::vector<AnsiString>&, int, AnsiString& caption, std::vector<int>&,
                                  bool) {
    caption.clear();
    return false;
}

void TSimpleParser::AddListener(IParserListener* listener) {
    // Null and repeated listeners are ignored, so each is told once per change and one
    // RemoveListener is enough.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void TSimpleParser::RemoveListener(IParserListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void TSimpleParser::NotifyListeners() {
    const std::vector<IParserListener*> listeners = listeners_;
    for (IParserListener* l : listeners) {
        // The copy keeps the loop valid when the list changes, and this check skips a listener
        // removed meanwhile: if A removes and deletes B, B is not called. One added during the
        // loop is first told at the next change.
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) l->ParserChanged(*this);
    }
}

// ---- TDefAttrItem ----

TDefAttrItem::TDefAttrItem(TSyntaxParser& owner) : owner_(owner) {
    // Fields are written directly, not through the setters: the owner is still in its own
    // constructor, and Changed would use members that may not exist yet.
    attr_.UseDefFont = false;
    attr_.UseDefBack = false;
    attr_.Font = TFont{};
    attr_.Font.Name = "Courier New";
    attr_.Font.SetSize(10);
    attr_.BackColor = clWindow;
}

void TDefAttrItem::SetFont(const TFont& font) {
    // An equal font ends here, which spares listeners a notification without a change.
    if (attr_.Font == font) return;
    attr_.Font = font;
    owner_.Changed();
}

void TDefAttrItem::SetBackColor(TColor color) {
    if (attr_.BackColor == color) return;
    attr_.BackColor = color;
    owner_.Changed();
}

// Copies without notifying, which is left to the caller, as SetDefaultAttr does. UseDefFont and
// UseDefBack are not taken from the source.
void TDefAttrItem::Assign(const TAttrItem& source) {
    attr_.FontID = source.FontID;
    attr_.GlobalAttrID = source.GlobalAttrID;
    attr_.BlockID = source.BlockID;
    attr_.Font = source.Font;
    attr_.BackColor = source.BackColor;
}

// ---- TSyntaxParser ----

TSyntaxParser::TSyntaxParser()
    : scheme_(std::make_unique<TSyntaxScheme>()), defaultAttr_(*this), reader_(*scheme_) {
    // The reader is built from *scheme_, so scheme_ must be declared before reader_ in the class.
    // The back pointer set here is taken out again in the destructor.
    scheme_->SetParser(this);
    reader_.ResetState();
    LiveParsers().push_back(this);
}

TSyntaxParser::~TSyntaxParser() {
    auto& live = LiveParsers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    scheme_->SetParser(nullptr);
}

// Parsers that do not use the global options are left alone. One with an open update stays silent
// here and notifies from its last EndUpdate.
void TSyntaxParser::GlobalOptionsChanged() {
    const std::vector<TSyntaxParser*> parsers = LiveParsers();
    for (TSyntaxParser* p : parsers) {
        if (p->UseGlobalOptions()) p->Changed();
    }
}

void TSyntaxParser::SetSyntaxScheme(const TSyntaxScheme& scheme) {
    // Assigning the parser's own scheme must stop here, since Clear would empty the source before
    // it is copied. The scheme object itself is kept and refilled, so the reader's reference to it
    // stays valid.
    if (&scheme == scheme_.get()) return;
    scheme_->Clear();
    scheme_->Assign(scheme);
    Prepare();
}

void TSyntaxParser::SetDefaultAttr(const TAttrItem& attr) {
    defaultAttr_.Assign(attr);
    Changed();
}

void TSyntaxParser::SetUseGlobalOptions(bool value) {
    if (scheme_->UseGlobalOptions() == value) return;
    scheme_->SetUseGlobalOptionsValue(value);
    Changed();
}

void TSyntaxParser::SetOnGetToken(TokenEvent handler) {
    onGetToken_ = std::move(handler);
    if (onGetToken_) {
        // The wrapper adds the parser as first argument. With an empty handler the reader's hook
        // is reset instead, because a wrapper round an empty std::function would throw when
        // called.
        reader_.OnGetToken = [this](int kind, std::string_view text) { onGetToken_(*this, kind, text); };
    } else {
        reader_.OnGetToken = nullptr;
    }
}

void TSyntaxParser::SetOnGetColorData(ColorDataEvent handler) {
    onGetColorData_ = std::move(handler);
    if (onGetColorData_) {
        reader_.OnGetColorData = [this](int kind, std::string_view text, std::string& attributes) {
            onGetColorData_(*this, kind, text, attributes);
        };
    } else {
        reader_.OnGetColorData = nullptr;
    }
}

void TSyntaxParser::Assign(const TSyntaxParser& source) {
    if (&source == this) return;
    // Only the scheme and the default attribute are taken over; listeners and event handlers
    // remain this parser's own.
    SetSyntaxScheme(source.SyntaxScheme());
    SetDefaultAttr(source.DefaultAttr().Attr());
}

void TSyntaxParser::EndUpdate() {
    // With a count of 2 the first call leaves 1 and Changed returns at once; the second reaches 0
    // and notifies once for all changes between. It notifies even if nothing was changed.
    if (updateCount_ > 0) --updateCount_;
    Changed();
}

void TSyntaxParser::Changed() {
    if (updateCount_ != 0) return;
    // Fonts are applied first, so listeners that ask for attributes while being told get the new
    // ones.
    scheme_->ApplyFonts();
    NotifyListeners();
}

void TSyntaxParser::Prepare() {
    scheme_->Prepare();
    reader_.ResetState();
    // Both lists are rebuilt from nothing, since FontIDs of the former scheme mean nothing in the
    // new one.
    stringAttrs_.clear();
    commentAttrs_.clear();
    for (const TAttrItem& a : scheme_->FontTable) {
        const AnsiString name = AnsiLowerCase(a.GlobalAttrID);
        // "comment" is tested first and excludes the other: "String Comment" counts as a comment
        // only. Lowering the name first makes the letter case irrelevant.
        if (name.find("comment") != AnsiString::npos) {
            commentAttrs_.push_back(a.FontID);
        } else if (name.find("string") != AnsiString::npos) {
            stringAttrs_.push_back(a.FontID);
        }
    }
}

void TSyntaxParser::Loaded() {
    // Until this is called the line methods do no parsing; Prepare then runs on the complete
    // scheme.
    loading_ = false;
    Prepare();
}

const TFont& TSyntaxParser::GetAttrFont(int attribute) const {
    // An attribute without an entry takes the whitespace attribute's look, so painting always gets
    // an answer. The reference points into the scheme and should not be kept across scheme
    // changes.
    const TAttrItem* a = scheme_->AttrEntry(attribute);
    return (a ? *a : scheme_->WhitespaceAttr()).UsedFont;
}

bool TSyntaxParser::GetAttrBackColor(int attribute, TColor& color) const {
    const TAttrItem* a = scheme_->AttrEntry(attribute);
    color = (a ? *a : scheme_->WhitespaceAttr()).UsedBackColor;
    return true;
}

std::int32_t TSyntaxParser::ParseLine(std::string_view text, std::int32_t startState, std::string& attributes) {
    // While loading, the state passes through unchanged and the attributes are left as the caller
    // gave them.
    if (loading_) return startState;
    return reader_.ParseLine(text, startState, attributes);
}

std::int32_t TSyntaxParser::ParseLineKeeping(std::string_view text, std::int32_t startState, std::string& attributes,
                                             TResumePoints& points) {
    if (loading_) {
        // Points from an earlier parse would not belong to this text, so none are left for a later
        // ResumeLine.
        points.Points.clear();
        return startState;
    }
    return reader_.ParseLineKeeping(text, startState, attributes, points);
}

std::optional<std::int32_t> TSyntaxParser::ResumeLine(std::string_view text, std::string& attributes,
                                                      TResumePoints& points, int from, int keptAfter,
                                                      std::int32_t oldEndState, TRewritten& rewritten) {
    if (loading_) return std::nullopt;
    return reader_.ResumeLine(text, attributes, points, from, keptAfter, oldEndState, rewritten);
}

bool TSyntaxParser::MatchFoldWord(const std::vector<AnsiString>& words, const std::vector<int>& kinds,
                                  const std::vector<AnsiString>& captions, int tokenKind, AnsiString& caption,
                                  std::vector<int>& indexes, bool start) {
    return reader_.MatchFoldWord(words, kinds, captions, tokenKind, caption, indexes, start);
}

// Answers from the list built by the last Prepare; a GlobalAttrID changed after that is not seen
// until Prepare runs again.
bool TSyntaxParser::IsStringAttr(int attribute) const {
    return std::find(stringAttrs_.begin(), stringAttrs_.end(), attribute) != stringAttrs_.end();
}

bool TSyntaxParser::IsCommentAttr(int attribute) const {
    return std::find(commentAttrs_.begin(), commentAttrs_.end(), attribute) != commentAttrs_.end();
}

} // namespace editor
