#include "english_walk.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QWizardPage>
#include <gtest/gtest.h>

#include "app/action_list.h"
#include "app/interface_language.h"
#include "app/ui/form_translation.h"
#include "foundation/settings_store.h"
#include "polish_texts.h"
#include "program_window_fixture.h"

namespace vorlan::test {

namespace {

// Commands the walk leaves alone, each with why.
struct TWalkSkipped {
    const char* action;
    const char* reason;
};
const TWalkSkipped kWalkSkipped[] = {
    {"MainMenu_Zamknij", "quits the program"},
    {"ACT_SyntaxCheck_CurrentDocument_TagsW3C", "sends the page to an outside checking service"},
    {"ACT_SyntaxCheck_CurrentDocument_CSSW3C", "sends the page to an outside checking service"},
    {"MMNU_Help_Update", "asks the maker's server for a new version"},
    {"ACT_Terminal", "starts a shell"},
    {"PMNU_Project_App_RunApp", "runs the project's application through npm"},
    {"PMNU_Project_App_BuildApp", "builds the project's application through npm"},
    {"ACT_HTMLHelpRunWorkshop", "starts an outside program"},
    {"FRM_HTMLHelpHHPEditor/BTN_HHP_Compile", "runs the help compiler"},
};

bool WalkSkipped(const QString& name) {
    for (const TWalkSkipped& s : kWalkSkipped)
        if (name == QLatin1String(s.action)) return true;
    return false;
}

// Buttons that end the form rather than open another one.
bool WalkEndsTheForm(const QAbstractButton* button) {
    QString text = button->text().remove(u'&').trimmed().toLower();
    static const std::set<QString> endings = {"ok", "cancel", "close", "help", "finish", "yes", "no", "apply", "save"};
    if (endings.count(text)) return true;
    const QString name = button->objectName().toLower();
    for (const char* part : {"ok", "anuluj", "cancel", "zamknij", "close", "pomoc", "help", "apply", "zakoncz"})
        if (name.endsWith(QLatin1String(part)) || name.contains(QLatin1String("_") + QLatin1String(part)))
            return true;
    return false;
}

// A form's own buttons and tool commands that may open further forms (each read the same
// way): every plain push or tool button and every action outside a menu.
QList<QPointer<QObject>> WalkFormControls(QDialog& form) {
    QList<QPointer<QObject>> controls;
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        if (qobject_cast<QDialogButtonBox*>(button->parent()) || qobject_cast<QTabBar*>(button->parent())) continue;
        if (auto* tool = qobject_cast<QToolButton*>(button); tool && (tool->menu() || tool->defaultAction())) continue;
        if (button->isCheckable() || WalkEndsTheForm(button)) continue;
        // Qt's file dialog would make a folder wherever it looks (the sources' folder).
        if (button->objectName() == QLatin1String("newFolderButton")) continue;
        controls.push_back(button);
    }
    for (QAction* action : form.findChildren<QAction*>())
        if (!action->menu() && !action->isSeparator() && !action->isCheckable()) controls.push_back(action);
    return controls;
}

// The Alt letter of a caption: the character after a single '&' ("&&" shows one '&').
QChar MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text.at(i) == u'&') {
            if (text.at(i + 1) != u'&') return text.at(i + 1).toLower();
            ++i;
        }
    return {};
}

// The caption as the form's code wrote it: the translation keeps the source beside the shown text.
QString PolishCaption(const QObject* owner, const QByteArray& key, const QString& shown) {
    const QVariant source = owner->property("_vtr_s_" + key);
    if (source.isValid() && owner->property("_vtr_d_" + key).toString() == shown) return source.toString();
    return shown;
}

// One caption a user can reach with Alt, and the pages of the form it stands on.
struct TMnemonic {
    QString english;
    QString polish;
    std::map<const QObject*, const QObject*> pages;  // stack or wizard -> its page holding the caption
};

// The pages a widget of the form stands on; false when it is hidden for itself (not only as
// part of a page not shown now).
bool PagesOf(const QWidget* widget, const QWidget* form, std::map<const QObject*, const QObject*>& pages) {
    for (const QWidget* w = widget; w && w != form; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        // A wizard's pages share the frame it shows them in.
        if (parent && (qobject_cast<const QWizardPage*>(w) || qobject_cast<const QStackedWidget*>(parent))) {
            pages[parent] = w;
        } else if (w->isHidden()) {
            return false;
        }
        if (w->isWindow()) return w == form;
    }
    return true;
}

// The captions of a form that Alt reaches: buttons, check and radio boxes, labels with a
// buddy, group boxes, tabs and the form's own menu bar.
std::vector<TMnemonic> MnemonicsOf(QWidget* form) {
    std::vector<TMnemonic> found;
    auto add = [&](const QWidget* where, const QObject* owner, const QByteArray& key, const QString& shown) {
        TMnemonic m{shown, PolishCaption(owner, key, shown), {}};
        if (MnemonicOf(m.english).isNull() && MnemonicOf(m.polish).isNull()) return;
        if (PagesOf(where, form, m.pages)) found.push_back(std::move(m));
    };
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!qobject_cast<QTabBar*>(w->parentWidget())) add(w, w, "text", button->text());
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->buddy()) add(w, w, "text", label->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            add(w, w, "text", group->title());
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i)) add(w, w, "tab" + QByteArray::number(i), tabs->tabText(i));
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* action : bar->actions())
                if (action->isVisible()) add(w, action, "text", action->text());
        }
    }
    return found;
}

