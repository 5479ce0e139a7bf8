// The lorem ipsum generator dialog (TFRM_LoremIpsum).
#include "tools/ui/lorem_ipsum_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/memo_editor_settings.h"
#include "platform/ansi_text.h"

namespace tools::ui {

namespace {

// The captions below are UTF-8 literals with Polish letters, so they are decoded explicitly rather
// than through a locale.
QString LoremIpsumDialogQ(const char* utf8) { return QString::fromUtf8(utf8); }

// One way to hand the text over, with its caption in the insert menu and in the copy menu. The
// format goes to Output, which passes it on to FormatLines unless it is null.
struct OutputForm {
    const char* insert;
    const char* copy;
    const char* format;  // nullptr: the text as it stands
};

// The order here is the order in both menus, since the constructor walks the table once and adds
// an action to each. The patterns end in CR LF, so a formatted line carries its own line break.
const OutputForm kForms[] = {
    {"Wstaw", "Kopiuj do schowka", nullptr},
    {"Wstaw jako PHP (echo \"..\")", "Kopiuj jako PHP (echo \"..\")", "\techo \"%s\";\r\n"},
    {"Wstaw jako PHP (echo '..')", "Kopiuj jako PHP (echo '..')", "\techo '%s';\r\n"},
    {"Wstaw jako PHP (print \"..\")", "Kopiuj jako PHP (print \"..\")", "\tprint \"%s\";\r\n"},
    {"Wstaw jako PHP (print '..')", "Kopiuj jako PHP (print '..')", "\tprint '%s';\r\n"},
    {"Wstaw tylko wewnątrz \"..\"", "Kopiuj tylko wewnątrz \"..\"", "\t\"%s\";\r\n"},
    {"Wstaw tylko wewnątrz '..'", "Kopiuj tylko wewnątrz '..'", "\t'%s';\r\n"},
    {"Wstaw jako JavaScript (document.write...)", "Kopiuj jako JavaScript (document.write...)", "\tdocument.write('%s');\r\n"},
};

} // namespace

// Builds the settings page, the text page and the button row. The generator is made once from the
// seed and owned by the dialog, so pressing Generate again draws on the same object instead of
// starting over.
TFRM_LoremIpsum::TFRM_LoremIpsum(QWidget* parent, uint32_t seed)
    : QDialog(parent), generator_(std::make_unique<TLoremIpsum>(seed)) {
    setObjectName("FRM_LoremIpsum");
    setWindowTitle(LoremIpsumDialogQ("Generator \"Lorem ipsum dolor sit amet...\""));
    setMinimumSize(560, 420);
    auto* main = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    auto* data = new QWidget;
    data->setObjectName("Tab_Data");
    auto* dl = new QVBoxLayout(data);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(LoremIpsumDialogQ("Generuj"), data));
    SPN_Count = new QSpinBox(data);
    // The spin box clamps to this range, so Options cannot pass on a count of zero or less.
    SPN_Count->setRange(1, 100);
    SPN_Count->setValue(3);
    countRow->addWidget(SPN_Count);
    RAD_paragraphs = new QRadioButton(LoremIpsumDialogQ("akapitów"), data);
    RAD_Sententces = new QRadioButton(LoremIpsumDialogQ("zdań"), data);
    RAD_Words = new QRadioButton(LoremIpsumDialogQ("słów"), data);
    RAD_Lists = new QRadioButton(LoremIpsumDialogQ("list wyliczeniowych"), data);
    for (QRadioButton* r : {RAD_paragraphs, RAD_Sententces, RAD_Words, RAD_Lists}) countRow->addWidget(r);
    // Checked before toggled is connected: the handler uses SPN_SentenceCount, which is still null
    // at this point. The sentence row starts enabled, which already fits paragraphs.
    RAD_paragraphs->setChecked(true);
    countRow->addStretch();
    dl->addLayout(countRow);
    auto* sentenceRow = new QHBoxLayout;
    auto* use = new QLabel(LoremIpsumDialogQ("użyj"), data);
    // RAD_paragraphsChange looks this label and LBL_Sentences up by object name, so a rename here
    // must be made there too.
    use->setObjectName("LBL_Use");
    SPN_SentenceCount = new QSpinBox(data);
    SPN_SentenceCount->setRange(1, 200);
    SPN_SentenceCount->setValue(3);
    auto* sentences = new QLabel(LoremIpsumDialogQ("zdań"), data);
    sentences->setObjectName("LBL_Sentences");
    sentenceRow->addWidget(use);
    sentenceRow->addWidget(SPN_SentenceCount);
    sentenceRow->addWidget(sentences);
    sentenceRow->addStretch();
    dl->addLayout(sentenceRow);
    // A change of choice emits toggled from the button left as well as from the one chosen. The
    // handler just reads the current state, so running it twice does no harm.
    for (QRadioButton* r : {RAD_paragraphs, RAD_Sententces, RAD_Words, RAD_Lists})
        connect(r, &QRadioButton::toggled, this, [this] { RAD_paragraphsChange(); });
    // The tag buttons get the group box as parent. Qt makes radio buttons exclusive among
    // siblings, so this choice stays independent of the paragraphs, sentences, words and lists
    // choice above.
    auto* wrap = new QGroupBox(data);
    auto* wl = new QGridLayout(wrap);
    RAD_P = new QRadioButton(LoremIpsumDialogQ("za pomocą <p>"), wrap);
    RAD_Div = new QRadioButton(LoremIpsumDialogQ("za pomocą <div>"), wrap);
    RAD_Span = new QRadioButton(LoremIpsumDialogQ("za pomocą <span>"), wrap);
    RAD_H1 = new QRadioButton(LoremIpsumDialogQ("za pomocą <h1>"), wrap);
    // Options does not test this button: with the other four unchecked the tag comes out null and
    // no wrapping is asked for.
    NxRadioButton2 = new QRadioButton(LoremIpsumDialogQ("nie używaj"), wrap);
    wl->addWidget(RAD_P, 0, 0);
    wl->addWidget(RAD_Div, 1, 0);
    wl->addWidget(RAD_Span, 2, 0);
    wl->addWidget(RAD_H1, 0, 1);
    wl->addWidget(NxRadioButton2, 1, 1);
    RAD_P->setChecked(true);
    dl->addWidget(wrap);
    CHK_RandomBold = new QCheckBox(LoremIpsumDialogQ("wstaw losowo <b>"), data);
    CHK_RandomItalic = new QCheckBox(LoremIpsumDialogQ("wstaw losowo <i>"), data);
    CHK_RandomQuestions = new QCheckBox(LoremIpsumDialogQ("wstaw losowo \"?\" i \"!\""), data);
    CHK_RandomQuestions->setChecked(true);
    CHK_LoremFirst = new QCheckBox(LoremIpsumDialogQ("\"Lorem...\" na starcie"), data);
    CHK_LoremFirst->setChecked(true);
    for (QCheckBox* c : {CHK_RandomBold, CHK_RandomItalic, CHK_RandomQuestions, CHK_LoremFirst}) dl->addWidget(c);
    auto* generate2 = new QPushButton(LoremIpsumDialogQ("Generuj"), data);
    // With autoDefault off, a focused button lets Enter travel on to the dialog, where
    // keyPressEvent takes it as OK. Left on, Enter would press the button instead.
    generate2->setAutoDefault(false);
    generate2->setObjectName("BTN_Generate2");
    connect(generate2, &QPushButton::clicked, this, [this] { BTN_GenerateClick(); });
    dl->addWidget(generate2, 0, Qt::AlignRight);
    dl->addStretch();
    Pages->addTab(data, LoremIpsumDialogQ("Ustawienia generowania"));

