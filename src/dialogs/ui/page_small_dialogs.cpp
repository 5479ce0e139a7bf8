// The smaller page dialogs: TFRM_DateTime, TKomentarzDlg, TJSAlarmDlg, TJSOknoDlg, TNoScriptDlg,
// TTabSzybkDlg, TFRM_TextToTable.
#include "dialogs/ui/page_small_dialogs.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/file_dialog_filters.h"
#include "dialogs/date_templates.h"
#include "dialogs/script_snippets.h"
#include "dialogs/ui/selection_text_box.h"
#include "dialogs/ui/table_dialog.h"
#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "editor/model/kept_lines.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "editor/model/whole_text.h"
#include "platform/ansi_literals.h"
#include "platform/ansi_text.h"
#include "documents/insertion.h"
#include "documents/message_hooks.h"
#include "foundation/ui/dialog_buttons.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/ui/combo_history.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/help_topics.h"
#include "language/lang_text.h"
#include "platform/ansi_literals.h"
#include "platform/ui/modal_runner.h"

namespace dialogs::ui {

namespace {

// Callbacks through which the comment dialog gets project and document data. Either may be unset:
// the project menu then stays empty and the document button shows a notice. The project list is
// read while a TKomentarzDlg is being built, so the callbacks must be installed before that.
TCommentSources gCommentSources;

// Unpacks the shared button row into the caller's pointers. The returned layout still has to be
// added to the dialog, and the callers here connect only the OK button themselves.
QHBoxLayout* Buttons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel, QPushButton*& help, int topic) {
    const foundation::TDialogButtonRow row = foundation::OkCancelHelpRow(dialog, topic);
    ok = row.Ok;
    cancel = row.Cancel;
    help = row.Help;
    return row.Row;
}

// The widget's text with the document's line breaks.
AnsiString CrLfText(const QString& text) {
    // Puts a '\r' before each '\n', so "a\nb" grows from three characters to four. The input must
    // not contain "\r\n" already, or its '\r' would be doubled; the text of a Qt text box meets
    // this, since it separates lines with '\n' alone.
    AnsiString out;
    for (const char c : A(text)) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

void ErrorBox(const char* caption, const char* text) {
    documents::ShowMessage(documents::TMessageKind::Error, documents::Txt(caption), documents::Txt(text));
}

} // namespace

// ---- date and time

TFRM_DateTime::TFRM_DateTime(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_DateTime");
    setWindowTitle(Q("Wybierz datę i czas..."));
    auto* root = new QVBoxLayout(this);
    PCK_Date = new QCalendarWidget(this);
    PCK_Date->setObjectName("PCK_Date");
    PCK_Date->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    root->addWidget(PCK_Date);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Q("Wskaż datę i czas"), this));
    PCK_Time = new QLineEdit(this);
    PCK_Time->setObjectName("PCK_Time");
    // In a Qt mask 9 demands a digit and 0 merely permits one. The mask fixes the shape but not
    // the range, so 99:99:99 can be typed, and ReadDateTime has to check the value.
    PCK_Time->setInputMask("90:00:00;_");
    PCK_Time->setMaxLength(8);
    row->addWidget(PCK_Time);
    root->addLayout(row);
    LST_DateTimeTemplates = new QComboBox(this);
    LST_DateTimeTemplates->setObjectName("LST_DateTimeTemplates");
    root->addWidget(LST_DateTimeTemplates);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKButton = new QPushButton(Q("&OK"), this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    CancelButton = new QPushButton(Q("&Anuluj"), this);
    CancelButton->setObjectName("CancelButton");
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    root->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The template list shows finished samples rather than patterns, so a new date makes them
    // stale and they are built again. The time field below does the same when its editing ends.
    connect(PCK_Date, &QCalendarWidget::clicked, this, [this] {
        if (UseTemplates) LST_DateTimeTemplatesDropDown();
    });
    connect(PCK_Time, &QLineEdit::editingFinished, this, [this] {
        if (UseTemplates) LST_DateTimeTemplatesDropDown();
    });
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

// Call this before the dialog is shown when templates are used, because showEvent formats the
// samples from these two fields. The time is written with two digits per part, such as 07:05:09,
// to fit the input mask.
void TFRM_DateTime::LoadDateTime(const QDateTime& value) {
    PCK_Date->setSelectedDate(value.date());
    PCK_Time->setText(value.time().toString("HH:mm:ss"));
}

// Checks the fields and stores them in DateTime, which changes only on success. After a bad time
// the field gets the current time, so the user goes on from a valid value. Both the template list
// and the OK button depend on the result.
bool TFRM_DateTime::ReadDateTime() {
    QString text = PCK_Time->text();
    // A gap left in the field counts as zero, so "1 :05:00" is read as 10:05:00.
    text.replace(' ', '0');
    // The single-letter format takes parts of one or two digits. Hour 25 or minute 60 gives an
    // invalid QTime and leads to the error message.
    const QTime time = QTime::fromString(text, "H:m:s");
    if (!time.isValid()) {
        ErrorBox("Błąd!", "Wprowadzono nieprawidłowy czas!");
        PCK_Time->setText(QTime::currentTime().toString("HH:mm:ss"));
        return false;
    }
    DateTime = QDateTime(PCK_Date->selectedDate(), time);
    return true;
}

// Formats every template with the chosen date and time. Items are added in template order, so the
// row number is also the template's index, which OKButtonClick relies on. With an invalid time the
// function returns early and the old samples stay.
void TFRM_DateTime::LST_DateTimeTemplatesDropDown() {
    if (!ReadDateTime()) return;
    // The row has to be saved before clear(), which resets it. It is restored if it still exists;
    // otherwise, as on the first fill when it may be -1, row 0 is selected.
    const int selected = LST_DateTimeTemplates->currentIndex();
    LST_DateTimeTemplates->clear();
    const TInsertDateTemplates& list = DateTemplates();
    for (int i = 0; i < list.Count(); ++i) LST_DateTimeTemplates->addItem(QA(list.GetDateForTemplate(i, DateTime)));
    if (LST_DateTimeTemplates->count() > 0)
        LST_DateTimeTemplates->setCurrentIndex(selected >= 0 && selected < LST_DateTimeTemplates->count() ? selected : 0);
}

// The list is filled here and not in the constructor, so the caller can still set UseTemplates and
// the date after creating the dialog. Without templates the box holds a single caption and is
// disabled.
void TFRM_DateTime::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (UseTemplates) {
        LST_DateTimeTemplates->setEnabled(true);
        LST_DateTimeTemplatesDropDown();
    } else {
        LST_DateTimeTemplates->clear();
        LST_DateTimeTemplates->addItem(Q("Szablony daty i czasu"));
        LST_DateTimeTemplates->setEnabled(false);
    }
}

