// Integer text conversion for the number input dialog and the tab-stop list.
#include "editor/model/number_input.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace editor {

// Trims blanks, checks the characters itself and only then converts, so strtoll never sees
// anything but an optional sign and digits; the dialog's reader is the same conversion.
int StrToIntChecked(std::string_view text) {
    const auto fail = [&]() -> int {
        throw foundation::Error("'" + std::string(text) + "' is not a valid integer value");
    };
    size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    const std::string body(text.substr(b, e - b));
    if (body.empty()) return fail();
    size_t i = 0;
    if (body[0] == '+' || body[0] == '-') i = 1;
    if (i >= body.size()) return fail();
    for (size_t k = i; k < body.size(); ++k)
        if (body[k] < '0' || body[k] > '9') return fail();
    // strtoll sets errno on overflow but never clears it, so a stale ERANGE would reject a good
    // number.
    errno = 0;
    const long long value = std::strtoll(body.c_str(), nullptr, 10);
    // 2147483648 fits long long, so it is the INT_MAX comparison that rejects it.
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return fail();
    return static_cast<int>(value);
}

foundation::AnsiString NumberInputText(int value) { return std::to_string(value); }

int ReadNumberInput(std::string_view text) { return StrToIntChecked(text); }

} // namespace editor