    auto* textPage = new QWidget;
    textPage->setObjectName("TAB_LoremText");
    auto* tl = new QVBoxLayout(textPage);
    MEM_Lorem = new QPlainTextEdit(textPage);
    MEM_Lorem->setObjectName("MEM_Lorem");
    MEM_Lorem->setFrameShape(QFrame::NoFrame);
    MEM_Lorem->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    app::ApplyEditorSettingsToMemo(MEM_Lorem, "currentdoc");
    // The editor would use up Enter as a line break, so eventFilter has to see its keys first.
    MEM_Lorem->installEventFilter(this);
    tl->addWidget(MEM_Lorem);
    auto* generate = new QPushButton(LoremIpsumDialogQ("Generuj"), textPage);
    generate->setAutoDefault(false);
    generate->setObjectName("BTN_Generate");
    connect(generate, &QPushButton::clicked, this, [this] { BTN_GenerateClick(); });
    tl->addWidget(generate, 0, Qt::AlignRight);
    Pages->addTab(textPage, LoremIpsumDialogQ("Wygenerowany tekst"));
    main->addWidget(Pages);

    auto* buttons = new QHBoxLayout;
    auto* copy = new QToolButton(this);
    copy->setObjectName("BTN_ToClipboard");
    copy->setText(LoremIpsumDialogQ("Do schowka"));
    // The main part of the button emits clicked, and the arrow beside it opens the menu of other
    // forms.
    copy->setPopupMode(QToolButton::MenuButtonPopup);
    auto* copyMenu = new QMenu(copy);
    copyMenu->setObjectName("PMNU_CopyAs");
    auto* ok = new QToolButton(this);
    ok->setObjectName("Przycisk_OK");
    ok->setText(LoremIpsumDialogQ("&OK"));
    ok->setPopupMode(QToolButton::MenuButtonPopup);
    auto* insertMenu = new QMenu(ok);
    insertMenu->setObjectName("PMNU_InsertAs");
    for (const OutputForm& form : kForms) {
        // The lambdas copy this pointer, not the loop variable. It points to a string literal, so
        // it is still valid whenever an action fires.
        const char* format = form.format;
        connect(copyMenu->addAction(LoremIpsumDialogQ(form.copy)), &QAction::triggered, this, [this, format] {
            // An empty editor is filled first for a formatted copy, while the plain copy takes the
            // text as it is, even when empty.
            QApplication::clipboard()->setText(platform::AnsiToQStringDecodingRefs(Output(format, format != nullptr)));
        });
        connect(insertMenu->addAction(LoremIpsumDialogQ(form.insert)), &QAction::triggered, this, [this, format] {
            // Result is set before accept, so that it is ready for whoever reads it once the
            // dialog has closed.
            Result = Output(format, true);
            accept();
        });
    }
    copy->setMenu(copyMenu);
    connect(copy, &QToolButton::clicked, this, [this] {
        QApplication::clipboard()->setText(platform::AnsiToQStringDecodingRefs(Output(nullptr, false)));
    });
    ok->setMenu(insertMenu);
    connect(ok, &QToolButton::clicked, this, [this] {
        Result = Output(nullptr, true);
        accept();
    });
    auto* close = new QPushButton(LoremIpsumDialogQ("&Zamknij"), this);
    close->setAutoDefault(false);
    close->setObjectName("Przycisk_Anuluj");
    // Closing this way leaves Result untouched, so the caller has to look at the dialog's return
    // code before using it.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    main->addLayout(buttons);
}

