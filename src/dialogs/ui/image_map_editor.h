// The image-map editor (TFRM_MapEdt): a picture with rectangles, circles and polygons drawn over it
// at a zoom factor, the map's name, default link and style, and each area's link, texts and
// attributes. The model, the markup and the gestures are the map logic's.
#pragma once

#include "dialogs/map_model.h"
#include "dialogs/ui/tag_dialog.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QScrollArea;
class QStatusBar;
class QTabWidget;

namespace dialogs::ui {

class TMapPaintBox;

// A ruler along one edge of the drawing surface: marks in the chosen unit at the zoom's
// scale, moved with the surface's scrolling, and a hair line where the mouse is.
class TMapRuler : public QWidget {
public:
    enum TUnit { rulPixels, rulCentimetres, rulMillimetres, rulInches };
    TMapRuler(Qt::Orientation orientation, QWidget* parent);
    Qt::Orientation Orientation() const { return orientation_; }
    void SetUnits(TUnit units);
    TUnit Units() const { return units_; }
    // In percent: the zoom factor times 100.
    void SetScale(int percent);
    int Scale() const { return scale_; }
    // The surface's first visible pixel along the ruler.
    void SetOffset(int offset);
    int Offset() const { return offset_; }
    // The mouse along the ruler in surface pixels; -1 hides the line.
    void SetHairLine(int position);
    int HairLine() const { return hair_; }
    // The length of one unit on the screen at the current scale.
    double PixelsPerUnit() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation orientation_;
    TUnit units_ = rulPixels;
    int scale_ = 100;
    int offset_ = 0;
    int hair_ = -1;
};

class TFRM_MapEdt : public TTagDialog {
public:
    explicit TFRM_MapEdt(QWidget* parent = nullptr);
    ~TFRM_MapEdt() override;

    QToolButton *BTN_Select = nullptr, *BTN_Rect = nullptr, *BTN_Circle = nullptr, *BTN_Irregular = nullptr;
    QPushButton *BTN_Remove = nullptr, *BTN_Clear = nullptr;
    QListWidget* LST_Areas = nullptr;
    QTabWidget* DCGRP_Map = nullptr;
    QWidget *DCBAR_GeneralMap = nullptr, *DCBAR_Pic = nullptr, *DCBAR_AreaSettings = nullptr;
    QLineEdit* EDT_MapName = nullptr;
    QComboBox* LST_URLe = nullptr;
    QPushButton* Przycisk_Otworz = nullptr;
    QComboBox* Edit_Relacja = nullptr;
    QPushButton* BTN_Obrazek = nullptr;
    QLineEdit* EDT_Alt = nullptr;
    QCheckBox* CHK_Map_ToClip = nullptr;
    QLabel* LBL_Map_Img_Desc = nullptr;
    QLineEdit* EDT_Map_Style = nullptr;
    QComboBox* EDT_Map_Class = nullptr;
    QLineEdit* EDT_Map_ID = nullptr;
    QComboBox* LST_Zoom = nullptr;
    QComboBox* LST_RulUnits = nullptr;
    TMapRuler *RulerTop = nullptr, *RulerBottom = nullptr, *RulerLeft = nullptr, *RulerRight = nullptr;
    // The four corners between the rulers show the unit.
    QLabel* RulerCorners[4] = {};
    QToolButton *BTN_Area_Style = nullptr, *BTN_Area_Class = nullptr;
    QScrollArea* SCR_Paint = nullptr;
    TMapPaintBox* MAP_PaintBox = nullptr;
    QComboBox* LST_AreaURL = nullptr;
    QPushButton* BTN_AreaURL = nullptr;
    QLineEdit* EDT_AreaALT = nullptr;
    QPushButton* BTN_Kopiuj_URL = nullptr;
    QLineEdit* EDT_Title = nullptr;
    QPushButton* BTN_Opis_Kopiuj = nullptr;
    QComboBox* Edit_Target = nullptr;
    QPushButton* BTN_AreaOTD = nullptr;
    QLineEdit* EDT_Area_Style = nullptr;
    QComboBox* EDT_Area_Class = nullptr;
    QLineEdit* EDT_Area_Id = nullptr;
    QStatusBar* BAR_Status = nullptr;
    QLabel *StatusClick = nullptr, *StatusPosition = nullptr;

    std::unique_ptr<TMapAreas> Areas;
    TMapGestures Gestures;
    int PictureWidth = 0, PictureHeight = 0;
    bool ReeditMode = false;
    bool FromImageDialog = false;
    AnsiString MarkupText;
    // In re-edit mode: the map's text in the document, from its start tag to its end tag.
    AnsiString ReeditText;

    void LoadTag(const TTag&) override {}
    void ResetMap();
    void LoadPicture(const AnsiString& path);
    void Edit_RelacjaChange();
    void BTN_ObrazekClick();
    void ApplyZoom();
    void SetRulerUnits();
    // The hair lines of the four rulers at a point of the drawing surface.
    void FollowMouse(int x, int y);
    void RefreshAreaList(bool keepFields);
    void StoreMapFields();
    void StoreAreaFields();
    void ShowAreaFields(int index);
    void SetTool(int tool);
    void BTN_RemoveClick();
    void BTN_ClearClick();
    void LST_AreasChange();
    void LoadMapForReedit();

protected:
    bool BuildTag() override;
    void showEvent(QShowEvent* event) override;

private:
    QPixmap* picture_ = nullptr;
    bool programChange_ = false;
    friend class TMapPaintBox;
};

} // namespace dialogs::ui
