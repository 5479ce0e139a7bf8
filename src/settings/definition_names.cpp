#include "settings/definition_names.h"


namespace settings {

bool IsValidItemName(std::string_view name) {
    return !name.empty() && name.find(' ') == std::string_view::npos &&
           name.find_first_of(kForbiddenNameChars) == std::string_view::npos;
}

bool IsValidCategoryName(std::string_view name) {
    return !name.empty() && name.find_first_of(kForbiddenNameChars) == std::string_view::npos;
}

bool IsValidCssPropertyName(std::string_view name) {
    if (name.empty()) return false;
    if ((name[0] >= '0' && name[0] <= '9') || name[0] == '-') return false;
    static constexpr std::string_view kRefused = "{}[]=+/*`~!@#$%^&();:'\"?.,<> \\|";
    return name.find_first_of(kRefused) == std::string_view::npos;
}

} // namespace settings
