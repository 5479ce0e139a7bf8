/*
 * Connects the application's file insertion to the dialogs that edit the resulting markup.
 * Installing fills the shared hook table with functions that each build a dialog, prefill it from
 * the file's link or tag, run it modally and turn its state into a TInsertedTag. Leaving a dialog
 * without accepting it gives an empty optional, so a caller must check the result before using it.
 * The hook for the tag at the caret differs: it only changes an attribute and leaves the rest to
 * EditTagAtCursor.
 */
#include "dialogs/ui/insert_file_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>

#include "app/insert_file.h"
#include "dialogs/ui/image_dialog.h"
#include "dialogs/ui/link_dialog.h"
#include "dialogs/ui/embed_dialog.h"
#include "dialogs/ui/tag_dialog.h"
#include "documents/tag_reedit.h"
#include "language/lang_text.h"
#include "language/tag.h"
#include "platform/ui/modal_runner.h"

namespace dialogs::ui {

namespace {

// Parent of the dialogs below. A QPointer turns null when the widget is destroyed, so a later
// dialog gets no parent instead of a dangling one.
QPointer<QWidget> gOwner;

using TResult = std::optional<app::TInsertedTag>;

// The tag in the dialog of its kind; on OK what goes into the page.
TResult EditTag(const language::TTag& tag) {
    // Upper case makes img and IMG take the same branch; a name that is neither IMG nor SCRIPT
    // falls through to TActiveXDlg.
    const AnsiString name = language::UpperText(tag.Name);
    if (name == "IMG") {
        TGrafikaDlg dialog(gOwner);
        dialog.LoadTag(tag);
        if (platform::RunModal(dialog) != QDialog::Accepted) return std::nullopt;
        AnsiString before = dialog.Core.Tag.GetEmptyTag();
        // An image map goes on its own line after the image tag, within the same piece of text.
        if (!dialog.MapText.empty()) before += "\r\n" + dialog.MapText;
        return app::TInsertedTag{{}, before, {}, dialog.Core.WrapPattern};
    }
    if (name == "SCRIPT") {
        TSkryptDlg dialog(gOwner);
        dialog.LoadTag(tag);
        if (platform::RunModal(dialog) != QDialog::Accepted) return std::nullopt;
        // Both script tags go in the first piece and the second stays empty, unlike the object
        // case below, which keeps them apart.
        return app::TInsertedTag{{}, dialog.Core.Tag.GetOpenTag() + dialog.Core.Tag.GetCloseTag(), {}, dialog.Core.WrapPattern};
    }
    // OBJECT and APPLET.
    TActiveXDlg dialog(gOwner);
    dialog.LoadTag(tag);
    if (platform::RunModal(dialog) != QDialog::Accepted) return std::nullopt;
    return app::TInsertedTag{{}, dialog.Core.Tag.GetOpenTag(), dialog.Core.Tag.GetCloseTag(), dialog.Core.WrapPattern};
}

TResult EditLink(const AnsiString& link, const AnsiString& title) {
    TOdnosnikDlg dialog(gOwner);
    language::TTag tag;
    tag.Name = "A";
    tag.AddArgument("HREF", link);
    dialog.LoadTag(tag);
    // The title is the link's text, not an attribute, so it bypasses the tag; the accepted result
    // reads it back from this field, with the user's edits.
    dialog.Edit_Opis->setText(QA(title));
    if (platform::RunModal(dialog) != QDialog::Accepted) return std::nullopt;
    return app::TInsertedTag{A(dialog.Edit_Opis->text()), dialog.Core.Tag.GetOpenTag(), dialog.Core.Tag.GetCloseTag(),
                             dialog.Core.WrapPattern};
}

TResult EditSound(const AnsiString& link) {
    TBgSoundDlg dialog(gOwner);
    dialog.Edit_Src->setText(QA(link));
    if (platform::RunModal(dialog) != QDialog::Accepted) return std::nullopt;
    AnsiString before, after;
    SoundInsertTexts(dialog.Sound, dialog.CHK_EmbedAttach->isChecked(), before, after);
    return app::TInsertedTag{{}, before, after, dialog.Core.WrapPattern};
}

TResult EditMultimedia(const AnsiString& link, const AnsiString& ext) {
    TFRM_Mutlimedia dialog(gOwner);
    dialog.EDT_FilePath->setText(QA(link));
    // Extensions match only in lower case with the dot: ".mov" picks QuickTime, while ".MOV" or
    // ".avi" keeps the dialog's initial choice.
    if (ext == ".rm" || ext == ".ra" || ext == ".rpm") dialog.RAD_Realmedia->setChecked(true);
    else if (ext == ".mov") dialog.RAD_QuickTime->setChecked(true);
    else if (ext == ".dcr") dialog.RAD_ShockWave->setChecked(true);
    dialog.TypeChanged();
    if (platform::RunModal(dialog) != QDialog::Accepted) return std::nullopt;
    return app::TInsertedTag{{}, dialog.Before, dialog.After, dialog.Core.WrapPattern};
}

} // namespace

void InstallInsertFileDialogs(QWidget* owner) {
    gOwner = owner;
    app::TInsertFileDialogs& dialogs = app::InsertFileDialogs();
    // The tag at the caret opens in its dialog already showing the new file.
    dialogs.editTagAtCursorWith = [](const AnsiString& attribute, const AnsiString& value) {
        documents::EditTagAtCursor([&](language::TTag& tag) {
            // Removing the attribute before adding it makes the new value replace the old one.
            tag.RemoveArgument(attribute, false);
            tag.AddArgument(attribute, value);
        });
    };
    dialogs.editTag = EditTag;
    dialogs.editLink = EditLink;
    dialogs.editSound = EditSound;
    dialogs.editMultimedia = EditMultimedia;
}

// Empties the hooks and forgets the owner; InstallInsertFileDialogs must run again before the
// hooks can be used.
void UninstallInsertFileDialogs() {
    app::TInsertFileDialogs& dialogs = app::InsertFileDialogs();
    dialogs.editTagAtCursorWith = {};
    dialogs.editTag = {};
    dialogs.editLink = {};
    dialogs.editSound = {};
    dialogs.editMultimedia = {};
    gOwner = nullptr;
}

} // namespace dialogs::ui
