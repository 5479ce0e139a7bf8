#include "htmlhelp/help_pages.h"

#include "documents/general_routines.h"
#include "documents/page_titles.h"
#include "htmlhelp/help_text.h"

namespace htmlhelp {

namespace {
TCollectAttributeValues& CollectHook()
{
    static TCollectAttributeValues hook = documents::CollectAttributeValues;
    return hook;
}
} // namespace

void SetCollectAttributeValues(TCollectAttributeValues collect)
{
    CollectHook() = collect ? std::move(collect) : TCollectAttributeValues(documents::CollectAttributeValues);
}

THelpPage ReadHelpPage(const AnsiString& path)
{
    THelpPage page;
    AnsiString text;
    try {
        text = LoadTextDecoded(path);
    } catch (const std::exception&) {
        return page;
    }
    page.Title = documents::GetPageTitle(text);
    if (const TCollectAttributeValues& collect = CollectHook()) {
        collect(text, "a", "name", page.Anchors);
        collect(text, "", "id", page.Anchors);
    }
    return page;
}

} // namespace htmlhelp
