/*
 * Judges one typed character against the dialog's flags; Enter and Backspace are settled before
 * any filter, and numericInput wins over fileNameInput when both are set.
 */
#include "foundation/input_filter.h"

#include <string_view>

namespace foundation {

TKeyVerdict FilterTypedChar(const TInputFilter& filter, char16_t ch) {
    if (ch == 13) return TKeyVerdict::CloseOk;
    if (ch == 8) return TKeyVerdict::Keep;
    auto in = [ch](std::u16string_view set) { return set.find(ch) != std::u16string_view::npos; };
    if (filter.numericInput)
        return in(filter.decimalInput ? u"0123456789.-" : u"0123456789-") ? TKeyVerdict::Keep
                                                                          : TKeyVerdict::Drop;
    if (filter.fileNameInput) {
        // Tested before the forbidden set, because that set holds the asterisk too.
        if (ch == u'*' && filter.allowWildcard) return TKeyVerdict::Keep;
        return in(u"\"*/\\:?<>|") ? TKeyVerdict::Drop : TKeyVerdict::Keep;
    }
    return TKeyVerdict::Keep;
}

} // namespace foundation
