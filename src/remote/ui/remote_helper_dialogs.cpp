#include "remote/ui/remote_helper_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QDesktopServices>
#include <QUrl>
#include <QDateTime>
#include <QFileInfo>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/question_sets.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "foundation/dates.h"
#include "remote/remote_text.h"

namespace remote::ui {

namespace {
QString RemoteHelperDialogsT(const char* utf8) { return QString::fromUtf8(utf8); }
}

TCHModDlg::TCHModDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("CHModDlg");
    setWindowTitle(RemoteHelperDialogsT("Zmiana praw dostępu do elementu"));
    auto* root = new QVBoxLayout(this);
    const char* groupNames[3][2] = {{"GRP_Owner", "Właściciel pliku może"},
                                    {"GRP_GRP", "Grupa może"},
                                    {"GRP_Other", "Pozostali mogą"}};
    const char* boxNames[9] = {"CHK_Own_Read", "CHK_Own_Write", "CHK_Own_Exec", "CHK_GRP_Read", "CHK_GRP_Write",
                               "CHK_GRP_Exec", "CHK_Pub_Read", "CHK_Pub_Write", "CHK_Pub_Exec"};
    const char* hints[3] = {"Zmiana praw właściciela pliku", "Zmiana praw grupy właściciela pliku",
                            "Zmiana praw pozostałych użytkowników"};
    auto* groupsRow = new QHBoxLayout;
    for (int g = 0; g < 3; ++g) {
        auto* box = new QGroupBox(RemoteHelperDialogsT(groupNames[g][1]), this);
        box->setObjectName(groupNames[g][0]);
        auto* layout = new QVBoxLayout(box);
        const char* captions[3] = {"Odczytywać", "Zapisywać", "Uruchamiać"};
        for (int i = 0; i < 3; ++i) {
            QCheckBox*& b = Boxes[g * 3 + i];
            b = new QCheckBox(RemoteHelperDialogsT(captions[i]), box);
            b->setObjectName(boxNames[g * 3 + i]);
            b->setToolTip(RemoteHelperDialogsT(hints[g]));
            layout->addWidget(b);
            connect(b, &QCheckBox::toggled, this, [this] { UpdateCode(); });
        }
        groups_[g] = box;
        groupsRow->addWidget(box);
    }
    root->addLayout(groupsRow);
    auto* columns = new QHBoxLayout;
    BTN_ReadRights = new QPushButton(RemoteHelperDialogsT("O&dczytywanie"), this);
    BTN_WriteRights = new QPushButton(RemoteHelperDialogsT("&Zapisywanie"), this);
    BTN_ExecRights = new QPushButton(RemoteHelperDialogsT("&Uruchamianie"), this);
    BTN_ReadRights->setObjectName("BTN_ReadRights");
    BTN_WriteRights->setObjectName("BTN_WriteRights");
    BTN_ExecRights->setObjectName("BTN_ExecRights");
    QPushButton* buttons[3] = {BTN_ReadRights, BTN_WriteRights, BTN_ExecRights};
    for (int c = 0; c < 3; ++c) {
        columns->addWidget(buttons[c]);
        connect(buttons[c], &QPushButton::clicked, this, [this, c] { ToggleColumn(c); });
    }
    root->addLayout(columns);
    LBL_NumCode = new QLabel(this);
    LBL_NumCode->setObjectName("LBL_NumCode");
    root->addWidget(LBL_NumCode);
    CHK_ManualCode = new QCheckBox(RemoteHelperDialogsT("Ręczne wprowadzenie kodu uprawnień:"), this);
    CHK_ManualCode->setObjectName("CHK_ManualCode");
    EDT_NumCode = new QLineEdit(this);
    EDT_NumCode->setObjectName("EDT_NumCode");
    EDT_NumCode->setEnabled(false);
    auto* manual = new QHBoxLayout;
    manual->addWidget(CHK_ManualCode);
    manual->addWidget(EDT_NumCode);
    root->addLayout(manual);
    connect(CHK_ManualCode, &QCheckBox::toggled, this, [this] { ManualChanged(); });
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    root->addWidget(box);
    UpdateCode();
}