// An invalid time keeps the dialog open. ResultText is set only when templates are in use;
// otherwise the caller has DateTime, which ReadDateTime has just stored.
void TFRM_DateTime::OKButtonClick() {
    if (!ReadDateTime()) return;
    if (UseTemplates) ResultText = DateTemplates().GetDateForTemplate(LST_DateTimeTemplates->currentIndex(), DateTime);
    accept();
}

// ---- comment

void SetCommentSources(TCommentSources sources) { gCommentSources = std::move(sources); }

TKomentarzDlg::TKomentarzDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("KomentarzDlg");
    setWindowTitle(Q("Wstawianie komentarza do dokumentu"));
    auto* root = new QVBoxLayout(this);
    auto* toolbar = new QHBoxLayout;
    const auto tool = [this, toolbar](const char* name, const char* caption, const char* hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(Q(caption));
        b->setToolTip(Q(hint));
        toolbar->addWidget(b);
        return b;
    };
    BTN_CreateComment_Project =
        tool("BTN_CreateComment_Project", "Projekt", "Utworzenie komentarza na podstawie informacji o wybranym projekcie");
    BTN_CreateComment_Add = tool("BTN_CreateComment_Add", "Dokument", "Utworzenie komentarza na podstawie pliku informacji o dokumencie");
    MEM_Comment_Author = tool("MEM_Comment_Author", "Autor", "Wstawienie nazwy użytkownika");
    MEM_Comment_Date = tool("MEM_Comment_Date", "Data", "Wstawienie bieżącej daty i godziny");
    toolbar->addStretch();
    root->addLayout(toolbar);
    POP_ProjectsS = new QMenu(BTN_CreateComment_Project);
    POP_ProjectsS->setObjectName("POP_ProjectsS");
    BTN_CreateComment_Project->setMenu(POP_ProjectsS);
    BTN_CreateComment_Project->setPopupMode(QToolButton::InstantPopup);
    // Calling an empty std::function throws, so an unset callback is replaced by an empty list.
    const std::vector<TProjectHeader> projects = gCommentSources.projects ? gCommentSources.projects() : std::vector<TProjectHeader>{};
    for (const TProjectHeader& project : projects) {
        // The action runs long after this loop, when the projects vector is gone, so each handler
        // holds its own copy of the header. Memo does not exist yet at this point either, but the
        // handler reads the member only when the item is chosen.
        const TProjectHeader copy = project;
        connect(POP_ProjectsS->addAction(QA(project.Name)), &QAction::triggered, this, [this, copy] {
            for (const AnsiString& line : ProjectHeaderLines(copy)) Memo->appendPlainText(QA(line));
        });
    }
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName("Memo");
    Memo->setToolTip(Q("Tekst komentarza"));
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The dialog has to see Enter, Ctrl+Enter and Escape before the text box does; eventFilter
    // decides what they do.
    Memo->installEventFilter(this);
    root->addWidget(Memo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Przycisk_OK = new QToolButton(this);
    Przycisk_OK->setObjectName("Przycisk_OK");
    Przycisk_OK->setText(Q("&OK"));
    Przycisk_Anuluj = new QPushButton(Q("&Anuluj"), this);
    Przycisk_Anuluj->setObjectName("Przycisk_Anuluj");
    // Push buttons in a QDialog are auto-default, so Enter could otherwise press Cancel or Help.
    // OK is a tool button, which cannot be the dialog's default, and so Enter is handled in
    // eventFilter.
    Przycisk_Anuluj->setAutoDefault(false);
    Przycisk_Pomoc = new QPushButton(Q("&Pomoc"), this);
    Przycisk_Pomoc->setObjectName("Przycisk_Pomoc");
    Przycisk_Pomoc->setAutoDefault(false);
    buttons->addWidget(Przycisk_OK);
    buttons->addWidget(Przycisk_Anuluj);
    buttons->addWidget(Przycisk_Pomoc);
    root->addLayout(buttons);
    PMNU_InsertComment = new QMenu(Przycisk_OK);
    PMNU_InsertComment->setObjectName("PMNU_InsertComment");
    using S = TCommentStyle;
    // A null caption stands for a separator, and the style beside it is not used. Apart from that
    // entry each style occurs once, so MarkDefault makes at most one item bold.
    const std::pair<const char*, S> items[] = {
        {"Wstaw standardowo", S::Html},       {nullptr, S::Html},
        {"Wstaw jako CSS (styl /* */)", S::Css}, {"Wstaw jako JavaScript (styl //)", S::JsLine},
        {"Wstaw jako JavaScript (styl /* */)", S::JsBlock}, {"Wstaw jako VBScript", S::Vbs},
        {"Wstaw jako PHP (styl //)", S::PhpLine}, {"Wstaw jako PHP (styl /* */)", S::PhpBlock},
        {"Wstaw jako Perl", S::Perl},         {"Wstaw jako JSP", S::Jsp},
        {"Wstaw jako JavaDoc", S::JavaDoc},   {"Wstaw jako ColdFusion", S::ColdFusion},
        {"Wstaw jako SQL", S::Sql},           {"Wstaw poprzedzając średnikami", S::Semicolon}};
    for (const auto& [caption, style] : items) {
        if (!caption) {
            PMNU_InsertComment->addSeparator();
            continue;
        }
        QAction* item = PMNU_InsertComment->addAction(Q(caption));
        // A structured binding cannot be captured by a lambda in C++17, so the style is first
        // copied to a plain variable.
        const S s = style;
        connect(item, &QAction::triggered, this, [this, s] { ChooseStyle(s); });
        styleItems_.push_back({style, item});
    }
    // Separators are not put in styleItems_, so the front is the standard HTML item and the back
    // is the semicolon one. Adding an entry at either end of the table would move these hints to
    // the wrong item.
    styleItems_.front().second->setToolTip(Q("Wstawia jako standardowy komentarz HTML/XML"));
    styleItems_.back().second->setToolTip(Q("Wstawia komentarz zaczynając każdą linię od średnika"));
    // The text may have changed since the menu was last open, so the default style is adapted to
    // it again and the bold item updated before the menu appears.
    connect(PMNU_InsertComment, &QMenu::aboutToShow, this, [this] {
        default_ = AdaptCommentStyle(default_, MemoText());
        MarkDefault();
    });
    // MenuButtonPopup splits the button: the arrow opens the style menu, while a click on the main
    // part inserts with the default style.
    Przycisk_OK->setMenu(PMNU_InsertComment);
    Przycisk_OK->setPopupMode(QToolButton::MenuButtonPopup);
    Przycisk_OK->setMinimumWidth(Przycisk_Anuluj->sizeHint().width());
    connect(Przycisk_OK, &QToolButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(Przycisk_Pomoc, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(580); });
    connect(BTN_CreateComment_Add, &QToolButton::clicked, this, [this] {
        TDocumentHeader header;
        // The callback is tested before it is called, and its false result is handled like a
        // missing callback. The header lines go to the end of the text, wherever the cursor is.
        if (!gCommentSources.document || !gCommentSources.document(header)) {
            documents::ShowMessage(documents::TMessageKind::Warning, documents::Txt("Informacja"),
                                   documents::Txt("Aby skorzystać z tej funkcji musisz otworzyć dokument w edytorze!"));
            return;
        }
        for (const AnsiString& line : DocumentHeaderLines(header)) Memo->appendPlainText(QA(line));
    });
    connect(MEM_Comment_Author, &QToolButton::clicked, this, [this] {
        QTextCursor cursor = Memo->textCursor();
        // insertText replaces the selection, so the selected text is written back in front of the
        // name. The effect is that the name follows the selection instead of overwriting it. The
        // date button works the same way.
        cursor.insertText(cursor.selectedText() + QA(foundation::AuthorName) + " ");
    });
    connect(MEM_Comment_Date, &QToolButton::clicked, this, [this] {
        const QLocale locale = QLocale::system();
        const QDateTime now = QDateTime::currentDateTime();
        QTextCursor cursor = Memo->textCursor();
        cursor.insertText(cursor.selectedText() + locale.toString(now.date(), QLocale::ShortFormat) + " " +
                          now.time().toString("HH:mm:ss") + " ");
    });
    // The selection of the active editor is the first text.
    if (documents::TFileObject* doc = documents::ActiveTextDocument()) {
        if (doc->MemoSource->HasSelection()) Memo->setPlainText(SelectionForTextBox(*doc->MemoSource));
        // In the visual view the style menu is taken off the button. Przycisk_OKClick later tests
        // for the menu and falls back to the standard comment, so removing it is what limits the
        // choice.
        if (doc->IsVisualMode()) {
            Przycisk_OK->setMenu(nullptr);
            Przycisk_OK->setPopupMode(QToolButton::DelayedPopup);
        }
    }
    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(520, 320);
}

