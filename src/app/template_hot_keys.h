// The template hot-key chord's look-up: after Ctrl+J the next key combination is looked
// up among the templates' hot keys. The template subsystem installs the look-up; it
// inserts the template and answers true when the combination names one.
#pragma once

#include <functional>
#include <string>

namespace app {

// The combination as portable key text ("Ctrl+Shift+K").
using TemplateHotKeyLookup = std::function<bool(const std::string& keys)>;
void SetTemplateHotKeyLookup(TemplateHotKeyLookup lookup);
const TemplateHotKeyLookup& GetTemplateHotKeyLookup();

} // namespace app
