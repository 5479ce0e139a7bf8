// Every command of the main window's menus, given as a user gives it, in both interface
// languages, over a page holding references written as text ("&#20013;"), characters the
// page's encoding may not hold and breaks of every kind: once with the whole page selected,
// once with the caret in the text. The save keeps every reference written as text and every
// break's kind that the command is not for; Undo to the start gives the page's bytes back
// and Redo to the end the command's.
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <ostream>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "plugged_window_fixture.h"
#include "reference_pages.h"

#include "app/interface_language.h"
#include "common/code_page_bytes.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "editor/model/memo_source.h"
#include "foundation/ui/task_dialog.h"

namespace {

namespace fs = std::filesystem;

// Commands left out of the walk, each with why.
struct LeftOut {
    const char* action;
    const char* reason;
};
const LeftOut kLeftOut[] = {
    {"MainMenu_Zamknij", "quits the program"},
    {"MMNU_Plik_New", "opens another document"},
    {"MMNU_Plik_NewTemplate", "opens another document"},
    {"ACT_NewPageWizard", "opens another document"},
    {"MMNU_NewApplication", "makes a project"},
    {"MainMenu_Wczytaj", "opens a file"},
    {"MainMenu_OpenWeb", "opens a page from the network"},
    {"MMNU_Plik_ReopenCurrent", "reads the file again"},
    {"MMNU_Plik_ReopenAll", "reads the files again"},
    {"ACT_LoadAllFromMRU", "opens files"},
    {"MainMenu_Zachowaj_Jako", "saves under another name"},
    {"MainMenu_Plik_Zamknij", "closes the document"},
    {"MainMenu_Plik_Zamknij_Wszystkie", "closes the document"},
    {"MMNU_File_Rename", "renames the file"},
    {"MMNU_File_RenameChamel", "renames files"},
    {"MMNU_File_Delete", "deletes the file"},
    {"ACT_OpenDocsList", "opens a session"},
    {"ACT_SaveDocsList", "writes a session file"},
    {"MainMenu_Plik_Ustawienia_Drukarki", "printing"},
    {"MMNU_File_PageSetup", "printing"},
    {"MMNU_File_PrintPreview", "printing"},
    {"MainMenu_Plik_Drukuj", "printing"},
    {"ACT_SyntaxCheck_CurrentDocument_TagsW3C", "sends the page to an outside service"},
    {"ACT_SyntaxCheck_CurrentDocument_CSSW3C", "sends the page to an outside service"},
    {"MMNU_Help_Update", "asks the maker's server for a new version"},
    {"ACT_Terminal", "starts a shell"},
    {"ACT_AddFrameworks", "runs npm"},
    {"PMNU_Project_App_RunApp", "runs npm"},
    {"PMNU_Project_App_BuildApp", "runs npm"},
    {"ACT_HTMLHelpRunWorkshop", "starts an outside program"},
    {"BTN_Podglad", "shows the page in a browser"},
    {"PopUp_Przegladarki", "starts the browsers found on the machine"},
    {"PopUp_Dodatki", "starts the outside tools found on the machine (the machine's web server among them)"},
    {"PMNU_AddTools", "starts the outside tools found on the machine (the machine's web server among them)"},
    {"ACT_PreviewPosition", "window layout"},
    {"MMNU_Show_DocInspector", "window layout (a panel showing the page in a browser view)"},
    {"MMNU_View_FullScreen", "window layout"},
    {"ACT_ModeSelector", "window layout"},
    {"MainMenu_Opcje_Ustawienia", "settings"},
    {"ACT_SettingsToolB", "settings"},
    {"ACT_SettingsEditor", "settings"},
    {"ACT_SettingsUlatw", "settings"},
    {"ACT_SettingsNetFTP", "settings"},
    {"ACT_SettingsAddTools", "settings"},
    {"MMNU_Tools_Geniek", "asks where a new page goes and opens it as another document"},
    {"PMNU_MultiClip", "its items are what the walk's earlier commands copied"},
};

bool Names(const char* item, const std::string& path, const std::string& key) {
    return key == item || (path + "/").find("/" + std::string(item) + "/") != std::string::npos;
}

// Switches (checkable commands) change how the window or the editor works, never the text.
bool IsLeftOut(const QAction* action, const std::string& path, const std::string& key) {
    if (action->isCheckable()) return true;
    for (const LeftOut& l : kLeftOut)
        if (Names(l.action, path, key)) return true;
    return false;
}

// What a command's purpose may do to the page. An item names a command or a submenu (all
// its items); a command of a submenu without a name of its own is "submenu#n", its n-th item.
enum Purpose {
    kFewer = 1,      // takes text away: references and characters with it
    kMore = 2,       // copies text: references and characters with it
    kLines = 4,      // adds or removes lines, or lays them out anew (the counts of each break kind)
    kSelection = 8,  // puts what it makes in place of the selection (with the page selected, the page goes)
};
struct Changes {
    const char* item;
    int purpose;
};
const Changes kChanges[] = {
    // Edycja
    {"MMNU_Wytnij", kFewer | kLines},
    {"MMNU_Wklej", kSelection | kLines},
    {"MMNU_E_WstawJako", kSelection | kLines},
    {"ACT_DuplicateBlock", kMore | kLines},
    {"ACT_DuplicateLine", kMore | kLines},
    {"ACT_InsertLine", kLines},
    {"ACT_DeleteLine", kFewer | kLines},
    {"ACT_DeleteLineToBegin", kFewer},
    {"ACT_DeleteLineToEnd", kFewer},
    {"ACT_RemoveEmptyLines", kLines},
    {"PopUpEdytor_Zaznaczony_Numerowana", kLines},
    {"PopUpEdytor_Zaznaczony_NieNumerowana", kLines},
    {"PPMNU_E_Sel_Ramka", kLines},
    {"PPMNU_E_Sel_Table", kLines},
    {"PMNU_Zaznaczony_Komentarz", kLines},
    {"SelTextTo_SubMenu_ScriptFormatting", kLines},
    // an attribute's value goes with its tag
    {"MainMenu_Szukaj_Usun_Znaczniki", kFewer},
    {"PopUpEdytor_Zaznaczony_Usun_Znaczniki", kFewer},
    {"MainMenu_Data", kSelection},
    {"PMNU_InsertDate", kSelection},
    // Kod HTML: elements without content put in place of the selection, blocks on lines of their own
    {"MainMenu_HTML_Znacznik", kSelection | kLines},
    {"MMNU_HTML_Listy_DL", kLines},
    {"MainMenu_HTML_Tablica_Colgrup", kSelection},
    {"MainMenu_HTML_Tablica__Col", kSelection},
    {"MMNU_HTML_Formularze_Forma", kLines},
    {"MMNU_HTML_Formularze_Tekst", kSelection},
    {"MMNU_HTML_Formularze_Password", kSelection},
    {"MMNU_HTML_Formularze_Hidden", kSelection},
    {"MMNU_HTML_Formularze_Checkbox", kSelection},
    {"MMNU_HTML_Formularze_Radio", kSelection},
    {"MMNU_HTML_Form_Submit", kSelection},
    {"MMNU_HTML_Form_Reset", kSelection},
    {"MMNU_HTML_Form_ImageBtn", kSelection},
    {"MainMenu_HTML_Struct_HTML", kLines},
    {"MainMenu_HTML_Struct_META", kSelection},
    {"MainMenu_HTML_Struct_META_HTTP", kSelection},
    {"MainMenu_HTML_Struct_LINK", kSelection},
    {"MainMenu_HTML_Struct_BASE", kSelection},
    {"MMNU_HTML_BR", kSelection | kLines},
    {"MainMenu_HTML_Linia", kSelection},
    {"MainMenu_HTML_NBSP", kSelection},
    // Narzędzia: markup built in a form, at the caret or in place of the selection
    {"MainMenu_Narzedzia_Linia", kSelection},
    {"MainMenu_Narzedzia_Lista", kLines},
    {"MainMenu_Narzedzia_Komentarz", kLines},
    {"MMNU_Narz_Meta", kLines},
    {"MMNU_Narz_Body", kLines},
    {"MainMenu_Narzedzia_Tabele_BSzybka", kSelection | kLines},
    {"MMNU_Narzedzia_Tabele_TabEd", kSelection | kLines},
    {"MainMenu_Narzedzia_Formularze_Form", kLines},
    {"MainMenu_Narzedzia_Formularze_FSelect", kSelection | kLines},
    {"MainMenu_Narzedzia_Formularze_Ftext", kSelection | kLines},
    {"MainMenu_Narzedzia_JS_skrypt", kSelection | kLines},
    {"MMNU_Tools_JS_NoScript", kSelection | kLines},
    {"MMNU_Narz_Java_Okno", kSelection | kLines},
    {"MainMenu_Narzedzia_JS_alert", kLines},  // the selection becomes the message, on one line
    {"MainMenu_Narzedzia_Inne_Java", kLines},
    {"MainMenu_Narzedzia_Inne_Activex", kLines},
    {"MMNU_Narzedzia_Inne_Object", kLines},
    {"MMNU_Narz_Java_Parametr", kSelection},
    {"ACT_LoremIpsum", kLines},
    // formatters
    {"QuickFormat_SubMenu", kLines},
    {"MMNU_HTML_CodeFormat", kLines},
    {"MMNU_HTML_CodeFormat_AllOpen", kLines},
    {"MMNU_HTML_Compress", kLines},
};

// What the command `key` of the menu `path` is for, with the page selected whole or not.
int PurposeOf(const std::string& path, const std::string& key, bool whole) {
    int purpose = 0;
    for (const Changes& c : kChanges)
        if (Names(c.item, path, key)) purpose |= c.purpose;
    if (purpose & kSelection) purpose = (purpose & ~kSelection) | (whole ? kFewer | kLines : 0);
    return purpose;
}

// Known to change what they should not: the walk expects the fault (on the page selected
// as `whole`), so this row fails once the command is mended and must go then.
struct KnownFault {
    const char* item;
    bool whole;
    const char* what;
};
// None now; a fault found and not yet mended goes here, e.g.
//   {"MainMenu_Szukaj_Usun_Znaczniki", true, "an LF line of the selection gets CR LF"},
const std::vector<KnownFault> kKnownFaults = {};

const KnownFault* FindKnownFault(const std::string& key, bool whole) {
    for (const KnownFault& k : kKnownFaults)
        if (key == k.item && whole == k.whole) return &k;
    return nullptr;
}

// Forms from which a command only changes the document are accepted as they open; the rest
// (files, printing, projects, servers, settings, outside programs) are cancelled.
bool AcceptedForm(const QDialog& dialog) {
    if (qobject_cast<const QFileDialog*>(&dialog)) return false;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(dialog).name(), nullptr, nullptr, &status), std::free);
    const std::string type = name ? name.get() : "";
    for (const char* cancelled : {"settings::", "projects::", "remote::", "database::", "htmlhelp::", "documents::ui::TPrint",
                                  "tools::ui::TExtSzuk", "images::", "panels::"})
        if (type.rfind(cancelled, 0) == 0) return false;
    for (const char* accepted : {"dialogs::", "tools::", "app::", "foundation::", "documents::"})
        if (type.rfind(accepted, 0) == 0) return true;
    return false;
}

