// Message and question boxes: every message and yes/no question of the program is one
// task dialog shown through platform::RunModal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QDialog>

#include "foundation/question_sets.h"

class QLabel;
class QPushButton;
class QWidget;

namespace foundation {

// The dialog: title, bold main instruction, content, custom buttons (answers 100, 101,
// 102) or its own OK button (answer 1), optional expanded text and footer with links.
// Escape and the close button answer 2, only when cancelling is allowed.
class TTaskDialog : public QDialog {
public:
    explicit TTaskDialog(QWidget* owner);

    void SetIcon(TTaskIcon icon);
    void SetTexts(const QString& title, const QString& instruction, const QString& content);
    void SetButtons(const std::vector<std::string>& customButtons, bool commandLinks);
    void SetExpandedText(const QString& text);
    void SetFooter(const QString& footer);  // may hold <a href="...">links</a>
    void SetAllowCancel(bool allow) { allowCancel_ = allow; }

    TTaskIcon Icon() const { return icon_; }
    QString Instruction() const;
    QString Content() const;
    QString Footer() const;
    bool FooterIconShown() const;
    bool AllowsCancel() const { return allowCancel_; }
    // The captions of the buttons in order (the custom ones, or the own OK).
    QStringList ButtonCaptions() const;
    QPushButton* Button(int index) const;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TTaskIcon icon_ = TTaskIcon::Blank;
    bool allowCancel_ = false;
    bool fitted_ = false;  // sized for its shown texts
    QLabel* iconLabel_;
    QLabel* instruction_;
    QLabel* content_;
    QPushButton* expandButton_;
    QLabel* expanded_;
    QLabel* footerIcon_;
    QLabel* footer_;
    QWidget* buttonBox_;
    std::vector<QPushButton*> buttons_;
};

// While one lives, boxes shown without an owner belong to `owner`: a dialog's own
// questions open over that dialog (also over one that stays on top), not over the window
// that happens to be active.
class TBoxOwnerScope {
public:
    explicit TBoxOwnerScope(QWidget* owner);
    ~TBoxOwnerScope();
    TBoxOwnerScope(const TBoxOwnerScope&) = delete;
    TBoxOwnerScope& operator=(const TBoxOwnerScope&) = delete;

private:
    QWidget* previous_;
};

// Texts are UTF-8. The owner may be null (the innermost TBoxOwnerScope's, else the active
// window, owns the dialog then).
void ShowTaskDialog(int iconFlag, const std::string& title, const std::string& instruction,
                    const std::string& content, const std::string& expanded,
                    const std::string& footer, QWidget* owner = nullptr);
int AskTaskDialog(const std::string& title, const std::string& instruction,
                  const std::string& content, int buttonSet, const std::string& expanded,
                  const std::string& footer, QWidget* owner = nullptr);
void ShowMessageDlg(int iconFlag, const std::string& caption, const std::string& text,
                    QWidget* owner = nullptr);
int AskQuestionDlg(const std::string& caption, const std::string& text, int buttonSet,
                   QWidget* owner = nullptr);

// Plays the sound of a message-box flag; replaceable so that tests can hear it.
using SoundHook = std::function<void(int flag)>;
void SetSoundHook(SoundHook hook);

// A clicked footer link: help topics go to OpenHelpTopic, web addresses to
// OpenWebAddress (help_topics.h).
void HandleFooterLink(const QString& target);

} // namespace foundation
