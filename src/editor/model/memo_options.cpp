// The global option objects and how they are kept in the settings store: each value is
// stored under its property name below the object's key.
#include "editor/model/memo_options.h"

#include <memory>
#include <type_traits>

#include "editor/model/memo_source.h"
#include "foundation/settings_store.h"

namespace editor {

namespace {

// Visitors over an object's stored fields: each field is named once, in Fields().
struct Reader {
    // Refers to the key string inside the options object, so a visitor must not outlive that
    // object; here each one lives for a single Fields() call.
    const std::string& section;
    // Every overload passes the field's current value along as the third argument, then overwrites
    // the field with what the store returns.
    void operator()(const char* name, bool& v) { v = foundation::ReadSettingBool(section, name, v); }
    void operator()(const char* name, int& v) { v = foundation::ReadSettingInteger(section, name, v); }
    void operator()(const char* name, std::string& v) { v = foundation::ReadSettingString(section, name, v); }
    void operator()(const char* name, TStringsOptions& v) {
        v = TStringsOptions::FromBits(static_cast<uint32_t>(
            foundation::ReadSettingInteger(section, name, static_cast<int>(v.Bits()))));
    }
    // Enums are stored as their integer value, so the order of the enumerators is part of the
    // stored format: swapping sdForward and sdBackward would turn a saved 0 round.
    template <class E>
        requires std::is_enum_v<E>
    void operator()(const char* name, E& v) {
        v = static_cast<E>(foundation::ReadSettingInteger(section, name, static_cast<int>(v)));
    }
};

// Needs an overload for each field type that Reader takes, because the same Fields() body is
// compiled against both.
struct Writer {
    const std::string& section;
    void operator()(const char* name, const bool& v) { foundation::WriteSettingBool(section, name, v); }
    void operator()(const char* name, const int& v) { foundation::WriteSettingInteger(section, name, v); }
    void operator()(const char* name, const std::string& v) { foundation::WriteSettingString(section, name, v); }
    void operator()(const char* name, const TStringsOptions& v) {
        foundation::WriteSettingInteger(section, name, static_cast<int>(v.Bits()));
    }
    template <class E>
        requires std::is_enum_v<E>
    void operator()(const char* name, const E& v) {
        foundation::WriteSettingInteger(section, name, static_cast<int>(v));
    }
};

} // namespace

// Brackets nest: only the outermost EndUpdate reports, and only if something changed inside. An
// EndUpdate without a matching BeginUpdate is ignored, so the count can't go negative.
void TOptionExt::EndUpdate() {
    if (updateCount_ > 0 && --updateCount_ == 0 && changedInUpdate_) {
        changedInUpdate_ = false;
        Changed();
    }
}

// The global test comes first, so a change made before MarkGlobal() is dropped and not remembered
// for later.
void TOptionExt::Changed() {
    if (!global_) return;
    if (updateCount_ > 0) {
        changedInUpdate_ = true;
        return;
    }
    DoChanged();
}

// ---- text options

TMemoSourceOptions::TMemoSourceOptions() : TOptionExt("CodeEdit\\MemoSource") {}

// The base is built from the key alone, so a copy of the global object is not itself global and
// starts outside any update bracket.
TMemoSourceOptions::TMemoSourceOptions(const TMemoSourceOptions& other) : TOptionExt(other.Key()) { *this = other; }

// The target keeps its own key and global flag. Going through the setters inside one bracket means
// that assigning to the global object notifies at most once, and not at all when the five values
// are equal.
TMemoSourceOptions& TMemoSourceOptions::operator=(const TMemoSourceOptions& other) {
    if (this == &other) return *this;
    BeginUpdate();
    SetKeepTrailingBlanks(other.keepTrailingBlanks_);
    SetOptions(other.options_);
    SetTabStops(other.tabStops_);
    SetDelimeters(other.delimeters_);
    SetBlockIndent(other.blockIndent_);
    EndUpdate();
    return *this;
}

// The names are the stored property names, so changing one, even its spelling, orphans the values
// already saved under it.
template <class V>
void TMemoSourceOptions::Fields(V&& v) {
    v("KeepTrailingBlanks", keepTrailingBlanks_);
    v("Options", options_);
    v("TabStops", tabStops_);
    v("Delimeters", delimeters_);
    v("BlockIndent", blockIndent_);
}

void TMemoSourceOptions::SetKeepTrailingBlanks(bool value) {
    if (value == keepTrailingBlanks_) return;
    keepTrailingBlanks_ = value;
    Changed();
}

void TMemoSourceOptions::SetOptions(TStringsOptions value) {
    if (value == options_) return;
    options_ = value;
    Changed();
}

void TMemoSourceOptions::SetTabStops(const std::string& value) {
    if (value == tabStops_) return;
    tabStops_ = value;
    Changed();
}

void TMemoSourceOptions::SetDelimeters(const std::string& value) {
    if (value == delimeters_) return;
    delimeters_ = value;
    Changed();
}

// Clamped before the comparison, so passing -3 while the indent is 0 counts as no change.
void TMemoSourceOptions::SetBlockIndent(int value) {
    value = value < 0 ? 0 : value;
    if (value == blockIndent_) return;
    blockIndent_ = value;
    Changed();
}

// The visitor writes the fields directly and bypasses the setters, hence the repeated clamp and
// the explicit Changed(), which reports even if the values stayed the same.
void TMemoSourceOptions::LoadFromSettings() {
    BeginUpdate();
    Fields(Reader{Key()});
    if (blockIndent_ < 0) blockIndent_ = 0;
    Changed();
    EndUpdate();
}

// The cast only lets the shared Fields() be called; Writer takes its values by const reference and
// modifies none.
void TMemoSourceOptions::SaveToSettings() const {
    const_cast<TMemoSourceOptions*>(this)->Fields(Writer{Key()});
}

void TMemoSourceOptions::DoChanged() {
    for (TCustomMemoSource* model : TCustomMemoSource::MemoSourceList())
        if (model->UseGlobalOptions()) model->ApplyGlobalOptions();
}

// Loading must come before MarkGlobal(): a notification during the load would reach
// ApplyGlobalOptions(), which calls this function again while its static is still being
// initialised.
TMemoSourceOptions& GetMemoSourceOptions() {
    static std::unique_ptr<TMemoSourceOptions> global = [] {
        auto options = std::make_unique<TMemoSourceOptions>();
        options->LoadFromSettings();
        options->MarkGlobal();
        return options;
    }();
    return *global;
}

// ---- search options

template <class V>
void TSearchOptions::Fields(V&& v) {
    v("CaseSensitive", CaseSensitive);
    v("WholeWordsOnly", WholeWordsOnly);
    v("RegularExpr", RegularExpr);
    v("Direction", Direction);
    v("Scope", Scope);
    v("Origin", Origin);
    v("PromptOnReplace", PromptOnReplace);
    v("TextToFind", TextToFind);
    v("ReplaceWith", ReplaceWith);
    v("FirstSearch", FirstSearch);
    v("InReplace", InReplace);
    v("ReplaceAll", ReplaceAll);
    v("ShowNotFound", ShowNotFound);
    v("Where", Where);
    v("FileMask", FileMask);
    v("IncludeSubDirs", IncludeSubDirs);
}

// Unlike the text options this reports no change; the search fields are public and read directly
// by their users.
void TSearchOptions::LoadFromSettings() { Fields(Reader{Key()}); }

void TSearchOptions::SaveToSettings() const { const_cast<TSearchOptions*>(this)->Fields(Writer{Key()}); }

TSearchOptions& GetSearchOptions() {
    static std::unique_ptr<TSearchOptions> global = [] {
        auto options = std::make_unique<TSearchOptions>();
        options->LoadFromSettings();
        options->MarkGlobal();
        return options;
    }();
    return *global;
}

} // namespace editor
