// The parser base that text models colour through, and TSyntaxParser, which runs one
// syntax scheme and resolves its attributes into fonts and colours.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/syntax/syntax_scheme.h"
#include "editor/syntax/token_reader.h"

namespace editor {

class TSimpleParser;

// Told when a parser's colouring changed (every line must be coloured again) and when the
// parser goes away (drop every reference to it).
class IParserListener {
public:
    virtual void ParserChanged(TSimpleParser& parser) = 0;
    virtual void ParserFreed(TSimpleParser& parser) = 0;

protected:
    ~IParserListener() = default;
};

// What a text model needs of a parser: colour one line from a state, and a few answers
// about attribute numbers.
class TSimpleParser {
public:
    TSimpleParser() = default;
    virtual ~TSimpleParser();
    TSimpleParser(const TSimpleParser&) = delete;
    TSimpleParser& operator=(const TSimpleParser&) = delete;

    // Index of the line about to be parsed.
    void SetLineIndex(int line) { lineIndex_ = line; }
    int LineIndex() const { return lineIndex_; }

    virtual int GetTokenPos() const { return 0; }
    virtual const TFont& GetAttrFont(int attribute) const;
    virtual bool GetAttrBackColor(int attribute, TColor& color) const;
    // False when the parser has no font of its own for the attribute (its text style applies).
    virtual bool HasAttrFont(int attribute) const { return true; }
    // Fills `attributes` (as long as `text`) and answers the state at the line's end.
    virtual std::int32_t ParseLine(std::string_view text, std::int32_t startState, std::string& attributes) = 0;
    // Long lines: a colouring that keeps places to go on from, and going on from them after
    // a change of the line (see TLineTokenizer::ResumeLine). A parser that cannot colours
    // the line whole.
    virtual bool CanResumeLines() const { return false; }
    virtual std::int32_t ParseLineKeeping(std::string_view text, std::int32_t startState, std::string& attributes,
                                          TResumePoints&) {
        return ParseLine(text, startState, attributes);
    }
    virtual std::optional<std::int32_t> ResumeLine(std::string_view, std::string&, TResumePoints&, int, int,
                                                   std::int32_t, TRewritten&) {
        return std::nullopt;
    }
    // True when attribute strings are document data that cannot be computed again.
    virtual bool IsAttributeData() const { return false; }
    // Makes the attribute buffer as many zero bytes as the line has characters.
    virtual void InitColorBuffer(int line, std::string_view text, std::string& attributes);
    virtual bool MatchFoldWord(const std::vector<AnsiString>& words, const std::vector<int>& kinds,
                               const std::vector<AnsiString>& captions, int tokenKind, AnsiString& caption,
                               std::vector<int>& indexes, bool start);
    virtual bool IsStringAttr(int attribute) const { return false; }
    virtual bool IsCommentAttr(int attribute) const { return false; }
    virtual int NextToken() { return -1; }
    virtual void SetLine(std::string_view text, std::int32_t state) {}
    virtual bool AtLineEnd() const { return true; }
    virtual bool GetIgnoreTokenState() const { return false; }

    void AddListener(IParserListener* listener);
    void RemoveListener(IParserListener* listener);

protected:
    void NotifyListeners();

private:
    int lineIndex_ = 0;
    std::vector<IParserListener*> listeners_;
};

// Editor-wide appearance that parsers with UseGlobalOptions follow: the shared font and
// colours and the named text styles. Installed by the editor's option objects.
struct TTextStyleColors {
    TColor FontColor = clWindowText;
    TColor Color = clWindow;
    bool UseMemoColor = true;
};
class IEditorAppearance {
public:
    virtual AnsiString FontName() const = 0;
    virtual int FontSize() const = 0;
    virtual TColor FontColor() const = 0;
    virtual TColor Color() const = 0;
    virtual std::optional<TTextStyleColors> FindTextStyle(std::string_view name) const = 0;

protected:
    ~IEditorAppearance() = default;
};
// nullptr: "Courier New" 10 in the window colours.
void SetEditorAppearance(const IEditorAppearance* appearance);
const IEditorAppearance* EditorAppearance();

class TSyntaxParser;

// The parser's default attribute. A change of its font or background makes the parser
// run Changed.
class TDefAttrItem {
public:
    explicit TDefAttrItem(TSyntaxParser& owner);
    const TAttrItem& Attr() const { return attr_; }
    const TFont& Font() const { return attr_.Font; }
    TColor BackColor() const { return attr_.BackColor; }
    void SetFont(const TFont& font);
    void SetBackColor(TColor color);
    // Copies another attribute; UseDefFont and UseDefBack stay false.
    void Assign(const TAttrItem& source);

private:
    TSyntaxParser& owner_;
    TAttrItem attr_;
};

class TSyntaxParser : public TSimpleParser {
public:
    using TokenEvent = std::function<void(TSyntaxParser& sender, int kind, std::string_view text)>;
    using ColorDataEvent =
        std::function<void(TSyntaxParser& sender, int kind, std::string_view text, std::string& attributes)>;

