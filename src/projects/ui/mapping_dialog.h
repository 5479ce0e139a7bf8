// The mapping dialog (TFRM_MappingProp): one project folder and the address it is served at, one
// publishing entry (server, project folder, server folder), or a server's own preview mapping.
#pragma once

#include <functional>

#include <QDialog>

#include "projects/mapping_check.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace projects::ui {

class TFRM_MappingProp : public QDialog {
public:
    explicit TFRM_MappingProp(QWidget* parent = nullptr);

    void SetServerMappingMode();
    void SetPublishingMode();
    AnsiString GetSelectedServerName() const;
    void SelectServerByName(const AnsiString& name);

    AnsiString ProjectName;
    bool CheckMappingNames = false;
    // The names of the properties dialog's mapping rows (for CheckMappingNames).
    std::vector<AnsiString> ExistingNames;
    std::function<bool(TFRM_MappingProp&, const AnsiString& folder)> OnCheckServerMappingFolder;
    std::function<bool(TFRM_MappingProp&, const AnsiString& remoteFolder, const AnsiString& server)> OnCheckPublishingFolder;
    bool ServerMappingMode = false;
    bool PublishingMode = false;

    QLabel* Label1;
    QLineEdit* EDT_Mapping_Name;
    QComboBox* LST_Servers;
    QToolButton* BTN_AddServer;
    QLabel* LBL_HostName;
    QLineEdit* EDT_MapPreview_From;
    QToolButton* BTN_MapPreview_From;
    QLabel* LBL_HostAdr;
    QLineEdit* EDT_MapPreview_To;

    // The friendly names of the server definitions (installed by the program).
    static void SetServerNames(std::function<std::vector<AnsiString>()> names);
    // Adds a server definition; its name, or empty when the user cancelled.
    static void SetAddServer(std::function<AnsiString(QWidget* owner)> add);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BTN_MapPreview_FromClick();
    void BTN_OKClick();
    TMappingInput Input() const;
};

} // namespace projects::ui
