/*
 * Checks an HTML text for markup errors and for tags or attributes that chosen browsers do not
 * support, and adds the findings to a message list. Check masks the text and runs CheckText, which
 * steps from one "<" to the next, passes over comments and script code, and hands real tags to
 * StartTag or ClosingTag. Both work on one stack of open tags, reached through queue_, which also
 * decides the tag set a name is looked up in. A start tag must be pushed before it is judged,
 * because its definition and its parent are read from the top of that stack. Tags the stack drops
 * unclosed wait in Missing until ReportMissing turns them into messages.
 */
#include "tools/html_syntax_checker.h"

#include "tools/css_syntax_checker.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "app/text_utilities.h"
#include "documents/document_classes.h"
#include "documents/document_ui.h"
#include "documents/message_hooks.h"
#include "foundation/encoding_detection.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "language/attribute_validation.h"
#include "language/block_scanners.h"
#include "language/css_parser.h"
#include "language/lang_text.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"
#include "language/tag_set_detection.h"
#include "language/tag_text_hook.h"
#include "tools/stand_in_mask.h"
#include "tools/text_line_index.h"

namespace tools {

namespace {

using documents::Txt;
using language::SameText;
using language::UpperText;

// The name after "<": up to the first blank, else up to ">"; a trailing "/" and then a
// leading "/" removed.
AnsiString TagName(std::string_view tagText) {
    // The text must hold at least the "<", since substr(1) throws on an empty string. "</div>" and
    // "<div class=x>" both give "div", "<br/>" gives "br", and "< b>" gives an empty name because
    // the blank comes first.
    std::string_view body = tagText.substr(1);
    if (!body.empty() && body.back() == '>') body.remove_suffix(1);
    const size_t blank = body.find(' ');
    AnsiString name = blank == std::string_view::npos ? AnsiString(body) : language::Trim(body.substr(0, blank));
    if (!name.empty() && name.back() == '/') name.pop_back();
    if (!name.empty() && name.front() == '/') name.erase(0, 1);
    return name;
}

// Cuts at the first colon, so "svg:rect" gives "rect" and "svg:" gives an empty name, which
// CheckText reports as invalid.
AnsiString LocalName(const AnsiString& name) {
    const size_t colon = name.find(':');
    return colon == AnsiString::npos ? name : name.substr(colon + 1);
}

bool FileExistsSafe(const AnsiString& path) {
    // The error_code overload makes an unreachable path count as absent instead of throwing out of
    // the check.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

// The sheet's "element=class.class" pairs; its imports appended to `imports`.
void ParseSheet(std::string_view css, std::vector<AnsiString>& pairs, std::vector<AnsiString>* imports) {
    language::TOBCSSParser parser;
    parser.OnlySelectors = true;
    parser.Parse(css);
    std::vector<AnsiString> found;
    parser.GetElementClassPairs(found);
    // Appended, not assigned: CollectSheetClasses gathers the pairs of several style blocks and
    // sheets in one list.
    pairs.insert(pairs.end(), found.begin(), found.end());
    if (imports)
        for (const auto& import : parser.Imports) imports->push_back(import.first);
}

AnsiString ReadSheet(const AnsiString& path) {
    try {
        return app::LoadTextDecoded(path);
    } catch (const std::exception&) {
        return {};  // a sheet that cannot be read defines nothing
    }
}

} // namespace

// ---- the queue of open tags ----

THtmlSyntaxCheckerTagQueue::THtmlSyntaxCheckerTagQueue(const AnsiString& documentSet) : documentSet_(documentSet) {}

// Puts a start tag on the stack and works out its tag set, definition and key. Returns 2 when the
// tag implicitly ended earlier entries, which then stand in Missing, and 0 otherwise. The entry is
// added before the lookup so that namespaces declared on the tag itself already apply to its own
// name.
int THtmlSyntaxCheckerTagQueue::Push(const AnsiString& tagText, int line, int column, int length, size_t end) {
    language::TTagDataFactory& factory = language::TagDataFactory();
    const AnsiString name = TagName(tagText);
    // Has to be read before the new entry is added, because afterwards the list is never empty.
    const bool hadEntries = !Entries.empty();
    Entries.emplace_back();
    Entry& e = Entries.back();
    e.TagText = tagText;
    e.Line = line;
    e.Column = column;
    e.Length = length;
    e.End = end;
    if (language::FindText(tagText, "xmlns") != std::string_view::npos) {
        for (const language::ParsedTagAttribute& a : language::ParseTagAttributes(tagText)) {
            if (SameText(a.Name, "xmlns")) {
                // The outermost tag's own namespace is the document's set already.
                if (!hadEntries) continue;
                // The frame is kept on the entry so that RestoreDefaultSet can bring it back once
                // a more deeply nested declaration has been closed.
                e.DeclaresDefault = true;
                e.DefaultFrame = factory.FindTagSetByNamespace(a.Value);
                currentDefault_ = e.DefaultFrame;
                rootDefault_ = false;
            } else if (a.Name.size() > 6 && SameText(std::string_view(a.Name).substr(0, 6), "xmlns:")) {
                // Stored as "prefix=set;" text: xmlns:svg adds "svg=", the name of the set found
                // and a semicolon. ResolvePrefix splits this string again, and the last semicolon
                // is dropped below.
                e.PrefixDeclarations += a.Name.substr(6, 100) + "=" + factory.FindTagSetByNamespace(a.Value) + ";";
            }
        }
        if (!e.PrefixDeclarations.empty()) e.PrefixDeclarations.pop_back();
    }
    // A prefixed name takes its set from the nearest declaration of that prefix. A plain name
    // takes the innermost default namespace, or the document's set when no open inner tag declares
    // one. An undeclared prefix leaves the name empty and the tag without a set.
    AnsiString setName;
    const size_t colon = name.find(':');
    if (colon != AnsiString::npos)
        setName = ResolvePrefix(std::string_view(name).substr(0, colon));
    else
        setName = rootDefault_ ? documentSet_ : currentDefault_;
    e.TagSet = setName.empty() ? nullptr : factory.GetTagData(setName);
    char letter = 'I';
    if (e.TagSet) {
        e.TagDef = e.TagSet->Tags.FindByName(LocalName(name));
        if (e.TagDef)
            letter = e.TagDef->Empty && e.TagSet->IsXml ? 'E' : e.TagDef->CloseOptional && !e.TagSet->IsXml ? 'O' : 'R';
        e.Key = AnsiString(e.TagSet->IsXml ? "+" : "-") + letter + name;
    } else {
        e.Key = "-I" + name;
    }
    // A list item closes the one before it, unless a list opened in between.
    if (letter == 'O' && SameText(name, "LI")) {
        // With UL, LI, B open and a new LI at index 3, the earlier item is at 1, so B and that LI
        // are removed. With UL, LI, UL open, the inner UL at 2 moves the lower limit to 3: nothing
        // is removed, and 2 is returned with an empty Missing.
        const int top = Count() - 1;
        int earlier = -1;
        for (int i = top - 1; i >= 0 && earlier < 0; --i) {
            const Entry& x = Entries[static_cast<size_t>(i)];
            if (x.Xml() ? x.Name() == name : SameText(x.Name(), name)) earlier = i;
        }
        if (earlier >= 0) {
            int from = earlier;
            for (int i = top - 1; i >= earlier; --i) {
                const AnsiString n = Entries[static_cast<size_t>(i)].Name();
                if (SameText(n, "UL") || SameText(n, "OL")) {
                    from = i + 1;
                    break;
                }
            }
            MoveToMissing(top - 1, from);
            return 2;
        }
    }
    return 0;
}

// Ends the nearest open tag of that name. Returns 0 when it was on top, 2 when unclosed tags above
// it were moved to Missing, and 1 when no such tag is open, in which case the stack stays as it
// was. StartTag also passes start tags here, so "<b/>" has to yield "b" just as "</b>" does.
int THtmlSyntaxCheckerTagQueue::Close(const AnsiString& tagText, size_t start) {
    std::string_view body = std::string_view(tagText).substr(1);
    if (!body.empty() && body.back() == '>') body.remove_suffix(1);
    AnsiString name;
    const size_t blank = body.find(' ');
    if (blank != std::string_view::npos) {
        name = AnsiString(body.substr(0, blank));
        if (!name.empty() && name.front() == '/') name.erase(0, 1);
    } else {
        name = AnsiString(body);
        if (!name.empty() && name.front() == '/') name.erase(0, 1);
        if (!name.empty() && name.back() == '/') name.pop_back();
    }
    const int top = Count() - 1;
    for (int i = top; i >= 0; --i) {
        const Entry& x = Entries[static_cast<size_t>(i)];
        // Names from XML sets must match in letter case, other names need not, so "</DIV>" closes
        // "<div>" outside XML.
        if (!(x.Xml() ? x.Name() == name : SameText(x.Name(), name))) continue;
        int result = 0;
        if (i < top) {
            MoveToMissing(top, i + 1);
            result = 2;
        }
        // Must come before DeleteAt, as it reads the entry being closed. The default set is
        // restored after the deletion, so that a namespace declared on this tag no longer counts.
        CheckEmptyContent(i, start);
        DeleteAt(i);
        RestoreDefaultSet();
        return result;
    }
    return 1;
}

// Lists what is still open, innermost first, but leaves the entries on the stack. The result tells
// whether anything was open, so it can be true with an empty Missing when the tags left are
// without a definition.
bool THtmlSyntaxCheckerTagQueue::CollectUnclosed() {
    Missing.clear();
    for (int i = Count() - 1; i >= 0; --i) {
        const Entry& x = Entries[static_cast<size_t>(i)];
        if (x.Letter() != 'I') Missing.push_back({x.Name(), x.Letter() == 'R', x.Line, x.Column, x.Length});
    }
    return !Entries.empty();
}

// The parent is the last entry but one, so this and the two methods below give the right answer
// just after Push, while the tag in question is still on top.
AnsiString THtmlSyntaxCheckerTagQueue::ParentName() const {
    return Entries.size() < 2 ? AnsiString("[ROOT]") : Entries[Entries.size() - 2].Name();
}
language::TTagData2* THtmlSyntaxCheckerTagQueue::ParentTagSet() const {
    return Entries.size() < 2 ? nullptr : Entries[Entries.size() - 2].TagSet;
}
language::TTagDataTag* THtmlSyntaxCheckerTagQueue::ParentTagDef() const {
    return Entries.size() < 2 ? nullptr : Entries[Entries.size() - 2].TagDef;
}

AnsiString THtmlSyntaxCheckerTagQueue::ResolvePrefix(std::string_view prefix) const {
    // The "=" belongs to the compared text, so that prefix "s" does not match a declaration of
    // "svg". The search runs from the innermost entry outwards, which lets a nested tag redeclare
    // a prefix.
    const AnsiString head = AnsiString(prefix) + "=";
    for (auto it = Entries.rbegin(); it != Entries.rend(); ++it)
        for (const AnsiString& declaration : language::Split(it->PrefixDeclarations, ';', true))
            if (declaration.rfind(head, 0) == 0) return declaration.substr(head.size());
    return "";
}

// Takes the default namespace from the innermost entry left that declares one. With none left,
// rootDefault_ sends Push back to the document's set.
void THtmlSyntaxCheckerTagQueue::RestoreDefaultSet() {
    for (auto it = Entries.rbegin(); it != Entries.rend(); ++it)
        if (it->DeclaresDefault) {
            currentDefault_ = it->DefaultFrame;
            rootDefault_ = false;
            return;
        }
    rootDefault_ = true;
}

// Moves the entries from index `from` down to `to`, both included, into Missing, going downwards
// so that the indexes still to be visited do not shift. The previous list is dropped first, so a
// caller must report it before the next call. Tags without a definition are removed without being
// listed.
void THtmlSyntaxCheckerTagQueue::MoveToMissing(int from, int to) {
    Missing.clear();
    for (int i = from; i >= to; --i) {
        const Entry& x = Entries[static_cast<size_t>(i)];
        if (x.Letter() != 'I') Missing.push_back({x.Name(), x.Letter() == 'R', x.Line, x.Column, x.Length});
        DeleteAt(i);
    }
}

void THtmlSyntaxCheckerTagQueue::CheckEmptyContent(int index, size_t closingStart) {
    const Entry& x = Entries[static_cast<size_t>(index)];
    // End is the position of the ">" of the start tag. In "<br></br>" it is 3 and the closing tag
    // starts at 4, so nothing lies between; in "<br>x</br>" the closing tag starts at 5 and the
    // error is given. A self-closed tag passes its own start, which is below End, and stays
    // silent.
    if (MessageTarget && x.Letter() == 'E' && x.End + 1 < closingStart) {
        const AnsiString text = language::FormatText(Txt("Znacznik %s nie może zawierać żadnej zawartości."),
                                                     {language::ShortenTagText(x.TagText)});
        MessageTarget->AddMessage(x.Line, x.Column, x.Length, smkError, text,
                                  Txt("Znacznik %s nie może zawierać żadnej zawartości."));
    }
}

// ---- the checker ----

void THtmlSyntaxChecker::Check() {
    if (!Settings || !Messages) return;
    // Stand-ins read as the characters they are; the messages quote them as written.
    const size_t first = Messages->size();
    const TStandInMask mask(Text);
    CheckText();
    mask.Restore(Text);
    for (size_t i = first; i < Messages->size(); ++i) mask.Restore((*Messages)[i].Text);
}

void THtmlSyntaxChecker::CheckText() {
    const TSyntaxChecker& s = *Settings;
    const std::string_view text = Text;
    // The findings of a previous run are dropped here, or a second check on the same object would
    // report its ids as duplicates and its first tag as a second root.
    idsSeen_.clear();
    sheetPairs_.clear();
    browsers_.clear();
    topLevelSeen_ = false;
    if (s.SyntaxRules) {
        const foundation::TEncodingCode encoding = foundation::DetectDeclaredEncoding(text);
        if (encoding == 0)
            Add(-1, -1, -1, smkWarning,
                "Dokument nie zawiera deklaracji kodowania. Może to powodować problemy z poprawnym wyświetlaniem "
                "znaków narodowych.",
                {});
        else if (encoding == foundation::kEncAnsi || foundation::IsWindowsPageCode(encoding))
            Add(-1, -1, -1, smkWarning,
                "Dokument zawiera deklarację kodowania Windows-CP, którego użycie jest niezalecane i może powodować "
                "problemy. Użyj jednego ze standardów ISO bądź Unicode UTF-8.",
                {});
        if (foundation::SyntaxCheck_Tag_ReportUnneededClasses) CollectSheetClasses();
    }
    // An empty list makes StartTag skip the browser check altogether.
    if (s.BrowserCheck) ExpandBrowserSelection(s.Browsers, browsers_);

    THtmlSyntaxCheckerTagQueue queue(DefaultTagSet);
    // The queue lives on this call's stack. StartTag, ClosingTag and ReportMissing reach it
    // through this pointer, so they may run just between here and the reset at the end.
    queue_ = &queue;
    {
        // The declaration is looked for in the first 11 lines.
        size_t end = 0;
        // Each turn moves end past one more line break. In a text with fewer than 11 of them end
        // becomes npos, and the whole text is searched.
        for (int lines = 0; lines < 11 && end != std::string_view::npos; ++lines) {
            end = text.find('\n', end);
            if (end != std::string_view::npos) ++end;
        }
        if (language::GetDocumentTagSetName(text.substr(0, end == std::string_view::npos ? text.size() : end)).empty())
            Add(1, 1, 0, smkWarning, "Brak deklaracji typu dokumentu. Użyto domyślnego typu: %s", {DefaultTagSet});
    }
    // Without a target CheckEmptyContent adds nothing, which silences the queue when the syntax
    // rules are off.
    queue.MessageTarget = s.SyntaxRules ? this : nullptr;
    const TTextLineIndex lines(text);

    // After a SCRIPT or STYLE start tag, raw makes the next turn jump straight to the closing tag,
    // so that a "<" in the code, as in "a < b", is not taken for a tag. If no closing tag follows,
    // the scan ends and the element is still on the stack when unclosed tags are collected.
    size_t pos = 0;
    bool raw = false;
    const char* rawName = "";
    while (true) {
        const size_t remembered = pos;
        if (raw) {
            const size_t at = language::FindText(text, AnsiString("</") + rawName, pos);
            if (at == std::string_view::npos) break;
            pos = at;
            raw = false;
        }
        const size_t lt = text.find('<', pos);
        const size_t gt = lt == std::string_view::npos ? lt : text.find('>', lt + 1);
        const bool found = gt != std::string_view::npos;
        // The text between the last tag and this one, or the whole rest when no further tag
        // follows. Comments are skipped together with their end marker, so a "-->" met here has no
        // comment to close.
        const std::string_view segment = text.substr(pos, found ? lt - pos : std::string_view::npos);
        const size_t stray = segment.find("-->");
        if (stray != std::string_view::npos) {
            int line = 0, column = 0;
            lines.LineColumn(static_cast<int>(pos + stray), line, column);
            Add(line, column, 3, smkWarning, "Osierocony znacznik zamykający komentarz \"-->\"", {});
        }
        if (!found) break;
        const std::string_view body = text.substr(lt + 1, gt - lt - 1);
        // Set before the branches below, so that a continue always moves on; skipTo may then push
        // it further.
        pos = gt + 1;
        if (body.empty()) continue;
        // Eight characters are enough for "<script" and one more. The limit of body.size() + 1
        // keeps the ">" out, so "<style>" is compared as "<style".
        const AnsiString lowered = language::LowerText(std::string_view(text).substr(lt, std::min<size_t>(8, body.size() + 1)));
        if (lowered.rfind("<script", 0) == 0) {
            raw = true;
            rawName = "SCRIPT";
        } else if (lowered.rfind("<style", 0) == 0) {
            raw = true;
            rawName = "STYLE";
        }
        // Comments, CDATA sections, processing instructions and server blocks are passed over.
        auto skipTo = [&](size_t from, std::string_view marker) {
            // False means that the marker does not occur in the rest of the text, and the caller
            // then ends the scan.
            const size_t at = text.find(marker, from);
            if (at == std::string_view::npos) return false;
            pos = at + marker.size();
            return true;
        };
        (void)remembered;
        // The ">" found above may lie inside the comment, as in "<!-- a > b -->", so the real end
        // is searched for from the first character after "<!--".
        if (body.rfind("!--", 0) == 0) {
            if (!skipTo(lt + 4, "-->")) break;
            continue;
        }
        if (body.rfind("![CDATA[", 0) == 0) {
            if (!skipTo(lt + 9, "]]>")) break;
            continue;
        }
        // The closing marker is the opening character followed by ">": a block begun with "<?"
        // ends at "?>", one begun with "<%" at "%>".
        if (body[0] == '?' || body[0] == '#' || body[0] == '%') {
            const char marker[3] = {body[0], '>', 0};
            if (!skipTo(lt + 2, marker)) break;
            continue;
        }
        // A declaration such as DOCTYPE is passed over up to its ">", where pos already stands.
        if (body[0] == '!') continue;

        AnsiString tagText = "<" + AnsiString(body) + ">";
        // TagName looks for blanks alone, so a name followed by a line break would otherwise
        // swallow the attributes. Characters are replaced one for one, which keeps the length used
        // in messages right.
        for (char& c : tagText)
            if (c == '\r' || c == '\n' || c == '\t') c = ' ';
        int line = 0, column = 0;
        lines.LineColumn(static_cast<int>(lt), line, column);
        const AnsiString name = TagName(tagText);
        const AnsiString local = LocalName(name);
        if (local.empty()) {
            if (s.SyntaxRules)
                Add(line, column, static_cast<int>(tagText.size()), smkError, "Niewłaściwa nazwa znacznika %s",
                    {language::ShortenTagText(tagText)});
            continue;
        }
        if (tagText[1] == '/')
            ClosingTag(tagText, name, line, column, lt);
        else
            StartTag(tagText, local, line, column, lt, gt);
    }
    if (queue.CollectUnclosed() && s.SyntaxRules) ReportMissing();
    queue_ = nullptr;
}

// Reads the list left by the last Push, Close or CollectUnclosed, so it has to run before the next
// of them refills it. Tags with an optional closing are reported as warnings, and just when that
// option is on.
void THtmlSyntaxChecker::ReportMissing() {
    for (const THtmlSyntaxCheckerTagQueueMissingTag& m : queue_->Missing) {
        if (!m.ClosingRequired && !foundation::SyntaxCheck_ReportUnclosedOptionalTags) continue;
        Add(m.Line, m.Column, m.Length, m.ClosingRequired ? smkError : smkWarning, "Znacznik %s nie jest domknięty!",
            {"<" + m.Name + " ...>"});
    }
}

void THtmlSyntaxChecker::StartTag(const AnsiString& tagText, const AnsiString& localName, int line, int column,
                                  size_t start, size_t end) {
    const TSyntaxChecker& s = *Settings;
    const bool rules = s.SyntaxRules;
    const int length = static_cast<int>(tagText.size());
    const AnsiString shortTag = language::ShortenTagText(tagText);
    // Push may drop earlier list items, so the count and the parent are asked for after it.
    if (queue_->Push(tagText, line, column, length, end) == 2 && rules) ReportMissing();
    // A count of 1 means that the tag has no parent. In "<a></a><b></b>" the stack is empty again
    // when b arrives, so b is a second root and is reported.
    if (queue_->Count() == 1) {
        if (topLevelSeen_ && rules)
            Add(line, column, length, smkError,
                "Dokument nie może zawierać więcej niż jednego znacznika głównego poziomu!", {});
        topLevelSeen_ = true;
    }
    language::TTagData2* set = queue_->TopTagSet();
    language::TTagDataTag* def = queue_->TopTagDef();
    bool closeAtOnce = false;
    bool hinted = false;
    if (set && def) {
        if (rules) {
            // Nesting is judged just between tags of the same set; an unknown parent or one from
            // another namespace sets no limits.
            language::TTagDataTag* parentDef = queue_->ParentTagDef();
            if (parentDef && queue_->ParentTagSet() == set && !parentDef->CanContain(localName))
                Add(line, column, length, smkError, "Znacznik %s nie może znajdować się wewnątrz znacznika %s",
                    {shortTag, "<" + queue_->ParentName() + ">"});
            if (queue_->Count() == 1 && !def->IsRootTag())
                Add(line, column, length, smkError,
                    "Znacznik %s nie może być głównym znacznikiem dokumentu w języku %s!", {shortTag, set->Name});
            ValidateTag(*set, *def, tagText, line, column);
            // An empty tag outside XML, such as "<br>", gets no closing tag and must leave the
            // stack at once, or the tags after it would count as its children. In an XML set it
            // stays until it is closed, and Close then checks its content.
            closeAtOnce = def->Empty && !set->IsXml;
        }
        if (s.BrowserCheck && !browsers_.empty()) CheckBrowserSupport(*def, tagText, line, column);
    } else if (set && rules) {
        // The name is in the set but for its letter case. Once such a hint is given, hinted holds
        // back the plain message about an unknown tag.
        for (int i = 0; i < set->Tags.Count(); ++i) {
            const language::TTagDataTag* t = set->Tags.GetItem(i);
            const AnsiString cased = t->GetCasedName();
            if (UpperText(cased) != UpperText(localName)) continue;
            hinted = true;
            Add(line, column, length, smkError,
                "Nieznany znacznik %s. Możliwe, że chodzi o znacznik \"%s\", ale pomylona została wielkość liter.",
                {shortTag, cased});
        }
    }
    if (rules && (!set || (!def && !hinted))) Add(line, column, length, smkError, "Nieznany znacznik %s", {shortTag});
    const bool selfClosed = tagText.size() >= 2 && tagText.compare(tagText.size() - 2, 2, "/>") == 0;
    if (selfClosed || closeAtOnce) queue_->Close(tagText, start);
}

void THtmlSyntaxChecker::ClosingTag(const AnsiString& tagText, const AnsiString& name, int line, int column,
                                    size_t start) {
    const bool rules = Settings->SyntaxRules;
    const int length = static_cast<int>(tagText.size());
    // "</", the name and ">" take name.size() + 3 characters, so a longer tag holds something
    // more. "</b >" has just a blank and passes, while "</b x>" gets the warning.
    if (rules && tagText.size() > name.size() + 3) {
        bool stray = false;
        for (size_t i = 2 + name.size(); i + 1 < tagText.size(); ++i)
            if (tagText[i] != ' ') stray = true;
        if (stray)
            Add(line, column, length, smkWarning, "Nieprawidłowy znacznik zamykający %s",
                {language::ShortenTagText(tagText)});
    }
    // The stack has to follow the text even with the rules off, because the tag set of later tags,
    // and so their browser support, depends on it.
    const int result = queue_->Close(tagText, start);
    if (!rules) return;
    if (result == 1) Add(line, column, length, smkError, "Zbędny znacznik zamykający %s", {tagText});
    if (result == 2) ReportMissing();
}

void THtmlSyntaxChecker::ValidateTag(language::TTagData2& set, language::TTagDataTag& def, const AnsiString& tagText,
                                     int line, int column) {
    const TSyntaxChecker& s = *Settings;
    const int length = static_cast<int>(tagText.size());
    const AnsiString shortTag = language::ShortenTagText(tagText);
    std::vector<AnsiString> lines, classes, ids, styles;
    {
        // The letter case the tags are checked in is the user's, for this run only.
        auto saved = std::move(set.UpperCaseTagsQuery);
        set.UpperCaseTagsQuery = [](std::string_view) { return !foundation::TagsLowerCase; };
        try {
            // A null pointer is passed for a list whose option is off; its vector stays empty, and
            // the matching step below finds nothing to do.
            language::ValidateTagText(set, def, tagText, lines,
                                      foundation::SyntaxCheck_Tag_ReportUnneededClasses ? &classes : nullptr,
                                      foundation::SyntaxCheck_Tag_ReportDuplicateIds ? &ids : nullptr,
                                      s.LocalCss ? &styles : nullptr);
        } catch (...) {
            set.UpperCaseTagsQuery = std::move(saved);
            throw;
        }
        set.UpperCaseTagsQuery = std::move(saved);
    }
    for (const AnsiString& l : lines) {
        if (l.empty()) continue;
        // The first letter of a line gives the kind and the rest is the message, so "Eabc" becomes
        // the error "abc". Lines with another first letter are dropped.
        const uint8_t kind = l[0] == 'E' ? smkError : l[0] == 'W' ? smkWarning : l[0] == 'C' ? smkComment : 255;
        if (kind == 255) continue;
        AddMessage(line, column, length, kind, l.substr(1), l.substr(1));
    }
    if (s.LocalCss)
        for (const AnsiString& style : styles) {
            // The attribute holds bare declarations, so they are wrapped in a rule with a filler
            // selector for the CSS checker. Its messages go to a separate list first, since their
            // positions refer to the wrapped text and must be replaced by those of the tag.
            std::vector<TSyntaxCheckerMessage> found;
            TCssSyntaxChecker css;
            css.Messages = &found;
            css.Text = "DUPA { " + style + "}";
            css.FileName = FileName;
            css.DisplayName = DisplayName;
            css.DocIndex = DocIndex;
            css.Settings = Settings;
            css.Check();
            for (TSyntaxCheckerMessage& m : found) {
                AnsiString said = m.Text;
                if (!said.empty()) said[0] = language::LowerText(said.substr(0, 1))[0];
                m.Text = language::FormatText(Txt("Znacznik %s: "), {shortTag}) + said;
                m.Line = line;
                m.Column = column;
                m.Length = length;
                Messages->push_back(std::move(m));
            }
        }
    if (foundation::SyntaxCheck_Tag_ReportDuplicateIds) {
        for (const AnsiString& id : ids)
            if (std::find(idsSeen_.begin(), idsSeen_.end(), id) != idsSeen_.end())
                Add(line, column, length, smkWarning,
                    "Znacznik %s ma identyfikator \"%s\", który pojawił się już w tym dokumencie.", {shortTag, id});
        // Added after the loop, so that the ids of this tag are compared with earlier tags and not
        // with themselves.
        idsSeen_.insert(idsSeen_.end(), ids.begin(), ids.end());
    }
    if (foundation::SyntaxCheck_Tag_ReportUnneededClasses && !classes.empty()) {
        std::vector<bool> defined(classes.size(), false);
        auto indexOf = [&](const AnsiString& c) {
            for (size_t i = 0; i < classes.size(); ++i)
                if (SameText(classes[i], c)) return static_cast<int>(i);
            return -1;
        };
        const AnsiString element = UpperText(def.GetCasedName());
        for (const AnsiString& pair : sheetPairs_) {
            const size_t eq = pair.find('=');
            if (eq == AnsiString::npos) continue;
            const AnsiString pairElement = pair.substr(0, eq);
            if (pairElement != "*" && UpperText(pairElement) != element) continue;
            // A pair counts when the tag has all of its classes. For a P with classes a, b and c,
            // the pair "p=a.b" marks a and b as defined, while "p=a.x" marks none; "*" as the
            // element fits any tag.
            const std::vector<AnsiString> needed = language::Split(std::string_view(pair).substr(eq + 1), '.', true);
            if (needed.empty()) continue;
            bool all = true;
            for (const AnsiString& c : needed) all = all && indexOf(c) >= 0;
            if (all)
                for (const AnsiString& c : needed) defined[static_cast<size_t>(indexOf(c))] = true;
        }
        AnsiString undefined;
        for (size_t i = 0; i < classes.size(); ++i) {
            if (defined[i]) continue;
            // A class that bears the name of an element found in the sheets is not reported. This
            // comparison, unlike the one above, depends on letter case.
            const bool asElement = std::any_of(sheetPairs_.begin(), sheetPairs_.end(), [&](const AnsiString& pair) {
                return pair.substr(0, pair.find('=')) == classes[i];
            });
            if (asElement) continue;
            if (!undefined.empty()) undefined += ", ";
            undefined += classes[i];
        }
        if (!undefined.empty())
            Add(line, column, length, smkWarning,
                "Znacznik %s odwołuje się do klas niepasujących do żadnego arkusza stylów: %s", {shortTag, undefined});
    }
}

void THtmlSyntaxChecker::CollectSheetClasses() {
    sheetPairs_.clear();
    std::vector<AnsiString> links;
    documents::CollectStylesheetLinks(Text, links);
    language::TStyleBlockScanner blocks;
    blocks.Scan(Text);
    // The imports of the style blocks join the linked sheets in links, so both are resolved and
    // read in the same way below.
    for (const language::TStyleBlock& b : blocks.Blocks) ParseSheet(b.Content, sheetPairs_, &links);
    // Links are resolved against the document's own path, so a document without one has just its
    // style blocks to go by.
    if (FileName.empty()) return;
    std::set<AnsiString> visited;
    std::vector<AnsiString> paths;
    for (const AnsiString& link : links) {
        const AnsiString path = foundation::ResolveLinkToLocalPath(link, FileName);
        paths.push_back(path);
        visited.insert(UpperText(path));
    }
    if (SheetCache) {
        for (const AnsiString& path : paths) {
            const AnsiString key = UpperText(path);
            // A sheet is parsed when its upper-case path is first met and taken from the cache
            // later. An absent file gets no entry and is looked for again next time. Imports are
            // not collected on this path.
            if (!SheetCache->count(key) && FileExistsSafe(path)) ParseSheet(ReadSheet(path), (*SheetCache)[key], nullptr);
            auto it = SheetCache->find(key);
            if (it != SheetCache->end()) sheetPairs_.insert(sheetPairs_.end(), it->second.begin(), it->second.end());
        }
        return;
    }
    // A document run follows the imports of the sheets it reads, each sheet once.
    std::vector<AnsiString> pending(paths.rbegin(), paths.rend());
    // pending is a stack filled in reverse, so sheets are read in document order with their
    // imports right after them: for A and B, with A importing C, the order is A, C, B. An import
    // is queued just when visited has not held its path yet, which stops sheets that import each
    // other from looping.
    while (!pending.empty()) {
        const AnsiString path = pending.back();
        pending.pop_back();
        if (!FileExistsSafe(path)) continue;
        std::vector<AnsiString> imports;
        ParseSheet(ReadSheet(path), sheetPairs_, &imports);
        for (auto it = imports.rbegin(); it != imports.rend(); ++it) {
            // An import is relative to the sheet that names it, not to the document.
            const AnsiString imported = foundation::ResolveLinkToLocalPath(*it, path);
            if (visited.insert(UpperText(imported)).second) pending.push_back(imported);
        }
    }
}

void THtmlSyntaxChecker::CheckBrowserSupport(language::TTagDataTag& def, const AnsiString& tagText, int line,
                                             int column) {
    const int length = static_cast<int>(tagText.size());
    const AnsiString shortTag = language::ShortenTagText(tagText);
    AnsiString unsupported, partial;
    EvaluateBrowserSupport(def.Support, browsers_, unsupported, partial);
    if (!unsupported.empty())
        Add(line, column, length, smkIncompatibility, "Znacznik %s nie obsługiwany przez %s", {shortTag, unsupported});
    if (!partial.empty())
        Add(line, column, length, smkIncompatibility, "Znacznik %s tylko częściowo obsługiwany przez %s",
            {shortTag, partial});
    // An attribute or event is reported just when its browser list differs from that of the tag,
    // so a tag unknown to one browser does not repeat that browser for its attributes. Names found
    // neither among attributes nor among events are passed over here.
    for (const language::ParsedTagAttribute& a : language::ParseTagAttributes(tagText)) {
        AnsiString u, p;
        if (const language::TTagDataTagAttr* attr = def.Attributes.FindByName(a.Name)) {
            EvaluateBrowserSupport(attr->Support, browsers_, u, p);
            if (!u.empty() && u != unsupported)
                Add(line, column, length, smkIncompatibility, "Atrybut \"%s\" znacznika %s nie obsługiwany przez %s",
                    {a.Name, shortTag, u});
            if (!p.empty() && p != partial)
                Add(line, column, length, smkIncompatibility,
                    "Atrybut \"%s\" znacznika %s tylko częściowo obsługiwany przez %s", {a.Name, shortTag, p});
        } else if (const language::TTagDataTagEvent* event = def.Events.FindByName(a.Name)) {
            EvaluateBrowserSupport(event->Support, browsers_, u, p);
            if (!u.empty() && u != unsupported)
                Add(line, column, length, smkIncompatibility,
                    "Zdarzenie \"%s\" znacznika %s nie obsługiwane przez %s", {a.Name, shortTag, u});
            if (!p.empty() && p != partial)
                Add(line, column, length, smkIncompatibility,
                    "Zdarzenie \"%s\" znacznika %s tylko częściowo obsługiwane przez %s", {a.Name, shortTag, p});
        }
    }
}

} // namespace tools
