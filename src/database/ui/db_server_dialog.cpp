#include "database/ui/db_server_dialog.h"

#include <algorithm>
#include <set>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "database/ui/db_grid_model.h"
#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace database::ui {

namespace {

std::string Format(const char* pattern, const QString& value) {
    std::string text = pattern;
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value.toStdString());
    return text;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

TFRM_DbServer::TFRM_DbServer(QWidget* parent, TDbServersList* list) : QDialog(parent), list_(list) {
    setObjectName("FRM_DbServer");
    setWindowTitle(T("Właściwości serwera baz danych"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto edit = [this](const char* name, const QString& text = {}) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(name);
        return e;
    };
    EDT_FriendlyName = edit("EDT_FriendlyName");
    EDT_HostAdr = edit("EDT_HostAdr");
    EDT_FTPPort = edit("EDT_FTPPort", "3306");
    EDT_UserName = edit("EDT_UserName");
    EDT_Password = edit("EDT_Password");
    EDT_Password->setEchoMode(QLineEdit::Password);
    CHK_DoNotUsePassword = new QCheckBox(T("Nie używaj hasła przy logowaniu"), this);
    CHK_DoNotUsePassword->setObjectName("CHK_DoNotUsePassword");
    connect(CHK_DoNotUsePassword, &QCheckBox::toggled, this, [this](bool on) { EDT_Password->setEnabled(!on); });
    EDT_Database = edit("EDT_Database");
    LST_Charset = new QComboBox(this);
    LST_Charset->setObjectName("LST_Charset");
    for (const DbCharsetRow& row : DbCharsetTable()) LST_Charset->addItem(QString::fromUtf8(row.caption));
    LST_Charset->setCurrentIndex(LST_Charset->count() - 1);  // UTF-8
    EDT_Setcharsetforconnection = edit("EDT_Setcharsetforconnection", kDefaultSetCharsetStatement);
    CMB_groupName = new QComboBox(this);
    CMB_groupName->setObjectName("CMB_groupName");
    CMB_groupName->setEditable(true);
    if (list_) {
        std::set<std::string> seen;
        QStringList groups;
        for (int i = 0; i < list_->Count(); ++i) {
            const AnsiString g = list_->GetServer(i)->GroupName;
            if (!g.empty() && seen.insert(Upper(g)).second) groups << Q(g);
        }
        groups.sort(Qt::CaseInsensitive);
        CMB_groupName->addItems(groups);
    }
    CMB_groupName->setCurrentText(QString());
    form->addRow(T("Przyjazna nazwa:"), EDT_FriendlyName);
    form->addRow(T("Adres serwera:"), EDT_HostAdr);
    form->addRow(T("Port:"), EDT_FTPPort);
    form->addRow(T("Użytkownik:"), EDT_UserName);
    form->addRow(T("Hasło:"), EDT_Password);
    form->addRow(CHK_DoNotUsePassword);
    form->addRow(T("Baza danych:"), EDT_Database);
    form->addRow(T("Kodowanie znaków:"), LST_Charset);
    form->addRow(T("Komenda kodowania:"), EDT_Setcharsetforconnection);
    form->addRow(T("Grupa baz danych:"), CMB_groupName);
    root->addLayout(form);
    auto* clear = new QPushButton(T("Usuń ulubione"), this);
    clear->setObjectName("BTN_ClearFavourites");
    connect(clear, &QPushButton::clicked, this, [this] { ClearFavourites(); });
    root->addWidget(clear);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(T("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(T("&Anuluj"), QDialogButtonBox::RejectRole);
    auto* help = buttons->addButton(T("&Pomoc"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { CheckAndAccept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(1440); });
    root->addWidget(buttons);
}

int TFRM_DbServer::PortValue() const {
    bool ok = false;
    const int port = EDT_FTPPort->text().trimmed().toInt(&ok);
    return ok ? port : 3306;
}

void TFRM_DbServer::LoadFromDbServerSetting(const TDbServerSetting& s) {
    loadedName_ = s.Name;
    EDT_FriendlyName->setText(Q(s.Name));
    EDT_HostAdr->setText(Q(s.Hostname));
    EDT_UserName->setText(Q(s.Username));
    EDT_FTPPort->setText(QString::number(s.Port));
    EDT_Password->setText(Q(s.Password));
    CHK_DoNotUsePassword->setChecked(s.DoNotUsePassword);
    EDT_Database->setText(Q(s.Database));
    LST_Charset->setCurrentIndex(s.Encoding >= 0 && s.Encoding < LST_Charset->count() ? s.Encoding : 0);
    EDT_Setcharsetforconnection->setText(Q(s.SetCharsetStatement));
    CMB_groupName->setCurrentText(Q(s.GroupName));
}

void TFRM_DbServer::SaveToDbServerSetting(TDbServerSetting& s) {
    s.Name = A(EDT_FriendlyName->text());
    s.Hostname = A(EDT_HostAdr->text());
    s.Port = PortValue();
    s.Username = A(EDT_UserName->text());
    s.Password = A(EDT_Password->text());
    s.DoNotUsePassword = CHK_DoNotUsePassword->isChecked();
    s.Database = A(EDT_Database->text());
    s.GroupName = A(CMB_groupName->currentText());
    if (LST_Charset->currentIndex() < 0) LST_Charset->setCurrentIndex(0);
    s.Encoding = LST_Charset->currentIndex();
    s.SetCharsetStatement = A(EDT_Setcharsetforconnection->text());
}

bool TFRM_DbServer::CheckAndAccept() {
    const auto required = [this](QLineEdit* box, const char* label) {
        if (!box->text().isEmpty()) return true;
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Proszę uzupełnić!",
                                   Format("Pole \"%s\" powinno być wypełnione!", T(label)), this);
        box->setFocus();
        return false;
    };
    if (!required(EDT_FriendlyName, "Przyjazna nazwa") || !required(EDT_HostAdr, "Adres serwera") ||
        !required(EDT_UserName, "Użytkownik"))
        return false;
    const int port = PortValue();
    if (port <= 0 || port >= 65536) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błędna wartość", "Pole \"Port\" zawiera nieprawidłową wartość!",
                                   this);
        EDT_FTPPort->setFocus();
        return false;
    }
    if (!required(EDT_Database, "Baza danych")) return false;
    if (OnNameExists && OnNameExists(A(EDT_FriendlyName->text()))) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                   Format("Serwer o nazwie \"%s\" już istnieje.\r\n\r\nWybierz inną nazwę!",
                                          EDT_FriendlyName->text()),
                                   this);
        EDT_FriendlyName->setFocus();
        return false;
    }
    accept();
    return true;
}

