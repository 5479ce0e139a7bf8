// The gallery wizard's settings (TfrmGallery): loading and storing them, and the settings a generation takes.
#include "images/ui/gallery_wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>

#include "foundation/global_options.h"
#include "images/image_files.h"
#include "images/ui/wizard_widgets.h"
#include "images/wizard_settings.h"

namespace images::ui {

namespace {

// LoadSettings and SaveSettings must use the same section and key names; a name changed on one
// side makes the stored value fall back to its default.
constexpr const char* kGalleryWizardSettingsSection = "Gallery";

} // namespace

// Fills the controls from the stored values, each with its own default for a missing key. The
// three colours go into fields, since their buttons only display them. The order matters near the
// end, where one choice overrides another and the enabling rules are applied.
void TfrmGallery::LoadSettings()
{
    const bool w = true;
    auto box = [&](QCheckBox* b, const char* name, bool def) { b->setChecked(ReadBoolValue(kGalleryWizardSettingsSection, name, def, w)); };
    auto text = [&](QLineEdit* e, const char* name, const char* def) { e->setText(QA(ReadStringValue(kGalleryWizardSettingsSection, name, def, w))); };
    // Formats are stored as text and looked up in the list. The upper-casing lets a stored "jpg"
    // find the item "JPG", because findText compares case by default. A text that is not in the
    // list leaves the current selection alone.
    auto format = [&](QComboBox* c, const char* name, const char* def) {
        const int at = c->findText(QA(ReadStringValue(kGalleryWizardSettingsSection, name, def, w)).toUpper());
        if (at >= 0)
            c->setCurrentIndex(at);
    };
    box(cbRecurse, "RecurseSubDirs", true);
    box(cbBMP, "AddBMP", false);
    box(cbGIF, "AddGIF", true);
    box(cbPNG, "AddPNG", true);
    box(cbJPG, "AddJPG", true);
    seBorder->setValue(ReadIntegerValue(kGalleryWizardSettingsSection, "TableBorder", 0, w));
    box(cbBkgrColor, "UseTableColor", false);
    // Colours are unsigned 32-bit values but are stored as signed integers. The casts here and in
    // SaveSettings keep the bits, so a colour with its top bit set is stored as a negative number
    // and comes back unchanged.
    tableColour_ = std::uint32_t(ReadIntegerValue(kGalleryWizardSettingsSection, "BackgroundColor", int(kGalleryNoColour), w));
    emptyColour_ = std::uint32_t(ReadIntegerValue(kGalleryWizardSettingsSection, "EmptySpaceColor", int(kGalleryNoColour), w));
    pngColour_ = std::uint32_t(ReadIntegerValue(kGalleryWizardSettingsSection, "TransparentPNGColor", int(kGalleryNoColour), w));
    // The buttons can be painted only now, when the three colour fields hold their loaded values.
    PaintColourButton(btnBkgrColor, tableColour_);
    PaintColourButton(btnTNColor, emptyColour_);
    PaintColourButton(btnPNGColor, pngColour_);
    box(cbBkgrFile, "UseBackgroundImage", false);
    text(edBkgrFile, "BackgroundImage", "");
    box(cbTDBkgr, "TDBackground", false);
    seHeight->setValue(ReadIntegerValue(kGalleryWizardSettingsSection, "ThumbnailHeight", 80, w));
    seWidth->setValue(ReadIntegerValue(kGalleryWizardSettingsSection, "ThumbnailWidth", 80, w));
    box(cbAddColor, "FillEmptySpaceWithColor", false);
    // Set as free text and not by index, so a target name that is missing from the list is
    // restored too.
    comTarget->setEditText(QA(ReadStringValue(kGalleryWizardSettingsSection, "Target", "", w)));
    box(cbIncludeDesc, "IncludeDescription", true);
    box(cbIncludeName, "IncludeNameInDesc", true);
    box(cbIncludeSize, "IncludeSizeInDesc", true);
    box(cbIncludeDim, "IncludeDimInDesc", false);
    box(cbIncludeNumber, "IncludeIndexInDesc", true);
    box(cbIncludeAlt, "IncludeHint", true);
    box(cbAltIncludeName, "IncludeNameInHint", true);
    box(cbAltIncludeSize, "IncludeSizeInHint", true);
    box(cbAltIncludeDim, "IncludeDimInHint", false);
    box(cbAltIncludeNumber, "IncludeIndexInHint", true);
    (ReadBoolValue(kGalleryWizardSettingsSection, "ModifyInputFiles", false, w) ? rbSaveFiles : rbDontModifyFiles)->setChecked(true);
    format(comFileFormat, "InputFileFormat", "");
    format(comTNFormat, "OutputFileFormat", "JPG");
    box(cbSaveBig, "MoveInputFiles", true);
    tbarCompression->setValue(ReadIntegerValue(kGalleryWizardSettingsSection, "JPEGCompression", 0, w));
    box(cbProgressive, "SaveProgressiveJPEG", false);
    // An index of -1 means no selection in a combo box, so it is allowed through. Larger values
    // are pulled back to the last permitted index: a stored 15 becomes 11.
    comPalette->setCurrentIndex(std::clamp(ReadIntegerValue(kGalleryWizardSettingsSection, "GIFPalette", 11, w), -1, 11));
    comDithering->setCurrentIndex(std::clamp(ReadIntegerValue(kGalleryWizardSettingsSection, "GIFDithering", 0, w), -1, 6));
    text(edSaveFilesToFolder, "MoveInputFilesTo", "");
    text(edSaveTNToFolder, "SaveOutputFilesTo", "");
    (ReadBoolValue(kGalleryWizardSettingsSection, "CreateGalleryAsFile", true, w) ? rbExportToFile : rbExportPaste)->setChecked(true);
    text(edGalleryFilePath, "GalleryOutputPath", "");
    box(cbLinkCSS, "LinkCSS", false);
    box(cbExportCSS, "CopyCSS", false);
    text(edCSS, "CSSPath", "");
    box(cbCreateSubDocs, "CreateSubDocs", true);
    text(edPrevBtn, "PrevBtn", "");
    text(edNextBtn, "NextBtn", "");
    text(edGalleryBtn, "GalleryBtn", "");
    text(edFirstBtn, "FirstBtn", "");
    text(edLastBtn, "LastBtn", "");
    box(cbPNGColor, "UsePNGColor", false);
    const int mode = ReadIntegerValue(kGalleryWizardSettingsSection, "ButtonsMode", 1, w);
    // Unlike the clamped lists, a value out of range returns to the default and not to the nearest
    // end: 7 gives 1, where clamping would give 2. A stored -1 gives 1 as well.
    comButtonsMode->setCurrentIndex(mode >= 0 && mode <= 2 ? mode : 1);
    box(cbTransparent, "GIFThumbnailsTransparent", false);
    edFromFolder->setText(QA(EnsureTrailingBackslash(ReadStringValue(kGalleryWizardSettingsSection, "InputFolder", "", w))));
    // A lone slash stands for no folder here, so the field is shown empty.
    if (edFromFolder->text() == "/")
        edFromFolder->clear();
    // The two default patterns carry different prefixes, so a big picture and its thumbnail differ
    // in name for the same %n.
    text(edBigFileName, "BigFileName", "big_%n");
    text(edTNFileName, "TNFileName", "tn_%n");
    comScaleMode->setCurrentIndex(std::clamp(ReadIntegerValue(kGalleryWizardSettingsSection, "ScaleMode", 1, w), -1, 3));
    box(cbGrayScale, "Grayscale", false);
    box(cbDontRegenerate, "DontRegenerate", false);
    // Saving the input files implies the big-file option, whatever was stored for it: with
    // ModifyInputFiles true and MoveInputFiles false, the box still ends up checked. This has to
    // follow the reading of both values.
    if (rbSaveFiles->isChecked())
        cbSaveBig->setChecked(true);
    // Comes last, when the controls hold their final values, because what is enabled depends on
    // them.
    ApplyEnablingRules();
}

// Writes the same keys that LoadSettings reads; BTN_EndClick calls it before the closing
// questions. The writes share one try block, so an exception in one of them skips all that follow
// it, and closing the wizard goes on regardless.
void TfrmGallery::SaveSettings()
{
    try {
        // The key comes first here, while the lambdas of LoadSettings take the control first.
        auto box = [](const char* name, QCheckBox* b) { WriteBoolValue(kGalleryWizardSettingsSection, name, b->isChecked()); };
        auto text = [](const char* name, const QString& t) { WriteStringValue(kGalleryWizardSettingsSection, name, A(t)); };
        box("RecurseSubDirs", cbRecurse);
        box("AddBMP", cbBMP);
        box("AddGIF", cbGIF);
        box("AddPNG", cbPNG);
        box("AddJPG", cbJPG);
        WriteIntegerValue(kGalleryWizardSettingsSection, "TableBorder", seBorder->value());
        box("UseTableColor", cbBkgrColor);
        WriteIntegerValue(kGalleryWizardSettingsSection, "BackgroundColor", int(tableColour_));
        WriteIntegerValue(kGalleryWizardSettingsSection, "EmptySpaceColor", int(emptyColour_));
        WriteIntegerValue(kGalleryWizardSettingsSection, "TransparentPNGColor", int(pngColour_));
        box("UseBackgroundImage", cbBkgrFile);
        text("BackgroundImage", edBkgrFile->text());
        box("TDBackground", cbTDBkgr);
        WriteIntegerValue(kGalleryWizardSettingsSection, "ThumbnailHeight", seHeight->value());
        WriteIntegerValue(kGalleryWizardSettingsSection, "ThumbnailWidth", seWidth->value());
        box("FillEmptySpaceWithColor", cbAddColor);
        text("Target", comTarget->currentText());
        box("IncludeDescription", cbIncludeDesc);
        box("IncludeNameInDesc", cbIncludeName);
        box("IncludeSizeInDesc", cbIncludeSize);
        box("IncludeDimInDesc", cbIncludeDim);
        box("IncludeIndexInDesc", cbIncludeNumber);
        box("IncludeHint", cbIncludeAlt);
        box("IncludeNameInHint", cbAltIncludeName);
        box("IncludeSizeInHint", cbAltIncludeSize);
        box("IncludeDimInHint", cbAltIncludeDim);
        box("IncludeIndexInHint", cbAltIncludeNumber);
        // One flag stores the pair of radio buttons: when it is false, LoadSettings checks
        // rbDontModifyFiles.
        WriteBoolValue(kGalleryWizardSettingsSection, "ModifyInputFiles", rbSaveFiles->isChecked());
        // The visible text is stored, not the index, so the formats may change their order in the
        // list without changing what a stored choice means.
        text("InputFileFormat", comFileFormat->currentText());
        text("OutputFileFormat", comTNFormat->currentText());
        box("MoveInputFiles", cbSaveBig);
        WriteIntegerValue(kGalleryWizardSettingsSection, "JPEGCompression", tbarCompression->value());
        box("SaveProgressiveJPEG", cbProgressive);
        // Palette and dithering are stored by position. Inserting or moving an item in either list
        // would give stored numbers another meaning, and a longer list also needs a wider clamp in
        // LoadSettings.
        WriteIntegerValue(kGalleryWizardSettingsSection, "GIFPalette", comPalette->currentIndex());
        WriteIntegerValue(kGalleryWizardSettingsSection, "GIFDithering", comDithering->currentIndex());
        text("MoveInputFilesTo", edSaveFilesToFolder->text());
        text("SaveOutputFilesTo", edSaveTNToFolder->text());
        WriteBoolValue(kGalleryWizardSettingsSection, "CreateGalleryAsFile", rbExportToFile->isChecked());
        text("GalleryOutputPath", edGalleryFilePath->text());
        box("LinkCSS", cbLinkCSS);
        box("CopyCSS", cbExportCSS);
        text("CSSPath", edCSS->text());
        box("CreateSubDocs", cbCreateSubDocs);
        text("PrevBtn", edPrevBtn->text());
        text("NextBtn", edNextBtn->text());
        text("GalleryBtn", edGalleryBtn->text());
        text("FirstBtn", edFirstBtn->text());
        text("LastBtn", edLastBtn->text());
        box("UsePNGColor", cbPNGColor);
        WriteIntegerValue(kGalleryWizardSettingsSection, "ButtonsMode", comButtonsMode->currentIndex());
        box("GIFThumbnailsTransparent", cbTransparent);
        text("InputFolder", edFromFolder->text());
        text("BigFileName", edBigFileName->text());
        text("TNFileName", edTNFileName->text());
        WriteIntegerValue(kGalleryWizardSettingsSection, "ScaleMode", comScaleMode->currentIndex());
        box("Grayscale", cbGrayScale);
        box("DontRegenerate", cbDontRegenerate);
    } catch (const std::exception&) {
        // Settings that cannot be stored are lost for the next time only.
    }
}

// Takes a snapshot of the controls by value. It reads widgets, so it belongs on the window's
// thread; GeneratePreview calls it before the work begins. CanClose calls it anew for the final
// save, which therefore uses the controls as they are then and not as they were for the preview.
TGallerySettings TfrmGallery::Settings() const
{
    TGallerySettings s;
    // Rows and columns are not among the stored settings, nor are the table's and cells' style,
    // class and id or the figure text. They reach the generator from here but are not kept for the
    // next wizard.
    s.Rows = seRows->value();
    s.Cols = seCols->value();
    s.Border = seBorder->value();
    s.TableStyle = A(edTableStyle->text());
    s.TableClass = A(comTableClass->currentText());
    s.TableId = A(edTableId->text());
    // The switch and its value travel separately here and for the table colour and the PNG colour.
    // The value is passed on even when its box is unchecked, so the reader of these settings has
    // to look at the switch.
    s.UseBkgrFile = cbBkgrFile->isChecked();
    s.BkgrFile = A(edBkgrFile->text());
    s.UseBkgrColor = cbBkgrColor->isChecked();
    s.BkgrColor = tableColour_;
    s.TDBkgr = cbTDBkgr->isChecked();
    s.CreateSubDocs = cbCreateSubDocs->isChecked();
    // Combo box indexes are passed on raw, so this is -1 when nothing is selected.
    s.ButtonsMode = comButtonsMode->currentIndex();
    s.FirstBtn = A(edFirstBtn->text());
    s.PrevBtn = A(edPrevBtn->text());
    s.GalleryBtn = A(edGalleryBtn->text());
    s.NextBtn = A(edNextBtn->text());
    s.LastBtn = A(edLastBtn->text());
    s.LinkCSS = cbLinkCSS->isChecked();
    s.ExportCSS = cbExportCSS->isChecked();
    s.CSS = A(edCSS->text());
    s.GalleryFilePath = A(edGalleryFilePath->text());
    // False means that rbDontModifyFiles is chosen; the pair needs no second flag.
    s.SaveFiles = rbSaveFiles->isChecked();
    s.FileFormat = A(comFileFormat->currentText());
    s.SaveBig = cbSaveBig->isChecked();
    s.SaveFilesToFolder = A(edSaveFilesToFolder->text());
    s.BigFileName = A(edBigFileName->text());
    s.TNFormat = A(comTNFormat->currentText());
    s.SaveTNToFolder = A(edSaveTNToFolder->text());
    s.TNFileName = A(edTNFileName->text());
    s.ThumbWidth = seWidth->value();
    s.ThumbHeight = seHeight->value();
    s.ScaleMode = comScaleMode->currentIndex();
    s.EmptyColor = emptyColour_;
    s.Transparent = cbTransparent->isChecked();
    s.GrayScale = cbGrayScale->isChecked();
    s.DontRegenerate = cbDontRegenerate->isChecked();
    s.Target = A(comTarget->currentText());
    // The description and the alternative text have the same four parts, name, size, dimensions
    // and number, each with its own switch. A new part needs a pair of boxes, a pair of fields
    // here and two stored keys.
    s.IncludeDesc = cbIncludeDesc->isChecked();
    s.DescName = cbIncludeName->isChecked();
    s.DescSize = cbIncludeSize->isChecked();
    s.DescDim = cbIncludeDim->isChecked();
    s.DescNumber = cbIncludeNumber->isChecked();
    s.IncludeAlt = cbIncludeAlt->isChecked();
    s.AltName = cbAltIncludeName->isChecked();
    s.AltSize = cbAltIncludeSize->isChecked();
    s.AltDim = cbAltIncludeDim->isChecked();
    s.AltNumber = cbAltIncludeNumber->isChecked();
    s.FigureText = A(EDT_Rys_Desc->text());
    s.TDStyle = A(edTDStyle->text());
    s.TDClass = A(edTDClass->currentText());
    s.TDId = A(edTDId->text());
    s.JpegCompression = tbarCompression->value();
    s.Progressive = cbProgressive->isChecked();
    s.GifPalette = comPalette->currentIndex();
    s.GifDither = comDithering->currentIndex();
    s.UsePNGColor = cbPNGColor->isChecked();
    s.PNGColor = pngColour_;
    // Both texts come from members of the wizard and not from a control read here.
    s.MetaText = MetaText;
    s.Title = Title;
    // A program-wide option and not a choice of the wizard; it is read at each call, so a change
    // counts from the next run.
    s.LowerCaseLinks = foundation::Links_small_caps;
    return s;
}

} // namespace images::ui
