// KeepMnemonicsInWindow: a tool window's underlined letters taken before its owner's shortcuts.
#include "platform/ui/window_mnemonics.h"

#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QWidget>

namespace platform {

namespace {

// A control that underlines the key's letter, and for a tab bar the tab.
struct TMnemonicTarget {
    // For a label this is its buddy, not the label itself.
    QWidget* widget;
    int tab = -1;
};

// Qt counts the ancestors in both tests, so a control on a hidden page or in a disabled group is
// left out.
bool Shown(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

// Lists the controls a letter could mean, in the order findChildren gives; a shared letter moves
// the focus along in that order.
std::vector<TMnemonicTarget> TargetsOf(QWidget* window, const QKeySequence& key) {
    std::vector<TMnemonicTarget> targets;
    // "&Open" yields Alt+O; a text without a mnemonic yields an empty sequence, which does not
    // equal the key.
    const auto underlines = [&key](const QString& text) { return !text.isEmpty() && QKeySequence::mnemonic(text) == key; };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // findChildren also descends into dialogs owned by this window; their controls belong to
        // another window.
        if (w->window() != window || !Shown(w)) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (underlines(button->text())) targets.push_back({w});
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->buddy() && Shown(label->buddy()) && underlines(label->text())) targets.push_back({label->buddy()});
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (underlines(group->title())) targets.push_back({w});
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabEnabled(i) && underlines(tabs->tabText(i))) targets.push_back({w, i});
        }
    }
    return targets;
}

// The target's own type decides, so a label's buddy that is a button is clicked, not just focused.
void Activate(const TMnemonicTarget& target) {
    if (auto* tabs = qobject_cast<QTabBar*>(target.widget)) {
        tabs->setCurrentIndex(target.tab);
    } else if (auto* button = qobject_cast<QAbstractButton*>(target.widget)) {
        // The click comes a moment later from a timer, after the key event has been dealt with.
        button->animateClick();
    } else if (auto* group = qobject_cast<QGroupBox*>(target.widget)) {
        if (group->isCheckable()) group->setChecked(!group->isChecked());
        group->setFocus(Qt::ShortcutFocusReason);
    } else {
        target.widget->setFocus(Qt::ShortcutFocusReason);
    }
}

// Watches the whole application but acts only on keys for its own window while that is active. As
// the window's child it is deleted with it.
class TMnemonicKeeper : public QObject {
public:
    explicit TMnemonicKeeper(QWidget* window) : QObject(window), window_(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !window_ || widget->window() != window_ || !window_->isActiveWindow()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad bit is ignored. Alt must otherwise stand alone, so Alt+Shift combinations
        // pass through.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::AltModifier) return false;
        const QKeySequence sequence(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key->key())));
        const std::vector<TMnemonicTarget> targets = TargetsOf(window_, sequence);
        // A letter nobody here underlines goes on, and the owner's shortcuts may still take it.
        if (targets.empty()) return false;
        // Taken before the shortcuts are asked; the key press that follows does the work.
        key->accept();
        // Both events run the same search, but only the key press activates, so one stroke acts
        // once.
        if (type == QEvent::ShortcutOverride) return true;
        if (targets.size() == 1) {
            Activate(targets.front());
            return true;
        }
        // A shared letter: the focus goes on to the next control that has it.
        size_t next = 0;
        // With no target focused, next stays 0. With three targets and the focus in the last, (2 +
        // 1) % 3 leads back to the first.
        for (size_t i = 0; i < targets.size(); ++i)
            if (targets[i].widget == QApplication::focusWidget() ||
                (targets[i].widget->isAncestorOf(QApplication::focusWidget())))
                next = (i + 1) % targets.size();
        const TMnemonicTarget& target = targets[next];
        // With a shared letter a tab is switched to, but buttons are only focused, not clicked.
        if (auto* tabs = qobject_cast<QTabBar*>(target.widget)) tabs->setCurrentIndex(target.tab);
        target.widget->setFocus(Qt::ShortcutFocusReason);
        return true;
    }

private:
    QPointer<QWidget> window_;
};

} // namespace

// The window owns the keeper through its parent link, so nothing is kept here. A null window is
// ignored.
void KeepMnemonicsInWindow(QWidget* window) {
    if (window) new TMnemonicKeeper(window);
}

} // namespace platform
