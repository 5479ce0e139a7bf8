#include "settings/dtd_parser.h"

#include <algorithm>
#include <memory>

#include "foundation/files.h"
#include "foundation/text_replace.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"
#include "settings/tdf_reader.h"
#include "settings/definition_names.h"

namespace settings {

namespace {

AnsiString Flatten(std::string_view text) {
    AnsiString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += ' ';
        } else if (c == '\n' || c == '\t') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

bool StartsNoCase(std::string_view text, size_t pos, std::string_view prefix) {
    return text.size() >= pos + prefix.size() && SameTextNoCase(text.substr(pos, prefix.size()), prefix);
}

AnsiString FolderOf(const AnsiString& path) {
    const size_t slash = path.rfind('/');
    return slash == AnsiString::npos ? AnsiString() : path.substr(0, slash + 1);
}

} // namespace

AnsiString TDtdParser::RemoveComments(std::string_view text, std::vector<AnsiString>* errors) {
    AnsiString out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        if (text[i] == '<' && i + 1 < n && text[i + 1] == '!' && !(i + 2 < n && text[i + 2] == '[')) {
            out += "<!";
            i += 2;
            // Inside a markup declaration: literals are kept whole, "--" pairs are comments.
            while (i < n && text[i] != '>') {
                const char c = text[i];
                if (c == '"' || c == '\'') {
                    const size_t close = text.find(c, i + 1);
                    const size_t end = close == std::string_view::npos ? n : close + 1;
                    out += text.substr(i, end - i);
                    i = end;
                } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
                    const size_t close = text.find("--", i + 2);
                    if (close == std::string_view::npos) {
                        if (errors) errors->push_back("Unexpected end of comment!");
                        i = n;
                    } else {
                        i = close + 2;
                    }
                } else {
                    out += c;
                    ++i;
                }
            }
            if (i < n) {
                out += '>';
                ++i;
            }
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::vector<AnsiString> TDtdParser::Tokenize(std::string_view d) {
    std::vector<AnsiString> tokens;
    AnsiString current;
    char quote = 0;
    bool paren = false;
    for (char c : d) {
        if (quote == 0 && !paren && c == ' ') {
            if (!current.empty()) tokens.push_back(current);
            current.clear();
            continue;
        }
        if ((c == '"' || c == '\'') && !paren) {
            if (quote == 0)
                quote = c;
            else if (quote == c)
                quote = 0;
        } else if (quote == 0) {
            if (c == '(') paren = true;
            if (c == ')') paren = false;
        }
        current += c;
    }
    if (!current.empty()) tokens.push_back(current);
    return tokens;
}

AnsiString TDtdParser::NormalizeContent(std::string_view model) {
    AnsiString s(model);
    for (char& c : s)
        if (std::string_view("()?+*|,").find(c) != std::string_view::npos) c = ' ';
    foundation::ReplaceAllText(s, "#PCDATA", "");
    s = TrimText(s);
    while (s.find("  ") != AnsiString::npos) foundation::ReplaceAllExact(s, "  ", " ");
    for (char& c : s)
        if (c == ' ') c = ',';
    if (SameTextNoCase(s, "EMPTY")) return "@";
    if (SameTextNoCase(s, "ANY")) return "*";
    std::vector<AnsiString> names;
    for (AnsiString& name : SplitText(s, ','))
        if (!name.empty()) names.push_back(std::move(name));
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return JoinText(names, ",");
}

std::vector<AnsiString> TDtdParser::CollectDeclarations(std::string_view keyword) const {
    std::vector<AnsiString> out;
    const std::string_view t = text_;
    const AnsiString head = "<!" + UpperText(keyword);
    size_t pos = 0;
    while (pos < t.size()) {
        const size_t lt = t.find('<', pos);
        if (lt == std::string_view::npos) break;
        if (t.compare(lt, 3, "<![") == 0) {
            // The keyword may stand between blanks ("<![ INCLUDE [", as DocBook writes it).
            size_t k = lt + 3;
            while (k < t.size() && t[k] == ' ') ++k;
            if (StartsNoCase(t, k, "INCLUDE")) {
                size_t after = k + 7;
                while (after < t.size() && t[after] == ' ') ++after;
                if (after < t.size() && t[after] == '[') {
                    pos = lt + 1;
                    continue;
                }
            }
            const size_t end = t.find("]]>", lt);
            if (end == std::string_view::npos) break;
            pos = end + 3;
            continue;
        }
        size_t i = lt + 1;
        bool comment = false;
        for (; i < t.size(); ++i) {
            if (t[i] == '-' && i > lt + 1 && t[i - 1] == '-') comment = !comment;
            if (t[i] == '>' && !comment) break;
        }
        const size_t last = std::min(i, t.size() - 1);
        const std::string_view candidate = t.substr(lt, last - lt + 1);
        if (candidate.back() == '>' && StartsNoCase(candidate, 0, head)) out.emplace_back(candidate);
        pos = last + 1;
    }
    return out;
}

AnsiString TDtdParser::RemoveDeclarationComments(AnsiString d) {
    for (;;) {
        const size_t first = d.find("--");
        if (first == AnsiString::npos) return d;
        const size_t second = d.find("--", first + 2);
        if (second == AnsiString::npos) {
            Errors.push_back("Unexpected end of comment!");
            d.erase(first);
            return d;
        }
        d.erase(first, second + 2 - first);
    }
}

bool TDtdParser::ReadEntityDeclaration(AnsiString d, TDtdEntity& entity) {
    d = RemoveDeclarationComments(d);
    if (!StartsNoCase(d, 0, "<!ENTITY ")) return false;
    d = d.substr(9);
    if (!d.empty() && d.back() == '>') d.pop_back();
    d = TrimText(d);
    if (d.empty() || d[0] != '%') return false;
    d = TrimText(d.substr(1));
    const size_t blank = d.find(' ');
    if (blank == AnsiString::npos || blank == 0) return false;
    entity.Name = d.substr(0, blank);
    const std::vector<AnsiString> tokens = Tokenize(TrimText(d.substr(blank)));
    if (tokens.empty()) return false;
    if (tokens.size() == 1) {
        AnsiString v = tokens[0];
        if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
            v = v.substr(1, v.size() - 2);
        entity.Text = v;
        return true;
    }
    for (AnsiString file : tokens) {
        std::erase(file, '"');
        file = FolderOf(path_) + file;
        try {
            if (!foundation::FileExistsSafe(file)) continue;
            // Comments of the included file go before they can meet a substitution.
            entity.Text = RemoveComments(Flatten(foundation::LoadFileToString(file)));
            return true;
        } catch (const std::exception&) {
            continue;
        }
    }
    return false;
}

const TDtdEntity* TDtdParser::FindEntity(std::string_view name) const {
    for (const TDtdEntity& e : entities_)
        if (e.Name == name) return &e;
    return nullptr;
}

// Expands the parameter-entity references of one declaration ("%name;" and "%name "),
// round after round until none is left; false when that does not settle within the
// round and size limits.
bool TDtdParser::ExpandReferences(AnsiString& d) {
    for (int round = 0;; ++round) {
        AnsiString out;
        bool any = false;
        size_t from = 0;
        for (;;) {
            const size_t pct = d.find('%', from);
            if (pct == AnsiString::npos) break;
            size_t end = pct + 1;
            while (end < d.size() && d[end] != ';' && d[end] != ' ' && d[end] != '%' && d[end] != '"' &&
                   d[end] != '\'' && d[end] != '>')
                ++end;
            const TDtdEntity* e = end > pct + 1 && end < d.size() && (d[end] == ';' || d[end] == ' ')
                                      ? FindEntity(std::string_view(d).substr(pct + 1, end - pct - 1))
                                      : nullptr;
            if (!e) {
                out.append(d, from, pct + 1 - from);
                from = pct + 1;
                continue;
            }
            out.append(d, from, pct - from);
            out += e->Text;
            if (d[end] == ' ') out += ' ';
            from = end + 1;
            any = true;
            if (out.size() > kMaxTextSize) {
                LargestText = std::max(LargestText, out.size());
                Errors.push_back("Entity expansion exceeds the size limit!");
                return false;
            }
        }
        if (!any) return true;
        out.append(d, from, AnsiString::npos);
        d.swap(out);
        LargestText = std::max(LargestText, d.size());
        PassesRun = std::max(PassesRun, round + 1);
        if (round + 1 >= kMaxEntityPasses) {
            Errors.push_back("Entity references do not resolve (circular entities)!");
            return false;
        }
    }
}

// Reads the DTD in document order, as a validating reader would: entity declarations
// (the first of a name wins), references at the top level, conditional sections by their
// keyword; the element and attribute-list declarations, with their references expanded,
// become the text that the readers below take apart.
bool TDtdParser::Resolve() {
    struct Frame {
        std::shared_ptr<const AnsiString> text;
        size_t pos = 0;
        AnsiString entity;  // the entity this frame expands; empty for the file
    };
    std::vector<Frame> frames;
    frames.push_back({std::make_shared<const AnsiString>(std::move(text_)), 0, {}});
    text_.clear();
    AnsiString resolved;
    size_t expanded = 0;
    while (!frames.empty()) {
        Frame& f = frames.back();
        const std::string_view t = *f.text;
        if (f.pos >= t.size()) {
            frames.pop_back();
            continue;
        }
        const char c = t[f.pos];
        if (c == '%') {
            size_t end = f.pos + 1;
            while (end < t.size() && t[end] != ';' && t[end] != ' ' && t[end] != '<') ++end;
            const std::string_view name = t.substr(f.pos + 1, end - f.pos - 1);
            f.pos = end < t.size() && (t[end] == ';' || t[end] == ' ') ? end + 1 : end;
            const TDtdEntity* e = FindEntity(name);
            if (!e) continue;
            if (std::any_of(frames.begin(), frames.end(), [&](const Frame& x) { return x.entity == e->Name; })) {
                Errors.push_back("Entity references do not resolve (circular entities)!");
                return false;
            }
            expanded += e->Text.size();
            if (frames.size() >= static_cast<size_t>(kMaxEntityPasses) || expanded > kMaxTextSize) {
                LargestText = std::max(LargestText, expanded);
                Errors.push_back("Entity expansion exceeds the size limit!");
                return false;
            }
            PassesRun = std::max(PassesRun, static_cast<int>(frames.size()));
            frames.push_back({std::make_shared<const AnsiString>(e->Text), 0, e->Name});
            continue;
        }
        if (t.compare(f.pos, 3, "]]>") == 0) {
            f.pos += 3;
            continue;
        }
        if (t.compare(f.pos, 3, "<![") == 0) {
            const size_t open = t.find('[', f.pos + 3);
            if (open == std::string_view::npos) {
                f.pos = t.size();
                continue;
            }
            AnsiString keyword = TrimText(t.substr(f.pos + 3, open - f.pos - 3));
            if (!ExpandReferences(keyword)) return false;
            keyword = TrimText(keyword);
            if (SameTextNoCase(keyword, "INCLUDE")) {
                f.pos = open + 1;
                continue;
            }
            // Ignored (or unknown keyword): skip to the matching end, nested sections counted.
            int depth = 1;
            size_t i = open + 1;
            while (i < t.size() && depth > 0) {
                if (t.compare(i, 3, "<![") == 0) {
                    ++depth;
                    i += 3;
                } else if (t.compare(i, 3, "]]>") == 0) {
                    --depth;
                    i += 3;
                } else {
                    ++i;
                }
            }
            f.pos = i;
            continue;
        }
        if (t.compare(f.pos, 2, "<?") == 0) {
            const size_t end = t.find("?>", f.pos + 2);
            f.pos = end == std::string_view::npos ? t.size() : end + 2;
            continue;
        }
        if (t.compare(f.pos, 2, "<!") == 0) {
            size_t i = f.pos + 2;
            char quote = 0;
            for (; i < t.size(); ++i) {
                if (quote) {
                    if (t[i] == quote) quote = 0;
                } else if (t[i] == '"' || t[i] == '\'') {
                    quote = t[i];
                } else if (t[i] == '>') {
                    break;
                }
            }
            AnsiString d(t.substr(f.pos, std::min(i + 1, t.size()) - f.pos));
            f.pos = std::min(i + 1, t.size());
            if (StartsNoCase(d, 0, "<!ENTITY")) {
                // References in the value are expanded when it is declared.
                const size_t percent = d.find('%');
                if (percent != AnsiString::npos) {
                    AnsiString head = d.substr(0, percent + 1);
                    AnsiString rest = d.substr(percent + 1);
                    if (!ExpandReferences(rest)) return false;
                    d = head + rest;
                }
                TDtdEntity entity;
                if (ReadEntityDeclaration(d, entity) && !FindEntity(entity.Name)) entities_.push_back(std::move(entity));
            } else if (StartsNoCase(d, 0, "<!ELEMENT") || StartsNoCase(d, 0, "<!ATTLIST")) {
                if (!ExpandReferences(d)) return false;
                resolved += d;
                resolved += ' ';
                if (resolved.size() > kMaxTextSize) {
                    Errors.push_back("Entity expansion exceeds the size limit!");
                    return false;
                }
            }
            continue;
        }
        ++f.pos;
    }
    text_ = std::move(resolved);
    return true;
}

void TDtdParser::ReadElements() {
    Elements.clear();
    for (AnsiString d : CollectDeclarations("ELEMENT")) {
        d = RemoveDeclarationComments(d);
        if (d.size() < 10) continue;
        d = TrimText(d.substr(9, d.size() - 10));
        const std::vector<AnsiString> tokens = Tokenize(d);
        if (tokens.size() < 2) continue;
        TDtdElement element;
        size_t modelFrom = 1;
        if (AnsiString("-Oo").find(tokens[1]) != AnsiString::npos) {
            if (tokens.size() < 4) continue;
            element.StartTagRequired = tokens[1] == "-";
            element.EndTagRequired = tokens[2] == "-";
            modelFrom = 3;
        }
        std::vector<AnsiString> model(tokens.begin() + static_cast<long>(modelFrom), tokens.end());
        element.Content = NormalizeContent(JoinText(model, " "));
        AnsiString names = tokens[0];
        std::erase_if(names, [](char c) { return c == '(' || c == ')' || c == ' '; });
        if (names.empty()) continue;
        for (const AnsiString& name : SplitText(names, '|')) {
            if (name.empty()) continue;
            TDtdElement one = element;
            one.Name = name;
            Elements.push_back(std::move(one));
        }
    }
}

void TDtdParser::ReadAttributeLists() {
    for (AnsiString d : CollectDeclarations("ATTLIST")) {
        d = RemoveDeclarationComments(d);
        if (d.size() < 10) continue;
        d = TrimText(d.substr(9, d.size() - 10));
        const std::vector<AnsiString> tokens = Tokenize(d);
        if (tokens.size() < 2) continue;
        AnsiString names = tokens[0];
        std::erase_if(names, [](char c) { return c == '(' || c == ')' || c == ' '; });
        std::vector<AnsiString> elementNames;
        for (const AnsiString& name : SplitText(names, '|'))
            if (!name.empty()) elementNames.push_back(name);
        size_t i = 1;
        while (i < tokens.size()) {
            TDtdAttribute a;
            a.Name = tokens[i];
            if (++i >= tokens.size()) {
                Errors.push_back("Unexpected end of tag after attr_name!");
                break;
            }
            const AnsiString type = UpperText(tokens[i]);
            if (type == "CDATA" || type == "NAME" || type == "NMTOKEN" || type == "NMTOKENS") {
                a.Type = 0;
            } else if (type == "NUMBER") {
                a.Type = 2;
            } else if (type == "ID") {
                a.Type = 3;
            } else if (type == "IDREF") {
                a.Type = 4;
            } else if (type == "IDREFS") {
                a.Type = 5;
            } else if (tokens[i].size() > 2 && tokens[i].front() == '(' && tokens[i].back() == ')') {
                a.Type = 1;
                a.Values = tokens[i].substr(1, tokens[i].size() - 2);
            } else {
                Errors.push_back("Unknown ATTR_TYPE " + tokens[i] + "!");
                break;
            }
            if (++i >= tokens.size()) {
                Errors.push_back("Unexpected end of tag after attr_type!");
                break;
            }
            const AnsiString def = UpperText(tokens[i]);
            bool stop = false;
            if (def == "#REQUIRED") {
                a.Required = true;
            } else if (def == "#FIXED") {
                a.Required = true;
                if (i + 1 >= tokens.size()) {
                    Errors.push_back("Unexpected end of tag after #FIXED!");
                    stop = true;
                } else {
                    AnsiString v = tokens[++i];
                    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                        v = v.substr(1, v.size() - 2);
                    a.FixedValue = v;
                }
            }
            if (stop) break;
            ++i;
            for (const AnsiString& name : elementNames) {
                auto it = std::find_if(Elements.begin(), Elements.end(), [&](const TDtdElement& e) { return e.Name == name; });
                if (it == Elements.end()) {
                    Errors.push_back("Element of name " + name + " not found!");
                    continue;
                }
                for (; it != Elements.end(); ++it)
                    if (it->Name == name) it->Attributes.push_back(a);
            }
        }
    }
}

bool TDtdParser::Parse(const AnsiString& path) { return ParseText(foundation::LoadFileToString(path), path); }

bool TDtdParser::ParseText(std::string_view text, const AnsiString& path) {
    Errors.clear();
    Elements.clear();
    path_ = path;
    // Comments go first: a reference written inside one must not be expanded.
    text_ = RemoveComments(Flatten(text), &Errors);
    PassesRun = 0;
    LargestText = text_.size();
    entities_.clear();
    if (!Resolve()) {
        text_.clear();
        entities_.clear();
        return false;
    }
    ReadElements();
    ReadAttributeLists();
    text_.clear();
    return true;
}

uint8_t EventTypeOfName(std::string_view name) {
    const AnsiString n = UpperText(name);
    const auto starts = [&](std::string_view p) { return n.compare(0, p.size(), p) == 0; };
    if (starts("ONMOUSE") || starts("ONCLICK") || starts("ONDBLCLICK")) return 1;
    if (starts("ONKEY")) return 2;
    if (starts("ONFOCUS") || starts("ONBLUR")) return 3;
    return 0;
}

void ImportDtdElements(const std::vector<TDtdElement>& elements, language::TTagData2& set) {
    for (const TDtdElement& e : elements) {
        if (set.Tags.FindByName(e.Name)) continue;
        language::TTagDataTag* tag = set.Tags.AddTag();
        tag->Name = e.Name;
        tag->Empty = e.Content == "@";
        tag->CloseOptional = !e.EndTagRequired;
        tag->Content = e.Content == "@" ? AnsiString() : e.Content;
        AnsiString completion;
        for (const TDtdAttribute& a : e.Attributes)
            if (a.Required) completion += set.CaseName(a.Name) + "=\"" + a.FixedValue + "\" ";
        tag->Completion = TrimText(completion);
        for (const TDtdAttribute& a : e.Attributes) {
            if (StartsNoCase(a.Name, 0, "on")) {
                if (tag->Events.FindByName(a.Name)) continue;
                language::TTagDataTagEvent* ev = tag->Events.Add();
                ev->Name = a.Name;
                ev->EventType = EventTypeOfName(set.CaseName(a.Name));
                continue;
            }
            if (tag->Attributes.FindByName(a.Name)) continue;
            language::TTagDataTagAttr* attr = tag->Attributes.Add();
            attr->Name = a.Name;
            static constexpr uint8_t kTypes[] = {17, 6, 10, 8, 9, 9};
            attr->ValueType = kTypes[a.Type <= 5 ? a.Type : 0];
            if (a.Type == 1) {
                AnsiString v = a.Values;
                std::erase_if(v, [](char c) { return c == ' ' || c == '(' || c == ')'; });
                attr->EnumList = v;
            }
            attr->Required = a.Required;
            if (!a.FixedValue.empty()) attr->EnumList = a.FixedValue;
        }
        tag->Events.RebuildNameIndex();
    }
    set.Tags.RebuildNameIndex();
}

} // namespace settings

namespace settings {

AnsiString CategoryNameOfFile(const AnsiString& path) {
    const size_t slash = path.rfind('/');
    AnsiString name = slash == AnsiString::npos ? path : path.substr(slash + 1);
    if (const size_t dot = name.rfind('.'); dot != AnsiString::npos) name.erase(dot);
    return name;
}

namespace {

// Creates the empty set of a free name; nullptr (and CreateFailed) when that fails.
language::TTagData2* CreateCategory(const AnsiString& path, AnsiString& category, TCategoryImport& result) {
    language::TTagDataFactory& factory = language::TagDataFactory();
    category = FreeCategoryName(CategoryNameOfFile(path), [&](const AnsiString& n) { return factory.TagSetExists(n); });
    try {
        factory.CreateTagSet(category);
    } catch (const std::exception&) {
    }
    if (!factory.TagSetExists(category)) {
        result = TCategoryImport::CreateFailed;
        return nullptr;
    }
    result = TCategoryImport::Done;
    return factory.GetTagData(category);
}

} // namespace

TCategoryImport ImportDtdAsCategory(const AnsiString& path, AnsiString& category, std::vector<AnsiString>& errors) {
    TDtdParser parser;
    bool parsed = false;
    try {
        parsed = parser.Parse(path);
    } catch (const std::exception& e) {
        parser.Errors.push_back(e.what());
    }
    errors = parser.Errors;
    if (!parsed || parser.Elements.empty()) return TCategoryImport::NoElements;
    TCategoryImport result = TCategoryImport::Done;
    language::TTagData2* set = CreateCategory(path, category, result);
    if (result != TCategoryImport::Done) return result;
    if (set) {
        ImportDtdElements(parser.Elements, *set);
        set->Save();
    }
    return TCategoryImport::Done;
}

TCategoryImport ImportTdfAsCategory(const AnsiString& path, AnsiString& category) {
    category = FreeCategoryName(CategoryNameOfFile(path),
                                [](const AnsiString& n) { return language::TagDataFactory().TagSetExists(n); });
    TTagData reader(path);
    if (!reader.Loaded()) return TCategoryImport::FileMissing;
    TCategoryImport result = TCategoryImport::Done;
    language::TTagData2* set = CreateCategory(path, category, result);
    if (result != TCategoryImport::Done) return result;
    if (set) {
        ImportTdfTags(reader, *set);
        set->Save();
    }
    return TCategoryImport::Done;
}

} // namespace settings
