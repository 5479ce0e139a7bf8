// The sessions dialog.
#include "documents/ui/document_sessions_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "documents/document_sessions.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/paths.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace documents {

namespace {
// Lists the saved sessions and the documents of the selected one, deletes sessions, and opens a
// whole session or just the chosen documents. Showing the dialog loads the session names;
// selecting one makes SessionSelected read its documents into the second list. Each row carries an
// image number under kImageRole, and for documents this number also records that the file is
// missing, which OpenDocuments reads back. Opening a session closes the dialog when it succeeds,
// while opening single documents leaves it up.
QString DocumentSessionsDialogQ(const foundation::AnsiString& text) { return platform::AnsiToQString(text); }
// Turns row texts back into the session names and document paths given to the session functions,
// so those columns must hold the plain values and not a prettified form.
foundation::AnsiString A(const QString& text) { return platform::QStringToAnsi(text); }
QString DocumentSessionsDialogU(const char* utf8) { return QString::fromUtf8(utf8); }
// A role of its own, which the view does not draw by itself; the number is there for code to read
// through DocumentImage.
constexpr int kImageRole = Qt::UserRole + 1;

QPushButton* Button(QWidget* parent, const char* name, const char* hint, const char* caption = "")
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    b->setToolTip(QString::fromUtf8(hint));
    return b;
}

QTreeWidget* ListView(QWidget* parent, const char* name, const QStringList& columns, bool multi)
{
    auto* view = new QTreeWidget(parent);
    view->setObjectName(name);
    view->setRootIsDecorated(false);
    view->setHeaderLabels(columns);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}
} // namespace

