// The embrace dialog and its command (TFRM_Embrace).
#include "tools/ui/embrace_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "editor/model/kept_lines.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/settings_store.h"
#include "foundation/ui/help_topics.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "tools/embrace.h"

namespace tools::ui {

namespace {

QString EmbraceDialogQ(const char* utf8) { return QString::fromUtf8(utf8); }
QString EmbraceDialogQA(const std::string& ansi) { return platform::AnsiToQStringDecodingRefs(ansi); }
std::string EmbraceDialogA(const QString& text) { return platform::QStringToAnsi(text); }

const std::string& EmbraceDialogSection() {
    static const std::string section = foundation::WindowSettingsSection("FRM_Embrace");
    return section;
}

QComboBox* HistoryBox(QWidget* parent, const char* name, const char* itemsKey, const char* textKey) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    const std::string items = foundation::ReadSettingString(EmbraceDialogSection(), itemsKey, "#\r\n//\r\n'");
    QStringList list;
    for (const std::string& item : foundation::SplitSettingLines(items, "\r\n"))
        if (!item.empty()) list << EmbraceDialogQA(item);
    list.sort();
    box->addItems(list);
    box->setEditText(EmbraceDialogQA(foundation::ReadSettingString(EmbraceDialogSection(), textKey, "")));
    return box;
}

void SaveHistory(const QComboBox* box, const char* itemsKey, const char* textKey) {
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i) items.push_back(EmbraceDialogA(box->itemText(i)));
    foundation::WriteSettingString(EmbraceDialogSection(), itemsKey, foundation::JoinSettingLines(items, "\r\n"));
    foundation::WriteSettingString(EmbraceDialogSection(), textKey, EmbraceDialogA(box->currentText()));
}

QToolButton* ClearButton(QWidget* parent, QComboBox* box) {
    auto* button = new QToolButton(parent);
    button->setText("x");
    button->setToolTip(EmbraceDialogQ("Wyczyść listę"));
    QObject::connect(button, &QToolButton::clicked, box, [box] {
        const QString text = box->currentText();
        box->clear();
        box->setEditText(text);
    });
    return button;
}

} // namespace

