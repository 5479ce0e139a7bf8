#include "settings/row_builders.h"

#include "foundation/settings_store.h"
#include "platform/ansi_text.h"

namespace settings::rows {

namespace {

TControlRow Base(const std::string& page, const std::string& group, const std::string& name, const std::string& caption,
                 TControlKind kind, const std::string& section, const std::string& value, std::optional<TValue> restore) {
    TControlRow row;
    row.page = page;
    row.group = group;
    row.name = name;
    row.caption = caption;
    row.kind = kind;
    row.section = section;
    row.value = value;
    if (!section.empty()) row.binding = OptionBinding(section, value);
    row.restore = std::move(restore);
    return row;
}

} // namespace

TControlRow Check(const std::string& page, const std::string& group, const std::string& name, const std::string& caption,
                  const std::string& section, const std::string& value, std::optional<TValue> restore) {
    return Base(page, group, name, caption, TControlKind::Check, section, value, std::move(restore));
}

TControlRow Spin(const std::string& page, const std::string& group, const std::string& name, const std::string& caption,
                 const std::string& section, const std::string& value, int min, int max, std::optional<TValue> restore) {
    TControlRow row = Base(page, group, name, caption, TControlKind::Spin, section, value, std::move(restore));
    row.min = min;
    row.max = max;
    return row;
}

TControlRow Edit(const std::string& page, const std::string& group, const std::string& name, const std::string& caption,
                 const std::string& section, const std::string& value, std::optional<TValue> restore) {
    return Base(page, group, name, caption, TControlKind::Edit, section, value, std::move(restore));
}

TControlRow Combo(const std::string& page, const std::string& group, const std::string& name, const std::string& caption,
                  const std::string& section, const std::string& value, std::vector<std::string> items,
                  std::optional<TValue> restore) {
    TControlRow row = Base(page, group, name, caption, TControlKind::Combo, section, value, std::move(restore));
    row.items = std::move(items);
    return row;
}

TControlRow Radio(const std::string& page, const std::string& group, const std::string& name, const std::string& caption,
                  const std::string& name2, const std::string& caption2, const std::string& section,
                  const std::string& value, std::optional<TValue> restore) {
    TControlRow row = Base(page, group, name, caption, TControlKind::RadioPair, section, value, std::move(restore));
    row.name2 = name2;
    row.caption2 = caption2;
    return row;
}

TBinding StoreBoolBinding(const std::string& section, const std::string& value, bool def, bool inverted) {
    return {[=]() -> TValue { return foundation::ReadSettingBool(section, value, def) != inverted; },
            [=](const TValue& v) {
                const bool on = std::holds_alternative<bool>(v) ? std::get<bool>(v) : ValueText(v) == "1";
                foundation::WriteSettingBool(section, value, on != inverted);
            }};
}

TBinding StoreIntBinding(const std::string& section, const std::string& value, int def) {
    return {[=]() -> TValue { return foundation::ReadSettingInteger(section, value, def); },
            [=](const TValue& v) {
                int n = 0;
                if (const int* i = std::get_if<int>(&v)) n = *i;
                else if (const bool* b = std::get_if<bool>(&v)) n = *b ? 1 : 0;
                else n = std::atoi(std::get<AnsiString>(v).c_str());
                foundation::WriteSettingInteger(section, value, n);
            }};
}

AnsiString Ansi(const std::string& utf8) { return platform::Utf8ToAnsi(utf8); }

} // namespace settings::rows
