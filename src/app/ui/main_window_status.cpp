// The document tabs above the editors (TMainFormx), the status labels (modified state, caret
// position, insert or overwrite) and the window's caption, as the document list reports changes.
#include "app/ui/main_window.h"
#include "app/ui/main_window_shared.h"

#include <algorithm>

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/interface_language.h"
#include "documents/document_ui.h"
#include "documents/ui/document_tab_bar.h"
#include "editor/model/memo_source.h"
#include "editor/ui/editor_frame.h"
#include "foundation/remote_url.h"

namespace app {

namespace {

// The icon with a red dot in its lower right corner: the document has unsaved changes.
QIcon MarkedModified(const QIcon& base) {
    QPixmap picture = base.pixmap(16, 16);
    if (picture.isNull()) {
        picture = QPixmap(16, 16);
        picture.fill(Qt::transparent);
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255), 1));
    painter.setBrush(QColor(0xd9, 0x30, 0x25));
    painter.drawEllipse(QRectF(7.5, 7.5, 8, 8));
    return QIcon(picture);
}

// The tab bar's image list: the numbers it uses for local and remote, saved and modified,
// and busy documents.
std::vector<QIcon> TabImages() {
    std::vector<QIcon> images(documents::kTabIconBusy + 1);
    const QIcon page = QIcon::fromTheme("text-x-generic", QIcon::fromTheme("text-html"));
    const QIcon server = QIcon::fromTheme("network-server", QIcon::fromTheme("folder-remote"));
    images[documents::kTabIconLocalSaved] = page;
    images[documents::kTabIconLocalModified] = MarkedModified(page);
    images[documents::kTabIconRemoteSaved] = server;
    images[documents::kTabIconRemoteModified] = MarkedModified(server);
    images[documents::kTabIconBusy] = QIcon::fromTheme("content-loading-symbolic", QIcon::fromTheme("view-refresh"));
    return images;
}

// A status label whose size stays put while its text changes: the caret position changes at
// every key, and a label that asks for a new size lays the whole window out again. Its size
// is fixed to fit its widest text; a longer text widens it, a shorter one never shrinks it.
class TFixedStatusLabel : public QLabel {
public:
    TFixedStatusLabel(QWidget* parent, const char* widest) : QLabel(parent), widest_(Q(widest)) {}

    void ShowText(const QString& shown) {
        if (shown == text()) return;
        if (fitted_ && TextWidth(shown) <= maximumWidth()) {
            setText(shown);
            return;
        }
        setText(shown);
        Fit();
    }

protected:
    void changeEvent(QEvent* e) override {
        QLabel::changeEvent(e);
        if (fitted_ && (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)) Fit();
    }

private:
    int TextWidth(const QString& shown) const { return fontMetrics().horizontalAdvance(shown) + 16; }
    void Fit() {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const int width = std::max({TextWidth(widest_), TextWidth(text()), fitted_ ? this->width() : 0});
        fitted_ = true;
        setFixedSize(width, sizeHint().height());
    }

    QString widest_;
    bool fitted_ = false;
};

