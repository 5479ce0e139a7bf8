// The text properties dialog (TCzcionkaDlg): size, faces, colour, alignment, weight, slant and
// decoration of a SPAN, DIV or P element, with phrase elements around the text.
#pragma once

#include <array>

#include "dialogs/text_properties.h"
#include "dialogs/ui/tag_dialog.h"

class QCheckBox;
class QListWidget;
class QRadioButton;
class QTabWidget;

namespace dialogs::ui {

class TCzcionkaDlg : public TTagDialog {
public:
    explicit TCzcionkaDlg(QWidget* parent = nullptr);
    void LoadTag(const TTag&) override {}

    QComboBox *LST_Size = nullptr, *LST_Unit = nullptr, *LST_Czcionka = nullptr;
    QToolButton* Lista_Kolor = nullptr;
    QListWidget* LST_Faces = nullptr;
    QToolButton *BTN_Bold = nullptr, *BTN_I = nullptr, *BTN_U = nullptr, *BTN_S = nullptr;
    QToolButton *CHK_left = nullptr, *CHK_Center = nullptr, *CHK_Right = nullptr, *CHK_Justify = nullptr;
    QRadioButton *Check_Span = nullptr, *Check_Div = nullptr, *CHK_P = nullptr;
    QTabWidget* PGC_Options = nullptr;
    std::array<QCheckBox*, kPhraseCount> Phrases{};

    bool HasColour = false;
    foundation::TColor Colour = 0;
    TTextPropertiesResult Result;
    void BTN_DodajClick();
    // The fields as the logic reads them.
    TTextProperties Fields() const;

protected:
    bool BuildTag() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowColour();
};

} // namespace dialogs::ui
