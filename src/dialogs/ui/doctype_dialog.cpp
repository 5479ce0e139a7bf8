// The DOCTYPE and new-page skeleton dialog (TDocTypeDlg); in re-edit mode only the.
#include "dialogs/ui/doctype_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/ui/meta_dialog.h"
#include "dialogs/ui/embed_dialog.h"
#include "dialogs/ui/tag_dialog.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/settings_store.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/help_topics.h"
#include "language/tag.h"
#include "platform/ui/modal_runner.h"

#include <QToolButton>

namespace dialogs::ui {

namespace {

constexpr const char* kSection = "Windows\\DocTypeDlg";

std::function<std::optional<TDoctypeProject>()> gDoctypeProject;

std::optional<TDoctypeProject> ActiveProject() { return gDoctypeProject ? gDoctypeProject() : std::nullopt; }

} // namespace

void SetDoctypeProjectHook(std::function<std::optional<TDoctypeProject>()> hook) { gDoctypeProject = std::move(hook); }

TDocTypeDlg::TDocTypeDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("DocTypeDlg");
    setWindowTitle(Q("Deklaracja typu dokumentu (DTD)"));
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    Lista_Atrybuty_DocType = new QComboBox(this);
    Lista_Atrybuty_DocType->setObjectName("Lista_Atrybuty_DocType");
    Lista_Atrybuty_DocType->setEditable(true);
    Lista_Atrybuty_DocType->setInsertPolicy(QComboBox::NoInsert);
    Lista_Atrybuty_DocType->setMinimumWidth(560);
    for (const AnsiString& item : DoctypeDeclarations()) Lista_Atrybuty_DocType->addItem(QA(item));
    Lista_Atrybuty_DocType->setCurrentIndex(-1);
    Lista_Atrybuty_DocType->setEditText(QA(DoctypeDeclarations()[1].substr(0, DoctypeDeclarations()[1].find(" \"https")) + ">"));
    Label1 = new QLabel(Q("Tytuł dokumentu:"), this);
    Label1->setObjectName("Label1");
    Edit_Tytul = new QLineEdit(this);
    Edit_Tytul->setObjectName("Edit_Tytul");
    Label2 = new QLabel(Q("Adres bazowy (BASE HREF):"), this);
    Label2->setObjectName("Label2");
    EDT_Base = new QLineEdit(this);
    EDT_Base->setObjectName("EDT_Base");
    grid->addWidget(new QLabel(Q("Deklaracja typu dokumentu:"), this), 0, 0);
    grid->addWidget(Lista_Atrybuty_DocType, 0, 1);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Edit_Tytul, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(EDT_Base, 2, 1);
    root->addLayout(grid);
    Check_Meta = new QCheckBox(Q("Otwórz okienko właściwości <META>"), this);
    Check_Meta->setObjectName("Check_Meta");
    Check_Body = new QCheckBox(Q("Otwórz okienko właściwości <BODY>"), this);
    Check_Body->setObjectName("Check_Body");
    CHK_AddProlog = new QCheckBox(Q("Dołącz prolog XML dla dokumentów typu XML"), this);
    CHK_AddProlog->setObjectName("CHK_AddProlog");
    CHK_NewDocOnQuickStart = new QCheckBox(Q("Twórz nowy dokument podczas Szybkiego Startu"), this);
    CHK_NewDocOnQuickStart->setObjectName("CHK_NewDocOnQuickStart");
    for (QCheckBox* box : {Check_Meta, Check_Body, CHK_AddProlog, CHK_NewDocOnQuickStart}) root->addWidget(box);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Przycisk_OK = new QPushButton(Q("&OK"), this);
    Przycisk_OK->setObjectName("Przycisk_OK");
    Przycisk_Anuluj = new QPushButton(Q("&Anuluj"), this);
    Przycisk_Anuluj->setObjectName("Przycisk_Anuluj");
    Przycisk_Pomoc = new QPushButton(Q("&Pomoc"), this);
    Przycisk_Pomoc->setObjectName("Przycisk_Pomoc");
    for (QPushButton* b : {Przycisk_OK, Przycisk_Anuluj, Przycisk_Pomoc}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    connect(Przycisk_OK, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(Przycisk_Pomoc, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(150); });
    connect(Lista_Atrybuty_DocType, &QComboBox::currentTextChanged, this, [this] { ChoiceChanged(); });

    foundation::PrepareFormLook(this, foundation::FormCursor());
    const std::optional<TDoctypeProject> project = ActiveProject();
    const AnsiString type = project && !project->Language.empty() ? project->Language : AnsiString(foundation::DefaultDocsLanguage);
    const int stored = foundation::ReadSettingInteger(kSection, "docTypeIdx", 0);
    CHK_AddProlog->setChecked(foundation::ReadSettingBool(kSection, "AddXMLProlog", false));
    CHK_NewDocOnQuickStart->setChecked(foundation::ReadSettingBool(kSection, "NewDocOnQuickStart", true));
    Check_Meta->setChecked(foundation::ReadSettingBool(kSection, "MetaOptionOn", true));
    Check_Body->setChecked(foundation::ReadSettingBool(kSection, "BodyOptionOn", true));
    const int index = PreselectDoctype(type, stored);
    if (index >= 0 && index < Lista_Atrybuty_DocType->count()) Lista_Atrybuty_DocType->setCurrentIndex(index);
    else if (stored < 0) Lista_Atrybuty_DocType->setEditText(QString());
}

TDocTypeDlg::~TDocTypeDlg() = default;

void TDocTypeDlg::UkryjGore() {
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Edit_Tytul, EDT_Base, Check_Meta, Check_Body,
                                                      CHK_NewDocOnQuickStart})
        w->setEnabled(false);
}

