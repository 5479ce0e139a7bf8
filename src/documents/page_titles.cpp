/*
 * Finds the TITLE element by wildcard, cuts its tags off by position, then cleans the remaining
 * text.
 */
#include "documents/page_titles.h"

#include "foundation/wildcard.h"

namespace documents {

AnsiString GetPageTitle(std::string_view text)
{
    int pos = -1;
    const int length = foundation::WildcardFind(text, "<TITLE*>*</TITLE>", pos);
    if (length <= 0 || pos <= 0)
        return {};
    std::string_view match = text.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(length));
    const size_t gt = match.find('>');
    // For "<TITLE>Ab</TITLE>", 17 characters with gt at 6, this keeps 17 - 7 - 8 = 2.
    match = match.substr(gt + 1, match.size() - (gt + 1) - 8);  // up to "</TITLE>"
    AnsiString title;
    for (char c : match)
        if (c != '\t' && c != '\r' && c != '\n')
            title += c;
    const size_t b = title.find_first_not_of(' ');
    // Past this check a non-blank exists, so the search from the end finds one too.
    if (b == AnsiString::npos)
        return {};
    return title.substr(b, title.find_last_not_of(' ') - b + 1);
}

} // namespace documents