void TCHModDlg::SetPermissions(const AnsiString& text) {
    if (text.empty()) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                   "Brak informacji o prawach dostępu do zaznaczonego elementu.\r\n\r\nJeżeli plik "
                                   "został dodany do listy ostatnio, spróbuj odświeżyć bieżący folder.",
                                   this);
        return;
    }
    if (text.size() != 9) return;
    for (int i = 0; i < 9; ++i) Boxes[i]->setChecked(text[static_cast<size_t>(i)] != '-');
    UpdateCode();
}

AnsiString TCHModDlg::GetNumericCode() const {
    AnsiString code;
    for (int g = 0; g < 3; ++g)
        code += static_cast<char>('0' + (Boxes[g * 3]->isChecked() ? 4 : 0) + (Boxes[g * 3 + 1]->isChecked() ? 2 : 0) +
                                  (Boxes[g * 3 + 2]->isChecked() ? 1 : 0));
    return code;
}

AnsiString TCHModDlg::ChosenCode() const {
    return CHK_ManualCode->isChecked() ? platform::QStringToAnsi(EDT_NumCode->text()) : GetNumericCode();
}

void TCHModDlg::ToggleColumn(int column) {
    const bool all = Boxes[column]->isChecked() && Boxes[3 + column]->isChecked() && Boxes[6 + column]->isChecked();
    for (int g = 0; g < 3; ++g) Boxes[g * 3 + column]->setChecked(!all);
}

void TCHModDlg::UpdateCode() {
    LBL_NumCode->setText(RemoteHelperDialogsT("Kod cyfrowy prawa dostępu: %1").arg(QString::fromStdString(GetNumericCode())));
}

void TCHModDlg::ManualChanged() {
    const bool manual = CHK_ManualCode->isChecked();
    EDT_NumCode->setEnabled(manual);
    for (QWidget* w : groups_) w->setEnabled(!manual);
    for (QPushButton* b : {BTN_ReadRights, BTN_WriteRights, BTN_ExecRights}) b->setEnabled(!manual);
}

TFTP_Server_SearchDLG::TFTP_Server_SearchDLG(QWidget* parent, const TFtpServersList& servers)
    : QDialog(parent), servers_(servers) {
    setObjectName("FTP_Server_SearchDLG");
    setWindowTitle(RemoteHelperDialogsT("Wyszukiwanie i wybór serwera"));
    auto* root = new QVBoxLayout(this);
    EDT_Search = new QLineEdit(this);
    EDT_Search->setObjectName("EDT_Search");
    LST_Servers = new QListWidget(this);
    LST_Servers->setObjectName("LST_Servers");
    LST_Servers->setSortingEnabled(true);
    RAD_Switch = new QRadioButton(RemoteHelperDialogsT("Tylko przełącz"), this);
    RAD_Connect = new QRadioButton(RemoteHelperDialogsT("Przełącz i połącz"), this);
    RAD_Switch->setObjectName("RAD_Switch");
    RAD_Connect->setObjectName("RAD_Connect");
    RAD_Connect->setChecked(true);
    BTN_ConnectServer = new QPushButton(RemoteHelperDialogsT("Połącz z wybranym"), this);
    BTN_ConnectServer->setObjectName("BTN_ConnectServer");
    BTN_ConnectServer->setToolTip(RemoteHelperDialogsT("Połącz z wybranym serwerem"));
    root->addWidget(EDT_Search);
    root->addWidget(LST_Servers);
    auto* row = new QHBoxLayout;
    row->addWidget(RAD_Switch);
    row->addWidget(RAD_Connect);
    row->addStretch();
    row->addWidget(BTN_ConnectServer);
    root->addLayout(row);
    connect(BTN_ConnectServer, &QPushButton::clicked, this, [this] { Choose(); });
    connect(LST_Servers, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
    connect(EDT_Search, &QLineEdit::textEdited, this, [this] { FillList(); });
    EDT_Search->installEventFilter(this);
    FillList();
    EDT_Search->setFocus();
}

void TFTP_Server_SearchDLG::FillList() {
    LST_Servers->clear();
    const std::string search = LowerAscii(platform::QStringToAnsi(EDT_Search->text()));
    for (int i = 0; i < servers_.Count(); ++i) {
        const TFtpServerSetting* s = servers_.GetServer(i);
        if (!search.empty() && LowerAscii(s->Name).find(search) == std::string::npos &&
            LowerAscii(s->Hostname).find(search) == std::string::npos)
            continue;
        LST_Servers->addItem(platform::AnsiToQStringDecodingRefs(s->Name + " (" + s->Hostname + ")"));
    }
    if (LST_Servers->count()) LST_Servers->setCurrentRow(0);
}

bool TFTP_Server_SearchDLG::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EDT_Search && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int row = LST_Servers->currentRow();
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            if (row >= 0) {
                const int next = row + (key->key() == Qt::Key_Up ? -1 : 1);
                if (next >= 0 && next < LST_Servers->count()) LST_Servers->setCurrentRow(next);
            }
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Choose();
            return true;
        }
        if (key->text() == "(" || key->text() == "&") return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFTP_Server_SearchDLG::Choose() {
    const QListWidgetItem* item = LST_Servers->currentItem();
    SelectedServer.clear();
    if (item) {
        const AnsiString text = platform::QStringToAnsi(item->text());
        SelectedServer = text.substr(0, text.find(" ("));
    }
    accept();
}

