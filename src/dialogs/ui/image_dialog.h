// The image dialog (TGrafikaDlg): the image's location with a preview that gives its natural size,
// size and spacing (as attributes or as style), ALT and TITLE, the map name and the swap effect.
// The IMG tag is built by the image logic.
#pragma once

#include "dialogs/image_markup.h"
#include "dialogs/ui/tag_dialog.h"

class QCheckBox;
class QLabel;
class QScrollArea;
class QSpinBox;

namespace dialogs::ui {

class TGrafikaDlg : public TTagDialog {
public:
    explicit TGrafikaDlg(QWidget* parent = nullptr);
    ~TGrafikaDlg() override;

    QComboBox* Edit_Relacja = nullptr;
    QPushButton* Przycisk_Otworz = nullptr;
    QLineEdit* Edit_Alt = nullptr;
    QLineEdit* EDT_Title = nullptr;
    QPushButton* BTN_Opis_Kopiuj = nullptr;
    QCheckBox* CHK_Alt_Complete = nullptr;
    QSpinBox* Spin_width = nullptr;
    QSpinBox* Spin_height = nullptr;
    QCheckBox* CHK_Width_proc = nullptr;
    QCheckBox* CHK_Height_proc = nullptr;
    QPushButton* BTN_Recalc = nullptr;
    QSpinBox* Spin_hspace = nullptr;
    QSpinBox* Spin_vspace = nullptr;
    QLabel* Label12 = nullptr;
    QComboBox* Edit_Usemap = nullptr;
    QPushButton* Przycisk_Inne_Mapa = nullptr;
    QCheckBox* CHK_RollOver = nullptr;
    QComboBox* EDT_RollOver = nullptr;
    QPushButton* BTN_SelectRollover = nullptr;
    QCheckBox* CHK_AttrsAsStyle = nullptr;
    QScrollArea* ScrollBox = nullptr;
    QLabel* IMG_Preview = nullptr;
    QPushButton* BTN_PreviewImage = nullptr;
    QPushButton* BTN_ImageProportional = nullptr;

    // The image-map markup to go after the image (none built from this dialog here).
    AnsiString MapText;
    // The re-edited tag had an empty ALT.
    bool LoadedEmptyAlt = false;

    void LoadTag(const TTag& tag) override;
    // The fields as the logic sees them.
    TGrafikaFields Fields() const;

    void Zaladuj_Grafike(const AnsiString& location);
    void Zaladuj_Podglad(const AnsiString& location, bool autoSize);
    void Edit_RelacjaChange();
    void Przycisk_OtworzClick();
    void BTN_SelectRolloverClick();
    void CHK_Alt_CompleteClick();
    void CHK_Width_procClick();
    void CHK_Height_procClick();
    void Edit_UsemapDropDown();
    void Przycisk_Inne_MapaClick();
    void BTN_PreviewImageClick();
    void BTN_ImageProportionalClick();

protected:
    bool BuildTag() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPixmap* picture_ = nullptr;
    // A drag in the preview moves a picture larger than the box: where it started, in
    // screen points, and the scroll position then.
    bool dragging_ = false;
    QPoint dragFrom_, dragScroll_;
    bool PreviewScrolls() const;
    QString autoAlt_, autoTitle_;
    void ClearPreview();
    void SetPreview(const QPixmap& pixmap, bool autoSize);
};

} // namespace dialogs::ui