// Two captions clash when a user can reach both at once: on no two different pages of one stack.
bool OnePage(const TMnemonic& a, const TMnemonic& b) {
    for (const auto& [stack, page] : a.pages) {
        const auto other = b.pages.find(stack);
        if (other != b.pages.end() && other->second != page) return false;
    }
    return true;
}

} // namespace

void TFindings::Begin() {
    // The code page of an English system: text the program keeps with references for the
    // letters it lacks must reach the screen as those letters.
    setenv("VORLAN_ANSI_CODEPAGE", "1252", 1);
    app::InstallStartUpHooks();
    app::InstallMessageBoxHooks();
    app::InstallFormTranslation();
    foundation::WriteSettingBool("Main", "Ask_before_quit", false);
    foundation::WriteSettingBool("Main", "Ask_before_CloseAll", false);
    ASSERT_TRUE(app::SetActiveLanguage(2));
}

void TFindings::End() {
    ClearProgramWindowState();
    app::SetActiveLanguage(1);
    setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
}

std::string TFindings::Report() const {
    std::vector<std::string> lines;
    for (const auto& [text, by] : polish) lines.push_back(by + " -> " + text);
    std::vector<std::string> distinct;
    for (const std::string& text : texts) distinct.push_back("text: " + text);
    return std::to_string(polish.size()) + " Polish texts:" + Joined(lines) + "\n" + std::to_string(texts.size()) +
           " distinct:" + Joined(distinct);
}

void TFindings::Read(QWidget* form) {
    const std::string name = FormName(form);
    // What a form wrote into its hidden labels after it was shown (on a page not opened
    // yet) is read as it stands.
    for (const std::string& text : PolishTexts(form, &texts, true))
        polish.emplace(name + " hidden " + text, command.toStdString());
    app::TranslateWidgetTree(form);
    forms.insert(name);
    for (const std::string& text : PolishTexts(form, &texts)) polish.emplace(name + " " + text, command.toStdString());
    const std::vector<TMnemonic> captions = MnemonicsOf(form);
    for (size_t i = 0; i < captions.size(); ++i)
        for (size_t j = i + 1; j < captions.size(); ++j) {
            const TMnemonic& a = captions[i];
            const TMnemonic& b = captions[j];
            if (!OnePage(a, b)) continue;
            const QChar english = MnemonicOf(a.english);
            const QChar polishLetter = MnemonicOf(a.polish);
            const bool inPolish = !polishLetter.isNull() && polishLetter == MnemonicOf(b.polish);
            if (inPolish) {
                const QString clash = QStringLiteral("%1: Alt+%2 \"%3\" and \"%4\"")
                                          .arg(QString::fromStdString(name), polishLetter.toUpper(), a.polish, b.polish);
                polishMnemonics.emplace(clash.toStdString(), command.toStdString());
            }
            if (!english.isNull() && english == MnemonicOf(b.english) && !inPolish) {
                const QString clash = QStringLiteral("%1: Alt+%2 \"%3\" and \"%4\"")
                                          .arg(QString::fromStdString(name), english.toUpper(), a.english, b.english);
                mnemonics.emplace(clash.toStdString(), command.toStdString());
            }
        }
}

std::string TFindings::MnemonicReport() const {
    std::vector<std::string> lines;
    for (const auto& [clash, by] : mnemonics) lines.push_back(by + " -> " + clash);
    std::vector<std::string> kept;
    for (const auto& [clash, by] : polishMnemonics) kept.push_back(by + " -> " + clash);
    return std::to_string(mnemonics.size()) + " Alt letters shown twice in English:" + Joined(lines) + "\n" +
           std::to_string(polishMnemonics.size()) + " shown twice in Polish too:" + Joined(kept);
}

void TFindings::CloseLeftovers(QWidget* window) {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible() && !qobject_cast<QMenu*>(top) && !answering.count(top)) {
            Read(top);
            if (auto* dialog = qobject_cast<QDialog*>(top))
                dialog->reject();
            else
                top->close();
        }
}

TWalk::TWalk(TFindings& test, app::TMainFormx& window) : test_(test), window_(window) {
    platform::SetModalRunner([this](QDialog& dialog) {
        // Shown as the user sees it: some forms fill themselves as they appear.
        test_.answering.insert(&dialog);
        dialog.show();
        test_.Read(&dialog);
        // The forms a form opens, and the ones those open: explored once per form.
        if (depth_ < kDepth && explored_.insert(FormName(&dialog)).second) {
            ++depth_;
            const QString opener = test_.command;
            for (const QPointer<QObject>& control : WalkFormControls(dialog)) Run(dialog.objectName(), control);
            test_.command = opener;
            --depth_;
        }
        dialog.hide();
        test_.answering.erase(&dialog);
        return static_cast<int>(QDialog::Rejected);
    });
    watchdog_.setInterval(200);
    QObject::connect(&watchdog_, &QTimer::timeout, [this] { test_.CloseLeftovers(&window_); });
    watchdog_.start();
}