std::string TypeName(const QDialog& dialog) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(dialog).name(), nullptr, nullptr, &status), std::free);
    return name ? name.get() : typeid(dialog).name();
}

using reference_pages::Encoding;
using reference_pages::Spelled;
const Encoding kEncodings[] = {{"UTF-8", true}, {"WINDOWS-1250", false}};

// "R" is the reference written as text, "C" the character 中 (saved as a reference where the
// page cannot hold it). A tag, an attribute, text, an empty line, an address and lines of
// the three break kinds.
const char kPage[] = "<p>aR bC</p>\r\n<div title=\"R\">x ł</div>\n\r\n<b>C</b> www.a.pl\rend R\r\n";


size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The page's lines, each with its break: 1 CR, 2 LF, 3 CR LF, 0 none (the last).
std::vector<std::pair<std::string, int>> Lines(const std::string& bytes) {
    std::vector<std::pair<std::string, int>> lines;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            lines.emplace_back(line, 3);
            line.clear();
            ++i;
        } else if (c == '\r' || c == '\n') {
            lines.emplace_back(line, c == '\r' ? 1 : 2);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.emplace_back(line, 0);
    return lines;
}

std::string Shown(const std::string& bytes) {
    std::string out;
    for (const char c : bytes)
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else out += c;
    return out;
}

