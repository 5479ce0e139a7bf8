/*
 * Keeps one program-wide look-up in a function-local static; until one is set, the getter returns
 * an empty function.
 */
#include "app/template_hot_keys.h"

namespace app {

namespace {

TemplateHotKeyLookup& Lookup() {
    static TemplateHotKeyLookup lookup;
    return lookup;
}

} // namespace

void SetTemplateHotKeyLookup(TemplateHotKeyLookup lookup) {
    Lookup() = std::move(lookup);
}

const TemplateHotKeyLookup& GetTemplateHotKeyLookup() {
    return Lookup();
}

} // namespace app