TWalk::~TWalk() { platform::SetModalRunner(nullptr); }

void TWalk::Commands(bool withDocument, size_t from, size_t to) {
    auto& docs = documents::FileObjects();
    const auto& table = app::MainActionList();
    for (size_t i = from; i < std::min(to, table.size()); ++i) {
        const app::TActionDef& def = table[i];
        if (withDocument && docs.GetCount() == 0) window_.Action("MMNU_Plik_New")->trigger();
        if (!withDocument && docs.GetCount() > 0) window_.Action("MainMenu_Plik_Zamknij_Wszystkie")->trigger();
        if (QAction* action = window_.Action(def.name)) Run({}, action);
    }
}

void TWalk::Panels() {
    for (QAction* action : window_.findChildren<QAction*>())
        if (action->objectName().startsWith(QStringLiteral("MMNU_Show_"))) action->trigger();
    std::set<QString> tableNames;
    for (const app::TActionDef& def : app::MainActionList()) tableNames.insert(QString::fromUtf8(def.name));
    for (QDockWidget* dock : window_.findChildren<QDockWidget*>()) {
        dock->show();
        QList<QPointer<QObject>> controls;
        for (QAction* action : dock->findChildren<QAction*>())
            if (!action->menu() && !action->isSeparator() && !tableNames.count(action->objectName()))
                controls.push_back(action);
        for (QAbstractButton* button : dock->findChildren<QAbstractButton*>())
            if (!qobject_cast<QToolButton*>(button) || !static_cast<QToolButton*>(button)->defaultAction())
                controls.push_back(button);
        for (const QPointer<QObject>& control : controls) {
            if (documents::FileObjects().GetCount() == 0) window_.Action("MMNU_Plik_New")->trigger();
            Run(dock->objectName(), control);
        }
    }
}

void TWalk::Menus() {
    const QString opener = test_.command;
    for (int pass = 0; pass < 2; ++pass) {
        // Menus of the first pass that were made anew as their parent opened are gone.
        QList<QPointer<QMenu>> roots;
        for (QAction* action : window_.menuBar()->actions())
            if (action->menu()) roots << action->menu();
        for (QToolButton* button : window_.findChildren<QToolButton*>()) {
            if (button->menu()) roots << button->menu();
            if (button->defaultAction() && button->defaultAction()->menu()) roots << button->defaultAction()->menu();
        }
        for (QAction* action : window_.findChildren<QAction*>())
            if (action->menu()) roots << action->menu();
        std::set<QMenu*> opened;
        for (const QPointer<QMenu>& menu : roots)
            if (menu) OpenMenu(menu, {}, opened);
    }
    test_.command = opener;
}

void TWalk::OpenMenu(QMenu* menu, const QString& path, std::set<QMenu*>& opened) {
    if (!menu || !opened.insert(menu).second) return;
    QString title = menu->title().isEmpty() ? menu->objectName() : menu->title();
    const QString here = path.isEmpty() ? title.remove(u'&') : path + " > " + title.remove(u'&');
    test_.command = QStringLiteral("menu ") + here;
    test_.menus.insert(here.toStdString());
    const QPointer<QMenu> alive(menu);
    menu->popup(QPoint(10, 10));
    QApplication::processEvents();
    if (!alive) return;
    // Read as shown: the translation of shown menus is what is tested.
    for (const std::string& text : PolishTexts(menu, &test_.texts))
        test_.polish.emplace("menu " + here.toStdString() + ": " + text, test_.command.toStdString());
    // Submenus while their menu is open, as a user reaches them.
    QList<QPointer<QMenu>> submenus;
    for (QAction* action : menu->actions())
        if (action->menu() && action->isVisible()) submenus << action->menu();
    for (const QPointer<QMenu>& sub : submenus)
        if (sub) OpenMenu(sub, here, opened);
    if (alive) menu->hide();
}

void TWalk::Run(const QString& owner, const QPointer<QObject>& control) {
    if (!control) return;
    const QString name = control->objectName().isEmpty() ? QString::fromUtf8(control->metaObject()->className())
                                                         : control->objectName();
    const QString command = owner.isEmpty() ? name : owner + "/" + name;
    if (WalkSkipped(command)) return;
    test_.command = command;
    if (auto* action = qobject_cast<QAction*>(control.data()))
        action->trigger();
    else if (auto* button = qobject_cast<QAbstractButton*>(control.data()))
        button->click();
    if (depth_ == 0) {
        QApplication::processEvents();
        test_.CloseLeftovers(&window_);
    }
}

} // namespace vorlan::test
