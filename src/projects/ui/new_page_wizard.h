// The new page wizard: the page templates (folders with an "index.html" under
// Templates/Pages, grouped in categories) as a tree with a preview of the chosen one, a new
// page made from it, an empty document, or the way on to the new application wizard.
#pragma once

#include <functional>

#include <QDialog>
#include <QString>

#include "foundation/ansi_string.h"

class QCheckBox;
class QLabel;
class QMenu;
class QScrollArea;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace projects::ui {

using foundation::AnsiString;

// The width the main window's preview shows pages at: the preset's caption (empty: the
// fitted width), its size in pixels (0: as much as there is room for) and the alignment of
// the preview panel in its scroll box.
struct TPreviewWidth {
    QString caption;
    int width = 0, height = 0;
    Qt::Alignment alignment;
};

// What the wizard asks of the window.
struct TNewPageWizardHooks {
    // Makes a new document from the template file (asks where it goes); false when the
    // user gave up.
    std::function<bool(const AnsiString& templateFile)> createDocumentFromTemplate;
    // The embedded browser for the preview, and how it shows a page (none: source only).
    std::function<QWidget*(QWidget* parent)> createBrowser;
    std::function<void(QWidget* browser, const AnsiString& file)> showInBrowser;
    // The document made from a template gets the live preview.
    std::function<void()> showLivePreview;
    // The main window's preview-width menu and the width chosen in it: the wizard's preview
    // follows it.
    std::function<QMenu*()> previewWidthMenu;
    std::function<TPreviewWidth()> previewWidth;
};
void SetNewPageWizardHooks(TNewPageWizardHooks hooks);
TNewPageWizardHooks& NewPageWizardHooks();

// The caption of a built-in template folder; the name itself for any other.
QString TemplateFolderCaption(const QString& name);

class TFRM_NewPageWizard : public QDialog {
public:
    // templatesFolder: the "Templates/Pages" folder (need not exist).
    explicit TFRM_NewPageWizard(const AnsiString& templatesFolder, QWidget* parent = nullptr);

    bool CreateApp = false;

    QTreeWidget* TRE_MacroCode = nullptr;
    QWidget* PNL_TemplatePreview = nullptr;
    QLabel* LBL_PreviewInfo = nullptr;
    QLabel* LBL_RuleInfo = nullptr;
    QToolBar* DOCK_PreviewTop = nullptr;
    QStackedWidget* previewStack_ = nullptr;
    QWidget* BrowserPreview = nullptr;
    QPlainTextEdit* sourceView = nullptr;
    QToolButton* BTN_ZoomInWindow = nullptr;
    QToolButton* BTN_ShowSource = nullptr;
    QToolButton* BTN_IE_Width = nullptr;
    QScrollArea* SCB_DynBrowser = nullptr;  // holds the browser, at the preview's width
    QToolButton* BTN_Preview = nullptr;
    QToolButton* TBItem269 = nullptr;
    QPushButton* BTN_Dalej = nullptr;
    QPushButton* BTN_NewEmpty = nullptr;
    QPushButton* Przycisk_Anuluj = nullptr;
    QCheckBox* CHK_OnRun = nullptr;
    QCheckBox* CHK_ShowOnNewDoc = nullptr;

    // The selected template's "index.html" (empty without one).
    AnsiString SelectedTemplateFile() const;
    bool IsNewAppItem(const QTreeWidgetItem* item) const;
    void TRE_MacroCodeChange();
    void BTN_DalejClick();
    void BTN_NewEmptyClick();
    void BTN_ShowSourceClick();
    void BTN_PreviewClick();
    // Pops up the main window's preview-width menu at the mouse.
    void BTN_IE_WidthClick();
    // The browser at the width the main window's preview has now, the button naming it.
    void ApplyPreviewWidth();

private:
    void FillTree();
    void ShowRuleInfo();
    AnsiString templatesFolder_;
    QTreeWidgetItem* newAppItem_ = nullptr;
    QMenu* watchedWidthMenu_ = nullptr;
};

// The whole command: the wizard with the two start settings; true when it asks for a new
// application.
bool ShowNewPageWizardForm(bool& showOnRun, bool& showOnNewDoc, QWidget* owner);

// A new document from a page template: the save dialog asks where it goes (asked again
// on request), the template's text becomes the document saved there and the rest of the
// template's folder is copied beside it.
bool CreateDocumentFromPageTemplate(const AnsiString& templateFile, QWidget* owner);

} // namespace projects::ui
