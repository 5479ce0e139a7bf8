// Spelling and thesaurus dialogs and menus (TSpellDlg, TThesaurusDlg).
#include "tools/ui/spelling_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "editor/spelling/live_spelling.h"
#include "editor/spelling/spell_config.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "tools/extended_searcher.h"
#include "tools/spell_check.h"
#include "tools/thesaurus.h"

namespace tools::ui {

namespace {

using documents::Txt;

// Finds misspelled or repeated words in a document and lets the user skip, learn or replace them,
// and offers synonyms for a word. The spelling dialog scans a plain copy of the model's text,
// selects the next problem in the model and, after each button, scans again from a kept position
// until nothing is left. The context menu does the same for the single word at the caret, and its
// thesaurus part can open the larger thesaurus dialog. Both routes tell the live marks and the
// search results when a word becomes accepted.
QString SpellingDialogQ(const char* utf8) { return QString::fromUtf8(utf8); }
// Text from the model goes to the widgets through this, and text typed by the user comes back
// through SpellingDialogA. Offsets and lengths are counted in the AnsiString, not in the QString.
QString QA(const AnsiString& ansi) { return platform::AnsiToQStringDecodingRefs(ansi); }
AnsiString SpellingDialogA(const QString& text) { return platform::QStringToAnsi(text); }

// The model's text with "\n" between lines: its offsets are the model's plain offsets.
std::string PlainText(const editor::TCustomMemoSource& model) {
    std::string text, line;
    for (int i = 0; i < model.GetLineCount(); ++i) {
        line.clear();
        editor::GetLineText(model, i, line);
        // The separator goes before every line but the first, so there is no trailing one. Lines
        // "ab" and "cd" give "ab\ncd", where "c" has offset 3.
        if (i) text += '\n';
        text += line;
    }
    return text;
}

// The references of that text the document holds as text.
TLiteralReferences ModelLiterals(const editor::TCustomMemoSource& model) {
    if (!model.LiteralReferenceHook) return {};
    // The returned function keeps a reference to the model, so it must not outlive it. It turns an
    // offset of the plain text into a line and column, the form in which the model answers.
    return [&model](size_t offset) {
        const editor::TPoint at = editor::OffsetToPoint(model, static_cast<int64_t>(offset));
        return model.IsLiteralReferenceAt(at.Y, at.X);
    };
}

// Takes offsets in the numbering of PlainText. The replacing methods call it first, because
// ReplaceSelText works on whatever is selected.
void SpellingDialogSelect(editor::TCustomMemoSource& model, size_t start, size_t length) {
    editor::SetSelStart(model, static_cast<int64_t>(start));
    editor::SetSelLength(model, static_cast<int64_t>(length));
}

QPushButton* Button(QWidget* parent, QVBoxLayout* layout, const char* caption) {
    auto* b = new QPushButton(SpellingDialogQ(caption), parent);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // the focused one. Switching it off leaves Enter to the button made default explicitly.
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

} // namespace

// The model and the engine are held by reference and must outlive the dialog. The constructor does
// not look for a word; NextWord has to be called before the dialog is shown.
TSpellDlg::TSpellDlg(editor::TCustomMemoSource& model, editor::THunspellEngine& engine, QWidget* parent)
    : QDialog(parent), model_(model), engine_(engine) {
    setObjectName("SpellDlg");
    setWindowTitle(SpellingDialogQ("Pisownia"));
    setMinimumWidth(520);
    auto* main = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    LBL_Problem = new QLabel(SpellingDialogQ("Brak w słowniku:"), this);
    LBL_Problem->setObjectName("LBL_Problem");
    left->addWidget(LBL_Problem);
    LBL_Word = new QLabel(this);
    LBL_Word->setObjectName("LBL_Word");
    QFont bold = LBL_Word->font();
    bold.setBold(true);
    LBL_Word->setFont(bold);
    left->addWidget(LBL_Word);
    EDT_Context = new QLineEdit(this);
    EDT_Context->setReadOnly(true);
    left->addWidget(EDT_Context);
    left->addWidget(new QLabel(SpellingDialogQ("Zamień na:"), this));
    EDT_Replace = new QLineEdit(this);
    EDT_Replace->setObjectName("EDT_Replace");
    left->addWidget(EDT_Replace);
    left->addWidget(new QLabel(SpellingDialogQ("Propozycje:"), this));
    LST_Suggestions = new QListWidget(this);
    LST_Suggestions->setObjectName("LST_Suggestions");
    left->addWidget(LST_Suggestions);
    // Picking a suggestion copies it to the edit field, and Replace and ReplaceAll read only that
    // field. A typed word and a picked one therefore take the same path.
    connect(LST_Suggestions, &QListWidget::currentTextChanged, EDT_Replace, &QLineEdit::setText);
    connect(LST_Suggestions, &QListWidget::itemDoubleClicked, this, [this] { Replace(); });
    main->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    connect(Button(this, right, "&Pomiń"), &QPushButton::clicked, this, [this] { Skip(); });
    connect(Button(this, right, "Pomiń &wszystkie"), &QPushButton::clicked, this, [this] { SkipAll(); });
    connect(Button(this, right, "&Dodaj do słownika"), &QPushButton::clicked, this, [this] { AddToDictionary(); });
    right->addSpacing(12);
    QPushButton* replace = Button(this, right, "&Zamień");
    replace->setDefault(true);
    connect(replace, &QPushButton::clicked, this, [this] { Replace(); });
    connect(Button(this, right, "Zamień w&szystkie"), &QPushButton::clicked, this, [this] { ReplaceAll(); });
    right->addStretch();
    connect(Button(this, right, "Z&amknij"), &QPushButton::clicked, this, &QDialog::reject);
    main->addLayout(right);
}

// Moves to the first problem that starts at or after pos_, stores it in the members the buttons
// use, and fills the controls. Returns false when none is left, and the button handlers then close
// the dialog.
bool TSpellDlg::NextWord() {
    const std::string text = PlainText(model_);
    const editor::TSpellOptions& options = editor::CurrentSpellOptions();
    // The whole text is taken and scanned again on each call, since the last button may have
    // changed the text or the words the engine accepts. Old offsets would no longer fit.
    for (const TMisspelling& m : FindMisspellings(text, engine_, options, ModelLiterals(model_))) {
        if (m.Start < pos_) continue;
        start_ = m.Start;
        length_ = m.Length;
        repeated_ = m.Repeated;
        word_ = m.Word;
        SpellingDialogSelect(model_, m.Start, m.Length);
        LBL_Problem->setText(SpellingDialogQ(repeated_ ? "Powtórzony wyraz:" : "Brak w słowniku:"));
        LBL_Word->setText(QA(word_));
        // Cuts out the line around the word for the context field. In "ab\ncd" with the word at 3,
        // the search backwards from 2 finds the break at 2, so the line starts at 3; no break
        // follows, so it ends at 5 and gives "cd". A word at 0 has nothing before it, and the
        // extra test keeps m.Start - 1 from wrapping around.
        const size_t lineStart = text.rfind('\n', m.Start == 0 ? 0 : m.Start - 1);
        const size_t from = lineStart == std::string::npos || m.Start == 0 ? 0 : lineStart + 1;
        const size_t lineEnd = text.find('\n', m.Start);
        EDT_Context->setText(QA(text.substr(from, (lineEnd == std::string::npos ? text.size() : lineEnd) - from)).trimmed());
        LST_Suggestions->clear();
        if (repeated_) {
            // The repetition goes away when it is replaced by nothing.
            EDT_Replace->clear();
            return true;
        }
        for (const AnsiString& s : SpellingSuggestions(word_, engine_, 10, options.PrimaryOnly)) LST_Suggestions->addItem(QA(s));
        // Selecting the first row fills the edit field through the signal connected in the
        // constructor. Without suggestions the word itself is put there for the user to correct.
        if (LST_Suggestions->count()) LST_Suggestions->setCurrentRow(0);
        else EDT_Replace->setText(QA(word_));
        return true;
    }
    // Set only when a scan ran to the end, which lets CheckDocumentSpelling tell a completed check
    // from a dialog closed early. The selection is collapsed so that the last word does not stay
    // marked.
    finished_ = true;
    editor::SetSelLength(model_, 0);
    return false;
}

// Passes over this one occurrence by moving the position just behind it. The same word further on
// is reported again.
void TSpellDlg::Skip() {
    pos_ = start_ + length_;
    if (!NextWord()) accept();
}

void TSpellDlg::SkipAll() {
    // A repeated word is a matter of its place, not of its spelling, so teaching it to the engine
    // would not help. Only this occurrence is skipped.
    if (repeated_) return Skip();
    engine_.AddWord(SpellWord(word_));  // for this session, as the live marks too
    WordHasBeenIgnored(word_);
    // The position is not moved here. The next scan gets past the word because the engine has just
    // been given it.
    if (!NextWord()) accept();
}

void TSpellDlg::AddToDictionary() {
    if (repeated_) return Skip();
    // If the word could not be added, the dialog stays on it and the user can choose another
    // button.
    if (!UserDictionary().Add(word_, &engine_)) return;
    WordHasBeenIgnored(word_);
    if (!NextWord()) accept();
}

// Selects the word again before replacing, so the result does not depend on what is selected in
// the model at that moment.
void TSpellDlg::Replace() {
    const AnsiString with = SpellingDialogA(EDT_Replace->text());
    SpellingDialogSelect(model_, start_, length_);
    editor::ReplaceSelText(model_, with);
    // Continues behind the inserted text, so the replacement itself is not checked. With the word
    // at 10 and "the" put in, the next scan starts at 13; an empty replacement leaves it at 10.
    pos_ = start_ + with.size();
    if (!NextWord()) accept();
}

// Replaces this occurrence and the later ones of the same word and the same kind of problem.
// Earlier occurrences, which the user has already passed, stay as they are.
void TSpellDlg::ReplaceAll() {
    const AnsiString with = SpellingDialogA(EDT_Replace->text());
    // A copy is taken of the word to compare with, while the offsets come from a fresh scan of the
    // present text.
    const AnsiString word = word_;
    const std::string text = PlainText(model_);
    std::vector<TMisspelling> same;
    for (const TMisspelling& m : FindMisspellings(text, engine_, editor::CurrentSpellOptions(), ModelLiterals(model_)))
        if (m.Start >= start_ && m.Word == word && m.Repeated == repeated_) same.push_back(m);
    // Goes from the last occurrence to the first, because a replacement of another length moves
    // everything behind it. With matches at 5 and 20, changing 20 first leaves 5 valid; the other
    // way round, 20 would be out of place.
    for (auto it = same.rbegin(); it != same.rend(); ++it) {
        SpellingDialogSelect(model_, it->Start, it->Length);
        editor::ReplaceSelText(model_, with);
    }
    pos_ = start_ + with.size();
    if (!NextWord()) accept();
}

// Returns true when the check reached the end of the text, and false when there is no document, no
// engine or the user closed the dialog early.
bool CheckDocumentSpelling(int docIndex, QWidget* owner) {
    documents::TFileObject* doc = documents::FileObjects().GetDocument(docIndex);
    if (!doc || !doc->MemoSource) return false;
    editor::THunspellEngine* engine = editor::SpellerForModel(*doc->MemoSource);
    if (!engine) return false;
    TSpellDlg dialog(*doc->MemoSource, *engine, owner);
    // The first search runs before the dialog is shown, so a text without problems gives true and
    // no window appears.
    if (!dialog.NextWord()) return true;
    platform::RunModal(dialog);
    return dialog.Finished();
}

TThesaurusDlg::TThesaurusDlg(const AnsiString& word, QWidget* parent) : QDialog(parent) {
    setObjectName("ThesaurusDlg");
    setWindowTitle(SpellingDialogQ("Tezaurus"));
    setMinimumSize(520, 360);
    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(SpellingDialogQ("Słowo:"), this));
    EDT_Word = new QLineEdit(QA(word), this);
    top->addWidget(EDT_Word);
    auto* search = new QPushButton(SpellingDialogQ("&Szukaj"), this);
    search->setAutoDefault(false);
    top->addWidget(search);
    main->addLayout(top);
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(SpellingDialogQ("Znaczenia:"), this), 0, 0);
    lists->addWidget(new QLabel(SpellingDialogQ("Synonimy:"), this), 0, 1);
    LST_Meanings = new QListWidget(this);
    LST_Synonyms = new QListWidget(this);
    lists->addWidget(LST_Meanings, 1, 0);
    lists->addWidget(LST_Synonyms, 1, 1);
    main->addLayout(lists);
    auto* replaceRow = new QHBoxLayout;
    replaceRow->addWidget(new QLabel(SpellingDialogQ("Zamień na:"), this));
    EDT_Replace = new QLineEdit(this);
    replaceRow->addWidget(EDT_Replace);
    main->addLayout(replaceRow);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(SpellingDialogQ("&Zamień"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(SpellingDialogQ("Z&amknij"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    main->addWidget(buttons);
    connect(search, &QPushButton::clicked, this, [this] { Search(); });
    // Rows can carry a note after the word: "dom (budynek)" has " (" at 3 and is cut to "dom". A
    // row without a bracket gives -1 and is taken whole.
    connect(LST_Synonyms, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        // The notes in brackets are not part of the word.
        QString word = text;
        const int bracket = word.indexOf(" (");
        if (bracket > 0) word.truncate(bracket);
        EDT_Replace->setText(word);
    });
    connect(LST_Synonyms, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // Comes last, because the first results reach the replacement field through the list
    // connections and need the widgets made above.
    Search();
}

// Fills the lists in a chain: selecting a meaning fills the synonyms, and selecting a synonym
// fills the replacement field. With no active thesaurus both lists stay empty.
void TThesaurusDlg::Search() {
    LST_Meanings->clear();
    LST_Synonyms->clear();
    TThesaurus* thesaurus = ActiveThesaurus();
    if (!thesaurus) return;
    const std::vector<TThesaurusMeaning> meanings = thesaurus->Lookup(SpellingDialogA(EDT_Word->text().trimmed()));
    // The handler of the previous search holds its own copy of the old meanings. If it stayed
    // connected, a row would also be answered with synonyms from the earlier word.
    disconnect(LST_Meanings, nullptr, this, nullptr);
    for (const TThesaurusMeaning& m : meanings)
        LST_Meanings->addItem(QA(m.Description.empty() ? m.Word : m.Word + " " + m.Description));
    connect(LST_Meanings, &QListWidget::currentRowChanged, this, [this, meanings](int row) {
        LST_Synonyms->clear();
        // The row is -1 when nothing is selected. The check also covers the "no synonyms" line
        // added below, which is row 0 while there are no meanings.
        if (row < 0 || row >= static_cast<int>(meanings.size())) return;
        for (const AnsiString& s : meanings[static_cast<size_t>(row)].Synonyms) LST_Synonyms->addItem(QA(s));
        if (LST_Synonyms->count()) LST_Synonyms->setCurrentRow(0);
    });
    // Must follow the connect above, since this selection is what fills the synonyms for the first
    // meaning.
    if (!meanings.empty()) LST_Meanings->setCurrentRow(0);
    else LST_Meanings->addItem(SpellingDialogQ("(brak synonimów)"));
}

AnsiString TThesaurusDlg::Replacement() const { return SpellingDialogA(EDT_Replace->text()); }

// Returns the word with its line and its start and end offsets within that line. The Word is empty
// when the caret is outside the lines or past the end of the text, and callers test for that.
TCaretWord WordAtCaret(editor::TCustomMemoSource& model) {
    TCaretWord word;
    const int line = model.GetCaretLine();
    if (line < 0 || line >= model.GetLineCount()) return word;
    std::string text;
    editor::GetLineText(model, line, text);
    // The caret is kept as a display column, which can differ from the index in the stored text,
    // so it is converted here. The function passed below converts the other way for the model.
    const int column = editor::CharCountForColumn(model, text, model.GetCaretColumn());
    if (column < 0 || column > static_cast<int>(text.size())) return word;
    const auto [start, end] = WordAtColumn(text, static_cast<size_t>(column), [&](size_t offset) {
        return model.IsLiteralReferenceAt(line, model.StoredToDisplayColumn(text, static_cast<int>(offset)));
    });
    word.Line = line;
    word.Start = start;
    word.End = end;
    word.Word = text.substr(start, end - start);
    return word;
}

// Start and end are offsets within the line and are moved by the line's offset in the document.
// For a line starting at 20, the range 4 to 7 selects 3 characters at 24.
void ReplaceInLine(editor::TCustomMemoSource& model, int line, size_t start, size_t end, const AnsiString& text) {
    const int64_t lineStart = editor::GetLinearOffset(model, editor::TPoint{0, line});
    SpellingDialogSelect(model, static_cast<size_t>(lineStart) + start, end - start);
    editor::ReplaceSelText(model, text);
}

// Turns live spelling on again for the documents that already have it, so their marks follow a
// change in the accepted words. Documents with it off are passed over.
void RefreshLiveSpelling() {
    documents::TFileObjects& docs = documents::FileObjects();
    for (int i = 0; i < docs.GetCount(); ++i) {
        documents::TFileObject* doc = docs.GetDocument(i);
        if (!doc || !doc->MemoSource || !editor::LiveSpellingOn(*doc->MemoSource)) continue;
        editor::SetActiveLiveSpelling(*doc->MemoSource, true);
    }
}

void WordHasBeenIgnored(const AnsiString& word) {
    TExtSearcher& searcher = ExtSearcher();
    // The search results are touched only when they come from a spelling search and hold
    // something; results of another operation have nothing to do with the word.
    if (searcher.Properties.Operation == opSpell && !searcher.Properties.Lines.empty() && !searcher.Results.empty())
        searcher.RemoveWord(word);
    RefreshLiveSpelling();
}

// Puts the two submenus and a separator in front of the popup's present items; in an empty popup
// they are simply appended. The contents are made anew at each opening, for the word then at the
// caret. The owner is kept by the handlers and has to live as long as the popup.
void InstallSpellingMenus(QMenu* popup, QWidget* owner) {
    if (!popup) return;
    auto* live = new QMenu(SpellingDialogQ("Pisownia"), popup);
    live->setObjectName("PMNU_LiveSpell");
    auto* thesaurusMenu = new QMenu(SpellingDialogQ("Tezaurus"), popup);
    thesaurusMenu->setObjectName("PMNU_Thesaurus");
    QAction* first = popup->actions().isEmpty() ? nullptr : popup->actions().first();
    popup->insertMenu(first, live);
    popup->insertMenu(first, thesaurusMenu);
    popup->insertSeparator(first);
    QObject::connect(popup, &QMenu::aboutToShow, popup, [live, thesaurusMenu, owner] {
        live->clear();
        thesaurusMenu->clear();
        documents::TFileObjects& docs = documents::FileObjects();
        documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
        const TCaretWord caret = doc && doc->MemoSource ? WordAtCaret(*doc->MemoSource) : TCaretWord{};
        editor::THunspellEngine* engine = doc && doc->MemoSource ? editor::SpellerForModel(*doc->MemoSource) : editor::ActiveSpeller();
        // The live-spelling submenu is there only for an unacceptable word.
        editor::TSpellOptions options = editor::CurrentSpellOptions();
        // The word is checked alone, cut out of its text, so there is no markup around it and no
        // neighbour it could repeat.
        options.HTML = false;
        options.Repeated = false;
        const bool wrong = engine && !caret.Word.empty() && !FindMisspellings(caret.Word, *engine, options).empty();
        // The submenu is hidden, not removed, so it can return at the next opening when the caret
        // is on a wrong word.
        live->menuAction()->setVisible(wrong);
        if (wrong) {
            const std::vector<AnsiString> proposals = SpellingSuggestions(caret.Word, *engine, 5, options.PrimaryOnly);
            int n = 0;
            for (const AnsiString& p : proposals) {
                QAction* a = live->addAction(QA(p));
                a->setObjectName(QString("PMNU_LiveSpell_Sug%1").arg(++n));
                a->setStatusTip(SpellingDialogQ("Zamiana na słowo \"%1\"").arg(QA(p)));
                // The word's place is copied as it was when the menu opened, while the active
                // document is looked up at the click. The offsets fit only as long as that line
                // has not changed in between.
                QObject::connect(a, &QAction::triggered, live, [caret, p] {
                    documents::TFileObjects& d = documents::FileObjects();
                    if (documents::TFileObject* f = d.GetDocument(d.GetActiveIndex()); f && f->MemoSource)
                        ReplaceInLine(*f->MemoSource, caret.Line, caret.Start, caret.End, p);
                });
            }
            if (proposals.empty()) live->addAction(SpellingDialogQ("(brak propozycji poprawek)"))->setEnabled(false);
            live->addSeparator();
            QAction* ignore = live->addAction(SpellingDialogQ("Zignoruj wszystkie"));
            ignore->setObjectName("PMNU_LiveSpell_IgnoreAll");
            // The word is copied into the handler, since the local caret value is gone by the time
            // the item is clicked.
            QObject::connect(ignore, &QAction::triggered, live, [word = caret.Word, engine] {
                engine->AddWord(SpellWord(word));
                WordHasBeenIgnored(word);
            });
            QAction* add = live->addAction(SpellingDialogQ("Dodaj"));
            add->setObjectName("PMNU_LiveSpell_Add");
            QObject::connect(add, &QAction::triggered, live, [word = caret.Word, engine] {
                UserDictionary().Add(word, engine);
                WordHasBeenIgnored(word);
            });
            QAction* check = live->addAction(SpellingDialogQ("Pisownia..."));
            check->setObjectName("PMNU_LiveSpell_SpellCheck");
            QObject::connect(check, &QAction::triggered, live, [owner] {
                documents::TFileObjects& d = documents::FileObjects();
                CheckDocumentSpelling(d.GetActiveIndex(), owner);
            });
        }
        TThesaurus* thesaurus = ActiveThesaurus();
        if (!thesaurus) {
            thesaurusMenu->addAction(SpellingDialogQ("(wybierz słownik)"))->setEnabled(false);
            return;
        }
        if (caret.Word.empty()) {
            thesaurusMenu->addAction(SpellingDialogQ("(wskaż słowo)"))->setEnabled(false);
            return;
        }
        const std::vector<TThesaurusMeaning> meanings = thesaurus->Lookup(caret.Word);
        if (meanings.empty()) {
            thesaurusMenu->addAction(SpellingDialogQ("(brak synonimów)"))->setEnabled(false);
            return;
        }
        // Cuts a bracketed note off the synonym, as the thesaurus dialog does, and puts the rest
        // in place of the word found when the menu opened.
        auto replaceWith = [caret](const AnsiString& synonym) {
            AnsiString word = synonym;
            const size_t bracket = word.find(" (");
            if (bracket != AnsiString::npos) word.resize(bracket);
            documents::TFileObjects& d = documents::FileObjects();
            if (documents::TFileObject* f = d.GetDocument(d.GetActiveIndex()); f && f->MemoSource)
                ReplaceInLine(*f->MemoSource, caret.Line, caret.Start, caret.End, word);
        };
        auto showAll = [owner, caret] {
            TThesaurusDlg dialog(caret.Word, owner);
            // Nothing is changed when the dialog is cancelled or the replacement field is empty,
            // so this path cannot delete the word.
            if (platform::RunModal(dialog) != QDialog::Accepted || dialog.Replacement().empty()) return;
            documents::TFileObjects& d = documents::FileObjects();
            if (documents::TFileObject* f = d.GetDocument(d.GetActiveIndex()); f && f->MemoSource)
                ReplaceInLine(*f->MemoSource, caret.Line, caret.Start, caret.End, dialog.Replacement());
        };
        const size_t categories = std::min<size_t>(meanings.size(), 10);
        for (size_t c = 0; c < categories; ++c) {
            const TThesaurusMeaning& m = meanings[c];
            QMenu* target = thesaurusMenu;
            // Several meanings get a submenu each. A single one needs no choice, so its synonyms
            // go straight into the thesaurus menu.
            if (meanings.size() > 1) {
                const AnsiString caption = m.Description.empty() ? m.Word : m.Word + " " + m.Description;
                target = thesaurusMenu->addMenu(QA(caption));
                target->setObjectName(QString("PMNU_Thesaurus_X%1").arg(c + 1));
                target->menuAction()->setStatusTip(SpellingDialogQ("Kategoria znaczeniowa \"%1\"").arg(QA(caption)));
            }
            // At most 10 synonyms are listed for a meaning. With 12, the first 10 are followed by
            // an item that opens the dialog, where the full list is shown.
            const size_t shown = std::min<size_t>(m.Synonyms.size(), 10);
            for (size_t s = 0; s < shown; ++s) {
                QAction* a = target->addAction(QA(m.Synonyms[s]));
                a->setStatusTip(SpellingDialogQ("Podmiana na słowo \"%1\"").arg(QA(m.Synonyms[s])));
                QObject::connect(a, &QAction::triggered, target, [replaceWith, w = m.Synonyms[s]] { replaceWith(w); });
            }
            if (m.Synonyms.size() > 10) {
                target->addSeparator();
                QAction* more = target->addAction(SpellingDialogQ("więcej sugestii..."));
                more->setStatusTip(SpellingDialogQ("Wyświetlenie okna tezaurusa zawierającego większą liczbę sugestii"));
                QObject::connect(more, &QAction::triggered, target, showAll);
            }
        }
        // The same limit for meanings: 14 give 10 submenus and one more item leading to the
        // dialog.
        if (meanings.size() > 10) {
            thesaurusMenu->addSeparator();
            QAction* more = thesaurusMenu->addAction(SpellingDialogQ("więcej kategorii..."));
            more->setStatusTip(SpellingDialogQ("Wyświetlenie okna tezaurusa zawierającego większą liczbę kategorii znaczeniowych"));
            QObject::connect(more, &QAction::triggered, thesaurusMenu, showAll);
        }
    });
}

} // namespace tools::ui