AnsiString TKomentarzDlg::MemoText() const { return CrLfText(Memo->toPlainText()); }

// Fills the dialog with an existing comment to edit. Call it before the dialog is shown, because
// showEvent passes ReEditMode on when it picks the default style.
void TKomentarzDlg::Reedycja(const AnsiString& text) {
    ReEditMode = true;
    std::vector<size_t> literals;
    const AnsiString plain = documents::UnmarkLiteralReferences(CommentReeditText(text), literals);
    // The literal positions are offsets into the text with two-character line breaks, so the
    // conversion to QString must come first. Shortening the breaks earlier would shift every
    // position after the first line.
    Memo->setPlainText(platform::CrLfToLf(platform::AnsiToQStringKeepingLiterals(plain, literals)));
}

void TKomentarzDlg::MarkDefault() {
    for (auto& [style, item] : styleItems_) {
        QFont font = item->font();
        font.setBold(style == default_);
        item->setFont(font);
    }
}

// The default style depends on the language at the cursor and on ReEditMode, so it is worked out
// at each show rather than in the constructor.
void TKomentarzDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    default_ = DefaultCommentStyle(documents::GetCursorLanguage(), ReEditMode);
    MarkDefault();
    Memo->setFocus();
}

// The end point of both the OK button and the menu items: it builds the comment, leaves it in
// CommentText and closes the dialog.
void TKomentarzDlg::ChooseStyle(TCommentStyle style) {
    std::vector<size_t> literals;
    const AnsiString text = TextBoxToAnsi(Memo->toPlainText(), literals);
    // Building the comment moves the text, so plain offsets would go wrong: with four characters
    // put in front, position 2 becomes 6. The positions are therefore turned into marks inside the
    // text, carried through BuildComment, and read back as new offsets into CommentLiterals.
    CommentText = documents::UnmarkLiteralReferences(
        BuildComment(style, documents::MarkLiteralReferences(text, literals)), CommentLiterals);
    accept();
}

