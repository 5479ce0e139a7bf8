/*
 * Builds pairs of functions through which a control reads and writes one setting. The getter
 * fetches the current value at each call, and the setter converts whatever type the control
 * delivers before storing it. OptionBinding finds a variable in the option table and delegates to
 * the binding for its type. The variable bindings keep bare pointers, so the variables must
 * outlive them.
 */
#include "settings/setting_bindings.h"

#include <cctype>
#include <stdexcept>

#include "editor/model/memo_options.h"
#include "editor/view/env_options.h"
#include "foundation/global_options.h"

namespace settings {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// A number counts as true unless it is 0. Of the texts only "1" is true, so "true" or "yes" gives
// false.
bool AsBool(const TValue& v) {
    if (const bool* b = std::get_if<bool>(&v)) return *b;
    if (const int* i = std::get_if<int>(&v)) return *i != 0;
    return std::get<AnsiString>(v) == "1";
}

// Text is read by std::stoi, which takes leading digits: "12px" gives 12. Text without a number,
// or a number too large for int, raises an exception and ends as 0.
int AsInt(const TValue& v) {
    if (const int* i = std::get_if<int>(&v)) return *i;
    if (const bool* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    try {
        return std::stoi(std::get<AnsiString>(v));
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

TBinding OptionBinding(std::string_view section, std::string_view name) {
    for (const foundation::GlobalOption& o : foundation::GlobalOptionTable()) {
        if (!SameName(o.section, section) || !SameName(o.name, name)) continue;
        if (bool* const* b = std::get_if<bool*>(&o.variable)) return BoolBinding(*b);
        if (int32_t* const* i = std::get_if<int32_t*>(&o.variable)) return IntBinding(*i);
        if (AnsiString* const* s = std::get_if<AnsiString*>(&o.variable)) return TextBinding(*s);
        // The name was found but its variable has none of the three types handled here. Leaving
        // the loop ends in the same exception as an unknown name.
        break;
    }
    throw std::out_of_range("no option " + std::string(section) + "/" + std::string(name));
}

// Comparing with inverted flips the value when it is true and passes it through when it is false.
// With inverted set, a variable holding true shows as false, and storing true writes false, so
// reading and writing stay mirror images.
TBinding BoolBinding(bool* variable, bool inverted) {
    return {[variable, inverted]() -> TValue { return *variable != inverted; },
            [variable, inverted](const TValue& v) { *variable = AsBool(v) != inverted; }};
}

TBinding IntBinding(int32_t* variable) {
    return {[variable]() -> TValue { return static_cast<int>(*variable); },
            [variable](const TValue& v) { *variable = AsInt(v); }};
}

TBinding TextBinding(AnsiString* variable) {
    return {[variable]() -> TValue { return *variable; },
            [variable](const TValue& v) {
                // Text is stored as it is; a value of another type is first turned into text by
                // ValueText.
                if (const AnsiString* s = std::get_if<AnsiString>(&v)) *variable = *s;
                else *variable = ValueText(v);
            }};
}

TBinding MemoOptionBinding(editor::TMemoOption option, bool inverted) {
    return {[option, inverted]() -> TValue { return editor::GetMemoEnvOptions().Options().Has(option) != inverted; },
            [option, inverted](const TValue& v) {
                editor::TMemoEnvOptions& env = editor::GetMemoEnvOptions();
                // The set is fetched afresh, one member is changed and the whole is handed back
                // through SetOptions. A set kept from an earlier moment would undo changes made by
                // other bindings since.
                editor::TMemoOptions options = env.Options();
                options.Set(option, AsBool(v) != inverted);
                env.SetOptions(options);
            }};
}

TBinding SourceOptionBinding(editor::TStringsOption option, bool inverted) {
    return {[option, inverted]() -> TValue { return editor::GetMemoSourceOptions().Options().Has(option) != inverted; },
            [option, inverted](const TValue& v) {
                editor::TMemoSourceOptions& source = editor::GetMemoSourceOptions();
                editor::TStringsOptions options = source.Options();
                options.Set(option, AsBool(v) != inverted);
                source.SetOptions(options);
            }};
}

// The setter is left empty, so code that applies bindings has to test for it: calling an empty
// std::function throws std::bad_function_call.
TBinding ReadOnlyBinding(std::function<TValue()> get) { return {std::move(get), {}}; }

} // namespace settings
