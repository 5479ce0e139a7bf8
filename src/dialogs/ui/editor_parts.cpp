#include "dialogs/ui/editor_parts.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "dialogs/ui/style_dialogs.h"
#include "dialogs/ui/tag_dialog.h"
#include "dialogs/value_pickers.h"
#include "documents/message_hooks.h"
#include "foundation/ui/help_topics.h"

namespace dialogs::ui {

TEditorButtons AddMarkupOkButtons(QDialog* dialog, QBoxLayout* root, int defaultMode, const std::function<void(int mode)>& finish,
                                  int helpTopic) {
    TEditorButtons out;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    out.Ok = new QToolButton(dialog);
    out.Ok->setObjectName("Przycisk_OK");
    out.Ok->setText(Q("OK"));
    auto* menu = new QMenu(out.Ok);
    menu->setObjectName("PO_OKBTN");
    static const char* const kItems[3][2] = {{"PMNU_HTMLBIG", "Wstaw w HTML wielkimi literami"},
                                             {"PMNU_HTMLSmall", "Wstaw w HTML małymi literami"},
                                             {"PMNU_XHTML", "Wstaw w XHTML"}};
    for (int mode = 0; mode < 3; ++mode) {
        QAction* item = menu->addAction(Q(kItems[mode][1]));
        item->setObjectName(kItems[mode][0]);
        if (mode == defaultMode) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
        QObject::connect(item, &QAction::triggered, dialog, [finish, mode] { finish(mode); });
    }
    out.Ok->setMenu(menu);
    out.Ok->setPopupMode(QToolButton::MenuButtonPopup);
    out.Cancel = new QPushButton(Q("Anuluj"), dialog);
    out.Cancel->setObjectName("Przycisk_Anuluj");
    auto* help = new QPushButton(Q("Pomoc"), dialog);
    help->setObjectName("Przycisk_Pomoc");
    buttons->addWidget(out.Ok);
    buttons->addWidget(out.Cancel);
    buttons->addWidget(help);
    root->addLayout(buttons);
    out.Ok->setMinimumWidth(out.Cancel->sizeHint().width());
    QObject::connect(out.Ok, &QToolButton::clicked, dialog, [finish] { finish(1); });
    QObject::connect(help, &QPushButton::clicked, dialog, [helpTopic] { foundation::OpenHelpTopic(helpTopic); });
    // Enter that ends an edit in a grid or a field does not press a button of the dialog.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) button->setAutoDefault(false);
    return out;
}

QMenu* FixedSizeMenu(QWidget* owner, const char* name, const std::function<void(QSize size)>& apply) {
    static const QSize kSizes[5] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1280}};
    static const char* const kCaptions[5] = {"640x480", "800x600", "1024x768", "1280x1024", "1600x1280"};
    auto* menu = new QMenu(owner);
    menu->setObjectName(name);
    auto* group = new QActionGroup(menu);
    for (int i = 0; i < 5; ++i) {
        QAction* item = menu->addAction(Q(kCaptions[i]));
        item->setCheckable(true);
        group->addAction(item);
        const QSize size = kSizes[i];
        QObject::connect(item, &QAction::triggered, owner, [apply, size] { apply(size); });
    }
    QAction* fill = menu->addAction(Q("Domyślny rozmiar"));
    fill->setCheckable(true);
    fill->setChecked(true);
    group->addAction(fill);
    QObject::connect(fill, &QAction::triggered, owner, [apply] { apply(QSize()); });
    return menu;
}

void AddStyleRows(QWidget* owner, QFormLayout* form, QWidget* parent, const TStyleRowNames& names, QLineEdit*& style,
                  QComboBox*& classes, QLineEdit*& id, const std::function<const char*()>& tagName,
                  const std::function<void()>& changed) {
    auto withButton = [parent](QWidget* field, const char* name) {
        auto* row = new QHBoxLayout;
        auto* button = new QToolButton(parent);
        button->setObjectName(name);
        button->setText("...");
        row->addWidget(field, 1);
        row->addWidget(button);
        return std::pair{row, button};
    };
    style = new QLineEdit(parent);
    style->setObjectName(names.Style);
    auto [styleRow, styleButton] = withButton(style, names.StyleButton);
    form->addRow(Q("Styl:"), styleRow);
    classes = new QComboBox(parent);
    classes->setObjectName(names.Class);
    classes->setEditable(true);
    classes->setInsertPolicy(QComboBox::NoInsert);
    auto [classRow, classButton] = withButton(classes, names.ClassButton);
    form->addRow(Q("Klasa:"), classRow);
    id = new QLineEdit(parent);
    id->setObjectName(names.Id);
    form->addRow(Q("ID:"), id);
    QLineEdit* styleEdit = style;
    QComboBox* classCombo = classes;
    QObject::connect(styleButton, &QToolButton::clicked, owner, [owner, styleEdit, changed] {
        if (EditInlineStyleOfEdit(styleEdit, owner) && changed) changed();
    });
    QObject::connect(classButton, &QToolButton::clicked, owner, [owner, classCombo, tagName, changed] {
        if (PickClassForCombo(classCombo, tagName(), owner) && changed) changed();
    });
}

void AddFaceRow(QComboBox* font, QListWidget* faces) {
    const QString face = font->currentText();
    if (face.isEmpty()) return;
    std::vector<AnsiString> listed;
    for (int i = 0; i < faces->count(); ++i) listed.push_back(A(faces->item(i)->text()));
    if (FaceListed(listed, A(face))) {
        documents::ShowMessage(documents::TMessageKind::Information, documents::Txt("Informacja"),
                               documents::Txt("Ta czcionka znajduje się już na liście!"));
        return;
    }
    auto* item = new QListWidgetItem(face, faces);
    item->setFont(QFont(face));
}

bool ListKey(QListWidget* list, QKeyEvent* key, const std::function<void()>& remove) {
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
        remove();
        return true;
    }
    if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
        list->selectAll();
        return true;
    }
    return false;
}

} // namespace dialogs::ui
