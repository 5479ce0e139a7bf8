#include "app/ui/open_html_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/web_open.h"
#include "documents/message_hooks.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"

namespace app {

namespace {

constexpr const char* kSection = "Windows\\OpenHTMLF";

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

TOpenHTMLF::TOpenHTMLF(documents::TFileObjects& list, QWidget* owner) : QDialog(owner), list_(list) {
    setObjectName("OpenHTMLF");
    setWindowTitle(Q("Otwarcie strony z sieci"));
    auto* grid = new QGridLayout;
    Edit_URL = new QLineEdit(this);
    Edit_URL->setObjectName("Edit_URL");
    chk_basic = new QCheckBox(Q("Użyj autoryzacji przy pobieraniu:"), this);
    chk_basic->setObjectName("chk_basic");
    LBL_User = new QLabel(Q("Użytkownik:"), this);
    edt_user = new QLineEdit(this);
    edt_user->setObjectName("edt_user");
    LBL_Pass = new QLabel(Q("Hasło:"), this);
    edt_pass = new QLineEdit(this);
    edt_pass->setObjectName("edt_pass");
    edt_pass->setEchoMode(QLineEdit::Password);
    CHK_RememberPass_HTTP = new QCheckBox(Q("Pamiętaj hasło"), this);
    CHK_RememberPass_HTTP->setObjectName("CHK_RememberPass_HTTP");
    grid->addWidget(new QLabel(Q("Adres URL:"), this), 0, 0);
    grid->addWidget(Edit_URL, 0, 1);
    grid->addWidget(chk_basic, 1, 0, 1, 2);
    grid->addWidget(LBL_User, 2, 0);
    grid->addWidget(edt_user, 2, 1);
    grid->addWidget(LBL_Pass, 3, 0);
    grid->addWidget(edt_pass, 3, 1);
    grid->addWidget(CHK_RememberPass_HTTP, 4, 1);
    auto* note = new QLabel(Q("Strony otwarte w ten sposób można zapisać tylko na dysku lokalnym. Pliki na serwerze "
                              "edytuje się przez panel plików zdalnych."),
                            this);
    note->setWordWrap(true);
    Przycisk_OK = new QPushButton(Q("&Otwórz"), this);
    Przycisk_OK->setObjectName("Przycisk_OK");
    Przycisk_OK->setDefault(true);
    Przycisk_Anuluj = new QPushButton(Q("&Anuluj"), this);
    Przycisk_Anuluj->setObjectName("Przycisk_Anuluj");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Przycisk_OK);
    buttons->addWidget(Przycisk_Anuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addLayout(buttons);

    connect(chk_basic, &QCheckBox::toggled, this, [this] { chk_basicClick(); });
    connect(Przycisk_OK, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::reject);

    Edit_URL->setText(platform::AnsiToQString(foundation::ReadSettingString(kSection, "Http_URL", "")));
    edt_user->setText(platform::AnsiToQString(foundation::ReadSettingString(kSection, "Http_User", "")));
    CHK_RememberPass_HTTP->setChecked(foundation::ReadSettingBool(kSection, "RememberPass_HTTP", false));
    if (CHK_RememberPass_HTTP->isChecked())
        edt_pass->setText(platform::AnsiToQString(foundation::ReadSettingProtected(kSection, "Http_Pass", "")));
    chk_basic->setChecked(foundation::ReadSettingBool(kSection, "Http_Basic", false));
    chk_basicClick();
}

TOpenHTMLF::~TOpenHTMLF() {
    try {
        const bool remember = CHK_RememberPass_HTTP->isChecked();
        foundation::WriteSettingsAtomically([&] {
            foundation::WriteSettingString(kSection, "Http_URL", platform::QStringToAnsi(Edit_URL->text()));
            foundation::WriteSettingBool(kSection, "Http_Basic", chk_basic->isChecked());
            foundation::WriteSettingString(kSection, "Http_User", platform::QStringToAnsi(edt_user->text()));
            foundation::WriteSettingBool(kSection, "RememberPass_HTTP", remember);
            foundation::WriteSettingProtected(kSection, "Http_Pass",
                                              remember ? platform::QStringToAnsi(edt_pass->text()) : std::string());
        });
    } catch (...) {
        // The settings stay as they were.
    }
}

void TOpenHTMLF::chk_basicClick() {
    const bool on = chk_basic->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{LBL_User, edt_user, LBL_Pass, edt_pass, CHK_RememberPass_HTTP})
        w->setEnabled(on);
}

void TOpenHTMLF::Przycisk_OKClick() {
    const AnsiString address = CompleteWebAddress(platform::QStringToAnsi(Edit_URL->text()));
    if (address.empty()) {
        documents::ShowMessage(documents::TMessageKind::Information, documents::Txt("Informacja"),
                               documents::Txt("Podaj adres URL strony, którą chcesz otworzyć."));
        Edit_URL->setFocus();
        return;
    }
    Edit_URL->setText(platform::AnsiToQString(address));
    TWebRequest request;
    if (!BuildWebRequest(address, chk_basic->isChecked(), platform::QStringToAnsi(edt_user->text()),
                         platform::QStringToAnsi(edt_pass->text()), request)) {
        documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"),
                               documents::Txt("Nieprawidłowy adres URL!"));
        Edit_URL->setFocus();
        return;
    }
    if (OpenWebDocument(list_, request)) accept();
}

} // namespace app