void TKomentarzDlg::Przycisk_OKClick() {
    // The click can come without the menu ever having been opened, so the style has to be adapted
    // to the text here as well.
    default_ = AdaptCommentStyle(default_, MemoText());
    // Without the menu (visual view) only the standard comment is offered.
    ChooseStyle(Przycisk_OK->menu() ? default_ : TCommentStyle::Html);
}

// Returning true swallows the key, so an Enter that confirms adds no line to the comment. All
// other events go on to the base class and then to the text box.
bool TKomentarzDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (key->key() == Qt::Key_Escape) {
            Przycisk_Anuluj->click();
            return true;
        }
        // Enter confirms an untouched dialog; once the user typed it starts a new line, and
        // Ctrl+Enter confirms again.
        if (enter && (!MemoTyped || (key->modifiers() & Qt::ControlModifier))) {
            Przycisk_OKClick();
            return true;
        }
        // The flag follows the last key other than Enter. A plain key, even an arrow, makes the
        // next Enter start a new line.
        if (!enter) MemoTyped = !(key->modifiers() & Qt::ControlModifier);
    }
    return QDialog::eventFilter(watched, event);
}

// ---- script snippets

TJSAlarmDlg::TJSAlarmDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("JSAlarmDlg");
    setWindowTitle(Q("Okienko dialogowe JavaScript"));
    auto* root = new QVBoxLayout(this);
    auto* kinds = new QHBoxLayout;
    Radio_Alarm = new QRadioButton(Q("Ostrzeżenie"), this);
    Radio_Alarm->setObjectName("Radio_Alarm");
    Radio_Alarm->setChecked(true);
    Radio_Confirm = new QRadioButton(Q("Informacja"), this);
    Radio_Confirm->setObjectName("Radio_Confirm");
    RAD_Prompt = new QRadioButton(Q("Zapytanie"), this);
    RAD_Prompt->setObjectName("RAD_Prompt");
    // The three buttons share a parent, so Qt lets only one be checked without a button group.
    for (QRadioButton* r : {Radio_Alarm, Radio_Confirm, RAD_Prompt}) {
        r->setToolTip(Q("Wybór typu okienka dialogowego"));
        kinds->addWidget(r);
    }
    root->addLayout(kinds);
    auto* form = new QFormLayout;
    Edit_Message = new QLineEdit(this);
    Edit_Message->setObjectName("Edit_Message");
    Edit_Message->setToolTip(Q("Tekst w oknie dialogowym"));
    EDT_DEfault = new QLineEdit(this);
    EDT_DEfault->setObjectName("EDT_DEfault");
    EDT_DEfault->setToolTip(Q("Domyślny tekst odpowiedzi"));
    // The first button is already checked and the toggled handlers are connected further down, so
    // no signal will set this state. The field and its label start disabled by hand.
    EDT_DEfault->setEnabled(false);
    auto* defaultLabel = new QLabel(Q("Domyślny:"), this);
    defaultLabel->setEnabled(false);
    form->addRow(Q("Informacja:"), Edit_Message);
    form->addRow(defaultLabel, EDT_DEfault);
    root->addLayout(form);
    QPushButton *ok, *cancel, *help;
    root->addLayout(Buttons(this, ok, cancel, help, 560));
    // A change of choice toggles two buttons, so the handler runs twice. It reads the state of
    // RAD_Prompt instead of the signal's argument, so the last run leaves the right result
    // whichever button sent it.
    for (QRadioButton* r : {Radio_Alarm, Radio_Confirm, RAD_Prompt})
        connect(r, &QRadioButton::toggled, this, [this, defaultLabel] {
            EDT_DEfault->setEnabled(RAD_Prompt->isChecked());
            defaultLabel->setEnabled(RAD_Prompt->isChecked());
        });
    connect(ok, &QPushButton::clicked, this, [this] {
        // Prompt and Confirm are tested by name and Alert is the fallback, so a kind is set in
        // every case.
        const TMessageBoxKind kind = RAD_Prompt->isChecked()    ? TMessageBoxKind::Prompt
                                     : Radio_Confirm->isChecked() ? TMessageBoxKind::Confirm
                                                                  : TMessageBoxKind::Alert;
        std::vector<size_t> literals;
        const AnsiString message = TextBoxToAnsi(Edit_Message->text(), literals);
        // As in TKomentarzDlg::ChooseStyle, marks carry the literal positions of the message
        // through the building of the script, and ScriptLiterals receives their offsets in the
        // finished text. The default answer is converted directly, without such positions.
        ScriptText = documents::UnmarkLiteralReferences(
            MessageBoxScript(kind, documents::MarkLiteralReferences(message, literals), A(EDT_DEfault->text())), ScriptLiterals);
        accept();
    });
    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(420, sizeHint().height());
}