// The page with the time a save writes into its creation-date tag taken out: two saves of one
// text a second apart differ only there.
std::string WithoutSaveTime(std::string bytes) {
    static const std::regex stamp(R"((http-equiv="Creation-date"\s+content=")[^"]*)", std::regex::icase);
    return std::regex_replace(bytes, stamp, "$1(the save's time)");
}

// What the saved bytes show that the command is not for; empty when nothing.
std::vector<std::string> Faults(const std::string& before, const std::string& after, int purpose) {
    std::vector<std::string> found;
    const std::string ref = "&#20013;", chr = "\xE4\xB8\xAD";
    const long refs0 = static_cast<long>(Occurrences(before, ref)), refs1 = static_cast<long>(Occurrences(after, ref));
    const long chars0 = static_cast<long>(Occurrences(before, chr)), chars1 = static_cast<long>(Occurrences(after, chr));
    auto allowed = [purpose](long from, long to) {
        return from == to || (to < from && (purpose & kFewer)) || (to > from && (purpose & kMore));
    };
    // A reference turned into the character is never a command's purpose here.
    if (refs1 < refs0 && chars1 > chars0) found.push_back("a reference became the character");
    if (!allowed(refs0, refs1))
        found.push_back("references written as text: " + std::to_string(refs0) + " -> " + std::to_string(refs1));
    if (!allowed(chars0, chars1)) found.push_back("characters: " + std::to_string(chars0) + " -> " + std::to_string(chars1));
    const auto lines0 = Lines(before), lines1 = Lines(after);
    if (!(purpose & kLines)) {
        int kinds0[4] = {}, kinds1[4] = {};
        for (const auto& l : lines0) ++kinds0[l.second];
        for (const auto& l : lines1) ++kinds1[l.second];
        static const char* const names[] = {"", "CR", "LF", "CR LF"};
        for (int k = 1; k < 4; ++k)
            if (kinds0[k] != kinds1[k])
                found.push_back(std::string(names[k]) + " breaks: " + std::to_string(kinds0[k]) + " -> " +
                                std::to_string(kinds1[k]));
    }
    // Lines the command left as they were (the longest common run of lines) keep their break.
    const size_t n = lines0.size(), m = lines1.size();
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            common[i][j] = lines0[i].first == lines1[j].first ? common[i + 1][j + 1] + 1
                                                               : std::max(common[i + 1][j], common[i][j + 1]);
    for (size_t i = 0, j = 0; i < n && j < m;) {
        if (lines0[i].first == lines1[j].first) {
            // A line that became the last one may lose the break it had before the lines cut after it.
            if (lines0[i].second != lines1[j].second && lines1[j].second != 0 && lines0[i].second != 0)
                found.push_back("line \"" + lines0[i].first + "\" changed its break");
            ++i;
            ++j;
        } else if (common[i + 1][j] >= common[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return found;
}

// A walk parameter: the interface language and the menu of the menu bar.
struct WalkParam {
    int language;
    const char* menu;
};

void PrintTo(const WalkParam& p, std::ostream* os) { *os << p.menu << (p.language == 1 ? " (pl)" : " (en)"); }

class MenuActionsWalk : public vorlan::test::PluggedWindowTest, public ::testing::WithParamInterface<WalkParam> {
protected:
    void SetUp() override {
        PluggedWindowTest::SetUp();
        ASSERT_TRUE(app::SetActiveLanguage(GetParam().language));
        // A command may pop a menu up for a choice: the user closes it.
        popups_.setInterval(50);
        QObject::connect(&popups_, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        });
        popups_.start();
    }
    void TearDown() override {
        popups_.stop();
        app::SetActiveLanguage(1);
        PluggedWindowTest::TearDown();
    }
    // Message boxes get their default button; forms that only change the document are
    // accepted as they stand, the rest cancelled.
    int RunModal(QDialog& dialog) override {
        forms.push_back(TypeName(dialog));
        // A command that asks again and again until given a file is given up on.
        const bool givingUp = forms.size() > 10;
        if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog)) {
            box->setResult(0);
            QPushButton* chosen = box->Button(0);
            for (int i = 0; i < box->ButtonCaptions().size(); ++i)
                if (box->Button(i) && (givingUp || box->Button(i)->isDefault())) chosen = box->Button(i);
            if (chosen) chosen->click();
            else box->reject();
            return box->result();
        }
        if (givingUp || !AcceptedForm(dialog)) return static_cast<int>(QDialog::Rejected);
        dialog.setResult(0);
        QAbstractButton* ok = nullptr;
        for (const char* name : {"Przycisk_OK", "btnPrzycisk_OK", "BTN_OK"})
            if (!ok) ok = dialog.findChild<QAbstractButton*>(name);
        if (!ok)
            if (auto* box = dialog.findChild<QDialogButtonBox*>())
                for (QAbstractButton* b : box->buttons())
                    if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) ok = b;
        if (!ok) return static_cast<int>(QDialog::Accepted);
        if (!ok->isEnabled()) return static_cast<int>(QDialog::Rejected);
        ok->click();
        return dialog.result();
    }

