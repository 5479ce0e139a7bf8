// The small docked tools: the colour palette ("TBT_Palette"), the multi-clipboard
// ("TBT_MultiClipB") and the Unicode text panel ("TBT_UnicodeEditorek").
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "foundation/ui/color_picker.h"
#include "panels/palette.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPoint;
class QPlainTextEdit;
class QTableWidget;
class QTimer;
class QToolBar;

namespace platform {
class TSystemHotKey;
}

namespace panels::ui {

class TPalette_Frame : public QWidget {
public:
    explicit TPalette_Frame(QWidget* parent = nullptr);
    ~TPalette_Frame() override;

    void Okresl_Palety();
    void LoadPalette(const AnsiString& path);
    // False (and the error shown) when the file could not be written.
    bool SavePalette(const AnsiString& name);
    void FillPalette(const std::vector<AnsiString>& colours);
    std::vector<AnsiString> Colours() const;
    void ShowColour(const AnsiString& hex);

    AnsiString PaletteFolder;
    AnsiString CurrentPaletteName;
    AnsiString CurrentColour = "FFFFFF";
    QComboBox* LST_Palettes = nullptr;
    QTableWidget* Grid = nullptr;
    QLabel* PNL_Color = nullptr;
    QLabel* LBL_Color = nullptr;
    // The screen picker: the button starts it; the button again, or its hot key pressed
    // over any window (Main/PipetaHotKey, with the Windows key when Main/Pipeta_UseWinKey
    // is on), stops it.
    QAction* BTN_PickColor = nullptr;
    QTimer* TIM_Picker = nullptr;
    // In the palette window of the colour buttons ("FRM_Palette"): the use button gives the
    // colour to the window instead of inserting it.
    bool Floating = false;
    QAction* BTN_Kol_Wstaw = nullptr;
    QAction* BTN_Kol_Use = nullptr;
    void BTN_Kol_UseClick();

private:
    void PickColourUnderPointer();
    void StopPickerByHotKey();
    std::unique_ptr<platform::TSystemHotKey> pickerHotKey_;
    void AddColour();
    void DeleteColour();
    void InsertColour();
    void NewPalette();
    void ImportFile(const char* title, const char* filter, bool css);
    void Sort(bool byBrightness);
};

// The palette window that the colour buttons of dialogs and inspectors open.
class TFRM_Palette : public foundation::TPaletteForm {
public:
    explicit TFRM_Palette(QWidget* owner = nullptr);
    TPalette_Frame* Palette_Frame1 = nullptr;
};

class TMultiClip_Frame : public QWidget {
public:
    explicit TMultiClip_Frame(QWidget* parent = nullptr);
    void RefreshClipsList();
    // The selected entry's text; nullopt without a selection.
    std::optional<AnsiString> SelectedText() const;
    // The '&' offsets of its references that are text.
    std::vector<size_t> SelectedLiterals() const;
    // Right click on an entry: the main window's insert-with-conversion commands, on that entry.
    void PopupInsertAs(const QPoint& globalPos);
    QListWidget* LST_ClipsList = nullptr;
    QPlainTextEdit* DCMEM_Preview = nullptr;
    QMenu* PMNU_InsertAs = nullptr;

private:
    int SelectedIndex() const;
    void Paste();
};

class TUnicodeEditorek_Frame : public QWidget {
public:
    explicit TUnicodeEditorek_Frame(QWidget* parent = nullptr);
    ~TUnicodeEditorek_Frame() override;
    QPlainTextEdit* MEM_Unicode = nullptr;

    void BTN_GetEditorTextClick();
    void BTN_SetEditorTextClick();
};

// Registers the three tools, makes the palette window the colour buttons' picker and starts
// feeding the ring from the program's own copies.
void RegisterSmallPanels();

} // namespace panels::ui
