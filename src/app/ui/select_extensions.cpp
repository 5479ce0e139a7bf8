#include "app/ui/select_extensions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "language/lang_text.h"
#include "platform/ansi_text.h"

namespace app {

TFRM_SelectExtensions::TFRM_SelectExtensions(QWidget* parent) : QDialog(parent) {
    setObjectName("TFRM_SelectExtensions");
    setWindowTitle(QString::fromUtf8("Wybór rozszerzenia"));
    auto* layout = new QVBoxLayout(this);
    RAD_Select = new QRadioButton(QString::fromUtf8("Zaznacz wybrane"), this);
    RAD_Select->setObjectName("RAD_Select");
    RAD_Select->setChecked(true);
    RAD_Deselect = new QRadioButton(QString::fromUtf8("Odznacz wybrane"), this);
    RAD_Deselect->setObjectName("RAD_Deselect");
    RAD_ReverseSelection = new QRadioButton(QString::fromUtf8("Odwróć zaznaczenie"), this);
    RAD_ReverseSelection->setObjectName("RAD_ReverseSelection");
    layout->addWidget(RAD_Select);
    layout->addWidget(RAD_Deselect);
    layout->addWidget(RAD_ReverseSelection);
    auto* label = new QLabel(QString::fromUtf8("Wybierz rozszerzenia:"), this);
    label->setObjectName("Label_Etykieta");
    layout->addWidget(label);
    LST_Extensions = new QListWidget(this);
    LST_Extensions->setObjectName("LST_Extensions");
    layout->addWidget(LST_Extensions, 1);
    CHK_SelAll = new QCheckBox(QString::fromUtf8("Wszystkie"), this);
    CHK_SelAll->setObjectName("CHK_SelAll");
    layout->addWidget(CHK_SelAll);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QString::fromUtf8("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("Przycisk_OK");
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QString::fromUtf8("Anuluj"), QDialogButtonBox::RejectRole);
    cancel->setObjectName("Przycisk_Anuluj");
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CHK_SelAll, &QCheckBox::toggled, this, [this] { CHK_SelAllClick(); });
    connect(LST_Extensions, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { LST_ExtensionsClickCheck(item); });
}

void TFRM_SelectExtensions::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TFRM_SelectExtensions::FormShow() {
    guard_ = true;
    LST_Extensions->clear();
    for (const AnsiString& line : language::Split(OfferedExtensions, '\n', false)) {
        AnsiString ext = line;
        if (!ext.empty() && ext.back() == '\r') ext.pop_back();
        if (ext.empty()) continue;
        auto* item = new QListWidgetItem(platform::AnsiToQString(ext), LST_Extensions);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    guard_ = false;
}

void TFRM_SelectExtensions::CHK_SelAllClick() {
    // Cleared by a line's tick: the lines keep their states.
    if (guard_) return;
    guard_ = true;
    const Qt::CheckState state = CHK_SelAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < LST_Extensions->count(); ++i) LST_Extensions->item(i)->setCheckState(state);
    guard_ = false;
}

void TFRM_SelectExtensions::LST_ExtensionsClickCheck(QListWidgetItem*) {
    if (guard_) return;
    guard_ = true;
    CHK_SelAll->setChecked(false);
    guard_ = false;
}

void TFRM_SelectExtensions::Przycisk_OKClick() {
    CheckedExtensions.clear();
    for (int i = 0; i < LST_Extensions->count(); ++i) {
        const QListWidgetItem* item = LST_Extensions->item(i);
        if (item->checkState() != Qt::Checked) continue;
        if (!CheckedExtensions.empty()) CheckedExtensions += "\r\n";
        CheckedExtensions += platform::QStringToAnsi(item->text());
    }
    accept();
}

} // namespace app