public:
    editor::TCustomMemoSource& Model() { return *documents::FileObjects().GetDocument(0)->MemoSource; }

    // The menu's items as a user reaches them: each submenu opened as it opens. `path` ends
    // with the menu's own key.
    void Collect(QMenu* menu, const std::string& path, std::vector<std::pair<std::string, std::string>>& items,
                 std::set<QMenu*>& seen) {
        if (!menu || !seen.insert(menu).second) return;
        Q_EMIT menu->aboutToShow();
        QApplication::processEvents();
        const std::string own = path.substr(path.rfind('/') + 1);
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible()) continue;
            if (action->menu()) Collect(action->menu(), path + "/" + Key(menu, own, action), items, seen);
            else if (!IsLeftOut(action, path, Key(menu, own, action))) items.emplace_back(path, Key(menu, own, action));
        }
    }
    // A command or submenu by its name; one without a name by its place in its menu (`own`
    // the menu's key).
    static std::string Key(QMenu* menu, const std::string& own, QAction* action) {
        const QString name = action->menu() ? action->menu()->objectName() : action->objectName();
        if (!name.isEmpty()) return name.toStdString();
        int n = 0;
        for (QAction* a : menu->actions()) {
            if (a == action) break;
            if (!a->isSeparator()) ++n;
        }
        return own + "#" + std::to_string(n);
    }
    QMenu* TopMenu() {
        for (QAction* a : window->menuBar()->actions())
            if (a->menu() && a->menu()->objectName() == QLatin1String(GetParam().menu)) return a->menu();
        return nullptr;
    }
    // The item again, its menus opened on the way down as the user opens them.
    QAction* Find(const std::string& path, const std::string& key) {
        QMenu* menu = TopMenu();
        if (!menu) return nullptr;
        Q_EMIT menu->aboutToShow();
        std::string own = GetParam().menu;
        size_t at = path.find('/', 1);
        while (at != std::string::npos) {
            const size_t next = path.find('/', at + 1);
            const std::string name = path.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
            QMenu* sub = nullptr;
            for (QAction* a : menu->actions())
                if (a->menu() && !a->isSeparator() && Key(menu, own, a) == name) sub = a->menu();
            if (!sub) return nullptr;
            menu = sub;
            own = name;
            Q_EMIT menu->aboutToShow();
            at = next;
        }
        QApplication::processEvents();
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && !a->menu() && Key(menu, own, a) == key) return a;
        return nullptr;
    }

    // A fresh page in `e` as the user opens it, selected whole or with the caret in its text.
    bool Open(const Encoding& e, bool whole, const fs::path& file, std::string& bytes) {
        CloseAll();
        bytes = *vorlan::test::IconvConvert(e.iconv, "UTF-8", Spelled(kPage, e));
        vorlan::test::WriteFileBytes(file, bytes);
        if (!documents::FileObjects().OpenDocument(file.string(), true)) return false;
        window->Editor()->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("k1\nk2"));
        QApplication::processEvents();
        if (whole) Trigger("MMNU_SelectAll");
        else {
            Model().ClearSelection();
            Model().SetCaretPos(4, 0);
        }
        window->UpdateEditorActions();
        window->UpdateEditActions(true);
        QApplication::processEvents();
        return true;
    }

    std::vector<std::string> forms;