TFixedStatusLabel* StatusLabel(QWidget* parent, const char* name, const char* widest) {
    auto* label = new TFixedStatusLabel(parent, widest);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

QWidget* TMainFormx::CreateEditorArea() {
    auto* area = new QWidget(this);
    area->setObjectName("PNL_mainEditor");
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    TBC_Editor = new documents::TTBTab(Docs(), area);
    TBC_Editor->setObjectName("TBC_Editor");
    TBC_Editor->SetImageList(TabImages());
    // The tab menu (the open-documents menu, given once the menus exist) works on the tab
    // it was opened on.
    TBC_Editor->OnBeforePopUp = [this](int tab) { OpenDocumentsMenu(tab); };
    layout->addWidget(TBC_Editor);
    MultiEditor->setParent(area);
    layout->addWidget(MultiEditor, 1);
    return area;
}

void TMainFormx::InstallStatusLabels() {
    LBL_Status_Modified = StatusLabel(this, "LBL_Status_Modified", "zmodyfikowany");
    LBL_Status_Pos = StatusLabel(this, "LBL_Status_Pos", "00000 x 000");
    auto* mode = StatusLabel(this, "LBL_Status_Mode", "nadpisywanie");
    mode->ShowText(TrText("TMainFormx", "wstawianie"));
    LBL_Status_Mode = mode;
    statusBar()->addPermanentWidget(LBL_Status_Modified);
    statusBar()->addPermanentWidget(LBL_Status_Pos);
    statusBar()->addPermanentWidget(LBL_Status_Mode);

    documents::DocumentUiHooks ui = documents::UiHooks();
    auto label = [](QLabel* target) {
        return [target](const documents::AnsiString& text) {
            static_cast<TFixedStatusLabel*>(target)->ShowText(TrText("TMainFormx", text.c_str()));
        };
    };
    ui.setModifiedLabel = label(LBL_Status_Modified);
    ui.setPositionLabel = label(LBL_Status_Pos);
    ui.setModeLabel = label(LBL_Status_Mode);
    ui.setCaption = [this](const documents::AnsiString& caption) {
        SetCaptionText(platform::AnsiToQStringDecodingRefs(caption));
    };
    ui.updateDocumentTab = [this](int index) {
        const bool modified = Docs().IsModified(index);
        const int icon = TBC_Editor->TabImage(index);
        const bool remote = foundation::IsRemotePath(Docs().GetFileName(index));
        const int wanted = remote ? (modified ? documents::kTabIconRemoteModified : documents::kTabIconRemoteSaved)
                                  : (modified ? documents::kTabIconLocalModified : documents::kTabIconLocalSaved);
        if (icon != wanted && icon != documents::kTabIconBusy) TBC_Editor->Tabs().SetModifiedImage(index, modified);
        if (index == Docs().GetActiveIndex()) MarkWindowModified(modified);
    };
    // Save is offered exactly while the current document holds unsaved changes; the rule
    // also holds when the document commands are enabled together.
    conditions_["MMNU_Zachowaj"] = [] {
        const int index = Docs().GetActiveIndex();
        return index >= 0 && Docs().IsModified(index);
    };
    ui.setSaveEnabled = [this](bool enabled) {
        if (QAction* save = Action("MMNU_Zachowaj"); save && HasHandler("MMNU_Zachowaj")) save->setEnabled(enabled);
    };
    ui.setMiniPreviewEnabled = [this](bool enabled) {
        if (QAction* preview = Action("MMNU_View_MiniPreview"); preview && HasHandler("MMNU_View_MiniPreview"))
            preview->setEnabled(enabled);
    };
    ui.isOverwriteMode = [] { return editor::TCustomMemoSource::GetOverwriteMode(); };
    ui.caretPosition = [](int& line, int& column) {
        const documents::TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
        if (!doc || !doc->MemoSource) return false;
        const editor::TPoint caret = doc->MemoSource->GetCaretPoint();
        line = caret.Y;
        column = caret.X;
        return true;
    };
    documents::SetDocumentUiHooks(std::move(ui));
}

void TMainFormx::RemoveDocumentUiHooks() {
    documents::DocumentUiHooks ui = documents::UiHooks();
    ui.setModifiedLabel = nullptr;
    ui.setPositionLabel = nullptr;
    ui.setModeLabel = nullptr;
    ui.setCaption = nullptr;
    ui.updateDocumentTab = nullptr;
    ui.setSaveEnabled = nullptr;
    ui.setMiniPreviewEnabled = nullptr;
    ui.isOverwriteMode = nullptr;
    ui.caretPosition = nullptr;
    documents::SetDocumentUiHooks(std::move(ui));
}

void TMainFormx::UpdateStatusBar() {
    documents::UpdateStatusBar(Docs());
    const int index = Docs().GetActiveIndex();
    MarkWindowModified(index >= 0 && Docs().IsModified(index));
}

void TMainFormx::MarkWindowModified(bool modified) {
    // Qt sets the title again even when the mark stays as it is; this runs at every key.
    if (isWindowModified() != modified) setWindowModified(modified);
}

void TMainFormx::SetCaptionText(const QString& caption) {
    // Qt shows "*" in place of "[*]" while the window is marked modified.
    setWindowTitle(caption + "[*]");
    const int index = Docs().GetActiveIndex();
    setWindowModified(index >= 0 && Docs().IsModified(index));
}

} // namespace app
