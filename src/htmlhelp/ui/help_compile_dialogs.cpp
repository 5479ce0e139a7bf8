#include "htmlhelp/ui/help_compile_dialogs.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/files.h"
#include "foundation/paths.h"
#include "htmlhelp/help_editing.h"
#include "htmlhelp/help_text.h"
#include "htmlhelp/ui/help_dialogs.h"

namespace htmlhelp {

namespace {

QString HelpCompileDialogsU(const char* utf8) { return QString::fromUtf8(utf8); }

bool IsProjectName(const AnsiString& name)
{
    return name.size() >= 4 && AsciiLower(name.substr(name.size() - 4)) == ".hhp";
}

const char* const kCannotShow = "Nie można wywołać podglądu skompilowanego pliku. Prawdopodobnie nie został jeszcze "
                                "skompilowany albo jest błąd w pliku projektu.";

} // namespace

TFRM_HTMLHelpCompile::TFRM_HTMLHelpCompile(const THelpCurrentDocument& current, QWidget* parent)
    : QDialog(parent), current_(current)
{
    setObjectName("FRM_HTMLHelpCompile");
    setWindowTitle(HelpCompileDialogsU("Kompiluj dokument HTML Help"));
    auto* layout = new QVBoxLayout(this);
    RAD_Current = new QRadioButton(HelpCompileDialogsU("Aktualnie otwarty dokument projektu"), this);
    RAD_Current->setObjectName("RAD_Current");
    RAD_File = new QRadioButton(HelpCompileDialogsU("Wskazany plik projektu (*.hhp):"), this);
    RAD_File->setObjectName("RAD_File");
    layout->addWidget(RAD_Current);
    layout->addWidget(RAD_File);
    auto* row = new QHBoxLayout;
    EDT_HHPPath = new QLineEdit(this);
    EDT_HHPPath->setObjectName("EDT_HHPPath");
    EDT_HHPPath->setToolTip(HelpCompileDialogsU("Plik projektu do kompilacji"));
    Przycisk_Otworz = new QPushButton(HelpCompileDialogsU("..."), this);
    Przycisk_Otworz->setObjectName("Przycisk_Otworz");
    Przycisk_Otworz->setToolTip(HelpCompileDialogsU("Wybór pliku"));
    row->addWidget(EDT_HHPPath, 1);
    row->addWidget(Przycisk_Otworz);
    layout->addLayout(row);
    layout->addLayout(OkCancelRow(this, Przycisk_OK, "&Kompiluj", Przycisk_Anuluj, "&Anuluj", 450));

    RAD_Current->setChecked(true);
    EDT_HHPPath->setEnabled(false);
    Przycisk_Otworz->setEnabled(false);
    if (!IsProjectName(current_.FileName)) {
        RAD_Current->setEnabled(false);
        RAD_File->setChecked(true);
        EDT_HHPPath->setEnabled(true);
        Przycisk_Otworz->setEnabled(true);
    }
    connect(RAD_File, &QRadioButton::toggled, this, [this](bool on) {
        EDT_HHPPath->setEnabled(on);
        Przycisk_Otworz->setEnabled(on);
    });
    connect(Przycisk_Otworz, &QPushButton::clicked, this, [this] { Przycisk_OtworzClick(); });
    connect(Przycisk_OK, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    Ui = EditorHelpCompileUi(this);
    Pickers = DesktopHelpPickers(this);
    resize(460, 160);
}

void TFRM_HTMLHelpCompile::Przycisk_OtworzClick()
{
    const std::vector<AnsiString> chosen =
        Pickers.OpenFiles(Ansi("Wybierz plik projektu HTML Help"),
                          Ansi("Pliki projektów HTML Help (*.hhp)|*.hhp"), foundation::GetActiveDocFolder(), {}, false);
    if (chosen.empty())
        return;
    if (foundation::FileExistsSafe(chosen.front()))
        EDT_HHPPath->setText(QText(chosen.front()));
    else
        Ui.ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"), Ansi("Wskazany plik nie istnieje!"));
}

void TFRM_HTMLHelpCompile::Przycisk_OKClick()
{
    if (!CheckHelpCompilerBeforeCompile(Ui))
        return;
    if (RAD_Current->isChecked()) {
        if (current_.IsModified && current_.IsModified()) {
            if (!Ui.AskYesNo(Ansi("Aby móc skompilować aktualny dokument, musisz go najpierw zapisać!\r\n\r\n"
                                  "Czy chcesz zapisać go teraz?"))) {
                reject();
                return;
            }
            // A save that fails or is cancelled leaves nothing up to date to compile.
            if (!current_.Save || !current_.Save())
                return;
        }
        if (!IsProjectName(current_.FileName)) {
            Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                           Ansi("Dokument projektu HTML Help musi posiadać rozszerzenie \".hhp\". Aktualny dokument "
                                "nie posiada takiego rozszerzenia i nie może być skompilowany!"));
            reject();
            return;
        }
        Compile(current_.FileName);
        return;
    }
    const AnsiString path = AText(EDT_HHPPath->text());
    if (path.empty() || !foundation::FileExistsSafe(path)) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"),
                       Ansi("Nie można skompilować wybranego pliku. Plik nie istnieje! Wybierz plik korzystając z "
                            "przycisku obok."));
        return;
    }
    Compile(path);
}