TJSOknoDlg::TJSOknoDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("JSOknoDlg");
    setWindowTitle(Q("Nowe okno z JavaScript"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    Edit_URL = new QComboBox(this);
    Edit_URL->setObjectName("Edit_URL");
    Edit_URL->setEditable(true);
    // Enter in the box must not add an entry by itself; the address joins the history only when OK
    // is clicked.
    Edit_URL->setInsertPolicy(QComboBox::NoInsert);
    Edit_URL->setToolTip(Q("Zawartość okna"));
    foundation::LoadComboHistory(Edit_URL, "URL");
    // Loaded history can leave an entry in the edit field, so it is emptied to start with no
    // address.
    Edit_URL->setEditText(QString());
    Przycisk_URL = new QPushButton(Q("..."), this);
    Przycisk_URL->setObjectName("Przycisk_URL");
    Przycisk_URL->setToolTip(Q("Wybierz plik lub wprowadź URL"));
    Edit_Title = new QLineEdit(this);
    Edit_Title->setObjectName("Edit_Title");
    Edit_Title->setToolTip(Q("Tytuł okna"));
    Spin_Width = new QSpinBox(this);
    Spin_Width->setObjectName("Spin_Width");
    Spin_Height = new QSpinBox(this);
    Spin_Height->setObjectName("Spin_Height");
    for (QSpinBox* spin : {Spin_Width, Spin_Height}) {
        spin->setRange(0, 32767);
        spin->setSingleStep(5);
    }
    // The sizes must be set after the range. A new QSpinBox stops at 99, so 600 and 400 would be
    // cut down if these lines came first.
    Spin_Width->setValue(600);
    Spin_Height->setValue(400);
    form->addWidget(new QLabel(Q("Zawartość:"), this), 0, 0);
    form->addWidget(Edit_URL, 0, 1);
    form->addWidget(Przycisk_URL, 0, 2);
    form->addWidget(new QLabel(Q("Tytuł:"), this), 1, 0);
    form->addWidget(Edit_Title, 1, 1, 1, 2);
    form->addWidget(new QLabel(Q("Szerokość:"), this), 2, 0);
    form->addWidget(Spin_Width, 2, 1);
    form->addWidget(new QLabel(Q("Wysokość:"), this), 3, 0);
    form->addWidget(Spin_Height, 3, 1);
    root->addLayout(form);
    auto* options = new QGroupBox(Q("Opcje wyświetlania okna"), this);
    auto* grid = new QGridLayout(options);
    // The order is part of the contract with WindowOpenScript: the state of box i is passed as
    // features[i]. Moving a row here without changing that function would switch on a different
    // window option.
    const std::pair<const char*, const char*> boxes[] = {
        {"Check_Toolbar", "pasek narzędzi"},  {"Check_menu", "menu programu"},   {"Check_scrollbars", "paski przesuwu"},
        {"Check_resize", "zmiana rozmiaru"},  {"Check_statusbar", "linia statusu"}, {"Check_location", "okienko lokalizacji"},
        {"Check_dir", "katalogi"},            {"Check_historia", "historia"}};
    for (const auto& [name, caption] : boxes) {
        auto* box = new QCheckBox(Q(caption), options);
        box->setObjectName(name);
        const int at = static_cast<int>(Options.size());
        // Two boxes go on each row, so index 5 lands in row 2, column 1.
        grid->addWidget(box, at / 2, at % 2);
        Options.push_back(box);
    }
    root->addWidget(options);
    QPushButton *ok, *cancel, *help;
    root->addLayout(Buttons(this, ok, cancel, help, 570));
    connect(Przycisk_URL, &QPushButton::clicked, this, [this] {
        const AnsiString chosen = foundation::ExecuteOpenDialog(
            foundation::ResolveDocLinkToPath(A(Edit_URL->currentText())),
            (QA(app::GetHtmlFileFilter()) + "|Plik tekstowy (*.txt)|*.txt|Wszystkie pliki|*").toStdString(),
            "Wybierz zawartość okna", this);
        // An empty path means nothing was chosen, and the address already typed stays.
        if (chosen.empty()) return;
        AnsiString link = foundation::MakeLinkFromPath(chosen, true);
        if (foundation::Links_small_caps) link = language::LowerText(link);
        Edit_URL->setEditText(QA(link));
        Edit_URL->setFocus();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        foundation::AddComboHistoryItem(Edit_URL, Edit_URL->currentText());
        // The array length has to match the number of boxes in the table above, since the loop
        // reads Options up to that length.
        std::array<bool, 8> features{};
        for (size_t i = 0; i < features.size(); ++i) features[i] = Options[i]->isChecked();
        ScriptText = WindowOpenScript(A(Edit_URL->currentText()), A(Edit_Title->text()), features, Spin_Width->value(),
                                      Spin_Height->value());
        accept();
    });
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

// QDialog calls done for both accept and reject, so the history is saved either way. Only OK adds
// the current address to it first. The base call must stay, as it is what closes the dialog.
void TJSOknoDlg::done(int result) {
    foundation::SaveComboHistory(Edit_URL, "URL");
    QDialog::done(result);
}

TNoScriptDlg::TNoScriptDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("NoScriptDlg");
    setWindowTitle(Q("Znacznik <noscript>"));
    auto* root = new QVBoxLayout(this);
    auto* title = new QLabel(Q("Wpisz informację wyświetlaną w przeglądarkach bez obsługi skryptów"), this);
    title->setObjectName("LBL_Title");
    root->addWidget(title);
    MEM_NoScript = new QPlainTextEdit(this);
    MEM_NoScript->setObjectName("MEM_NoScript");
    MEM_NoScript->setPlainText(Q("Ta strona używa skryptów. Jeśli chcesz zobaczyć jej atrakcyjność, \n"
                                 "ściągnij i zainstaluj przeglądarkę z obsługą JavaScript."));
    root->addWidget(MEM_NoScript, 1);
    QPushButton *ok, *cancel, *help;
    root->addLayout(Buttons(this, ok, cancel, help, 750));
    // Enter is needed for new lines in the text, so OK gives up its role as the default button.
    ok->setDefault(false);
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The qualified name is required: inside the class, NoScriptText means the member that
        // receives the result and hides the function of the same name.
        NoScriptText = dialogs::NoScriptText(A(MEM_NoScript->toPlainText()));
        accept();
    });
    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(460, 200);
}

