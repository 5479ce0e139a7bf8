/*
 * Holds the program's single interface language code and reduces whatever is set to one of two
 * values.
 */
#include "foundation/ui_language.h"

namespace foundation {

namespace {

std::string& Code() {
    static std::string code = "pl";
    return code;
}

} // namespace

const std::string& UiLanguageCode() { return Code(); }

void SetUiLanguageCode(const std::string& code) { Code() = code == "en" ? "en" : "pl"; }

} // namespace foundation
