// The code-insight panel of the main window: the list of entries for the construct at the
// caret, floating over the editor frame, with type-ahead by prefix, the entry's help and
// the assistance settings buttons.
#pragma once

#include <array>
#include <functional>

#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QFrame>

class QLabel;
class QListView;
class QToolButton;

namespace documents {
class TCodeInsightList;
}

namespace app {

class TCodeInsightRows;

class TCodeInsightPanel : public QFrame {
public:
    explicit TCodeInsightPanel(QWidget* parent);

    // Fills the list from the entries, selecting the preselected one.
    void Fill(const documents::TCodeInsightList& list);
    int CurrentIndex() const;
    // The width the entries need (within `maxWidth`) and the height their count asks.
    QSize SizeFor(const documents::TCodeInsightList& list, int maxWidth) const;
    void SetInfoText(const QString& text);
    // Selects the first entry whose match text (else caption) begins with the prefix typed
    // into the list; a pause of over a second starts a new prefix.
    void TypeAhead(QChar c);
    // The rows as the list holds them (the entries' captions; a picker's name is shown translated).
    int Count() const;
    QString TextAt(int row) const;
    QString CurrentText() const;
    // The first row whose caption is `caption` (-1 when none).
    int RowOf(const QString& caption) const;
    void SelectRow(int row);

    QListView* LST_CodeI = nullptr;
    QLabel* LBL_CIInfo = nullptr;
    QFrame* PNL_CodeICommands = nullptr;
    QToolButton* BTN_CodeI_Help = nullptr;
    QToolButton* BTN_CodeI_Settings = nullptr;

    std::function<void()> OnAccept;              // Enter, Right, double click
    std::function<void(bool leftKey)> OnCancel;  // Escape, Left
    std::function<void()> OnHelp;
    std::function<void()> OnSettings;
    // The suppression mark: Escape in the editor keeps the automatic list away.
    int Suppressed = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const documents::TCodeInsightList* items_ = nullptr;
    TCodeInsightRows* rows_ = nullptr;
    // Captions measured before, in the list's font (the lists repeat the same entries).
    mutable QHash<QString, int> captionWidths_;
    mutable QFont widthsFont_;
    mutable std::array<int, 95> asciiAdvances_{};  // of the printable ASCII characters in that font
    mutable bool asciiKnown_ = false;
    QString typed_;
    QElapsedTimer lastTyped_;
};

} // namespace app
