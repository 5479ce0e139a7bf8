// The VBScript outline scanner: classes with their methods, members and properties; Subs
// and Functions with their arguments, variables and statements; the global variables and
// statements. It works line by line over a copy in which every line is delimited by CRs.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace panels {

using foundation::AnsiString;

struct TVbsFunction {
    AnsiString Name;
    AnsiString Arguments;
    bool Public = true;
    std::vector<AnsiString> Constants;  // never filled
    std::vector<AnsiString> Variables;
    std::vector<AnsiString> Outline;
};

struct TVbsClass {
    AnsiString Name;
    std::vector<AnsiString> PublicMembers;
    std::vector<AnsiString> PrivateMembers;
    std::vector<std::unique_ptr<TVbsFunction>> Methods;
};

class TVbsScanner {
public:
    std::vector<std::unique_ptr<TVbsClass>> Classes;
    std::vector<std::unique_ptr<TVbsFunction>> Functions;
    std::vector<AnsiString> Constants;  // no step fills it
    std::vector<AnsiString> PublicVariables;
    std::vector<AnsiString> Variables;
    std::vector<AnsiString> Outline;
    bool Sorted = false;

    void Scan(std::string_view text);

private:
    void ScanRoutines(AnsiString& text, std::vector<std::unique_ptr<TVbsFunction>>& routines,
                      std::vector<AnsiString>* outline, std::vector<AnsiString>* publics,
                      std::vector<AnsiString>* privates, std::vector<AnsiString>* dims);
    void ScanDeclarations(std::string_view text, std::vector<AnsiString>* outline, std::vector<AnsiString>* publics,
                          std::vector<AnsiString>* privates, std::vector<AnsiString>* dims);
    static void ScanProperties(std::string_view body, std::vector<AnsiString>& publics,
                               std::vector<AnsiString>& privates);
};

} // namespace panels