void TFRM_HTMLHelpCompile::Compile(const AnsiString& path)
{
    if (CompileHtmlHelpProject(path, Ui))
        OfferCompiledHelpPreview(path, Ansi(kCannotShow), Ui);
}

TFRM_HTMLHelp_CompilerInfo::TFRM_HTMLHelp_CompilerInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName("FRM_HTMLHelp_CompilerInfo");
    setWindowTitle(HelpCompileDialogsU("Informacja dla kompilatora"));
    auto* layout = new QGridLayout(this);
    auto column = [&](int col, const char* label, QLineEdit*& edit, const char* editName, QTreeWidget*& list,
                      const char* listName, const char* header, QPushButton*& add, const char* addName,
                      const char* addCaption, QPushButton*& del, const char* delName, const char* delCaption) {
        layout->addWidget(new QLabel(HelpCompileDialogsU(label), this), 0, col);
        edit = new QLineEdit(this);
        edit->setObjectName(editName);
        layout->addWidget(edit, 1, col);
        list = new QTreeWidget(this);
        list->setObjectName(listName);
        list->setHeaderLabels({HelpCompileDialogsU(header)});
        list->setRootIsDecorated(false);
        layout->addWidget(list, 2, col);
        auto* row = new QHBoxLayout;
        add = new QPushButton(HelpCompileDialogsU(addCaption), this);
        add->setObjectName(addName);
        del = new QPushButton(HelpCompileDialogsU(delCaption), this);
        del->setObjectName(delName);
        row->addWidget(add);
        row->addWidget(del);
        row->addStretch();
        layout->addLayout(row, 3, col);
        edit->installEventFilter(this);
    };
    column(0, "Słowo kluczowe:", EDT_Keyword, "EDT_Keyword", LST_Keywords, "LST_Keywords", "Słowa kluczowe",
           Przycisk_Dodaj, "Przycisk_Dodaj", "Dodaj", Przycisk_Usun, "Przycisk_Usun", "Usuń");
    column(1, "Nazwa ALink", EDT_ALink, "EDT_ALink", LST_Alinks, "LST_Alinks", "Nazwy ALink", BTN_AddAlink,
           "BTN_AddAlink", "Dodaj", BTN_DelAlink, "BTN_DelAlink", "Usuń");
    layout->addLayout(OkCancelRow(this, Przycisk_OK, "&OK", Przycisk_Anuluj, "&Anuluj", 460), 4, 0, 1, 2);
    // Enter in the entry fields adds the entry; it never closes the dialog.
    Przycisk_OK->setDefault(false);
    Przycisk_OK->setAutoDefault(false);

    auto adder = [](QLineEdit* edit, QTreeWidget* list) {
        return [edit, list] {
            if (!edit->text().isEmpty())
                AddListItems(AText(edit->text()), list);
            edit->clear();
        };
    };
    auto remover = [](QTreeWidget* list) {
        return [list] { delete list->currentItem(); };
    };
    connect(Przycisk_Dodaj, &QPushButton::clicked, this, adder(EDT_Keyword, LST_Keywords));
    connect(BTN_AddAlink, &QPushButton::clicked, this, adder(EDT_ALink, LST_Alinks));
    connect(Przycisk_Usun, &QPushButton::clicked, this, remover(LST_Keywords));
    connect(BTN_DelAlink, &QPushButton::clicked, this, remover(LST_Alinks));
    connect(Przycisk_OK, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 360);
}

void TFRM_HTMLHelp_CompilerInfo::AddListItems(const AnsiString& text, QTreeWidget* list)
{
    for (const AnsiString& piece : SplitKeywordEntries(text)) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, QText(piece));
    }
}

bool TFRM_HTMLHelp_CompilerInfo::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == EDT_Keyword || watched == EDT_ALink) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            QLineEdit* edit = static_cast<QLineEdit*>(watched);
            AddListItems(AText(edit->text()), edit == EDT_Keyword ? LST_Keywords : LST_Alinks);
            edit->clear();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFRM_HTMLHelp_CompilerInfo::Przycisk_OKClick()
{
    if (LST_Keywords->topLevelItemCount() == 0 && LST_Alinks->topLevelItemCount() == 0)
        return;
    auto texts = [](QTreeWidget* list) {
        std::vector<AnsiString> out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out.push_back(AText(list->topLevelItem(i)->text(0)));
        return out;
    };
    ObjectText = BuildKeywordObjectText(texts(LST_Keywords), texts(LST_Alinks), UpperMarkup);
    accept();
}

} // namespace htmlhelp
