// Export of the coloured text (or the selection) through an exporter object: the HTML
// exporter and the RTF exporter. The control supplies the looks of its attributes; the
// walk over lines and runs and the order of property calls are here.
#pragma once

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/model/memo_source.h"

namespace editor {

// One run's formatting with colours already resolved to $00BBGGRR.
struct TExportLook {
    foundation::AnsiString FontName;
    int Charset = DEFAULT_CHARSET;
    int Size = 10;  // points
    TFontStyles Style = 0;
    TColor FontColor = clBlack;
    TColor Back = clWhite;
    bool operator==(const TExportLook&) const = default;
};

class TMemoExporter {
public:
    explicit TMemoExporter(std::ostream& out) : out_(out) {}
    virtual ~TMemoExporter() = default;
    // Whether the exporter wants the lines' stored text (tab characters kept).
    virtual bool WantsStoredText() const = 0;
    virtual void BeginDocument(const foundation::AnsiString& title) = 0;
    virtual void SetPageBackground(TColor color) = 0;
    virtual void BeginFontName(const foundation::AnsiString& name, int charset) = 0;
    virtual void BeginFontSize(int points) = 0;
    virtual void BeginStyle(TFontStyle style) = 0;
    virtual void BeginFontColor(TColor color) = 0;
    virtual void BeginBackColor(TColor color) = 0;
    // Closes the property opened last.
    virtual void EndProperty() = 0;
    // Answers whether the reference that starts at this offset of a piece is the text's own
    // (written out by the file or the user) rather than the stand-in of one character.
    using TLiteralTest = std::function<bool(size_t offset)>;
    // Converts and escapes a piece of text (code-page bytes) and writes it: each stand-in as
    // the character it is, a reference held as text as written.
    void WriteText(const foundation::AnsiString& text, const TLiteralTest& literal = {});
    virtual void LineBreak() = 0;
    virtual void EndDocument() = 0;
    virtual void Finish() {}
    // Every converted piece passes through here and may be changed.
    std::function<void(TMemoExporter& sender, foundation::AnsiString& piece)> OnExportString;

protected:
    virtual foundation::AnsiString Convert(std::u16string_view text) const = 0;
    // Program text as characters, stand-ins decoded unless `literal` says otherwise.
    static std::u16string Characters(std::string_view text, const TLiteralTest& literal = {});
    virtual void Emit(const foundation::AnsiString& converted) { out_ << converted; }
    std::ostream& out_;
};

// HTML: a <pre> block with nested <span> elements; the text as UTF-8.
class TDCHTMLExporter : public TMemoExporter {
public:
    using TMemoExporter::TMemoExporter;
    bool WantsStoredText() const override { return false; }
    void BeginDocument(const foundation::AnsiString& title) override;
    void SetPageBackground(TColor color) override;
    void BeginFontName(const foundation::AnsiString& name, int charset) override;
    void BeginFontSize(int points) override;
    void BeginStyle(TFontStyle style) override;
    void BeginFontColor(TColor color) override;
    void BeginBackColor(TColor color) override;
    void EndProperty() override;
    void LineBreak() override;
    void EndDocument() override;

protected:
    foundation::AnsiString Convert(std::u16string_view text) const override;

private:
    std::vector<std::string> closers_;
    bool bodyOpen_ = false;
};

// RTF: one group per property; fonts and colours are collected into the tables, which
// are written in front of the body when the exporter finishes.
class TDCRTFExporter : public TMemoExporter {
public:
    using TMemoExporter::TMemoExporter;
    bool WantsStoredText() const override { return true; }
    void BeginDocument(const foundation::AnsiString& title) override;
    void SetPageBackground(TColor) override {}
    void BeginFontName(const foundation::AnsiString& name, int charset) override;
    void BeginFontSize(int points) override;
    void BeginStyle(TFontStyle style) override;
    void BeginFontColor(TColor color) override;
    void BeginBackColor(TColor color) override;
    void EndProperty() override;
    void LineBreak() override;
    void EndDocument() override;
    void Finish() override;

protected:
    foundation::AnsiString Convert(std::u16string_view text) const override;
    void Emit(const foundation::AnsiString& converted) override { body_ << converted; }

private:
    int FontIndex(const foundation::AnsiString& name, int charset);
    int ColorIndex(TColor color);
    std::ostringstream body_;
    std::vector<std::pair<foundation::AnsiString, int>> fonts_;
    std::vector<TColor> colors_;
    foundation::AnsiString title_;
    bool finished_ = false;
};

// What the export reads of the control besides its text model.
struct TExportInput {
    TExportLook Base;             // the control's Font and Color
    bool SyntaxActive = false;    // colouring with per-character attributes
    // The look of an attribute number (style lookup of the control).
    std::function<TExportLook(int attribute)> LookOf;
    foundation::AnsiString Title;
};

// Writes the text (or only the selection) through the exporter.
void ExportMemo(TCustomMemoSource& model, TMemoExporter& exporter, const TExportInput& input, bool selectionOnly);

} // namespace editor
