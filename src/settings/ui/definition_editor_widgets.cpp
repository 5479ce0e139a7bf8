// Builders and texts the definition editors share (TFRM_TagDefDlg, TFRM_SyntaxSchemeEditor and the language data editors).
#include "settings/ui/definition_editor_widgets.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "settings/ui/settings_pages.h"

namespace settings::ui {

using foundation::AnsiString;

QToolButton* EditorTool(QWidget* parent, const char* name, const char* text, const char* hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(Q(text));
    b->setToolTip(Q(hint));
    return b;
}

QLineEdit* EditorLineEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QPushButton* EditorButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(Q(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QComboBox* EditorEditableList(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    for (const char* i : items) c->addItem(Q(i));
    c->setCurrentIndex(-1);
    return c;
}

QTreeWidget* EditorSortedList(QWidget* parent, const char* name, std::initializer_list<const char*> headers) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    QStringList captions;
    for (const char* h : headers) captions << Q(h);
    list->setHeaderLabels(captions);
    list->setRootIsDecorated(false);
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
    return list;
}

void AddNameValueRows(QTreeWidget* list, const std::vector<AnsiString>& rows) {
    for (const AnsiString& row : rows) {
        const size_t eq = row.find('=');
        new QTreeWidgetItem(list, {AnsiQ(row.substr(0, eq)), AnsiQ(eq == AnsiString::npos ? AnsiString() : row.substr(eq + 1))});
    }
}

std::vector<AnsiString> NameValueRows(const QTreeWidget* list) {
    std::vector<AnsiString> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.push_back(QAnsi(list->topLevelItem(i)->text(0)) + "=" + QAnsi(list->topLevelItem(i)->text(1)));
    return rows;
}

QHBoxLayout* EditorButtonBar(std::initializer_list<QPushButton*> buttons) {
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : buttons) bar->addWidget(b);
    bar->addStretch();
    return bar;
}

QDialogButtonBox* EditorDialogButtons(QDialog* dialog, int helpTopic, std::function<void()> accepted) {
    auto* box = new QDialogButtonBox(dialog);
    box->addButton(Q("&OK"), QDialogButtonBox::AcceptRole)->setObjectName("Przycisk_OK");
    box->addButton(Q("&Anuluj"), QDialogButtonBox::RejectRole)->setObjectName("Przycisk_Anuluj");
    box->addButton(Q("&Pomoc"), QDialogButtonBox::HelpRole)->setObjectName("Przycisk_Pomoc");
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, std::move(accepted));
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(box, &QDialogButtonBox::helpRequested, dialog, [helpTopic] { foundation::OpenHelpTopic(helpTopic); });
    return box;
}

void AddCloseAndHelp(QDialog* dialog, QBoxLayout* layout, int helpTopic) {
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    QPushButton* close = EditorButton(dialog, "Przycisk_OK", "&Zamknij");
    QPushButton* help = EditorButton(dialog, "Przycisk_Pomoc", "&Pomoc");
    bottom->addWidget(close);
    bottom->addWidget(help);
    layout->addLayout(bottom);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(help, &QPushButton::clicked, dialog, [helpTopic] { foundation::OpenHelpTopic(helpTopic); });
}

void Refuse(QWidget* owner, const char* text) { foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", text, owner); }

std::string FillMessage(std::string message, const AnsiString& value) {
    const size_t at = message.find("%s");
    if (at != std::string::npos) message.replace(at, 2, platform::AnsiToQString(value).toStdString());
    return message;
}

AnsiString AnsiOf(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

QString AnsiQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
AnsiString QAnsi(const QString& text) { return platform::QStringToAnsi(text); }

} // namespace settings::ui
