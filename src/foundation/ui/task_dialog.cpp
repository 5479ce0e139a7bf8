/*
 * Builds the program's message and question boxes and turns the way they are closed into an answer
 * number. ShowTaskDialog and AskTaskDialog pick an owner through OwnerOr, fill a dialog on the
 * stack, play a sound where one is due and then wait in platform::RunModal; the two short forms go
 * through them. Buttons, Escape and the close button end the dialog through done() with their
 * number. Two statics are shared by the functions here: the sound hook and the owner set by the
 * innermost TBoxOwnerScope. The buttons can be replaced at will, but a caller that changes the
 * default must do so after SetButtons.
 */
#include "foundation/ui/task_dialog.h"

#include <QPointer>

#include <QApplication>
#include <QCloseEvent>
#include <QCommandLinkButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "foundation/ui/help_topics.h"
#include "platform/ui/modal_runner.h"

namespace foundation {

namespace {

QString TaskDialogU(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// A static inside a function is built at its first use, so a hook can be set at whatever point of
// the program's start.
SoundHook& Sound() {
    static SoundHook hook;
    return hook;
}

void PlaySound(int flag) {
    // An empty std::function throws when called, so it is tested first and the plain beep stands
    // in for it.
    if (Sound())
        Sound()(flag);
    else
        QApplication::beep();
}

QStyle::StandardPixmap PixmapOf(TTaskIcon icon) {
    switch (icon) {
    case TTaskIcon::Warning: return QStyle::SP_MessageBoxWarning;
    case TTaskIcon::Question: return QStyle::SP_MessageBoxQuestion;
    case TTaskIcon::Error: return QStyle::SP_MessageBoxCritical;
    default: return QStyle::SP_MessageBoxInformation;
    }
}

// A QPointer turns null when its widget is destroyed, and OwnerOr then goes on to the active
// window.
QPointer<QWidget>& ScopedOwner() {
    static QPointer<QWidget> owner;
    return owner;
}

// Dialogs without an owner belong to the scope's dialog, else to the application's active
// window, as the forms do.
QWidget* OwnerOr(QWidget* owner) {
    if (owner) return owner;
    // The scope may have been given a control inside a dialog; the box belongs to the window that
    // holds it.
    if (QWidget* scoped = ScopedOwner().data()) return scoped->window();
    return QApplication::activeWindow();
}

void FillExtras(TTaskDialog& dlg, const std::string& expanded, const std::string& footer) {
    if (!expanded.empty()) dlg.SetExpandedText(TaskDialogU(expanded));
    if (!footer.empty()) dlg.SetFooter(TaskDialogU(footer));
}

} // namespace

// The former owner is read before the body replaces it, so scopes nest: with B opened inside A,
// the end of B brings A back. They must end in the reverse order of their creation, as local
// objects do.
TBoxOwnerScope::TBoxOwnerScope(QWidget* owner) : previous_(ScopedOwner().data()) { ScopedOwner() = owner; }

TBoxOwnerScope::~TBoxOwnerScope() { ScopedOwner() = previous_; }

TTaskDialog::TTaskDialog(QWidget* owner) : QDialog(owner) {
    setObjectName("TaskDialog");
    // Over an owner that stays on top the box must stay on top too, or it opens beneath it.
    if (owner && owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    iconLabel_ = new QLabel(this);
    iconLabel_->setObjectName("Icon");
    iconLabel_->hide();
    top->addWidget(iconLabel_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    instruction_ = new QLabel(this);
    instruction_->setObjectName("MainInstruction");
    QFont bold = instruction_->font();
    bold.setBold(true);
    // The instruction is a fifth larger than the label's font: 10 points become 12.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    instruction_->setFont(bold);
    instruction_->setWordWrap(true);
    content_ = new QLabel(this);
    content_->setObjectName("Content");
    content_->setWordWrap(true);
    // Plain text shows characters such as < and & as they are, where a label left to itself may
    // take the text for markup.
    content_->setTextFormat(Qt::PlainText);
    texts->addWidget(instruction_);
    texts->addWidget(content_);
    top->addLayout(texts, 1);
    main->addLayout(top);

    expandButton_ = new QPushButton(this);
    expandButton_->setObjectName("ExpandControl");
    expandButton_->setFlat(true);
    expandButton_->hide();
    expanded_ = new QLabel(this);
    expanded_->setObjectName("ExpandedText");
    expanded_->setWordWrap(true);
    expanded_->setTextFormat(Qt::PlainText);
    expanded_->hide();
    main->addWidget(expandButton_, 0, Qt::AlignLeft);
    main->addWidget(expanded_);
    connect(expandButton_, &QPushButton::clicked, this, [this] {
        // The label's own visibility is the only state of the expander; the caption is chosen from
        // the new state.
        const bool show = !expanded_->isVisible();
        expanded_->setVisible(show);
        expandButton_->setText(TaskDialogU(show ? ExpandedControlText() : CollapsedControlText()));
    });

    buttonBox_ = new QWidget(this);
    main->addWidget(buttonBox_);

    auto* footerRow = new QHBoxLayout;
    footerIcon_ = new QLabel(this);
    footerIcon_->setObjectName("FooterIcon");
    footerIcon_->hide();
    footer_ = new QLabel(this);
    footer_->setObjectName("Footer");
    footer_->setWordWrap(true);
    footer_->setTextFormat(Qt::RichText);
    footer_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    footer_->hide();
    // The label does not open links itself unless told to, so a clicked one is handed on as a
    // signal.
    connect(footer_, &QLabel::linkActivated, this, [](const QString& link) { HandleFooterLink(link); });
    footerRow->addWidget(footerIcon_);
    footerRow->addWidget(footer_, 1);
    main->addLayout(footerRow);
    // A dialog whose caller never sets buttons still has its OK. The call needs buttonBox_,
    // created above.
    SetButtons({}, false);
}

void TTaskDialog::SetIcon(TTaskIcon icon) {
    icon_ = icon;
    if (icon == TTaskIcon::Blank) {
        iconLabel_->hide();
        return;
    }
    iconLabel_->setPixmap(style()->standardIcon(PixmapOf(icon)).pixmap(32, 32));
    iconLabel_->show();
}

void TTaskDialog::SetTexts(const QString& title, const QString& instruction, const QString& content) {
    setWindowTitle(title);
    instruction_->setText(instruction);
    // A hidden label takes no room in the layout, so an empty instruction leaves no gap.
    instruction_->setVisible(!instruction.isEmpty());
    content_->setText(content);
}

void TTaskDialog::SetButtons(const std::vector<std::string>& customButtons, bool commandLinks) {
    // A widget keeps the layout it has, so the old one must go before another can be installed.
    // Deleting it leaves the buttons alive, as they are children of buttonBox_, and they are
    // deleted one by one.
    delete buttonBox_->layout();
    for (auto* b : buttons_) delete b;
    buttons_.clear();
    QBoxLayout* row = commandLinks ? static_cast<QBoxLayout*>(new QVBoxLayout(buttonBox_))
                                   : static_cast<QBoxLayout*>(new QHBoxLayout(buttonBox_));
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch comes first and pushes a row of buttons to the right; command links are stacked
    // and need none.
    if (!commandLinks) row->addStretch(1);
    if (customButtons.empty()) {
        auto* ok = new QPushButton("OK", buttonBox_);
        ok->setObjectName("BTN_OK");
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, [this] { done(kTaskOk); });
        row->addWidget(ok);
        buttons_.push_back(ok);
        return;
    }
    for (size_t i = 0; i < customButtons.size(); ++i) {
        QPushButton* b = commandLinks ? new QCommandLinkButton(TaskDialogU(customButtons[i]), buttonBox_)
                                      : new QPushButton(TaskDialogU(customButtons[i]), buttonBox_);
        b->setObjectName(QString("BTN_Custom%1").arg(i));
        // Captured by value, so each button keeps its own number: with the first custom answer
        // 100, index 2 answers 102.
        const int answer = kTaskFirstCustom + static_cast<int>(i);
        connect(b, &QPushButton::clicked, this, [this, answer] { done(answer); });
        // Enter presses the first button unless the caller makes another one the default through
        // Button().
        if (i == 0) b->setDefault(true);
        row->addWidget(b);
        buttons_.push_back(b);
    }
}

void TTaskDialog::SetExpandedText(const QString& text) {
    expanded_->setText(text);
    // The text itself stays hidden until the control is pressed, so the caption starts as the
    // collapsed one.
    expandButton_->setText(TaskDialogU(CollapsedControlText()));
    expandButton_->show();
}

void TTaskDialog::SetFooter(const QString& footer) {
    footer_->setText(footer);
    footer_->show();
    if (FooterHasHelpLink(footer.toStdString())) {
        footerIcon_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(16, 16));
        footerIcon_->show();
    } else {
        footerIcon_->hide();
    }
}

QString TTaskDialog::Instruction() const { return instruction_->text(); }
QString TTaskDialog::Content() const { return content_->text(); }
QString TTaskDialog::Footer() const { return footer_->text(); }
// isHidden() tells what was set on the icon itself; isVisible() would be false as long as the
// dialog is not shown.
bool TTaskDialog::FooterIconShown() const { return !footerIcon_->isHidden(); }

QStringList TTaskDialog::ButtonCaptions() const {
    QStringList list;
    for (auto* b : buttons_) list << b->text();
    return list;
}

QPushButton* TTaskDialog::Button(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[index] : nullptr;
}

// QDialog calls this for Escape. The override answers kTaskClosed in place of QDialog's own
// rejected result, and without leave to cancel the key does nothing.
void TTaskDialog::reject() {
    if (allowCancel_) done(kTaskClosed);
}

void TTaskDialog::closeEvent(QCloseEvent* event) {
    if (allowCancel_) {
        done(kTaskClosed);
        event->accept();
    } else {
        // An ignored close event keeps the window open, so one of the buttons has to be pressed.
        event->ignore();
    }
}

void TTaskDialog::showEvent(QShowEvent* event) {
    // The box took its size from its texts before they were put into the interface language
    // as it is shown: it is sized again for what it shows, before it is centred.
    if (!event->spontaneous() && !fitted_) {
        fitted_ = true;
        // Where it was placed, it keeps its centre.
        const QPoint centre = geometry().center();
        // The nested layouts keep the heights they had for the earlier texts until activated.
        if (QLayout* boxLayout = layout()) {
            boxLayout->invalidate();
            boxLayout->activate();
        }
        adjustSize();
        // WA_Moved is set once a position was given. A box at y 200 that grows from 200 to 260
        // pixels moves its centre from 299 to 329, so it goes up by 30 to y 170. One without a
        // position is left to QDialog::showEvent.
        if (testAttribute(Qt::WA_Moved)) move(pos() + centre - geometry().center());
    }
    QDialog::showEvent(event);
}

void SetSoundHook(SoundHook hook) { Sound() = std::move(hook); }

void HandleFooterLink(const QString& target) {
    // A link that resolves to neither kind is ignored.
    const TLinkTarget link = ResolveFooterLink(target.toStdString());
    if (link.kind == TLinkTarget::HelpTopic) OpenHelpTopic(link.topic);
    else if (link.kind == TLinkTarget::WebAddress) OpenWebAddress(link.url);
}

void ShowTaskDialog(int iconFlag, const std::string& title, const std::string& instruction,
                    const std::string& content, const std::string& expanded,
                    const std::string& footer, QWidget* owner) {
    TTaskDialog dlg(OwnerOr(owner));
    dlg.SetIcon(IconForMessageFlag(iconFlag));
    dlg.SetTexts(TaskDialogU(title), TaskDialogU(instruction), TaskDialogU(content));
    dlg.SetAllowCancel(true);
    FillExtras(dlg, expanded, footer);
    // The sound has to come before RunModal, which returns only when the box is closed.
    PlaySound(iconFlag);
    platform::RunModal(dlg);
}

int AskTaskDialog(const std::string& title, const std::string& instruction,
                  const std::string& content, int buttonSet, const std::string& expanded,
                  const std::string& footer, QWidget* owner) {
    // Without a set for this number the box has a blank icon, its own OK and no sound, and
    // cancelling stays off, so Escape does not close it.
    const auto set = QuestionSetFor(buttonSet);
    TTaskDialog dlg(OwnerOr(owner));
    dlg.SetIcon(set ? set->icon : TTaskIcon::Blank);
    dlg.SetTexts(TaskDialogU(title.empty() ? DefaultQuestionTitle() : title),
                 TaskDialogU(instruction.empty() ? DefaultQuestionInstruction() : instruction), TaskDialogU(content));
    FillExtras(dlg, expanded, footer);
    if (set) {
        dlg.SetAllowCancel(true);
        dlg.SetButtons(set->buttons, set->commandLinks);
        PlaySound(kMsgQuestion);
    }
    // The pressed button's number means something only together with its set, so both go into the
    // mapping.
    return MapTaskAnswer(buttonSet, platform::RunModal(dlg));
}

void ShowMessageDlg(int iconFlag, const std::string& caption, const std::string& text, QWidget* owner) {
    // The caption serves twice, as window title and as main instruction.
    ShowTaskDialog(iconFlag, caption, caption, text, {}, {}, owner);
}

int AskQuestionDlg(const std::string& caption, const std::string& text, int buttonSet, QWidget* owner) {
    return AskTaskDialog(caption, caption, text, buttonSet, {}, {}, owner);
}

} // namespace foundation