namespace {
TFTPConfirmDlg* gOpenConfirm = nullptr;

constexpr int kTimeouts[] = {-1, 3600, 7200, 21600, 43200, 86400, 172800, 259200, 604800};

QString Shown(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }

// Name and e-mail rows shared by both lock dialogs.
void OwnerRows(QGridLayout* grid, QWidget* parent, QLabel*& name, QLabel*& email) {
    name = new QLabel(parent);
    name->setObjectName("LBL_Name");
    email = new QLabel(parent);
    email->setObjectName("LBL_Email");
    QObject::connect(email, &QLabel::linkActivated, parent, [parent](const QString& link) {
        if (!QDesktopServices::openUrl(QUrl(link)))
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                       "Problem z uruchomieniem programu pocztowego!\r\n\r\nKod błędu: 0", parent);
    });
    grid->addWidget(new QLabel(RemoteHelperDialogsT("Użytkownik:")), 0, 0);
    grid->addWidget(name, 0, 1);
    grid->addWidget(email, 1, 1);
}

void ShowOwner(QLabel* name, QLabel* email, const TVorLock& lock) {
    const AnsiString author = Trim(lock.Author), mail = Trim(lock.Email);
    name->setText(author.empty() ? RemoteHelperDialogsT("(nieznany)") : Shown(author));
    if (mail.empty()) {
        email->setText(RemoteHelperDialogsT("(brak adresu e-mail)"));
    } else {
        email->setText("<a href=\"mailto:" + Shown(mail).toHtmlEscaped() + "\">" + Shown(mail).toHtmlEscaped() + "</a>");
    }
}
} // namespace

AnsiString SpellTimeout(int seconds) {
    if (seconds < 60) return Txt("niecała minuta");
    const int days = seconds / 86400, hours = seconds % 86400 / 3600, minutes = seconds % 3600 / 60;
    AnsiString text;
    const auto add = [&text](const AnsiString& part) { text += (text.empty() ? "" : " ") + part; };
    if (days) add(std::to_string(days) + " " + (days == 1 ? Txt("dzień") : Txt("dni")));
    if (hours)
        add(std::to_string(hours) + " " +
            (hours == 1 ? Txt("godzina") : hours % 10 >= 2 && hours % 10 <= 4 && (hours < 10 || hours > 20) ? Txt("godziny")
                                                                                                          : Txt("godzin")));
    if (minutes) add(FormatOne("%d min", std::to_string(minutes)));
    return text;
}

