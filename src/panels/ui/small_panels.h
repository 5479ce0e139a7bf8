// The small docked tools: the colour palette ("TBT_Palette"), the multi-clipboard
// ("TBT_MultiClipB") and the Unicode text panel ("TBT_UnicodeEditorek").
#pragma once

#include <QWidget>

#include "panels/palette.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;
class QTimer;
class QToolBar;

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
    QAction* BTN_PickColor = nullptr;
    QTimer* TIM_Picker = nullptr;

private:
    void AddColour();
    void DeleteColour();
    void InsertColour();
    void NewPalette();
    void ImportFile(const char* title, const char* filter, bool css);
    void Sort(bool byBrightness);
};

class TMultiClip_Frame : public QWidget {
public:
    explicit TMultiClip_Frame(QWidget* parent = nullptr);
    void RefreshClipsList();
    QListWidget* LST_ClipsList = nullptr;
    QPlainTextEdit* DCMEM_Preview = nullptr;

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

// Registers the three tools and starts feeding the ring from the program's own copies.
void RegisterSmallPanels();

} // namespace panels::ui