// Takes a snapshot of the controls for one run of the generator. Paragraphs is the fallback when
// none of the other three modes is checked.
TLoremOptions TFRM_LoremIpsum::Options() const {
    TLoremOptions o;
    o.Count = SPN_Count->value();
    o.Mode = RAD_Sententces->isChecked() ? TLoremMode::Sentences
             : RAD_Words->isChecked()    ? TLoremMode::Words
             : RAD_Lists->isChecked()    ? TLoremMode::Lists
                                         : TLoremMode::Paragraphs;
    // Passed on in every mode, also when the spin box is disabled for sentences or words.
    o.SentenceCount = SPN_SentenceCount->value();
    // With RAD_Div checked the tag is "div", giving "<div>" and "</div>" below; a null tag gives
    // two empty strings.
    const char* tag = RAD_P->isChecked() ? "p" : RAD_Div->isChecked() ? "div" : RAD_Span->isChecked() ? "span" : RAD_H1->isChecked() ? "h1" : nullptr;
    o.Open = tag ? "<" + AnsiString(tag) + ">" : AnsiString();
    o.Close = tag ? "</" + AnsiString(tag) + ">" : AnsiString();
    o.RandomBold = CHK_RandomBold->isChecked();
    o.RandomItalic = CHK_RandomItalic->isChecked();
    o.RandomQuestions = CHK_RandomQuestions->isChecked();
    o.LoremFirst = CHK_LoremFirst->isChecked();
    return o;
}