TFRM_DavLock::TFRM_DavLock(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_DavLock");
    setWindowTitle(RemoteHelperDialogsT("Blokada pliku na serwerze WebDAV"));
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    OwnerRows(grid, this, LBL_Name, LBL_Email);
    LBL_Filename = new QLabel(this);
    LBL_Filename->setObjectName("LBL_Filename");
    grid->addWidget(new QLabel(RemoteHelperDialogsT("Nazwa:")), 2, 0);
    grid->addWidget(LBL_Filename, 2, 1);
    LST_Timeout = new QComboBox(this);
    LST_Timeout->setObjectName("LST_Timeout");
    LST_Timeout->addItems({RemoteHelperDialogsT("(nieograniczony)"), RemoteHelperDialogsT("1 godzina"), RemoteHelperDialogsT("2 godziny"), RemoteHelperDialogsT("6 godzin"), RemoteHelperDialogsT("12 godzin"),
                           RemoteHelperDialogsT("jeden dzień"), RemoteHelperDialogsT("dwa dni"), RemoteHelperDialogsT("trzy dni"), RemoteHelperDialogsT("tydzień")});
    grid->addWidget(new QLabel(RemoteHelperDialogsT("Długość:")), 3, 0);
    grid->addWidget(LST_Timeout, 3, 1);
    grid->addWidget(new QLabel(RemoteHelperDialogsT("Dodatkowe własności:")), 4, 0);
    CHK_Exclusive = new QCheckBox(RemoteHelperDialogsT("modyfikacja zasobów z blokadą zabroniona"), this);
    CHK_Exclusive->setObjectName("CHK_Exclusive");
    CHK_Exclusive->setToolTip(RemoteHelperDialogsT("Nie zezwalaj na modyfikację zasobów objętych blokadą"));
    CHK_Recursive = new QCheckBox(RemoteHelperDialogsT("blokada obejmuje zawartość folderów"), this);
    CHK_Recursive->setObjectName("CHK_Recursive");
    grid->addWidget(CHK_Exclusive, 4, 1);
    grid->addWidget(CHK_Recursive, 5, 1);
    root->addLayout(grid);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OK = box->button(QDialogButtonBox::Ok);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    root->addWidget(box);
}

void TFRM_DavLock::SetInfoMode() {
    setWindowTitle(RemoteHelperDialogsT("Informacje o blokadzie"));
    OK->hide();
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b != OK && b->parent() == OK->parent()) b->setText(RemoteHelperDialogsT("&Zamknij"));
    LST_Timeout->setEnabled(false);
    CHK_Exclusive->setEnabled(false);
    CHK_Recursive->setEnabled(false);
}

void TFRM_DavLock::LoadLock(const TDavLock& lock) {
    ShowOwner(LBL_Name, LBL_Email, lock);
    CHK_Exclusive->setChecked(lock.Exclusive);
    CHK_Recursive->setChecked(lock.DepthInfinity);
    const int* found = std::find(std::begin(kTimeouts), std::end(kTimeouts), lock.Timeout <= 0 ? -1 : lock.Timeout);
    if (found != std::end(kTimeouts)) {
        LST_Timeout->setCurrentIndex(static_cast<int>(found - kTimeouts));
    } else {
        LST_Timeout->addItem(Shown(SpellTimeout(lock.Timeout)));
        LST_Timeout->setCurrentIndex(LST_Timeout->count() - 1);
    }
}

void TFRM_DavLock::StoreLock(TDavLock& lock) const {
    lock.Exclusive = CHK_Exclusive->isChecked();
    lock.DepthInfinity = CHK_Recursive->isChecked();
    const int index = LST_Timeout->currentIndex();
    lock.Timeout = index >= 1 && index <= 8 ? kTimeouts[index] : -1;
}

