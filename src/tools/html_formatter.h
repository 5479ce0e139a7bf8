// The HTML formatter: white space around tags, tag letter case, removed tags, untouched
// content and indentation by nesting, all driven by a preset of per-tag settings.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ansi_string.h"

namespace tools {

using foundation::AnsiString;

// Spacing values of a tag side: -1 nothing, -2 one blank when there was white space,
// 0 a line break, N > 0 N empty lines.
struct THtmlTagSetting {
    AnsiString Name;
    bool PreserveExistingSpacing = true;
    int Opening_EmptyLinesBefore = 0;
    int Opening_EmptyLinesAfter = 0;
    int Closing_EmptyLinesBefore = 0;
    int Closing_EmptyLinesAfter = 0;
    bool IndentSize = false;
    bool PreserveTagContent = false;
    bool RemoveTagFromDocument = false;
    bool RemoveOnlyClosingTagFromDocument = false;
};

struct THtmlFormatterSettings {
    bool PreserveTagFormatting = true;
    int TagCase = 2;  // 0 upper, 1 lower, 2 unchanged
    int SingleIndentSize = 4;
    bool SingleIndentInTabs = false;
    std::vector<THtmlTagSetting> Tags;
    THtmlTagSetting DefaultTag;

    // The first setting named so (letter case ignored), else the default one.
    const THtmlTagSetting& FindTagSetting(std::string_view name) const;
};

// The stack of open tags during one run: upper-case names with 1 for an indenting tag.
class THtmlFormatterTagQueue {
public:
    std::vector<std::pair<AnsiString, int>> OpenTags;
    std::set<AnsiString> ImplicitlyClosed;

    void Push(std::string_view name, bool indents);
    // The number of indenting tags a closing tag of that name ends (0 when none is open).
    int Pop(std::string_view name);
};

class THtmlFormatter {
public:
    const THtmlFormatterSettings* Settings = nullptr;
    // Upper-case names of indenting tags left unclosed inside another element.
    std::set<AnsiString> UnclosedTags;
    bool StopRequested = false;
    // Percentage 0..100, every 50 tags.
    std::function<void(THtmlFormatter&, int)> OnProgress;

    // Formats the text in place. False when a stop was requested: the text is then left as
    // it was. The contents of SCRIPT and STYLE elements and multi-line PHP or ASP blocks
    // are never touched.
    bool FormatHtmlText(AnsiString& text);
    void Stop() { StopRequested = true; }

    // 1 closing ("</"), 2 empty (ends with "/>"), 0 opening.
    static int GetTagKind(std::string_view tagText);
};

} // namespace tools