// Replaces the whole editor text, including changes made by hand, and brings the second tab to the
// front.
void TFRM_LoremIpsum::BTN_GenerateClick() {
    MEM_Lorem->setPlainText(QString::fromStdString(GenerateLoremIpsum(*generator_, Options())));
    Pages->setCurrentIndex(1);
}

void TFRM_LoremIpsum::RAD_paragraphsChange() {
    // A sentence count has a meaning just for paragraphs and lists, so the row is greyed out for
    // sentences and words.
    const bool groups = RAD_paragraphs->isChecked() || RAD_Lists->isChecked();
    SPN_SentenceCount->setEnabled(groups);
    for (const char* name : {"LBL_Use", "LBL_Sentences"})
        if (auto* label = findChild<QLabel*>(name)) label->setEnabled(groups);
}

// The common path for copying and inserting: editor text, CR LF line ends, program text, then the
// format if there is one. "a", LF, "b" in the editor becomes "a", CR LF, "b" before the
// conversion.
AnsiString TFRM_LoremIpsum::Output(const char* format, bool generateWhenEmpty) {
    // Spaces alone count as text and are kept. Generating here also switches to the text tab, as a
    // click on the button would.
    if (MEM_Lorem->toPlainText().isEmpty() && generateWhenEmpty) BTN_GenerateClick();
    const QString text = platform::LfToCrLf(MEM_Lorem->toPlainText());
    const AnsiString ansi = platform::QStringToAnsi(text);
    return format ? FormatLines(ansi, format) : ansi;
}

} // namespace tools::ui

namespace tools::ui {

// Takes the menu off the OK button and drops its arrow; the plain click stays connected and the
// copy menu is left alone. Does nothing if the button is not found.
void TFRM_LoremIpsum::PlainInsertOnly() {
    if (auto* ok = findChild<QToolButton*>("Przycisk_OK")) {
        ok->setMenu(nullptr);
        ok->setPopupMode(QToolButton::DelayedPopup);
    }
}

} // namespace tools::ui

namespace tools::ui {

bool TFRM_LoremIpsum::eventFilter(QObject* watched, QEvent* event) {
    // Decides what Enter means inside the editor by the last other key pressed there. After "a" it
    // breaks the line; after Ctrl+C, or before anything was typed, it acts as OK.
    if (watched == MEM_Lorem && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!enter) {
            // Keys without Ctrl count as typing, arrows included. The flag then holds until the
            // next key other than Enter.
            typing_ = !(key->modifiers() & Qt::ControlModifier);
        } else if (!typing_) {
            // The key is handed to the dialog directly, and returning true keeps the editor from
            // adding a line break as well.
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFRM_LoremIpsum::keyPressEvent(QKeyEvent* event) {
    // Caught before QDialog, which would look for a default button to press. Other keys go on to
    // QDialog, where Escape rejects.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Result = Output(nullptr, true);
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tools::ui
