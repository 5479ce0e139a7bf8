#include "app/ui/editor_drops.h"

#include <map>

#include <QPointer>
#include <QWidget>

namespace app {

namespace {

std::map<const QObject*, std::pair<QPointer<QWidget>, std::function<void()>>>& Sources() {
    static std::map<const QObject*, std::pair<QPointer<QWidget>, std::function<void()>>> sources;
    return sources;
}

// A source that was destroyed is forgotten (its address may come back as another widget).
const std::function<void()>* DropOf(const QObject* source) {
    auto it = Sources().find(source);
    if (it == Sources().end()) return nullptr;
    if (!it->second.first) {
        Sources().erase(it);
        return nullptr;
    }
    return &it->second.second;
}

} // namespace

void SetEditorDropSource(QWidget* source, std::function<void()> drop) {
    if (!source) return;
    if (drop) Sources()[source] = {QPointer<QWidget>(source), std::move(drop)};
    else Sources().erase(source);
}

bool IsEditorDropSource(const QObject* source) { return source && DropOf(source); }

bool RunEditorDrop(const QObject* source) {
    const std::function<void()>* drop = source ? DropOf(source) : nullptr;
    if (!drop) return false;
    const std::function<void()> run = *drop;
    run();
    return true;
}

} // namespace app