private:
    QTimer popups_;
};

TEST_P(MenuActionsWalk, EachCommandChangesOnlyWhatItIsFor) {
    QMenu* top = TopMenu();
    ASSERT_NE(top, nullptr) << GetParam().menu;
    const fs::path file = env.Root() / "page.html";
    auto& list = documents::FileObjects();
    std::map<std::string, int> knownSeen;
    // Each interface walks both ways of giving a command, each on one of the two pages; the
    // other interface the other way round.
    for (const bool whole : {true, false}) {
        const Encoding& e = kEncodings[(whole ? 0 : 1) ^ (GetParam().language == 1 ? 0 : 1)];
        std::string original;
        ASSERT_TRUE(Open(e, whole, file, original));
        std::vector<std::pair<std::string, std::string>> items;
        std::set<QMenu*> seen;
        Collect(top, "/" + top->objectName().toStdString(), items, seen);
        for (const auto& [path, key] : items) {
            const std::string mode = whole ? "the page selected" : "the caret in the text";
            SCOPED_TRACE(path + "/" + key + ", " + e.iconv + ", " + mode + (GetParam().language == 1 ? " (pl)" : " (en)"));
            ASSERT_TRUE(Open(e, whole, file, original));
            QAction* action = Find(path, key);
            if (!action || IsLeftOut(action, path, key) || !action->isEnabled()) continue;
            forms.clear();
            action->trigger();
            QApplication::processEvents();
            // Windows the command left open (finders, tool windows) are closed by the user.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != window.get() && w->isVisible() && !qobject_cast<QMenu*>(w)) w->close();
            QApplication::processEvents();
            ASSERT_GE(list.GetCount(), 1);
            ASSERT_EQ(list.GetFileName(0), file.string()) << "the command took the page away";
            if (list.GetActiveIndex() != 0) list.SelectDocument(0);
            ASSERT_TRUE(list.SaveDocument(0));
            const std::string after = vorlan::test::ReadFileBytes(file);
            std::vector<std::string> faults = Faults(original, after, PurposeOf(path, key, whole));
            editor::TCustomMemoSource& model = Model();
            for (int i = 0; i < 100 && model.CanUndo(); ++i) Trigger("MMNU_Undo");
            ASSERT_TRUE(list.SaveDocument(0));
            if (const std::string undone = vorlan::test::ReadFileBytes(file); undone != original)
                faults.push_back("Undo to the start: " + Shown(undone));
            for (int i = 0; i < 100 && model.CanRedo(); ++i) Trigger("MMNU_REDO");
            ASSERT_TRUE(list.SaveDocument(0));
            if (const std::string redone = vorlan::test::ReadFileBytes(file);
                WithoutSaveTime(redone) != WithoutSaveTime(after))
                faults.push_back("Redo to the end: " + Shown(redone));
            std::string shownForms;
            for (const std::string& f : forms) shownForms += " " + f;
            if (const KnownFault* known = FindKnownFault(key, whole)) {
                const std::string told = key + ": " + known->what;
                if (!faults.empty()) ++knownSeen[told];
                else knownSeen.emplace(told, 0);
                continue;
            }
            std::string told;
            for (const std::string& f : faults) told += "\n  " + f;
            EXPECT_TRUE(faults.empty()) << "before: " << Shown(original) << "\nafter:  " << Shown(after) << told
                                        << "\nforms:" << shownForms;
        }
    }
    for (const auto& [key, times] : knownSeen)
        EXPECT_GT(times, 0) << key << " no longer changes what it should not: take it out of the known faults";
}