    TSyntaxParser();
    ~TSyntaxParser() override;

    TSyntaxScheme& SyntaxScheme() { return *scheme_; }
    const TSyntaxScheme& SyntaxScheme() const { return *scheme_; }
    // Copies the given scheme into this parser's own.
    void SetSyntaxScheme(const TSyntaxScheme& scheme);
    TDefAttrItem& DefaultAttr() { return defaultAttr_; }
    const TDefAttrItem& DefaultAttr() const { return defaultAttr_; }
    void SetDefaultAttr(const TAttrItem& attr);
    bool UseGlobalOptions() const { return scheme_->UseGlobalOptions(); }
    void SetUseGlobalOptions(bool value);
    void SetOnGetToken(TokenEvent handler);
    void SetOnGetColorData(ColorDataEvent handler);

    void Assign(const TSyntaxParser& source);
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    // With no update open: resolves the fonts and tells every listener.
    void Changed();
    // Prepares the scheme, resets the reading state and rebuilds the string and comment lists.
    void Prepare();
    // After the parser was read from a stored form.
    void Loaded();
    // Editor-wide options changed: every parser that follows them runs Changed.
    static void GlobalOptionsChanged();

    int GetTokenPos() const override { return reader_.GetTokenPos(); }
    const TFont& GetAttrFont(int attribute) const override;
    bool GetAttrBackColor(int attribute, TColor& color) const override;
    std::int32_t ParseLine(std::string_view text, std::int32_t startState, std::string& attributes) override;
    bool CanResumeLines() const override { return !loading_ && !onGetToken_ && !onGetColorData_; }
    std::int32_t ParseLineKeeping(std::string_view text, std::int32_t startState, std::string& attributes,
                                  TResumePoints& points) override;
    std::optional<std::int32_t> ResumeLine(std::string_view text, std::string& attributes, TResumePoints& points,
                                           int from, int keptAfter, std::int32_t oldEndState, TRewritten& rewritten) override;
    bool MatchFoldWord(const std::vector<AnsiString>& words, const std::vector<int>& kinds,
                       const std::vector<AnsiString>& captions, int tokenKind, AnsiString& caption,
                       std::vector<int>& indexes, bool start) override;
    bool IsStringAttr(int attribute) const override;
    bool IsCommentAttr(int attribute) const override;
    int NextToken() override { return reader_.NextToken(); }
    void SetLine(std::string_view text, std::int32_t state) override { reader_.SetLine(text, state); }
    bool AtLineEnd() const override { return reader_.AtLineEnd(); }
    bool GetIgnoreTokenState() const override { return scheme_->IgnoreTokenState; }
    AnsiString GetTokenText() const { return reader_.GetTokenText(); }

private:
    friend class TDefAttrItem;

    std::unique_ptr<TSyntaxScheme> scheme_;
    TDefAttrItem defaultAttr_;
    int updateCount_ = 0;
    bool loading_ = false;
    std::vector<int> stringAttrs_;
    std::vector<int> commentAttrs_;
    TTokenReader reader_;
    TokenEvent onGetToken_;
    ColorDataEvent onGetColorData_;
};

} // namespace editor
