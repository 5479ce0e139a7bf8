/*
 * Shows facts about files as rows of caption and value, built once in the constructor from what
 * GatherFileProperties returned. Which rows appear depends on the number of items, on the folder
 * flag and on whether something could not be read. Each value label carries an object name, and
 * Value finds the shown text again by that name.
 */
#include "app/ui/file_properties_dialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "app/ui/explorer_panel_shared.h"
#include "documents/ui/file_list_model.h"
#include "foundation/escaping.h"

namespace app {

TFRM_FileProperties::TFRM_FileProperties(const std::vector<AnsiString>& paths, QWidget* parent)
    : QDialog(parent), Info(GatherFileProperties(paths)) {
    setObjectName("TFRM_FileProperties");
    setWindowTitle(TrQ("Właściwości"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    const auto row = [&](const char* name, const QString& caption, const QString& value) {
        auto* label = new QLabel(value, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(caption, label);
    };
    // Name, place, time and permissions describe a single item; three selected items give their
    // count, the size and the contents row instead.
    if (Info.count == 1) {
        row("LBL_Name", TrQ("Nazwa:"), ToQ(Info.name));
        row("LBL_Folder", TrQ("Położenie:"), ToQ(Info.folder));
        row("LBL_Kind", TrQ("Rodzaj:"), Info.isFolder ? TrQ("folder") : TrQ("plik"));
    } else {
        row("LBL_Kind", TrQ("Rodzaj:"), TrQ("zaznaczone elementy: %1").arg(Info.count));
    }
    row("LBL_Size", TrQ("Rozmiar:"), documents::ui::ByteCountInWords(static_cast<std::int64_t>(Info.bytes)));
    if (Info.isFolder || Info.count > 1)
        row("LBL_Contents", TrQ("Zawartość:"),
            TrQ("plików: %1, folderów: %2").arg(Info.files).arg(Info.folders));
    if (Info.count == 1) {
        row("LBL_Modified", TrQ("Zmodyfikowany:"),
            QLocale().toString(QDateTime::fromSecsSinceEpoch(Info.modified), QLocale::LongFormat));
        row("LBL_Permissions", TrQ("Uprawnienia:"), QString::fromLatin1(Info.permissions.c_str()));
    }
    if (Info.unreadable)
        row("LBL_Unreadable", TrQ("Uwaga:"), TrQ("części elementów nie można odczytać; podane wartości są niepełne"));
    // The Close button has the reject role, so a click arrives as rejected, not accepted.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// A row left out for this selection, such as LBL_Name with several items, gives an empty string.
QString TFRM_FileProperties::Value(const char* row) const {
    const auto* label = findChild<QLabel*>(QString::fromLatin1(row));
    return label ? label->text() : QString();
}

} // namespace app