TDLG_DocumentSessions::TDLG_DocumentSessions(TFileObjects& list, QWidget* parent) : QDialog(parent), list_(list)
{
    setWindowTitle(DocumentSessionsDialogU("Otwórz sesję edytora lub dokument sesji"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(DocumentSessionsDialogU("Wybierz jedną z sesji edytora do otwarcia"), this));
    LST_Sessions = ListView(this, "LST_Sessions", {DocumentSessionsDialogU("Sesje")}, false);
    layout->addWidget(LST_Sessions);
    auto* sessionButtons = new QHBoxLayout;
    Przycisk_Usun = Button(this, "Przycisk_Usun", "Usuń", "Usuń");
    BTN_Wyczysc = Button(this, "BTN_Wyczysc", "Usuń wszystkie", "Usuń wszystkie");
    BTN_OpenSession = Button(this, "BTN_OpenSession", "Otwórz wybraną sesję", "Otwórz sesję");
    for (QPushButton* b : {Przycisk_Usun, BTN_Wyczysc, BTN_OpenSession})
        sessionButtons->addWidget(b);
    layout->addLayout(sessionButtons);
    layout->addWidget(new QLabel(DocumentSessionsDialogU("Dokumenty zawarte w wybranej sesji"), this));
    LST_Documents = ListView(this, "LST_Documents", {DocumentSessionsDialogU("Dokumenty"), DocumentSessionsDialogU("Ścieżka")}, true);
    layout->addWidget(LST_Documents);
    auto* docButtons = new QHBoxLayout;
    BTN_DeleteDoc = Button(this, "BTN_DeleteDoc", "Usuń", "Usuń");
    BTN_OpenDoc = Button(this, "BTN_OpenDoc", "Otwórz wybrany dokument(y)", "Otwórz");
    Przycisk_Close = Button(this, "Przycisk_Close", "", "&Zamknij");
    docButtons->addWidget(BTN_DeleteDoc);
    docButtons->addWidget(BTN_OpenDoc);
    docButtons->addStretch();
    docButtons->addWidget(Przycisk_Close);
    layout->addLayout(docButtons);

    connect(LST_Sessions, &QTreeWidget::itemSelectionChanged, this, [this] { SessionSelected(); });
    // Double clicks go through the button, so both ways share one handler and a disabled button
    // blocks both.
    connect(LST_Sessions, &QTreeWidget::itemDoubleClicked, this, [this] { BTN_OpenSession->click(); });
    connect(LST_Documents, &QTreeWidget::itemDoubleClicked, this, [this] { BTN_OpenDoc->click(); });
    connect(Przycisk_Usun, &QPushButton::clicked, this, [this] {
        // The current row can be left unselected, for example after a Ctrl+click on it, so both
        // are checked before anything is deleted.
        if (QTreeWidgetItem* item = LST_Sessions->currentItem(); item && item->isSelected())
            DeleteSession(A(item->text(0)));
        // The list is read again even when nothing was deleted. Once the last session is gone this
        // shows the "no sessions" message, but the dialog stays open, as the result is not used
        // here.
        LoadSessionList();
    });
    connect(BTN_Wyczysc, &QPushButton::clicked, this, [this] {
        if (LST_Sessions->topLevelItemCount() == 0)
            return;
        // Any answer other than Yes, including closing the question, keeps the sessions.
        if (AskQuestion(Txt("Uwaga!"), Txt("Czy na pewno chcesz usunąć wszystkie zapisane sesje?"), kAskYesNo) !=
            mrYes)
            return;
        DeleteAllSessions();
        // Both lists are emptied directly instead of through LoadSessionList, which would answer
        // the user's own deletion with the "no sessions" message.
        LST_Sessions->clear();
        LST_Documents->clear();
    });
    connect(BTN_OpenSession, &QPushButton::clicked, this, [this] { OpenSession(); });
    connect(BTN_OpenDoc, &QPushButton::clicked, this, [this] { OpenDocuments(); });
    connect(Przycisk_Close, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills the session list anew and returns false, after telling the user, when there are no
// sessions. No session is selected afterwards, so the document list starts empty too.
bool TDLG_DocumentSessions::LoadSessionList()
{
    LST_Sessions->clear();
    LST_Documents->clear();
    const std::vector<foundation::AnsiString> names = SessionNames();
    if (names.empty()) {
        ShowMessage(TMessageKind::Information, Txt("Informacja"),
                    Txt("W programie nie zapisano jeszcze żadnych sesji."));
        return false;
    }
    for (const foundation::AnsiString& name : names) {
        auto* item = new QTreeWidgetItem(LST_Sessions, {DocumentSessionsDialogQ(name)});
        item->setData(0, kImageRole, kSessionImage);
    }
    return true;
}

// Returns the image number stored in a row, or -1 when there is no such row. A missing document
// also gives -1, so the result alone does not tell the two apart.
int TDLG_DocumentSessions::DocumentImage(const QTreeWidget& list, int row)
{
    const QTreeWidgetItem* item = list.topLevelItem(row);
    return item ? item->data(0, kImageRole).toInt() : -1;
}

void TDLG_DocumentSessions::SessionSelected()
{
    // Cleared before anything else, so that neither an empty selection nor a failed read leaves
    // the previous session's documents on show.
    LST_Documents->clear();
    const QList<QTreeWidgetItem*> selected = LST_Sessions->selectedItems();
    if (selected.isEmpty())
        return;
    const foundation::AnsiString name = A(selected.first()->text(0));
    const auto docs = ReadSession(name);
    // No result means the session could not be read, and the user is advised to delete it; its row
    // stays. A session that is read but holds no documents just gives an empty list.
    if (!docs) {
        ShowMessage(TMessageKind::Error, Txt("Błąd!"),
                    Txt("Brak informacji na temat sesji o nazwie ") + name +
                        Txt(" w rejestrze. Proszę usunąć tę sesję."));
        return;
    }
    for (const TSessionDocument& d : *docs) {
        // The second column holds the full name, which OpenDocuments uses; the first is only the
        // short form for display.
        auto* item = new QTreeWidgetItem(LST_Documents, {DocumentSessionsDialogQ(foundation::ExtractUrlFileName(d.Name)), DocumentSessionsDialogQ(d.Name)});
        // Missing is tested before active: a document that is both gets -1 and is shown struck
        // out, not bold.
        const int image = d.Missing ? -1 : d.Active ? kSessionActiveImage : kSessionDocumentImage;
        item->setData(0, kImageRole, image);
        QFont font = item->font(0);
        font.setStrikeOut(image == -1);
        font.setBold(image == kSessionActiveImage);
        item->setFont(0, font);
        item->setFont(1, font);
    }
}

void TDLG_DocumentSessions::OpenSession()
{
    const QList<QTreeWidgetItem*> selected = LST_Sessions->selectedItems();
    if (selected.isEmpty())
        return;
    // The documents:: prefix is needed because this method hides the free function of the same
    // name. On failure the dialog stays open, so another session can be picked.
    if (documents::OpenSession(list_, A(selected.first()->text(0))))
        accept();
}

// Rebuilds session entries from the selected rows. Going through the rows by index keeps the order
// of the list, whatever order they were clicked in. With nothing selected, an empty set is passed
// on.
void TDLG_DocumentSessions::OpenDocuments()
{
    std::vector<TSessionDocument> docs;
    // The missing mark comes back from the row's image: -1 gives true, any other number false.
    for (int i = 0; i < LST_Documents->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* item = LST_Documents->topLevelItem(i); item->isSelected())
            docs.push_back({A(item->text(1)), false, DocumentImage(*LST_Documents, i) == -1});
    OpenSessionDocuments(list_, docs);
}

void TDLG_DocumentSessions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // With no sessions there is nothing to choose, so the dialog closes itself. The zero timer
    // puts this off until the event loop runs, because closing a dialog from inside its own show
    // event can come before its modal loop has started. Having the dialog as context cancels the
    // call if it is destroyed first.
    if (!LoadSessionList())
        QTimer::singleShot(0, this, [this] { reject(); });
}

void TDLG_DocumentSessions::keyPressEvent(QKeyEvent* event)
{
    // Delete works only without modifiers and with the session list focused, so pressing it in the
    // document list never removes a session. It goes through the button and therefore asks no
    // question either.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && LST_Sessions->hasFocus()) {
        Przycisk_Usun->click();
        return;
    }
    // Ctrl+A that gets this far is consumed even when the document list lacks the focus; it then
    // selects nothing.
    if (event->key() == Qt::Key_A && event->modifiers() == Qt::ControlModifier) {
        if (LST_Documents->hasFocus())
            LST_Documents->selectAll();
        return;
    }
    // The base class must get the remaining keys, since it is what closes the dialog on Esc.
    QDialog::keyPressEvent(event);
}

void ShowSessionsDialog(TFileObjects& list, QWidget* parent)
{
    TDLG_DocumentSessions dialog(list, parent);
    platform::RunModal(dialog);
}

} // namespace documents