void TFRM_DbServer::ClearFavourites() {
    if (foundation::AskQuestionDlg("Pytanie",
                                   "Czy na pewno chcesz usunąć zapamiętane ulubione tabele oraz zapytania SQL "
                                   "przypisane do tego serwera?",
                                   foundation::kAskYesNo, this) != 1)
        return;
    TDbServerSetting* s = list_ && !loadedName_.empty() ? list_->FindServer(loadedName_) : nullptr;
    if (!s) return;
    s->FavouriteTables.Items.clear();
    s->FavouriteQueries.Items.clear();
    s->FavouriteQueriesStrings.Items.clear();
}

DbSettingsPage MakeDbSettingsPage(QWidget* parent, std::function<bool(TFRM_DbServer&)> runDialog) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    auto* tool = new QGroupBox(T("Narzędzia MySQL"), page);
    auto* toolLayout = new QVBoxLayout(tool);
    auto* numbers = new QCheckBox(T("Numeruj kolumny w widoku zawartości tabeli"), tool);
    numbers->setObjectName("CHK_SqlTool_ShowColumnNumbers");
    numbers->setChecked(foundation::ReadSettingBool("Main", "SqlTool_ShowColumnNumbers", false));
    auto* exportDrag = new QCheckBox(T("Drag&&drop do edytora: użyj kreatora eksportu"), tool);
    exportDrag->setObjectName("CHK_SqlTool_ExportOnTableDrag");
    exportDrag->setChecked(foundation::ReadSettingBool("Main", "SqlTool_ExportOnTableDrag", false));
    toolLayout->addWidget(numbers);
    toolLayout->addWidget(exportDrag);
    layout->addWidget(tool);

    auto* profiles = new QGroupBox(T("Serwery baz danych MySQL"), page);
    auto* profilesLayout = new QVBoxLayout(profiles);
    auto* list = new QTreeWidget(profiles);
    list->setObjectName("LST_DbServers");
    list->setRootIsDecorated(false);
    list->setHeaderLabels({T("Nazwa"), T("Serwer"), T("Użytkownik")});
    const auto fill = [list](const AnsiString& select) {
        list->clear();
        if (!DbServersList) return;
        for (int i = 0; i < DbServersList->Count(); ++i) {
            const TDbServerSetting* s = DbServersList->GetServer(i);
            auto* row = new QTreeWidgetItem(list, {Q(s->Name), Q(s->Hostname), Q(s->Username)});
            if (s->Name == select) list->setCurrentItem(row);
        }
    };
    auto run = std::make_shared<std::function<bool(TFRM_DbServer&)>>(std::move(runDialog));
    const auto show = [run](TFRM_DbServer& d) {
        return *run ? (*run)(d) : platform::RunModal(d) == QDialog::Accepted;
    };
    auto* bar = new QHBoxLayout;
    const auto button = [profiles, bar](const char* name, const char* caption) {
        auto* b = new QToolButton(profiles);
        b->setObjectName(name);
        b->setText(T(caption));
        bar->addWidget(b);
        return b;
    };
    QObject::connect(button("BTN_DbServerAdd", "Dodaj"), &QToolButton::clicked, page, [page, fill, show] {
        if (!DbServersList) return;
        TFRM_DbServer dialog(page, DbServersList);
        dialog.setWindowTitle(T("Dodaj serwer baz danych"));
        dialog.OnNameExists = [](const AnsiString& name) { return DbServersList->FindServer(name) != nullptr; };
        if (!show(dialog)) return;
        auto profile = std::make_unique<TDbServerSetting>();
        dialog.SaveToDbServerSetting(*profile);
        const AnsiString name = profile->Name;
        DbServersList->Add(std::move(profile));
        DbServersList->SaveToRegistry();
        fill(name);
    });
    QObject::connect(button("BTN_DbServerEdit", "Edytuj"), &QToolButton::clicked, page, [page, list, fill, show] {
        if (!DbServersList || !list->currentItem()) return;
        const AnsiString old = A(list->currentItem()->text(0));
        TDbServerSetting* s = DbServersList->FindServer(old);
        if (!s) {
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Serwer baz danych o takiej nazwie nie istnieje!",
                                       page);
            return;
        }
        TFRM_DbServer dialog(page, DbServersList);
        dialog.LoadFromDbServerSetting(*s);
        dialog.OnNameExists = [old](const AnsiString& name) {
            return Upper(name) != Upper(old) && DbServersList->FindServer(name) != nullptr;
        };
        if (!show(dialog)) return;
        dialog.SaveToDbServerSetting(*s);
        DbServersList->SaveToRegistry();
        fill(s->Name);
    });
    QObject::connect(button("BTN_DbServerDelete", "Usuń"), &QToolButton::clicked, page, [page, list, fill] {
        if (!DbServersList || !list->currentItem()) return;
        if (foundation::AskQuestionDlg("Pytanie",
                                       "Czy na pewno chcesz usunąć serwer baz danych z listy?\r\n\r\nTa operacja nie "
                                       "może być cofnięta.",
                                       foundation::kAskYesNo, page) != 1)
            return;
        DbServersList->DeleteServer(A(list->currentItem()->text(0)));
        DbServersList->SaveToRegistry();
        fill({});
    });
    QObject::connect(button("BTN_DbServerClear", "Usuń wszystkie"), &QToolButton::clicked, page, [page, fill] {
        if (!DbServersList ||
            foundation::AskQuestionDlg("Pytanie",
                                       "Czy na pewno chcesz usunąć wszystkie zdefiniowane serwery baz danych?\r\n\r\nTa "
                                       "operacja nie może być cofnięta.",
                                       foundation::kAskYesNo, page) != 1)
            return;
        DbServersList->Items.clear();
        DbServersList->SaveToRegistry();
        fill({});
    });
    bar->addStretch();
    profilesLayout->addLayout(bar);
    profilesLayout->addWidget(list);
    layout->addWidget(profiles);

    auto* formats = new QGroupBox(T("Wklej zapytanie SQL do edytora jako"), page);
    auto* formatsLayout = new QVBoxLayout(formats);
    auto* formatList = new QTreeWidget(formats);
    formatList->setObjectName("LST_SQL_Paste_Format");
    formatList->setRootIsDecorated(false);
    formatList->setHeaderLabels({T("Format wklejania zapytania")});
    const auto fillFormats = [formatList] {
        formatList->clear();
        if (!DbPasteSqlFormats) return;
        for (int i = 0; i < DbPasteSqlFormats->Count(); ++i) {
            auto* row = new QTreeWidgetItem(formatList, {Q(DbPasteSqlFormats->GetFormat(i))});
            row->setData(0, Qt::UserRole, i);
        }
    };
    const auto saveFormats = [fillFormats] {
        DbPasteSqlFormats->SaveToRegistry();
        fillFormats();
    };
    const auto askFormat = [page](QString& text) {
        QInputDialog dialog(page);
        dialog.setWindowTitle(T("Format wklejania SQL"));
        dialog.setLabelText(T("Podaj format, %s oznacza miejsce wklejenia:"));
        dialog.setTextValue(text);
        if (platform::RunModal(dialog) != QDialog::Accepted) return false;
        text = dialog.textValue();
        return !text.isEmpty();
    };
    auto* formatBar = new QHBoxLayout;
    const auto formatButton = [formats, formatBar](const char* name, const char* caption) {
        auto* b = new QToolButton(formats);
        b->setObjectName(name);
        b->setText(T(caption));
        formatBar->addWidget(b);
        return b;
    };
    QObject::connect(formatButton("BTN_PasteFormatAdd", "Dodaj"), &QToolButton::clicked, page, [askFormat, saveFormats] {
        QString text;
        if (!DbPasteSqlFormats || !askFormat(text)) return;
        DbPasteSqlFormats->Add(A(text));
        saveFormats();
    });
    QObject::connect(formatButton("BTN_PasteFormatEdit", "Edytuj"), &QToolButton::clicked, page,
                     [formatList, askFormat, saveFormats] {
                         QTreeWidgetItem* row = formatList->currentItem();
                         if (!DbPasteSqlFormats || !row) return;
                         QString text = row->text(0);
                         if (!askFormat(text)) return;
                         DbPasteSqlFormats->Replace(row->data(0, Qt::UserRole).toInt(), A(text));
                         saveFormats();
                     });
    QObject::connect(formatButton("BTN_PasteFormatDelete", "Usuń"), &QToolButton::clicked, page,
                     [formatList, saveFormats] {
                         QTreeWidgetItem* row = formatList->currentItem();
                         if (!DbPasteSqlFormats || !row) return;
                         DbPasteSqlFormats->Delete(row->data(0, Qt::UserRole).toInt());
                         saveFormats();
                     });
    QObject::connect(formatButton("BTN_PasteFormatDefault", "Domyślne"), &QToolButton::clicked, page,
                     [page, saveFormats] {
                         if (!DbPasteSqlFormats ||
                             foundation::AskQuestionDlg("Pytanie",
                                                        "Czy na pewno chcesz usunąć wszystkie zdefiniowane formaty i "
                                                        "przywrócić domyślne formaty wklejania zapytań SQL?\r\n\r\nTa "
                                                        "operacja nie może być cofnięta.",
                                                        foundation::kAskYesNo, page) != 1)
                             return;
                         DbPasteSqlFormats->Clear();
                         DbPasteSqlFormats->AddDefaultFormats();
                         saveFormats();
                     });
    formatBar->addStretch();
    formatsLayout->addLayout(formatBar);
    formatsLayout->addWidget(formatList);
    layout->addWidget(formats);
    fill({});
    fillFormats();

    DbSettingsPage result;
    result.widget = page;
    result.apply = [numbers, exportDrag] {
        foundation::WriteSettingBool("Main", "SqlTool_ShowColumnNumbers", numbers->isChecked());
        foundation::WriteSettingBool("Main", "SqlTool_ExportOnTableDrag", exportDrag->isChecked());
    };
    return result;
}

} // namespace database::ui
