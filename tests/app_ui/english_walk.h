// The walk of the English-interface tests: runs the window's commands and the controls of
// the forms they show as a user would, reads every form for Polish texts and closes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>

class QDialog;
class QMenu;
class QObject;
class QWidget;

namespace app {
class TMainFormx;
}

namespace vorlan::test {

// What the walks found, and the set-up every walk shares.
class TFindings {
public:
    // The program's hooks and the English interface; Ask_before_* off.
    void Begin();
    // Polish again, and what a walk leaves behind cleared.
    void End();

    std::string Report() const;
    // The Alt letters shown twice in one window: those new in English, and those the Polish
    // forms have themselves (told, not failed).
    std::string MnemonicReport() const;

    // The forms being answered now, left open while the walk explores them.
    std::set<QWidget*> answering;
    // The Polish texts found, each once, with the command that showed them.
    std::map<std::string, std::string> polish;
    // The same, each text once.
    std::set<std::string> texts;
    std::set<std::string> forms;
    // The menus opened, each by its path.
    std::set<std::string> menus;
    QString command;
    // Alt letters that two controls of one page of a form share in English but not in
    // Polish, and the ones they share in Polish too; each with the command that showed them.
    std::map<std::string, std::string> mnemonics;
    std::map<std::string, std::string> polishMnemonics;

    void Read(QWidget* form);

    // Windows a command left open (modeless ones, and modal ones shown without the runner)
    // and popup menus: read and closed.
    void CloseLeftovers(QWidget* window);
};

// What the walk does: runs each control as a user would and reads every form it shows,
// and the forms their own controls open, two levels deep.
class TWalk {
    static constexpr int kDepth = 2;

public:
    TWalk(TFindings& test, app::TMainFormx& window);
    ~TWalk();

    // The commands of the action table (those of [from, to) when given), with a page open
    // or with no document at all.
    void Commands(bool withDocument, size_t from = 0, size_t to = SIZE_MAX);

    // The panels' own buttons and menus, each panel shown as its View command does.
    void Panels();

    // Every menu of the window opened as a user opens it (the menu bar's, the toolbars' and
    // the panels' button menus, each submenu, the ones filled as they open too) and read.
    // Each is opened twice: a menu filled anew as it opens shows its texts a second time.
    void Menus();

private:
    void Run(const QString& owner, const QPointer<QObject>& control);
    void OpenMenu(QMenu* menu, const QString& path, std::set<QMenu*>& opened);

    TFindings& test_;
    app::TMainFormx& window_;
    QTimer watchdog_;
    int depth_ = 0;
    std::set<std::string> explored_;
};

} // namespace vorlan::test
