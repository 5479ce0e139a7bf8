#include "dialogs/insert_script_menu.h"

#include "documents/message_hooks.h"
#include "language/lang_text.h"

namespace dialogs {

namespace {

using S = TInsertMenuSection;

// Every item in menu order; the mode-0 separator before the script forms is marked by
// Number -1.
const std::vector<std::pair<TInsertMenuItem, S>>& Items() {
    static const std::vector<std::pair<TInsertMenuItem, S>> items = {
        {{"PMNU_Insert_Html_LowerCase", "", "Wstaw w HTML małymi literami", "", "Wstawia znacznik jako znacznik HTML małymi literami", 2, ""}, S::Case},
        {{"PMNU_Insert_Html_UpperCase", "", "Wstaw w HTML wielkimi literami", "", "Wstawia znacznik jako znacznik HTML wielkimi literami", 1, ""}, S::Case},
        {{"PMNU_Insert_Xhtml_LowerCase", "", "Wstaw w XHTML", "", "Wstawia znacznik jako znacznik XHTML (małymi literami)", 4, ""}, S::Case},
        {{"", "", "-", "", "", -1, ""}, S::ScriptForm},
        {{"PMNU_Insert_ScriptForm_JS", "", "Wstaw w formatowaniu dla skryptu JS/VBS/PHP", "Formatowanie dla skryptu JS/VBS/PHP", "Wstawia znacznik uwzględniając zamianę znaków specjalnych w skryptach JavaScript/VBScript/PHP", 5, ""}, S::ScriptForm},
        {{"PMNU_Insert_ScriptForm_ASP", "", "Wstaw w formatowaniu dla skryptu ASP", "Formatowanie dla skryptu ASP", "Wstawia znacznik uwzględniając zamianę znaków specjalnych w skryptach ASP", 6, ""}, S::ScriptForm},
        {{"PMNU_Insert_ScriptForm_JSP", "", "Wstaw w formatowaniu dla skryptu JSP", "Formatowanie dla skryptu JSP", "Wstawia znacznik uwzględniając zamianę znaków specjalnych w skryptach JSP", 7, ""}, S::ScriptForm},
        {{"", "", "-", "-", "", 0, ""}, S::ScriptLanguage},
        {{"PMNU_Insert_Script_JS", "", "Wstaw jako JavaScript (document.write)", "Jako JavaScript (document.write)", "Wstawia znacznik w postaci document.write'...'", 10, "document.write('%s');"}, S::ScriptLanguage},
        {{"PMNU_Insert_Script_VB", "", "Wstaw jako VBScript", "Jako VBScript", "Wstawia znacznik jako polecenie języka VBScript", 0, ""}, S::ScriptLanguage},
        {{"PMNU_Insert_Script_VB_1", "PMNU_Insert_Script_VB", "document.write", "document.write", "Wstawia znacznik w postaci document.write \"...\"", 11, "document.write \"%s\""}, S::ScriptLanguage},
        {{"PMNU_Insert_Script_VB_2", "PMNU_Insert_Script_VB", "document.writeline", "document.writeline", "Wstawia znacznik w postaci document.writeline \"...\"", 12, "document.writeline \"%s\""}, S::ScriptLanguage},
        {{"PMNU_Insert_Script_PHP", "", "Wstaw jako PHP", "Jako PHP", "Wstawia znacznik jako polecenie języka PHP", 0, ""}, S::ScriptLanguage},
        {{"PMNU_Insert_Script_PHP_1", "PMNU_Insert_Script_PHP", "echo", "echo", "Wstawia znacznik w postaci echo(\"...\");", 13, "echo (\"%s\");"}, S::ScriptLanguage},
        {{"PMNU_Insert_Script_PHP_2", "PMNU_Insert_Script_PHP", "print", "print", "Wstawia znacznik w postaci print(\"...\");", 14, "print (\"%s\");"}, S::ScriptLanguage},
        {{"PMNU_Insert_Script_PHP_3", "PMNU_Insert_Script_PHP", "printf", "printf", "Wstawia znacznik w postaci printf(\"...\");", 15, "printf (\"%s\");"}, S::ScriptLanguage},
        {{"PMNU_Insert_Script_PHP_4", "PMNU_Insert_Script_PHP", "sprintf", "sprintf", "Wstawia znacznik w postaci sprintf(\"...\");", 16, "sprintf (\"%s\");"}, S::ScriptLanguage},
        {{"PMNU_Insert_Script_Perl", "", "Wstaw jako Perl", "Jako Perl", "Wstawia znacznik jako polecenie języka Perl", 0, ""}, S::ScriptLanguage},
        {{"PMNU_Insert_Script_Perl_1", "PMNU_Insert_Script_Perl", "print (\"...\");", "print (\"...\");", "Wstawia znacznik w postaci print (\"...\");", 17, "print (\"%s\");"}, S::ScriptLanguage},
        {{"PMNU_Insert_Script_Perl_2", "PMNU_Insert_Script_Perl", "print \"...\";", "print \"...\";", "Wstawia znacznik w postaci print \"...\";", 18, "print \"%s\";"}, S::ScriptLanguage},
        {{"PMNU_Insert_Script_Perl_3", "PMNU_Insert_Script_Perl", "printf (\"...\");", "printf (\"...\");", "Wstawia znacznik w postaci printf (\"...\");", 19, "printf (\"%s\");"}, S::ScriptLanguage},
        {{"PMNU_Insert_Script_Perl_4", "PMNU_Insert_Script_Perl", "printf \"...\";", "printf \"...\";", "Wstawia znacznik w postaci printf \"...\";", 20, "printf \"%s\";"}, S::ScriptLanguage},
        {{"PMNU_Insert_Script_ASP", "", "Wstaw jako ASP", "Jako ASP", "Wstawia znacznik jako polecenie języka ASP", 0, ""}, S::ScriptLanguage},
        {{"PMNU_Insert_Script_ASP_1", "PMNU_Insert_Script_ASP", "response.write (\"...\")", "response.write (\"...\")", "Wstawia znacznik w postaci response.write (\"...\")", 21, "response.write (\"%s\")"}, S::ScriptLanguage},
        {{"PMNU_Insert_Script_ASP_2", "PMNU_Insert_Script_ASP", "response.write \"...\"", "response.write \"...\"", "Wstawia znacznik w postaci response.write \"...\"", 22, "response.write \"%s\""}, S::ScriptLanguage},
        {{"PMNU_Insert_Script_ASP_3", "PMNU_Insert_Script_ASP", "<%= \"...\" %>", "<%= \"...\" %>", "Wstawia znacznik w postaci <%= \"...\" %>", 23, "<%= \"%s\" %>"}, S::ScriptLanguage},
        {{"PMNU_Insert_Script_JSP", "", "Wstaw jako JSP (<%= \"...\" %>)", "Jako JSP (<%= \"...\" %>)", "Wstawia znacznik jako polecenie języka JSP", 24, "<%= \"%s\" %>"}, S::ScriptLanguage},
    };
    return items;
}

const char* PatternOf(int number) {
    for (const auto& [item, section] : Items())
        if (item.Number == number) return item.Pattern;
    return "";
}

void ReplaceAllNoCase(AnsiString& text, std::string_view what, std::string_view with) {
    const AnsiString upperWhat = language::UpperText(what);
    size_t at = 0;
    while ((at = language::UpperText(text).find(upperWhat, at)) != AnsiString::npos) {
        text.replace(at, what.size(), with);
        at += with.size();
    }
}

bool ContainsNoCase(std::string_view text, std::string_view what) {
    return language::UpperText(text).find(language::UpperText(what)) != AnsiString::npos;
}

} // namespace

std::vector<TInsertMenuEntry> BuildInsertScriptMenu(bool noScriptForms, bool noScriptLanguages, int mode, bool xmlSet,
                                                    bool upperCase, int quoteMode,
                                                    const std::vector<AnsiString>& userPatterns) {
    std::vector<TInsertMenuEntry> out;
    for (const auto& [item, section] : Items()) {
        if (section == S::Case && mode != 0) continue;
        if (section == S::ScriptForm && noScriptForms) continue;
        if (section == S::ScriptLanguage && noScriptLanguages) continue;
        if (item.Number == -1 && mode != 0) continue;
        TInsertMenuEntry entry{item, section, false};
        if (mode == 0 && quoteMode == 0) {
            if (item.Number == 2) entry.IsDefault = !xmlSet && !upperCase;
            if (item.Number == 1) entry.IsDefault = !xmlSet && upperCase;
            if (item.Number == 4) entry.IsDefault = xmlSet;
        }
        if (mode == 0 && section == S::ScriptForm && item.Number >= 5) entry.IsDefault = item.Number - 4 == quoteMode;
        if (mode == 1) entry.Item.Caption0 = item.Caption1;
        out.push_back(entry);
    }
    if (!noScriptLanguages && !userPatterns.empty()) {
        out.push_back({{"PMNU_Insert_Script_User_Sep", "", "-", "-", "", 0, ""}, S::ScriptLanguage, false});
        out.push_back({{"PMNU_Insert_Script_User", "", "Użytkownika", "Użytkownika", "Wstawia znacznik według ustawień użytkownika", 0, ""},
                       S::ScriptLanguage, false});
    }
    return out;
}

AnsiString UserPatternCaption(std::string_view pattern) {
    AnsiString text(pattern);
    AnsiString out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (next == 's' || next == 'h' || next == 'H' || next == 'x') {
                out += "...";
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

AnsiString InsertMenuQuestion(int number, int scriptQuoteKind) {
    const bool jsItem = number == 5 || (number >= 10 && number <= 20);
    const bool aspItem = number == 6 || (number >= 21 && number <= 23);
    if (jsItem && scriptQuoteKind != 1)
        return documents::Txt("Kursor nie znajduje się w bloku skryptu JavaScript/VBScript/PHP. Czy na pewno chcesz kontynuować?");
    if (aspItem && scriptQuoteKind != 2)
        return documents::Txt("Kursor nie znajduje się w bloku ASP. Czy na pewno chcesz kontynuować?");
    return {};
}

void ApplyInsertMenuNumber(int number, language::TTag& tag, AnsiString& wrapPattern,
                           const std::vector<AnsiString>& userPatterns) {
    const auto form = [&](uint8_t caseMode, bool html) {
        tag.CaseMode = caseMode;
        tag.HtmlMode = html;
    };
    switch (number) {
    case 1: form(language::TTag::kUpper, true), tag.EscapeMode = 0; break;
    case 2: form(language::TTag::kLower, true), tag.EscapeMode = 0; break;
    case 3:
    case 4: form(language::TTag::kLower, false), tag.EscapeMode = 0; break;
    case 5: tag.EscapeMode = 1; break;
    case 6: tag.EscapeMode = 2; break;
    case 7: tag.EscapeMode = 3; break;
    default:
        if (number >= 10 && number <= 20) tag.EscapeMode = 1;
        if (number >= 21 && number <= 23) tag.EscapeMode = 2;
        if (number == 24) tag.EscapeMode = 3;
        break;
    }
    if (number >= 10 && number <= 24) wrapPattern = PatternOf(number);
    if (number >= 100 && static_cast<size_t>(number - 100) < userPatterns.size()) {
        // A doubled percent sign stands for itself: hidden while the markers are replaced.
        constexpr char kHold = '\x01';
        AnsiString p = userPatterns[static_cast<size_t>(number - 100)];
        for (size_t at = 0; (at = p.find("%%", at)) != AnsiString::npos;) p.replace(at, 2, 1, kHold);
        if (p.find("%h") != AnsiString::npos) {
            ReplaceAllNoCase(p, "%h", "%s");
            form(language::TTag::kLower, true);
        } else if (p.find("%H") != AnsiString::npos) {
            ReplaceAllNoCase(p, "%H", "%s");
            form(language::TTag::kUpper, true);
        }
        if (ContainsNoCase(p, "%x")) {
            ReplaceAllNoCase(p, "%x", "%s");
            form(language::TTag::kLower, false);
        }
        for (char& c : p)
            if (c == kHold) c = '%';
        wrapPattern = p;
    }
}

std::vector<AnsiString> UserPatternLines(std::string_view setting) {
    std::vector<AnsiString> out;
    for (AnsiString line : language::Split(AnsiString(setting), '\n', false)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

} // namespace dialogs
