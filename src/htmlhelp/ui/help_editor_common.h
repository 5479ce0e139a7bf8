// What the help editors share: text conversion, the pickers they ask the user with
// (tests replace them), and the preview browser that serves topics of compiled help.
#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QTextBrowser>
#include <QWidget>

#include "foundation/ansi_string.h"
#include "htmlhelp/help_compiler.h"

class QLabel;
class QToolButton;

namespace htmlhelp {

using foundation::AnsiString;

QString QText(std::string_view ansi);
AnsiString AText(const QString& text);
// The main window's filter of every document kind ("|"-separated pairs).
AnsiString FullFileFilter();

// How an editor asks for files, folders, texts and fonts. Filters are "|"-separated
// description and mask pairs.
struct THelpPickers {
    // Chosen paths; empty when cancelled.
    std::function<std::vector<AnsiString>(const AnsiString& title, const AnsiString& filter, const AnsiString& folder,
                                          const AnsiString& name, bool multiple)>
        OpenFiles;
    std::function<AnsiString(const AnsiString& title, const AnsiString& filter, const AnsiString& folder,
                             const AnsiString& name)>
        SaveFile;
    std::function<AnsiString(const AnsiString& title, const AnsiString& start)> ChooseFolder;
    // false when cancelled; `text` holds the offer and takes the answer.
    std::function<bool(const AnsiString& caption, const AnsiString& label, AnsiString& text)> AskText;
    // The font as "face,size"; false when cancelled.
    std::function<bool(AnsiString& font)> ChooseFont;
    // A topic of another compiled help file: its file and the path inside it.
    std::function<bool(const AnsiString& startFolder, AnsiString& chmFile, AnsiString& topic)> PickCompiledTopic;
};
THelpPickers DesktopHelpPickers(QWidget* parent);

// The compile commands' interface with the additional-tools settings the program installs.
void SetHelpToolSettingsOpener(std::function<void(QWidget* parent)> opener);
THelpCompileUi EditorHelpCompileUi(QWidget* parent);
// A field the user must fill: when `text` is empty the user is warned with `message` (UTF-8)
// and the cursor goes to `field`. Answers whether the field was filled.
bool FieldGiven(const THelpCompileUi& ui, const QString& text, QWidget* field, const char* message);

// A browser for the editors' previews: "its:" addresses read topics out of compiled help
// files, file addresses read pages of the project.
class THelpBrowser : public QTextBrowser {
public:
    explicit THelpBrowser(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
    // An address of PreviewTargetFor as a browser address.
    static QUrl AddressUrl(const AnsiString& address);
};

// The preview page: the toolbar (back, forward, stop, refresh, print), the address label
// and the browser.
class THelpPreviewPage : public QWidget {
public:
    explicit THelpPreviewPage(QWidget* parent = nullptr);
    QToolButton* BTN_Prev;
    QToolButton* BTN_Next;
    QToolButton* BTN_Stop;
    QToolButton* BTN_Refresh;
    QToolButton* BTN_Print;
    QLabel* LBL_PrevURL;
    THelpBrowser* Browser;
    void Navigate(const AnsiString& address);
};

} // namespace htmlhelp
