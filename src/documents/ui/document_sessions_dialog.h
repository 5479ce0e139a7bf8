// The sessions dialog: the saved sessions and the documents of the selected one; opens a
// whole session or some of its documents, deletes sessions. The work is done by the
// session routines of the document library.
#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace documents {

class TFileObjects;

// Item images of the lists (numbers of the shared image list).
inline constexpr int kSessionImage = 4, kSessionDocumentImage = 11, kSessionActiveImage = 40;

class TDLG_DocumentSessions : public QDialog {
public:
    explicit TDLG_DocumentSessions(TFileObjects& list, QWidget* parent = nullptr);

    QTreeWidget* LST_Sessions = nullptr;
    QTreeWidget* LST_Documents = nullptr;
    QPushButton* Przycisk_Usun = nullptr;
    QPushButton* BTN_Wyczysc = nullptr;
    QPushButton* BTN_OpenSession = nullptr;
    QPushButton* BTN_DeleteDoc = nullptr;
    QPushButton* BTN_OpenDoc = nullptr;
    QPushButton* Przycisk_Close = nullptr;

    // Fills the session list; false (after telling the user) when none are saved.
    bool LoadSessionList();
    // The image number of a document row (-1: none, the file is missing).
    static int DocumentImage(const QTreeWidget& list, int row);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SessionSelected();
    void OpenSession();
    void OpenDocuments();
    TFileObjects& list_;
};

void ShowSessionsDialog(TFileObjects& list, QWidget* parent);

} // namespace documents
