// Small text helpers shared by the language units: letter case under the ANSI tables,
// trimming, splitting and joining lines, and where the definition files live.
#pragma once

#include <memory>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"
#include "foundation/mem_ini_file.h"

namespace language {

using foundation::AnsiString;

AnsiString UpperText(std::string_view s);
AnsiString LowerText(std::string_view s);
bool SameText(std::string_view a, std::string_view b);  // letter case ignored
int CompareText(std::string_view a, std::string_view b);
bool StartsWithText(std::string_view s, std::string_view prefix);  // letter case ignored
// 0-based index of `sub` in `s` from `from`, letter case ignored; npos when missing.
size_t FindText(std::string_view s, std::string_view sub, size_t from = 0);
bool ContainsText(std::string_view s, std::string_view sub);
AnsiString Trim(std::string_view s);       // blanks and control characters
AnsiString TrimLeft(std::string_view s);
AnsiString TrimRight(std::string_view s);
AnsiString ReplaceAll(std::string_view s, std::string_view from, std::string_view to);
// Lines split at CR LF, CR or LF; a final break gives no empty last line.
std::vector<AnsiString> SplitLines(std::string_view s);
AnsiString JoinLines(const std::vector<AnsiString>& lines, std::string_view sep = "\r\n");
std::vector<AnsiString> Split(std::string_view s, char sep, bool dropEmpty);
// Every CR LF, then CR, then LF becomes one blank.
AnsiString BreaksToBlanks(std::string_view s);
// Letters (of the code page) and digits only.
bool IsLetterOrDigit(char c);
AnsiString KeepLettersAndDigits(std::string_view s);
void SortIgnoreCase(std::vector<AnsiString>& list);

// The interface language code ("pl" built in). The application sets it from its
// translation switch; definition files read it when they are created.
const AnsiString& InterfaceLanguageCode();
void SetInterfaceLanguageCode(const AnsiString& code);

// <user data>/Settings/<sub>/ and the translation folder <...>/lang/[code/].
AnsiString DefinitionFolder(std::string_view sub);
AnsiString TranslationFolder(std::string_view sub);
// The files of a language data set under LangDefs: its definition (.ldf) and, in the
// translation folder, its descriptions (.lang).
AnsiString LangDefsFileName(const AnsiString& setName);
AnsiString LangDefsTranslationFileName(const AnsiString& setName);
// Opens both files of a set when its definition exists; false (both left empty) otherwise.
bool OpenLangDefsFiles(const AnsiString& setName, std::unique_ptr<foundation::TMyMemIniFile>& ldf,
                       std::unique_ptr<foundation::TMyMemIniFile>& lang);

} // namespace language

namespace language {
// A designed text written in the source as UTF-8, as program (ANSI) text.
AnsiString Ansi(const char* utf8);
// printf-like "%s" filling, in order (a missing argument leaves the rest as written).
AnsiString FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);
} // namespace language