TFRM_FtpLock::TFRM_FtpLock(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_FtpLock");
    setWindowTitle(RemoteHelperDialogsT("Zablokuj plik..."));
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    OwnerRows(grid, this, LBL_Name, LBL_Email);
    static_cast<QLabel*>(grid->itemAtPosition(0, 0)->widget())->setText(RemoteHelperDialogsT("Blokowane przez:"));
    LBL_Date = new QLabel(this);
    LBL_Date->setObjectName("LBL_Date");
    LBL_Filename = new QLabel(this);
    LBL_Filename->setObjectName("LBL_Filename");
    grid->addWidget(new QLabel(RemoteHelperDialogsT("Data blokady:")), 2, 0);
    grid->addWidget(LBL_Date, 2, 1);
    grid->addWidget(new QLabel(RemoteHelperDialogsT("Nazwa pliku:")), 3, 0);
    grid->addWidget(LBL_Filename, 3, 1);
    root->addLayout(grid);
    root->addWidget(new QLabel(RemoteHelperDialogsT("Opis blokady:")));
    EDT_Description = new QPlainTextEdit(this);
    EDT_Description->setObjectName("EDT_Description");
    EDT_Description->setToolTip(RemoteHelperDialogsT("Opis blokady"));
    root->addWidget(EDT_Description);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    OK = box->button(QDialogButtonBox::Ok);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(box, &QDialogButtonBox::helpRequested, this, [] { foundation::OpenHelpTopic(380); });
    root->addWidget(box);
}

void TFRM_FtpLock::SetInfoMode() {
    setWindowTitle(RemoteHelperDialogsT("Informacje o blokadzie"));
    OK->hide();
    EDT_Description->setEnabled(false);
}

void TFRM_FtpLock::LoadLock(const TFtpLock& lock) {
    ShowOwner(LBL_Name, LBL_Email, lock);
    if (lock.LockTime != 0) {
        const foundation::DateTimeParts p = foundation::DecodeDateTime(lock.LockTime);
        LBL_Date->setText(QString("%1.%2.%3 %4:%5:%6")
                              .arg(p.day, 2, 10, QChar('0'))
                              .arg(p.month, 2, 10, QChar('0'))
                              .arg(p.year)
                              .arg(p.hour, 2, 10, QChar('0'))
                              .arg(p.minute, 2, 10, QChar('0'))
                              .arg(p.second, 2, 10, QChar('0')));
    } else {
        LBL_Date->setText(RemoteHelperDialogsT("(nieznana)"));
    }
    EDT_Description->setPlainText(Shown(lock.Comment));
}

TFTPConfirmDlg* TFTPConfirmDlg::Open() { return gOpenConfirm; }

TFTPConfirmDlg::~TFTPConfirmDlg() {
    if (gOpenConfirm == this) gOpenConfirm = nullptr;
}

