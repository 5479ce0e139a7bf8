#include "app/ui/insight_value_pickers.h"

#include <map>

namespace app {

namespace {
std::map<std::string, TInsightValuePicker>& InsightValuePickersPickers() {
    static std::map<std::string, TInsightValuePicker> pickers;
    return pickers;
}
} // namespace

void SetInsightValuePicker(const std::string& kind, TInsightValuePicker picker) {
    if (picker) InsightValuePickersPickers()[kind] = std::move(picker);
    else InsightValuePickersPickers().erase(kind);
}

const TInsightValuePicker* InsightValuePicker(const std::string& kind) {
    const auto it = InsightValuePickersPickers().find(kind);
    return it == InsightValuePickersPickers().end() ? nullptr : &it->second;
}

} // namespace app
