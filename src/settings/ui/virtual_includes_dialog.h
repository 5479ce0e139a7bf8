// The forced includes of one document (TFRM_VirtualIncludes): JavaScript files, PHP files
// and folders, CSS files the program treats as included. It edits the lists it is given;
// the opener keeps or stores them.
#pragma once

#include <vector>

#include <QDialog>

#include "settings/virtual_includes.h"

class QTreeWidget;

namespace settings::ui {

class TFRM_VirtualIncludes : public QDialog {
public:
    explicit TFRM_VirtualIncludes(QWidget* parent = nullptr);
    // The lists to edit (none: the dialog shows nothing and OK changes nothing).
    void SetIncludes(documents::TFileObjectVirtualIncludes* includes);
    // Adds chosen paths of a kind (files already listed are skipped).
    void AddPaths(const std::vector<AnsiString>& paths, TIncludeKind kind);
    void BTN_DelClick();
    void BTN_ClearClick();
    void OKButtonClick();
    QTreeWidget* LST_VirtualIncludes = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddIncludeFiles(const char* title, const QString& filter, TIncludeKind kind);
    std::vector<TIncludeRow> Rows() const;
    void Show(const std::vector<TIncludeRow>& rows);
    documents::TFileObjectVirtualIncludes* includes_ = nullptr;
};

// Shows the dialog for the lists; true when they were changed (OK).
bool EditVirtualIncludes(QWidget* parent, documents::TFileObjectVirtualIncludes& includes);

} // namespace settings::ui
