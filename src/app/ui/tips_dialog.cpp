// The tips of the day dialog (TTipsDlg).
#include "app/ui/tips_dialog.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/interface_language.h"
#include "foundation/settings_store.h"
#include "foundation/ui/help_topics.h"
#include "platform/ui/modal_runner.h"

namespace app {

namespace {

constexpr const char* kContext = "TTipsDlg";
constexpr int kHelpTopic = 1190;

} // namespace

TTipsDlg::TTipsDlg(QWidget* parent, std::vector<std::string> tips)
    : QDialog(parent), tips_(std::move(tips)), cursor_(static_cast<int>(tips_.size())) {
    setObjectName("TipsDlg");
    setWindowTitle(TrText(kContext, "Podpowiedzi i sztuczki"));
    auto* layout = new QVBoxLayout(this);
    Label_TipsHelp = new QLabel(TrText(kContext, "Czy wiesz, że..."), this);
    Label_TipsHelp->setObjectName("Label_TipsHelp");
    QFont bold = Label_TipsHelp->font();
    bold.setBold(true);
    Label_TipsHelp->setFont(bold);
    Label_Tips = new QLabel(this);
    Label_Tips->setObjectName("Label_Tips");
    Label_Tips->setWordWrap(true);
    Label_Tips->setMinimumSize(420, 90);
    Label_Tips->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(Label_TipsHelp);
    layout->addWidget(Label_Tips, 1);

    auto* buttons = new QDialogButtonBox(this);
    Przycisk_OK = buttons->addButton(TrText(kContext, "&Następna"), QDialogButtonBox::ActionRole);
    Przycisk_OK->setObjectName("Przycisk_OK");
    Przycisk_OK->setToolTip(TrText(kContext, "Następna podpowiedź"));
    Przycisk_OK->setDefault(true);
    Przycisk_Anuluj = buttons->addButton(TrText(kContext, "&Zamknij"), QDialogButtonBox::RejectRole);
    Przycisk_Anuluj->setObjectName("Przycisk_Anuluj");
    Przycisk_Pomoc = buttons->addButton(TrText(kContext, "Pomoc"), QDialogButtonBox::HelpRole);
    Przycisk_Pomoc->setObjectName("Przycisk_Pomoc");
    layout->addWidget(buttons);
    connect(Przycisk_OK, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(Przycisk_Pomoc, &QPushButton::clicked, this, [this] { Przycisk_PomocClick(); });
}

void TTipsDlg::Show(int index) {
    shown_ = index;
    Label_Tips->setText(index >= 0 ? QString::fromStdString(TipText(tips_[index])) : QString());
}

void TTipsDlg::FormShow() {
    Show(cursor_.Open(foundation::ReadSettingInteger("Main", "Tips_number", 0)));
    shownOnce_ = true;
}

void TTipsDlg::Przycisk_OKClick() {
    Show(cursor_.Next());
}

void TTipsDlg::Przycisk_PomocClick() {
    foundation::OpenHelpTopic(kHelpTopic);
}

void TTipsDlg::showEvent(QShowEvent* event) {
    if (!shownOnce_) FormShow();
    QDialog::showEvent(event);
}

void TTipsDlg::done(int result) {
    if (shownOnce_) foundation::WriteSettingInteger("Main", "Tips_number", cursor_.StoredAtClose());
    QDialog::done(result);
}

void ShowTipsDialog() {
    TTipsDlg dialog(nullptr);
    platform::RunModal(dialog);
}

} // namespace app
