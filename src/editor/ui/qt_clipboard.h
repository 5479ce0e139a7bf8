// The platform clipboard interface on the system clipboard (QClipboard); the application
// installs it with platform::SetClipboard.
#pragma once

#include <QPointer>
#include <QString>

#include <memory>
#include <string>

#include "platform/clipboard.h"

class QMimeData;

namespace editor {

class TQtClipboard final : public platform::Clipboard {
public:
    std::string Text() const override;
    void SetText(const std::string& text) override;
    bool HasText() const override;
    void Clear() override;
    // The clipboard still holds exactly what this program put there.
    bool IsOwnText() const override;
    // References that are text go out written as references and come back as text; the
    // break kinds come back while the clipboard holds what this program put there.
    void SetMarkedText(std::string text, const platform::ClipboardMarks& marks) override;
    std::string MarkedText(platform::ClipboardMarks& marks) const override;
    std::shared_ptr<const platform::ClipboardText> OwnMarkedText() const override;

private:
    // Puts `own` on the clipboard; `shown` is its screen text when already made (else it is
    // made when another program, or a reading of the clipboard, first asks for it).
    void Put(std::shared_ptr<const platform::ClipboardText> own, const QString& shown);

public:
    // A text of the program's and its screen form, made once when first asked for; shared by
    // the clipboard's data object and this clipboard, either may go first.
    struct TShown {
        std::shared_ptr<const platform::ClipboardText> own;
        mutable QString shown;
        mutable bool made = false;
        const QString& Get() const;
    };

private:

    // What this program put there last, in the ANSI form with LF breaks and its marks, as a
    // plain reading of the clipboard gives it back: reading the program's own text (a
    // paste, the clipboard ring) converts nothing again.
    std::shared_ptr<const TShown> last_;
    // The data object that holds it while the clipboard is ours (Qt deletes it when another
    // text takes the clipboard).
    QPointer<QMimeData> lastData_;
};

} // namespace editor
