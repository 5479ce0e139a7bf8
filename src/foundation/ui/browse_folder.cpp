// The folder browser over Qt's folder dialog.
#include "foundation/ui/browse_folder.h"

#include <vector>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>

#include "foundation/files.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace foundation {

namespace {

QString Native(const AnsiString& path) {
    return QString::fromStdString(platform::AnsiToNativePath(path));
}

} // namespace

AnsiString RootFolderPath(TSHFolders root) {
    auto ansi = [](const QString& p) { return platform::NativeToAnsiPath(p.toStdString()); };
    switch (root) {
    case TSHFolders::foDesktopExpanded: return {};
    case TSHFolders::foDesktop:
    case TSHFolders::foDesktopDirectory: return ansi(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    case TSHFolders::foPersonal: return ansi(QDir::homePath());
    case TSHFolders::foMyComputer: return "/";
    }
    return {};
}

AnsiString ShortenPathForStatus(const AnsiString& path, size_t limit) {
    std::vector<AnsiString> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == AnsiString::npos ? AnsiString::npos : slash - start));
        if (slash == AnsiString::npos) break;
        start = slash + 1;
    }
    auto join = [&] {
        AnsiString out;
        for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
        return out;
    };
    if (parts.size() < 3 || path.size() <= limit) return path;
    parts[1] = "...";
    while (join().size() > limit && parts.size() > 3) parts.erase(parts.begin() + 2);
    return join();
}

void TBrowseFolder::SetCustomButtonEnabled(bool enabled) {
    CustomButtonEnabled = enabled;
    if (button_) button_->setEnabled(enabled);
}

void TBrowseFolder::SetCustomButtonCaption(const QString& caption) {
    CustomButtonCaption = caption;
    if (button_) button_->setText(caption);
}

void TBrowseFolder::SelectionChanged(QFileDialog& dialog, const QString& path) {
    current_ = platform::NativeToAnsiPath(path.toStdString());
    if (status_) status_->setText(platform::AnsiToQString(ShortenPathForStatus(current_)));
    const bool fileSystem = !path.isEmpty() && QFileInfo(path).isDir();
    if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = box->button(QDialogButtonBox::Open)) ok->setEnabled(fileSystem);
    }
    if (SyncCustomButton && button_) button_->setEnabled(fileSystem);
    if (OnSelectionChanged) OnSelectionChanged(*this, dialog, current_);
}

bool TBrowseFolder::Execute() {
    QFileDialog dialog(owner_, Title);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    const AnsiString root = RootFolderPath(RootFolder);
    if (!Directory.empty() && DirExistsSafe(Directory)) {
        dialog.setDirectory(Native(Directory));
        current_ = Directory;
    } else {
        // A folder that does not exist: the root, nothing selected.
        dialog.setDirectory(root.empty() ? QDir::rootPath() : Native(root));
        current_.clear();
    }
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (ShowPathInStatusArea || (Flags & bfStatusText)) {
        status_ = new QLabel(&dialog);
        status_->setObjectName("StatusLine");
        status_->setText(platform::AnsiToQString(ShortenPathForStatus(current_)));
        if (grid) grid->addWidget(status_, grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (CustomButtonVisible) {
        button_ = new QPushButton(CustomButtonCaption, &dialog);
        button_->setObjectName("CustomButton");
        button_->setFixedSize(customButtonWidth_, 23);
        button_->setEnabled(CustomButtonEnabled);
        QObject::connect(button_, &QPushButton::clicked, &dialog, [this, &dialog] {
            if (OnCustomButtonClick) OnCustomButtonClick(*this, dialog);
        });
        if (grid) grid->addWidget(button_, grid->rowCount(), 0, 1, 1, Qt::AlignLeft);
    }
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog,
                     [this, &dialog](const QString& path) { SelectionChanged(dialog, path); });
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog,
                     [this, &dialog](const QString& path) { SelectionChanged(dialog, path); });
    if (OnInitialized) OnInitialized(*this, dialog);
    const bool chosen = platform::RunModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (chosen) {
        Directory = platform::NativeToAnsiPath(dialog.selectedFiles().front().toStdString());
        current_ = Directory;
    }
    status_ = nullptr;
    button_ = nullptr;
    return chosen;
}

} // namespace foundation