// ---- table skeleton

TTabSzybkDlg::TTabSzybkDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("TabSzybkDlg");
    setWindowTitle(Q("Szkielet tabeli"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    Spin_Rows = new QSpinBox(this);
    Spin_Rows->setObjectName("Spin_Rows");
    Spin_Cols = new QSpinBox(this);
    Spin_Cols->setObjectName("Spin_Cols");
    for (QSpinBox* spin : {Spin_Rows, Spin_Cols}) {
        // The range comes before the value, and its lower limit of 1 rules out a table without
        // rows or columns.
        spin->setRange(1, 31000);
        spin->setValue(2);
    }
    form->addRow(Q("Wierszy:"), Spin_Rows);
    form->addRow(Q("Kolumn:"), Spin_Cols);
    root->addLayout(form);
    Check_Caption = new QCheckBox(Q("Dołącz opis tabeli"), this);
    Check_Caption->setObjectName("Check_Caption");
    Check_Cells = new QCheckBox(Q("Ustawienia dla komórek"), this);
    Check_Cells->setObjectName("Check_Cells");
    check_border = new QCheckBox(Q("Obramowanie tabeli"), this);
    check_border->setObjectName("check_border");
    for (QCheckBox* box : {Check_Caption, Check_Cells, check_border}) {
        box->setChecked(true);
        root->addWidget(box);
    }
    QPushButton *ok, *cancel, *help;
    root->addLayout(Buttons(this, ok, cancel, help, 1150));
    connect(ok, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

// Collects the options and hands them to SkeletonTableLines, with two callbacks that open a dialog
// for the caption and for a cell. The window closes only when that function reports success; after
// a cancelled step it stays open with its settings, so the user can try again.
void TTabSzybkDlg::Przycisk_OKClick() {
    const auto format = [](const AnsiString& text) { return documents::FormatTagText(text, false); };
    // The caption and cell dialogs only supply a piece of the table here, so their OK button loses
    // its menu and becomes a plain button.
    const auto hideMenu = [](TTagDialog& dialog) {
        dialog.Przycisk_OK->setMenu(nullptr);
        dialog.Przycisk_OK->setPopupMode(QToolButton::DelayedPopup);
        dialog.Core.Tag.EscapeMode = 0;
    };
    // The function stays empty when the box is not ticked, which tells the builder that there is
    // no caption to ask for. The cell callback below follows the same rule.
    std::function<bool(AnsiString&)> caption;
    if (Check_Caption->isChecked())
        caption = [&](AnsiString& line) {
            TCaptionDlg dialog(this);
            hideMenu(dialog);
            if (platform::RunModal(dialog) != QDialog::Accepted) return false;
            line = dialog.Core.Tag.GetOpenTag() + dialog.CaptionText + dialog.Core.Tag.GetCloseTag();
            return true;
        };
    std::function<bool(int, int, TSkeletonCell&)> cell;
    if (Check_Cells->isChecked())
        cell = [&](int r, int c, TSkeletonCell& made) {
            TTabKomDlg dialog(this);
            hideMenu(dialog);
            dialog.setWindowTitle(Q("Komórka tabeli nr %1,%2").arg(r).arg(c));
            if (platform::RunModal(dialog) != QDialog::Accepted) return false;
            // A cell is handed over in three parts: opening tag, content and closing tag. The
            // content gets document line breaks, since the text box separates lines with '\n'
            // alone.
            made = {dialog.Core.Tag.GetOpenTag(), CrLfText(dialog.Edit_Tresc->toPlainText()), dialog.Core.Tag.GetCloseTag()};
            return true;
        };
    // Rebuilt at every attempt: a cancelled cell or caption leaves nothing behind.
    if (dialogs::SkeletonTableLines(Spin_Rows->value(), Spin_Cols->value(), check_border->isChecked(), format, caption, cell,
                                    SkeletonTableLines))
        accept();
}

// ---- text to table

namespace {

// String literals live as long as the program, so the policy can be returned without keeping
// copies of its texts.
TTagDialogPolicy TextToTablePolicy() {
    TTagDialogPolicy p{"TABLE", "", "FRM_TextToTable", "Zaznaczony tekst na tabelę"};
    p.Grid = p.DuplicateIdCheck = p.StylePanel = false;
    p.HelpTopic = 1170;
    return p;
}

} // namespace

TFRM_TextToTable::TFRM_TextToTable(QWidget* parent) : TTagDialog(TextToTablePolicy(), parent) {
    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    // The order of the rows fixes the meaning of each button: its index in Modes is cast to
    // TTextToTableMode in BuildTag. ModeChanged and the grid rows below also use the indexes 4, 7
    // and 8, so a row inserted in the middle means changing all of these places and the enum.
    const std::pair<const char*, const char*> radios[] = {
        {"RAD_Single", "każda linia jako komórka i wiersz"},
        {"RAD_Tab", "każda linia jako wiersz, tabulator jako separator kolumn"},
        {"RAD_Przecinek", "każda linia jako wiersz, przecinek jako separator kolumn"},
        {"RAD_Srednik", "każda linia jako wiersz, średnik jako separator kolumn"},
        {"RAD_Sep", "każda linia jako wiersz, separator kolumn:"},
        {"RAD_Space", "każda linia jako wiersz, spacja jako separator kolumn"},
        {"RAD_OneRow", "tylko jeden wiersz, każda nowa linia jako komórka"},
        {"RAD_OneRow_Sep", "tylko jeden wiersz, separator kolumn:"},
        {"RAD_SelectedColumnsCOunt", "każda linia jako kolumna, ale nie więcej niż:"}};
    for (const auto& [name, caption] : radios) {
        auto* r = new QRadioButton(Q(caption), group);
        r->setObjectName(name);
        grid->addWidget(r, static_cast<int>(Modes.size()), 0);
        Modes.push_back(r);
    }
    Modes[0]->setChecked(true);
    EDT_Separator = new QLineEdit(group);
    EDT_Separator->setObjectName("EDT_Separator");
    EDT_OneRow_Separator = new QLineEdit(group);
    EDT_OneRow_Separator->setObjectName("EDT_OneRow_Separator");
    SPN_SelectedColumnsCOunt = new QSpinBox(group);
    SPN_SelectedColumnsCOunt->setObjectName("SPN_SelectedColumnsCOunt");
    SPN_SelectedColumnsCOunt->setRange(1, 32767);
    SPN_SelectedColumnsCOunt->setValue(3);
    // Each input field sits beside its own button: row 4 is the free separator, row 7 the
    // separator of the single-row mode and row 8 the column limit.
    grid->addWidget(EDT_Separator, 4, 1);
    grid->addWidget(EDT_OneRow_Separator, 7, 1);
    grid->addWidget(SPN_SelectedColumnsCOunt, 8, 1);
    for (QRadioButton* r : Modes) connect(r, &QRadioButton::toggled, this, [this] { ModeChanged(); });
    Content->addWidget(group);
    auto* tableRow = new QHBoxLayout;
    CHK_TableTag = new QCheckBox(Q("Wstaw znacznik tabeli"), this);
    CHK_TableTag->setObjectName("CHK_TableTag");
    CHK_TableTag->setChecked(true);
    Przycisk_Tabela = new QPushButton(Q("&Właściwości tabeli"), this);
    Przycisk_Tabela->setObjectName("Przycisk_Tabela");
    Przycisk_Tabela->setToolTip(Q("Parametry tabeli"));
    Przycisk_Tabela->setAutoDefault(false);
    tableRow->addWidget(CHK_TableTag);
    tableRow->addWidget(Przycisk_Tabela);
    tableRow->addStretch();
    Content->addLayout(tableRow);
    connect(CHK_TableTag, &QCheckBox::toggled, Przycisk_Tabela, &QWidget::setEnabled);
    connect(Przycisk_Tabela, &QPushButton::clicked, this, [this] { Przycisk_TabelaClick(); });
    FinishLayout();
    HideInsertScriptItems();
    // The first mode was checked before the signals were connected, so the fields must be enabled
    // or disabled once by hand.
    ModeChanged();
}

// Only the input that belongs to the chosen mode is open for editing. In a mode that needs none,
// such as the tab separator at index 1, all three are disabled.
void TFRM_TextToTable::ModeChanged() {
    EDT_Separator->setEnabled(Modes[4]->isChecked());
    EDT_OneRow_Separator->setEnabled(Modes[7]->isChecked());
    SPN_SelectedColumnsCOunt->setEnabled(Modes[8]->isChecked());
}

// Opens the table dialog on the current tag, so a second visit starts from the settings of the
// first. Cancel returns before Core.Tag is touched.
void TFRM_TextToTable::Przycisk_TabelaClick() {
    TTabelaDlg table(this);
    table.LoadTag(Core.Tag);
    table.HideTagStyleSelection();
    if (platform::RunModal(table) != QDialog::Accepted) return;
    // The tag is rebuilt from the opening tag's text, so only what that text contains is taken
    // over from the table dialog. The letter case is then set again on the new object.
    Core.Tag = TTag::CreateFromText(table.Core.Tag.GetOpenTag());
    Core.Tag.SetCaseFromOptions(-1);
}

// Gathers the controls into one record and lets TextToTable convert SourceText, which the caller
// must have set, into TableText. The values of disabled fields are passed too, so it is the mode
// that tells which of them count.
bool TFRM_TextToTable::BuildTag() {
    TTextToTableFields f;
    for (size_t i = 0; i < Modes.size(); ++i)
        if (Modes[i]->isChecked()) f.Mode = static_cast<TTextToTableMode>(i);
    f.Separator = A(EDT_Separator->text());
    f.OneRowSeparator = A(EDT_OneRow_Separator->text());
    f.Columns = SPN_SelectedColumnsCOunt->value();
    f.TableTag = CHK_TableTag->isChecked();
    // A false result is reported to the user as a missing cell separator, and returning false
    // tells the base dialog that no result was built.
    if (!TextToTable(SourceText, f, Core.Tag, TableText)) {
        Warn("Błąd!", "Musisz określić separator komórek!", EDT_Separator);
        return false;
    }
    return true;
}

} // namespace dialogs::ui
