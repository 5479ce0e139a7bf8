// The table-of-contents generator (TSpisTDlg): entries from the page's anchors, its links
// or the files of a folder, edited and indented, written as a list of links (ResultLines).
#pragma once

#include "dialogs/toc_builder.h"
#include "dialogs/ui/tag_dialog.h"

class QCheckBox;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace dialogs::ui {

class TSpisTDlg : public TTagDialog {
public:
    explicit TSpisTDlg(QWidget* parent = nullptr);
    ~TSpisTDlg() override;

    QTabWidget* Notebook = nullptr;
    QTreeWidget *LST_Lokalne = nullptr, *LST_URLe = nullptr, *LST_Pliki = nullptr;
    QComboBox *Edit_Target_URLe = nullptr, *Edit_Target_Pliki = nullptr, *EDT_Ext = nullptr;
    QLineEdit* EDT_Folder = nullptr;
    QPushButton *BTN_Folder = nullptr, *BTN_Dodaj = nullptr, *BTN_Plik_Utworz = nullptr;
    QCheckBox *CHK_PodFold = nullptr, *CHK_Dodaj = nullptr, *CHK_Title = nullptr, *CHK_Level2 = nullptr,
              *CHK_Multiselect = nullptr;
    QRadioButton *RAD_UL = nullptr, *RAD_OL = nullptr;

    AnsiString LinkBaseFile;
    std::vector<AnsiString> ResultLines;

    void LoadTag(const TTag&) override {}
    void BTN_Plik_UtworzClick();
    void BTN_DodajClick();
    // The entries of a list and back.
    static std::vector<TTocEntry> Entries(QTreeWidget* list);
    static void AddEntry(QTreeWidget* list, const TTocEntry& entry);

protected:
    bool BuildTag() override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void reject() override;

private:
    bool busy_ = false, stop_ = false, shown_ = false;
    QTreeWidget* ActiveList() const;
    AnsiString LinkOf(const AnsiString& path) const;
    void AddFile(const AnsiString& path, bool checkExtension);
};

} // namespace dialogs::ui
