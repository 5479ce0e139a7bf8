/*
 * Dresses a plain text box with the editor's font, colours, tab width and scheme colouring.
 * ApplyEditorSettingsToMemo stores the scheme name on the box, asks MemoSchemeParser for a parser
 * and hands it to a highlighter that lives on the box's document. RedressEditorMemos finds the
 * dressed boxes by that stored name and runs the same steps again. The parser may be null, and
 * then the box keeps the font and colours but gets no scheme colouring.
 */
#include "app/ui/memo_editor_settings.h"

#include <QApplication>

#include <QPalette>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>

#include "documents/file_objects.h"
#include "editor/syntax/syntax_parser.h"
#include "editor/ui/qt_text_metrics.h"
#include "editor/view/env_options.h"
#include "editor/model/memo_options.h"
#include "foundation/theme_colors.h"
#include "language/parsers.h"
#include "platform/ansi_text.h"

namespace app {

namespace {

// Colours each line with the scheme's engine from the state the line before ended in.
class TSchemeHighlighter : public QSyntaxHighlighter {
public:
    TSchemeHighlighter(QTextDocument* document, editor::TSyntaxParser* parser)
        : QSyntaxHighlighter(document), parser_(parser) {
        // ApplyEditorSettingsToMemo finds the highlighter by this name; without it each dressing
        // would add another one to the document.
        setObjectName("SchemeHighlighter");
    }
    void SetParser(editor::TSyntaxParser* parser) {
        parser_ = parser;
        // Needed even when the pointer is unchanged, as the parser's colours may have changed.
        // With a null parser this pass strips the old colouring.
        rehighlight();
    }

protected:
    void highlightBlock(const QString& text) override {
        if (!parser_) return;
        // One byte per character, so that attribute positions are the block's positions.
        std::string bytes;
        bytes.reserve(static_cast<size_t>(text.size()));
        for (QChar c : text) {
            if (c.unicode() < 0x80) {
                bytes += static_cast<char>(c.unicode());
                continue;
            }
            const std::string one = platform::QStringToAnsi(QString(c));
            // A character that does not convert to exactly one byte becomes 'x', so the byte count
            // stays equal to text.size().
            bytes += one.size() == 1 ? one[0] : 'x';
        }
        std::string attributes;
        // Qt gives -1 for the first block and for a block without a state; the parser then starts
        // from 0.
        const int start = previousBlockState() < 0 ? 0 : previousBlockState();
        parser_->SetLineIndex(currentBlock().blockNumber());
        parser_->InitColorBuffer(currentBlock().blockNumber(), bytes, attributes);
        // When the stored state differs from the earlier one, Qt highlights the next block too, so
        // a change here can recolour the lines below.
        setCurrentBlockState(parser_->ParseLine(bytes, start, attributes));
        int from = 0;
        // Each run of equal attributes becomes one format: 1,1,1,0,2,2 gives the ranges 0-2, 3 and
        // 4-5.
        while (from < static_cast<int>(attributes.size()) && from < text.size()) {
            int to = from + 1;
            while (to < static_cast<int>(attributes.size()) && attributes[static_cast<size_t>(to)] == attributes[static_cast<size_t>(from)])
                ++to;
            // Through unsigned char, or attributes from 128 up would turn negative where char is
            // signed.
            const int attribute = static_cast<unsigned char>(attributes[static_cast<size_t>(from)]);
            const editor::TFont& font = parser_->GetAttrFont(attribute);
            QTextCharFormat format;
            format.setForeground(editor::ToQColor(font.Color));
            format.setFontWeight(font.Style & editor::fsBold ? QFont::Bold : QFont::Normal);
            format.setFontItalic(font.Style & editor::fsItalic);
            format.setFontUnderline(font.Style & editor::fsUnderline);
            editor::TColor back = editor::clNone;
            if (parser_->GetAttrBackColor(attribute, back) && back != editor::clNone &&
                back != editor::GetMemoEnvOptions().Color())
                format.setBackground(editor::ToQColor(back));
            setFormat(from, to - from, format);
            from = to;
        }
    }

private:
    editor::TSyntaxParser* parser_;
};

} // namespace

editor::TSyntaxParser* MemoSchemeParser(const foundation::AnsiString& schemeName) {
    language::TParsers& parsers = language::Parsers();
    foundation::AnsiString name = schemeName;
    if (name == "currentdoc") {
        documents::TFileObjects& docs = documents::FileObjects();
        const documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
        name = doc ? doc->GetSchemeName() : foundation::AnsiString();
    }
    editor::TSyntaxParser* parser = nullptr;
    // An exception from either lookup ends as null, so callers must check the result.
    try {
        if (!name.empty()) parser = parsers.GetParser(name);
        if (!parser) parser = parsers.GetParser(parsers.GetDefaultSchemeName());
    } catch (const std::exception&) {
        parser = nullptr;
    }
    return parser;
}

namespace {
constexpr const char* kMemoScheme = "editorMemoScheme";
}

void ApplyEditorSettingsToMemo(QPlainTextEdit* memo, const foundation::AnsiString& schemeName) {
    if (!memo) return;
    // The name is stored unresolved, so a box with "currentdoc" follows whichever document is
    // active at the next dressing.
    memo->setProperty(kMemoScheme, QString::fromStdString(schemeName));
    const editor::TMemoEnvOptions& env = editor::GetMemoEnvOptions();
    const QFont font = editor::ToQFont(env.Font());
    memo->setFont(font);
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, editor::ToQColor(env.Color()));
    palette.setColor(QPalette::Highlight, editor::ToQColor(foundation::ThemeSelectionBackColor()));
    palette.setColor(QPalette::HighlightedText, editor::ToQColor(foundation::ThemeSelectionTextColor()));
    editor::TSyntaxParser* parser = MemoSchemeParser(schemeName);
    // The scheme's plain text colour, where the scheme has one.
    if (parser) palette.setColor(QPalette::Text, editor::ToQColor(parser->GetAttrFont(0).Color));
    memo->setPalette(palette);
    // The tab width of the editor's first tab stop (8 without one).
    int tab = 8;
    const std::string& stops = editor::GetMemoSourceOptions().TabStops();
    // The stop is a column counted from 1: a first stop of 5 gives a tab of 4. Text without a
    // leading number reads as 0 and keeps the 8, as does 1, which would give no width.
    if (const int first = std::atoi(stops.c_str()); first > 1) tab = first - 1;
    memo->setTabStopDistance(tab * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
    auto* highlighter = memo->document()->findChild<TSchemeHighlighter*>("SchemeHighlighter");
    if (highlighter) highlighter->SetParser(parser);
    else new TSchemeHighlighter(memo->document(), parser);
}

void RedressEditorMemos() {
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
            // Boxes never dressed have no such property and are left alone; an empty scheme name
            // is still valid.
            const QVariant scheme = memo->property(kMemoScheme);
            if (scheme.isValid()) ApplyEditorSettingsToMemo(memo, scheme.toString().toStdString());
        }
}

} // namespace app
