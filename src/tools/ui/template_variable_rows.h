// The variable rows of a template (TVariableInspector), one row per variable.
// Each row has the editor of its kind: colour, class pick list, date, list, number, document
// and image links, style, target window, text and multi-line text. The templates panel fills
// in values with it; the template editor defines the variables with it (hidden ones marked).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QStringList>
#include <QTableWidget>

#include "foundation/ansi_string.h"

namespace tools::ui {

using foundation::AnsiString;

// The filter of the document-link buttons: the HTML documents, text files, style sheets
// and all files (UTF-8, the "description|masks" form).
std::string TemplateDocumentFilter();

class TVariableInspector : public QTableWidget {
public:
    // showHidden: hidden variables get a visible, marked row (the template editor).
    TVariableInspector(QWidget* parent, bool showHidden);

    void ClearRows();
    // Items: the pick list of list, class and window rows. Answers the new row.
    int AddRow(const AnsiString& name, uint8_t kind, bool hidden, const AnsiString& text, const QStringList& items = {});
    void RemoveRow(int row);
    void MoveRow(int from, int to);

    AnsiString RowName(int row) const;
    void SetRowName(int row, const AnsiString& name);
    uint8_t RowKind(int row) const;
    bool RowHidden(int row) const;
    void SetRowHidden(int row, bool hidden);
    // The text the row shows ("#RRGGBB" for a colour, the date, the number...).
    AnsiString RowText(int row) const;
    void SetRowText(int row, const AnsiString& text);
    // Colour rows: $00BBGGRR, or the no-colour value.
    int32_t RowColor(int row) const;
    void SetRowColor(int row, int32_t color);
    // List rows: their items (empty for a list without items).
    QStringList RowItems(int row) const;
    int FindRow(const AnsiString& name) const;  // letter case ignored; -1

    // Any edit of a value; the caller refreshes what depends on it.
    std::function<void()> onEdited;
    // The class list is about to drop down: the caller may add names.
    std::function<QStringList()> classNames;
    // The buttons of link rows: the row's text in, the new text out (empty: nothing chosen).
    std::function<AnsiString(int row, const AnsiString& text)> pickDocument;
    std::function<AnsiString(int row, const AnsiString& text)> pickImage;
    std::function<AnsiString(int row, const AnsiString& text)> editStyle;

private:
    QWidget* MakeEditor(int row, uint8_t kind, const AnsiString& text, const QStringList& items);
    void Edited();
    void UpdateMark(int row);
    bool showHidden_;
};

} // namespace tools::ui
