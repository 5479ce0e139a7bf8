// The model of a simple SELECT on one table: columns, DISTINCT, one condition and up to
// three sort columns; its SELECT text and its ten-line stored form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace database {

using foundation::AnsiString;

// The text itself up to 50 characters, else its first 50 followed by "...".
AnsiString MakeQueryCaption(std::string_view text);

class TDbSqlQuery {
public:
    AnsiString TableName;
    std::vector<AnsiString> Fields;  // column names, or the single entry "*"
    bool Distinct = false;
    AnsiString Where;  // always one line
    AnsiString OrderField1;
    bool OrderDesc1 = false;
    AnsiString OrderField2;
    bool OrderDesc2 = false;
    AnsiString OrderField3;
    bool OrderDesc3 = false;

    void Assign(const TDbSqlQuery& source);
    // Line breaks become blanks; the result is trimmed.
    void SetWhere(std::string_view text);
    // Empty when there is no table or no column.
    AnsiString GetSqlText() const;
    bool SameAs(const TDbSqlQuery& other) const;
    AnsiString GetCaption() const;
    // Ten lines joined by CR LF, no break after the last.
    AnsiString SaveToText() const;
    // Reads as many of the ten lines as the text holds; the rest keep their values.
    void LoadFromText(std::string_view text);
};

// The comma text of a list: entries holding a blank, a comma or a double quote are put in
// double quotes with inner quotes doubled. The inverse splits such a text.
AnsiString ToCommaText(const std::vector<AnsiString>& items);
std::vector<AnsiString> FromCommaText(std::string_view text);

} // namespace database