TFTPConfirmDlg::TFTPConfirmDlg(QWidget* parent, const AnsiString& caption, const AnsiString& localPath,
                               const AnsiString& remotePath, bool resumeAllowed)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    gOpenConfirm = this;
    setObjectName("FTPConfirmDlg");
    setWindowTitle(RemoteHelperDialogsT("Jaka operacja ma być wykonana?"));
    auto* root = new QVBoxLayout(this);
    LBL_Caption = new QLabel(platform::AnsiToQStringDecodingRefs(caption), this);
    LBL_Caption->setObjectName("LBL_Caption");
    LBL_Caption->setWordWrap(true);
    root->addWidget(LBL_Caption);
    const QFileInfo info(platform::AnsiToQStringDecodingRefs(localPath));
    auto* local = new QGroupBox(RemoteHelperDialogsT("Plik lokalny:"), this);
    auto* localForm = new QGridLayout(local);
    LBL_Local_name = new QLabel(info.fileName().isEmpty() ? RemoteHelperDialogsT("nieznana") : info.fileName(), local);
    LBL_Local_name->setToolTip(info.filePath());
    LBL_Local_Date = new QLabel(info.exists() ? info.lastModified().toString("yyyy-MM-dd hh:mm:ss") : RemoteHelperDialogsT("nieznana"), local);
    LBL_Local_Size = new QLabel(info.exists() ? QString::number(info.size()) + " b" : RemoteHelperDialogsT("nieznany"), local);
    LBL_Local_name->setObjectName("LBL_Local_name");
    LBL_Local_Date->setObjectName("LBL_Local_Date");
    LBL_Local_Size->setObjectName("LBL_Local_Size");
    localForm->addWidget(new QLabel(RemoteHelperDialogsT("Nazwa:")), 0, 0);
    localForm->addWidget(LBL_Local_name, 0, 1);
    localForm->addWidget(new QLabel(RemoteHelperDialogsT("Data:")), 1, 0);
    localForm->addWidget(LBL_Local_Date, 1, 1);
    localForm->addWidget(new QLabel(RemoteHelperDialogsT("Rozmiar:")), 2, 0);
    localForm->addWidget(LBL_Local_Size, 2, 1);
    root->addWidget(local);
    auto* remote = new QGroupBox(RemoteHelperDialogsT("Plik zdalny:"), this);
    auto* remoteForm = new QGridLayout(remote);
    const AnsiString remoteName = remotePath.substr(remotePath.rfind('/') == AnsiString::npos ? 0 : remotePath.rfind('/') + 1);
    LBL_Remote_Name = new QLabel(remoteName.empty() ? RemoteHelperDialogsT("nieznana") : platform::AnsiToQStringDecodingRefs(remoteName), remote);
    LBL_Remote_Name->setObjectName("LBL_Remote_Name");
    LBL_Remote_Name->setToolTip(platform::AnsiToQStringDecodingRefs(remotePath));
    remoteForm->addWidget(new QLabel(RemoteHelperDialogsT("Nazwa:")), 0, 0);
    remoteForm->addWidget(LBL_Remote_Name, 0, 1);
    root->addWidget(remote);
    CHK_RememberAction = new QCheckBox(RemoteHelperDialogsT("wykonuj wybraną akcję przy kolejnych operacjach na tym serwerze"), this);
    CHK_RememberAction->setObjectName("CHK_RememberAction");
    root->addWidget(CHK_RememberAction);
    auto* row = new QHBoxLayout;
    const std::tuple<const char*, const char*, const char*, int> buttons[] = {
        {"BTN_OverAll", "Nadpisz &wszystkie", "Nadpisanie wszystkich", 10},
        {"BTN_Over", "&Nadpisz", "Nadpisanie bieżącego", 20},
        {"BTN_Skip", "P&omiń", "Pominięcie bieżącego", 30},
        {"BTN_SkipAll", "Po&miń wszystkie", "Pominięcie wszystkich", 35},
        {"BTN_Resume", "&Dociągnij", "Pobranie brakującej części", 40},
        {"AdvGlowButton1", "&Zamknij", "", 2},
    };
    for (const auto& [name, text, hint, code] : buttons) {
        auto* b = new QPushButton(RemoteHelperDialogsT(text), this);
        b->setObjectName(name);
        b->setToolTip(RemoteHelperDialogsT(hint));
        row->addWidget(b);
        const int result = code;
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        if (code == 40) BTN_Resume = b;
    }
    BTN_Resume->setEnabled(resumeAllowed);
    auto* help = new QPushButton(RemoteHelperDialogsT("&Pomoc"), this);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(370); });
    row->addWidget(help);
    root->addLayout(row);
}

bool AskConnectionAnswer(QWidget* owner, const AnsiString& caption, const AnsiString& label, bool secret,
                         AnsiString& answer) {
    QInputDialog dialog(owner);
    dialog.setWindowTitle(platform::AnsiToQStringDecodingRefs(caption));
    dialog.setLabelText(platform::AnsiToQStringDecodingRefs(label));
    dialog.setTextEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
    if (platform::RunModal(dialog) != QDialog::Accepted) return false;
    answer = platform::QStringToAnsi(dialog.textValue());
    return true;
}

} // namespace remote::ui