const WalkParam kWalks[] = {
    {1, "MainMenu_PLIK"}, {1, "MainMenu_Edycja"}, {1, "MainMenu_Szukaj"}, {1, "MainMenu_HTML"}, {1, "MainMenu_Narzedzia"},
    {1, "MainMenu_Plik_Projects"}, {1, "MMNU_Pisownia"}, {1, "MainMenu_Wyswietl"}, {1, "MainMenu_Pomoc"},
    {2, "MainMenu_PLIK"}, {2, "MainMenu_Edycja"}, {2, "MainMenu_Szukaj"}, {2, "MainMenu_HTML"}, {2, "MainMenu_Narzedzia"},
    {2, "MainMenu_Plik_Projects"}, {2, "MMNU_Pisownia"}, {2, "MainMenu_Wyswietl"}, {2, "MainMenu_Pomoc"},
};

INSTANTIATE_TEST_SUITE_P(Menus, MenuActionsWalk, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<WalkParam>& info) {
                             return std::string(info.param.menu) + (info.param.language == 1 ? "_pl" : "_en");
                         });

// Every menu of the window's menu bar is one of the walk's.
class MenuActionsWalkMenus : public vorlan::test::PluggedWindowTest {};

TEST_F(MenuActionsWalkMenus, EveryMenuOfTheBarIsWalked) {
    std::set<std::string> walked, shown;
    for (const WalkParam& p : kWalks) walked.insert(p.menu);
    for (QAction* a : window->menuBar()->actions())
        if (a->menu() && a->isVisible()) shown.insert(a->menu()->objectName().toStdString());
    EXPECT_EQ(shown, walked);
}

} // namespace
