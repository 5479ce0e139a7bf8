// A small start-tag reader installed as the tag parser hook in tests (the real tag
// object is built elsewhere): names, "=", quoted or bare values.
#pragma once

#include <string_view>
#include <vector>

#include "language/tag_text_hook.h"

namespace langtest {

inline std::vector<language::ParsedTagAttribute> FakeParseTag(std::string_view t) {
    std::vector<language::ParsedTagAttribute> out;
    size_t i = 0;
    auto blank = [&](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    if (i < t.size() && t[i] == '<') ++i;
    while (i < t.size() && !blank(t[i]) && t[i] != '>' && t[i] != '/') ++i;  // the tag name
    while (i < t.size()) {
        while (i < t.size() && (blank(t[i]) || t[i] == '/')) ++i;
        if (i >= t.size() || t[i] == '>') break;
        const size_t n = i;
        while (i < t.size() && !blank(t[i]) && t[i] != '=' && t[i] != '>') ++i;
        language::ParsedTagAttribute a;
        a.Name = std::string(t.substr(n, i - n));
        while (i < t.size() && blank(t[i])) ++i;
        if (i < t.size() && t[i] == '=') {
            ++i;
            while (i < t.size() && blank(t[i])) ++i;
            if (i < t.size() && (t[i] == '"' || t[i] == '\'')) {
                const char q = t[i++];
                const size_t v = i;
                while (i < t.size() && t[i] != q) ++i;
                a.Value = std::string(t.substr(v, i - v));
                if (i < t.size()) ++i;
            } else {
                const size_t v = i;
                while (i < t.size() && !blank(t[i]) && t[i] != '>') ++i;
                a.Value = std::string(t.substr(v, i - v));
            }
        }
        if (a.Name.empty()) {
            ++i;
            continue;
        }
        out.push_back(std::move(a));
    }
    return out;
}

// Installs the reader for the lifetime of a test.
struct FakeTagParserScope {
    FakeTagParserScope() { language::SetTagTextParser(FakeParseTag); }
    ~FakeTagParserScope() { language::SetTagTextParser({}); }
};

} // namespace langtest
