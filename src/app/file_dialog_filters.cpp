/*
 * Builds one "|"-separated string of description and mask pairs, and turns such a string into the
 * name filters of a Qt file dialog. Both sides rely on strict alternation, so a mask option must
 * not contain "|" itself, or the later pairs would shift.
 */
#include "app/file_dialog_filters.h"

#include "documents/message_hooks.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "language/parsers.h"

namespace app {

AnsiString GetHtmlFileFilter() {
    AnsiString filter = documents::Txt("Dokumenty HTML");
    filter.append(" (").append(foundation::HTML_Files_Filter).append(")|").append(foundation::HTML_Files_Filter);
    return filter;
}

AnsiString BuildFileDialogFilter() {
    AnsiString filter = GetHtmlFileFilter();
    filter.append("|JavaScript (*.js;*.json;*.json5;*.cjs;*.mjs;*.ts;*.tsx;*.es;*.es6)|"
                  "*.js;*.json;*.json5;*.cjs;*.mjs;*.ts;*.tsx;*.es;*.es6");
    filter.append("|PHP (*.php;*.php3;*.php4;*.php5;*.phtm;*.phtm3;*.phtm4;*.phtm5)|"
                  "*.php;*.php3;*.php4;*.php5;*.php5;*.phtm;*.phtm3;*.phtm4;*.phtm5");
    filter.append("|").append(documents::Txt("Pliki z obsługą schematów kolorowania"));
    filter.append("|").append(language::GetSchemeFileMasks());
    // An empty option adds no pair, which moves the last index: "Wszystkie pliki" is pair 5
    // without the custom filter and pair 6 with it.
    if (!foundation::QuickCustomFilter.empty()) {
        filter.append(documents::Txt("|Szybki filtr użytkownika ("));
        filter.append(foundation::QuickCustomFilter).append(")|").append(foundation::QuickCustomFilter);
    }
    filter.append("|").append(documents::Txt("Wszystkie pliki")).append("|*");
    return filter;
}

std::vector<AnsiString> DialogNameFilters(const AnsiString& filter) {
    std::vector<AnsiString> parts;
    size_t start = 0;
    // Text without a bar gives one part, so an empty filter yields no pairs below and an empty
    // result.
    while (true) {
        const size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == AnsiString::npos ? AnsiString::npos : bar - start));
        if (bar == AnsiString::npos) break;
        start = bar + 1;
    }
    std::vector<AnsiString> result;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        AnsiString description = parts[i];
        AnsiString masks;
        for (char c : parts[i + 1]) masks += c == ';' ? ' ' : c;
        // Qt reads the masks from the last parentheses: a description that names its
        // masks itself shows the real ones instead.
        if (!description.empty() && description.back() == ')') {
            // "PHP (*.php;*.php3)" is cut to "PHP" and gets its masks back as "(*.php *.php3)".
            // Parentheses without a "*", as in "Images (all)", are part of the description and
            // stay.
            const size_t open = description.rfind(" (");
            if (open != AnsiString::npos && description.find('*', open) != AnsiString::npos) description.resize(open);
        }
        description.append(" (").append(masks).append(")");
        result.push_back(std::move(description));
    }
    return result;
}

} // namespace app