TFRM_Embrace::TFRM_Embrace(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_Embrace");
    setWindowTitle(EmbraceDialogQ("Objęcie zaznaczonego tekstem"));
    setMinimumWidth(440);
    auto* main = new QVBoxLayout(this);
    RAD_Embrace = new QRadioButton(EmbraceDialogQ("Obejmij tekstem"), this);
    main->addWidget(RAD_Embrace);
    PNL_Embrace = new QWidget(this);
    auto* el = new QGridLayout(PNL_Embrace);
    LBL_Left = new QLabel(EmbraceDialogQ("Obejmij z lewej tekstem:"), PNL_Embrace);
    LBL_Right = new QLabel(EmbraceDialogQ("Obejmij z prawej tekstem:"), PNL_Embrace);
    EDT_LeftText = HistoryBox(PNL_Embrace, "EDT_LeftText", "LeftSideTextItems", "LeftSideText");
    EDT_RightText = HistoryBox(PNL_Embrace, "EDT_RightText", "RightSideTextItems", "RightSideText");
    el->addWidget(LBL_Left, 0, 0);
    el->addWidget(EDT_LeftText, 0, 1);
    el->addWidget(ClearButton(PNL_Embrace, EDT_LeftText), 0, 2);
    el->addWidget(LBL_Right, 1, 0);
    el->addWidget(EDT_RightText, 1, 1);
    el->addWidget(ClearButton(PNL_Embrace, EDT_RightText), 1, 2);
    CHK_BothSides = new QCheckBox(EmbraceDialogQ("Obejmij z obu stron tym samym tekstem"), PNL_Embrace);
    CHK_EmbraceAllLines = new QCheckBox(EmbraceDialogQ("Wstaw na początku (końcu) każej linii"), PNL_Embrace);
    el->addWidget(CHK_BothSides, 2, 0, 1, 3);
    el->addWidget(CHK_EmbraceAllLines, 3, 0, 1, 3);
    main->addWidget(PNL_Embrace);
    RAD_DelEmbrace = new QRadioButton(EmbraceDialogQ("Zdejmij objęcie tekstem"), this);
    main->addWidget(RAD_DelEmbrace);
    PNL_EmbraceDel = new QWidget(this);
    auto* dl = new QGridLayout(PNL_EmbraceDel);
    EDT_LeftTextDel = HistoryBox(PNL_EmbraceDel, "EDT_LeftTextDel", "LeftSideTextDelItems", "LeftSideTextDel");
    EDT_RightTextDel = HistoryBox(PNL_EmbraceDel, "EDT_RightTextDel", "RightSideTextDelItems", "RightSideTextDel");
    dl->addWidget(new QLabel(EmbraceDialogQ("Zdejmij z lewej tekstem:"), PNL_EmbraceDel), 0, 0);
    dl->addWidget(EDT_LeftTextDel, 0, 1);
    dl->addWidget(ClearButton(PNL_EmbraceDel, EDT_LeftTextDel), 0, 2);
    dl->addWidget(new QLabel(EmbraceDialogQ("Zdejmij z prawej tekstem:"), PNL_EmbraceDel), 1, 0);
    dl->addWidget(EDT_RightTextDel, 1, 1);
    dl->addWidget(ClearButton(PNL_EmbraceDel, EDT_RightTextDel), 1, 2);
    main->addWidget(PNL_EmbraceDel);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(EmbraceDialogQ("&OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(EmbraceDialogQ("&Anuluj"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(EmbraceDialogQ("&Pomoc"), QDialogButtonBox::HelpRole);
    connect(ok, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(230); });
    main->addWidget(buttons);

    CHK_BothSides->setChecked(foundation::ReadSettingBool(EmbraceDialogSection(), "BothSides", false));
    CHK_EmbraceAllLines->setChecked(foundation::ReadSettingBool(EmbraceDialogSection(), "EachLine", true));
    connect(CHK_BothSides, &QCheckBox::toggled, this, [this] { CHK_BothSidesClick(); });
    CHK_BothSidesClick();
    connect(RAD_Embrace, &QRadioButton::toggled, this, [this] { RAD_EmbraceClick(); });
    (foundation::ReadSettingBool(EmbraceDialogSection(), "RAD_Embrace_checked", true) ? RAD_Embrace : RAD_DelEmbrace)->setChecked(true);
    RAD_EmbraceClick();
}

TFRM_Embrace::~TFRM_Embrace() {
    SaveHistory(EDT_LeftText, "LeftSideTextItems", "LeftSideText");
    SaveHistory(EDT_RightText, "RightSideTextItems", "RightSideText");
    SaveHistory(EDT_LeftTextDel, "LeftSideTextDelItems", "LeftSideTextDel");
    SaveHistory(EDT_RightTextDel, "RightSideTextDelItems", "RightSideTextDel");
    foundation::WriteSettingBool(EmbraceDialogSection(), "BothSides", CHK_BothSides->isChecked());
    foundation::WriteSettingBool(EmbraceDialogSection(), "EachLine", CHK_EmbraceAllLines->isChecked());
    foundation::WriteSettingBool(EmbraceDialogSection(), "RAD_Embrace_checked", RAD_Embrace->isChecked());
}

void TFRM_Embrace::RAD_EmbraceClick() {
    PNL_Embrace->setEnabled(RAD_Embrace->isChecked());
    PNL_EmbraceDel->setEnabled(!RAD_Embrace->isChecked());
}

void TFRM_Embrace::CHK_BothSidesClick() {
    const bool both = CHK_BothSides->isChecked();
    EDT_RightText->setEnabled(!both);
    LBL_Right->setEnabled(!both);
    LBL_Left->setText(both ? EmbraceDialogQ("Obejmij z obu stron tekstem:") : EmbraceDialogQ("Obejmij z lewej tekstem:"));
}

void TFRM_Embrace::Przycisk_OKClick() {
    for (QComboBox* box : {EDT_LeftText, EDT_RightText, EDT_LeftTextDel, EDT_RightTextDel}) {
        const QString text = box->currentText();
        if (!text.isEmpty() && box->findText(text, Qt::MatchFixedString) < 0) {
            box->addItem(text);
            box->model()->sort(0);
            box->setEditText(text);
        }
    }
    accept();
}

void RunEmbraceCommand(QWidget* owner) {
    documents::TFileObjects& docs = documents::FileObjects();
    documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    if (!doc || !doc->MemoSource) return;
    if (doc->IsVisualMode()) return;
    TFRM_Embrace dialog(owner);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    const bool empty = editor::GetSelText(model).empty();
    // Each reference held as text stays text wherever the lines go.
    const auto put = [&model](const std::function<std::string(const std::string&)>& change) {
        editor::PutChangedSelection(model, editor::ChangeSelectionOf(model, change));
    };
    if (dialog.RAD_Embrace->isChecked()) {
        std::string left = EmbraceDialogA(dialog.EDT_LeftText->currentText());
        std::string right = dialog.CHK_BothSides->isChecked() ? left : EmbraceDialogA(dialog.EDT_RightText->currentText());
        if (dialog.CHK_BothSides->isChecked() && left.empty()) return;
        if (dialog.CHK_EmbraceAllLines->isChecked()) {
            if (empty) return;
            put([&](const std::string& selected) { return EmbraceLines(selected, left, right); });
        } else {
            put([&](const std::string& selected) { return left + selected + right; });
        }
    } else {
        if (empty) return;
        const std::string left = EmbraceDialogA(dialog.EDT_LeftTextDel->currentText());
        const std::string right = EmbraceDialogA(dialog.EDT_RightTextDel->currentText());
        put([&](const std::string& selected) { return RemoveEmbrace(selected, left, right); });
    }
}

} // namespace tools::ui