void TDocTypeDlg::ChoiceChanged() {
    if (ReeditMode) return;
    const bool html = IsHtmlDeclaration(A(Lista_Atrybuty_DocType->currentText()));
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Edit_Tytul, EDT_Base, Check_Meta, Check_Body,
                                                      CHK_NewDocOnQuickStart})
        w->setEnabled(html);
}

void TDocTypeDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ChoiceChanged();
}

void TDocTypeDlg::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        Przycisk_OKClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDocTypeDlg::done(int result) {
    const QString text = Lista_Atrybuty_DocType->currentText();
    const int index = Lista_Atrybuty_DocType->findText(text, Qt::MatchExactly);
    foundation::WriteSettingBool(kSection, "AddXMLProlog", CHK_AddProlog->isChecked());
    foundation::WriteSettingBool(kSection, "NewDocOnQuickStart", CHK_NewDocOnQuickStart->isChecked());
    foundation::WriteSettingBool(kSection, "MetaOptionOn", Check_Meta->isChecked());
    foundation::WriteSettingBool(kSection, "BodyOptionOn", Check_Body->isChecked());
    foundation::WriteSettingInteger(kSection, "docTypeIdx", index);
    QDialog::done(result);
}

void TDocTypeDlg::Przycisk_OKClick() {
    SkeletonLines.clear();
    TSkeletonInput in;
    in.Declaration = A(Lista_Atrybuty_DocType->currentText());
    in.AddProlog = CHK_AddProlog->isChecked();
    in.SpaceBeforeSlash = foundation::TagsXmlSpaceBeforeSlash;
    const std::optional<TDoctypeProject> project = ActiveProject();
    in.LowerCase = SkeletonLowerCase(in.Declaration, project ? project->SmallTags : -1, foundation::TagsLowerCase);
    if (ReeditMode || !IsHtmlDeclaration(in.Declaration)) {
        if (!ReeditMode) SkeletonLines = BuildSkeleton(in);
        accept();
        return;
    }
    in.Title = A(Edit_Tytul->text());
    in.Base = A(EDT_Base->text());
    if (Check_Meta->isChecked() && Check_Meta->isEnabled()) {
        TMetaDlg meta(this);
        meta.ReadSelection = false;
        meta.HideOkDropDown();
        meta.EDT_Title->setText(Edit_Tytul->text());
        meta.FormatText = in.Declaration;
        meta.ExternalMode = true;
        if (project) meta.ExternalMeta = project->MetaInfo;
        if (platform::RunModal(meta) != QDialog::Accepted) return;  // this dialog stays open
        in.MetaLines = meta.ResultLines;
        in.MetaCharset = meta.ChosenCharset();
        Edit_Tytul->setText(meta.EDT_Title->text());
        in.Title = A(Edit_Tytul->text());
    }
    if (Check_Body->isEnabled() && Check_Body->isChecked()) {
        TBodyDlg body(this);
        body.Przycisk_OK->setMenu(nullptr);
        body.Przycisk_OK->setPopupMode(QToolButton::DelayedPopup);
        body.Core.Tag.EscapeMode = 0;
        // Paths chosen in it stay absolute: the new page has no place yet.
        foundation::LinkBase = "ABS";
        const bool confirmed = platform::RunModal(body) == QDialog::Accepted;
        foundation::LinkBase.clear();
        if (!confirmed) return;
        in.BodyOpenTag = body.Core.Tag.GetOpenTag();
    }
    SkeletonLines = BuildSkeleton(in);
    accept();
}

} // namespace dialogs::ui
