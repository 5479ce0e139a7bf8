// The quick preview (TQuick_PrevDlg).
#include "app/preview/quick_preview_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/insert_file.h"
#include "app/preview/pdf_view.h"
#include "app/preview/preview_pane.h"
#include "app/preview/web_engine.h"
#include "app/preview_files.h"
#include "app/text_utilities.h"
#include "app/ui/action_icons.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "documents/ui/document_info_window.h"
#include "editor/ui/code_editor.h"
#include "editor/view/env_options.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/ui/help_topics.h"
#include "language/parsers.h"
#include "platform/ansi_text.h"
#include "platform/media.h"

namespace app {

namespace {

// The constructor reads and the destructor writes under this one section, so a key renamed in one
// place has to be renamed in the other.
constexpr const char* kSection = "Windows\\Quick_PrevDlg";

// A designed Polish text; the form translation shows it in the interface language as the
// form is shown, and again on every change of language.
QString QuickPreviewWindowQ(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString PathToQ(const AnsiString& path) {
    return platform::AnsiToQString(path);
}

void Error(const AnsiString& text) {
    documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"), text);
}

// The media library, when it opens and its back end can decode anything.
platform::TMediaApi* QuickPreviewMedia() {
    platform::TMediaApi* media = platform::Media();
    return media && media->CanPlay() ? media : nullptr;
}

// Works byte by byte and follows the current C locale. The cast to unsigned char is needed because
// toupper has no defined result for the negative values that bytes above 127 have in a signed
// char.
AnsiString Upper(AnsiString text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// Builds toolbar, label and panels first, then the connections, and restores the stored settings
// last. Restoring uses setChecked, which sends toggled but not triggered, so the handlers on
// triggered (view, source, stretch, tile) do not run while no file is shown yet.
TQuick_PrevDlg::TQuick_PrevDlg(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("Quick_PrevDlg");
    setWindowTitle(QuickPreviewWindowQ("Szybki podgląd"));
    // Closing the window also deletes it. The destructor is therefore where the settings are
    // saved, and the Closed callback is the moment for a holder of a pointer to this window to
    // drop it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Toolbar = new QToolBar(this);
    Toolbar->setObjectName("ToolBar");
    Toolbar->setIconSize(QSize(16, 16));
    // The hint serves as both the action's text and its tooltip, and the object name repeats the
    // name of the field.
    auto add = [this](const char* name, const char* hint, const char* icon, bool checkable = false) {
        QAction* a = Toolbar->addAction(ActionIcon(icon), QuickPreviewWindowQ(hint));
        a->setObjectName(name);
        a->setToolTip(QuickPreviewWindowQ(hint));
        a->setCheckable(checkable);
        return a;
    };
    BTN_Otworz = add("BTN_Otworz", "Otwarcie dokumentu", "document-open");
    BTN_Wstaw = add("BTN_Wstaw", "Wstawienie do dokumentu", "insert-link");
    BTN_Info = add("BTN_Info", "Informacja o dokumencie", "dialog-information");
    BTN_Refresh = add("BTN_Refresh", "Odświeżenie podglądu", "view-refresh");
    Toolbar->addSeparator();
    BTN_Prev = add("BTN_Prev", "Poprzedni", "go-previous");
    BTN_Next = add("BTN_Next", "Następny", "go-next");
    Toolbar->addSeparator();
    BTN_HTML_View = add("BTN_HTML_View", "Pokazuj podgląd HTML", "text-html", true);
    BTN_HTML_Source = add("BTN_HTML_Source", "Pokazuj kod źródłowy", "text-x-generic", true);
    BTN_WordWrap = add("BTN_WordWrap", "Zawijanie wierszy", "format-justify-left", true);
    BTN_Stretch = add("BTN_Stretch", "Rozciągnięcie obrazka do wymiarów obszaru", "zoom-fit-best", true);
    BTN_Tile = add("BTN_Tile", "Symulacja tła", "view-grid-symbolic", true);
    PNL_Play = new QWidget(Toolbar);
    PNL_Play->setObjectName("PNL_Play");
    auto* playLayout = new QHBoxLayout(PNL_Play);
    playLayout->setContentsMargins(0, 0, 0, 0);
    Play = new QToolButton(PNL_Play);
    Play->setObjectName("Play");
    Play->setIcon(ActionIcon("media-playback-start"));
    Play->setToolTip(QuickPreviewWindowQ("Odtwarzanie"));
    Play->setCheckable(true);
    playLayout->addWidget(Play);
    // A widget placed in a toolbar is shown and hidden through the action that addWidget returns,
    // not through the widget itself, so this action is kept for SetPreviewToolbar and ShowMedia.
    playItem_ = Toolbar->addWidget(PNL_Play);
    Toolbar->addSeparator();
    BTN_HideQuickPreview = add("BTN_HideQuickPreview", "Ukrywaj podgląd, gdy niepotrzebny", "view-conceal-symbolic", true);
    BTN_Help = add("BTN_Help", "Pomoc", "help-browser");
    // A button whose icon could not be found shows its text instead of staying blank. Separators
    // and the player's widget have no icon by nature and are passed over.
    for (QAction* a : Toolbar->actions())
        if (a->icon().isNull() && !a->isSeparator() && a != playItem_) a->setIconText(a->text());
    layout->addWidget(Toolbar);

    LBL_FileName = new QLabel(this);
    LBL_FileName->setObjectName("LBL_FileName");
    LBL_FileName->setMinimumWidth(50);
    layout->addWidget(LBL_FileName);

    Panels = new QStackedWidget(this);
    PNL_TXT = new QWidget(Panels);
    PNL_TXT->setObjectName("PNL_TXT");
    // The layout stays empty here. ShowText adds the editor to it when the first text is shown.
    new QVBoxLayout(PNL_TXT);
    PNL_TXT->layout()->setContentsMargins(0, 0, 0, 0);
    PNL_GFX = new QWidget(Panels);
    PNL_GFX->setObjectName("PNL_GFX");
    auto* gfx = new QVBoxLayout(PNL_GFX);
    gfx->setContentsMargins(0, 0, 0, 0);
    gfx->setSpacing(0);
    ScrollBox = new QScrollArea(PNL_GFX);
    ScrollBox->setObjectName("ScrollBox");
    ScrollBox->setAlignment(Qt::AlignCenter);
    // Made without a parent because setWidget below hands the label to the scroll area, which then
    // owns it.
    IMG_Preview = new QLabel;
    IMG_Preview->setObjectName("IMG_Preview");
    IMG_Preview->setAlignment(Qt::AlignCenter);
    ScrollBox->setWidget(IMG_Preview);
    gfx->addWidget(ScrollBox, 1);
    PNL_Info = new QLabel(PNL_GFX);
    PNL_Info->setObjectName("PNL_Info");
    PNL_Info->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    gfx->addWidget(PNL_Info);
    PNL_HTML = new QWidget(Panels);
    PNL_HTML->setObjectName("PNL_HTML");
    // Its browser comes with the first page shown.
    PNL_PDF = new QWidget(Panels);
    PNL_PDF->setObjectName("PNL_PDF");
    // The PDF view comes with the first PDF file (ShowPdf).
    auto* pdfLayout = new QVBoxLayout(PNL_PDF);
    pdfLayout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* panel : {PNL_TXT, PNL_GFX, PNL_HTML, PNL_PDF}) Panels->addWidget(panel);
    layout->addWidget(Panels, 1);

    // Listens to clicked, which only a user's click sends. The setChecked calls in StopPlayer and
    // in the player's own playing signal therefore do not come back here as a new start or stop.
    connect(Play, &QToolButton::clicked, this, [this](bool on) {
        platform::TMediaApi* media = platform::Media();
        if (!player_ || !media) return;
        if (on) media->Play(player_);
        else media->Stop(player_);
    });

    connect(BTN_Refresh, &QAction::triggered, this, [this] { RefreshPreview(); });
    // View and source are one choice of two.
    connect(BTN_HTML_View, &QAction::triggered, this, [this] {
        // A checkable action has already flipped itself when triggered arrives, so a click on the
        // view that is already on would switch it off. Setting both buttons outright keeps exactly
        // one of them on.
        BTN_HTML_View->setChecked(true);
        BTN_HTML_Source->setChecked(false);
        RefreshPreview();
    });
    connect(BTN_HTML_Source, &QAction::triggered, this, [this] {
        BTN_HTML_Source->setChecked(true);
        BTN_HTML_View->setChecked(false);
        RefreshPreview();
    });
    // The editor does not exist before the first text is shown. Until then only the button keeps
    // the state, and ShowText applies it when it has made the editor.
    connect(BTN_WordWrap, &QAction::toggled, this, [this](bool on) {
        if (memo_) memo_->SetWordWrap(on);
    });
    // Stretching and tiling exclude each other.
    connect(BTN_Stretch, &QAction::triggered, this, [this](bool on) {
        // Both buttons may be off, which shows the picture in its own size. Unchecking the other
        // one sends no triggered signal, so the picture is drawn once per click.
        if (on) BTN_Tile->setChecked(false);
        ApplyPictureMode();
    });
    connect(BTN_Tile, &QAction::triggered, this, [this](bool on) {
        if (on) BTN_Stretch->setChecked(false);
        ApplyPictureMode();
    });
    connect(BTN_HideQuickPreview, &QAction::toggled, this, [](bool on) { foundation::Auto_hide_quick_prev = on; });
    connect(BTN_Otworz, &QAction::triggered, this, [this] {
        // The file may have been deleted or renamed since it was shown, so it is looked for again
        // at the click.
        if (foundation::FileExistsSafe(shownFile_)) documents::FileObjects().OpenDocument(shownFile_, true);
    });
    connect(BTN_Wstaw, &QAction::triggered, this, [this] {
        // For a sound, the player is stopped and deleted before the insertion starts. A film is
        // left as it is.
        if (choice_.show == TQuickPreviewShow::Sound) StopPlayer();
        InsertFileIntoDoc(shownFile_, false);
    });
    connect(BTN_Info, &QAction::triggered, this, [this] {
        // The pointer turns null when the information window deletes itself on closing, so the
        // next click makes a new one. The general page is chosen only for a new window; an open
        // one keeps the page the user is on and just gets the new file name. Its parent is the
        // preview's owner, so it can stay open after the preview closes.
        if (!info_) {
            info_ = new documents::ui::TDocInfo_DLG(parentWidget());
            info_->setAttribute(Qt::WA_DeleteOnClose);
            info_->ShowPage(documents::ui::TDocInfo_DLG::pgGeneral);
        }
        info_->FileMode = true;
        info_->InfoFileName = shownFile_;
        info_->show();
        info_->RefreshGeneralInfo();
        info_->raise();
    });
    connect(BTN_Help, &QAction::triggered, this, [] { foundation::OpenHelpTopic(880); });
    connect(BTN_Prev, &QAction::triggered, this, [this] {
        // The list of files belongs to whoever set Step. Without that callback the button does
        // nothing.
        if (Step) Step(false);
    });
    connect(BTN_Next, &QAction::triggered, this, [this] {
        if (Step) Step(true);
    });

    // The position is used only when both values are 0 or more. With the default of -1, a first
    // run leaves the placing to the window system.
    const int left = foundation::ReadSettingInteger(kSection, "Left", -1);
    const int top = foundation::ReadSettingInteger(kSection, "Top", -1);
    resize(foundation::ReadSettingInteger(kSection, "Width", 520), foundation::ReadSettingInteger(kSection, "Height", 420));
    if (left >= 0 && top >= 0) move(left, top);
    // The numbers are those PictureMode returns: 1 checks stretching, 2 checks tiling, and any
    // other value leaves both off.
    const int mode = foundation::ReadSettingInteger(kSection, "StretchOrTile", 0);
    BTN_Stretch->setChecked(mode == 1);
    BTN_Tile->setChecked(mode == 2);
    // Only a stored 1 means source; any other value gives the rendered page. The two buttons are
    // set from one flag, so they start as opposites.
    const bool source = foundation::ReadSettingInteger(kSection, "HtmlMode", 0) == 1;
    BTN_HTML_View->setChecked(!source);
    BTN_HTML_Source->setChecked(source);
    BTN_WordWrap->setChecked(foundation::ReadSettingBool(kSection, "WordWrap", true));
    BTN_HideQuickPreview->setChecked(foundation::Auto_hide_quick_prev);
}

// The buttons can still be read here because QWidget deletes the child widgets after this body has
// run. Nothing may be thrown out of a destructor, as that would end the program, so a failure to
// save is swallowed.
TQuick_PrevDlg::~TQuick_PrevDlg() {
    try {
        foundation::WriteSettingsAtomically([&] {
            foundation::WriteSettingInteger(kSection, "Left", x());
            foundation::WriteSettingInteger(kSection, "Top", y());
            foundation::WriteSettingInteger(kSection, "Width", width());
            foundation::WriteSettingInteger(kSection, "Height", height());
            foundation::WriteSettingInteger(kSection, "StretchOrTile", PictureMode());
            foundation::WriteSettingInteger(kSection, "HtmlMode", BTN_HTML_Source->isChecked() ? 1 : 0);
            foundation::WriteSettingBool(kSection, "WordWrap", BTN_WordWrap->isChecked());
        });
    } catch (...) {
        // The settings stay as they were.
    }
    // The parser comes from the program-wide list and is taken off the editor while both still
    // exist. The editor itself is deleted afterwards as a child of PNL_TXT.
    if (memo_) memo_->SetSyntaxParser(nullptr);
}

// Gives 1 for stretching, 2 for tiling and 0 for the picture's own size. The same numbers are
// stored under StretchOrTile, so changing them would change the meaning of saved settings.
int TQuick_PrevDlg::PictureMode() const {
    return BTN_Stretch->isChecked() ? 1 : BTN_Tile->isChecked() ? 2 : 0;
}

// A repeated name is ignored, so "C:\A.HTM" after "c:\a.htm" reloads nothing; a file changed on
// disk needs RefreshPreview. The field starts with a made-up name, which lets a first call with an
// empty name through to set up the empty state.
void TQuick_PrevDlg::ShowFile(const AnsiString& fileName) {
    if (Upper(fileName) == Upper(shownFile_)) return;
    shownFile_ = fileName;
    RefreshPreview();
}

// Replaces the page left in the browser once another kind of file is shown. It does not create a
// browser just to blank it.
void TQuick_PrevDlg::BrowseBlank() {
    if (Browser) WebEngine().SetUrl(Browser, QUrl("about:blank"));
}

QWidget* TQuick_PrevDlg::PageBrowser() {
    // Made for the first page shown: pictures, text and the rest need no browser engine.
    if (!Browser) Browser = CreateWebBrowser(PNL_HTML);
    return Browser;
}

// Safe to call with nothing playing, since deleting a null pointer does nothing. The player goes
// before the display it was created with, and both pointers are cleared because other code tests
// them. Showing ScrollBox again undoes the hiding that ShowMedia does for a film; without it the
// next picture would stay invisible.
void TQuick_PrevDlg::StopPlayer() {
    // The player and its display are made for each file (a player without a source is
    // not safe with every media back end).
    if (player_) platform::Media()->Stop(player_);
    delete player_;
    player_ = nullptr;
    delete VideoDisplay;
    VideoDisplay = nullptr;
    Play->setChecked(false);
    ScrollBox->show();
}

// Runs for every file before the panel is filled, so the cases of RefreshPreview and ShowMedia can
// still switch single buttons off afterwards.
void TQuick_PrevDlg::SetPreviewToolbar(int kind) {
    const TQuickPreviewButtons b = QuickPreviewButtons(kind);
    BTN_Stretch->setVisible(b.stretchAndTile);
    BTN_Tile->setVisible(b.stretchAndTile);
    for (QAction* a : {BTN_HTML_View, BTN_HTML_Source, BTN_Otworz, BTN_Info}) a->setVisible(b.viewSourceOpenInfo);
    BTN_WordWrap->setVisible(b.wordWrap);
    // Undoes the disabling that the rendered markup view may have left from the file before.
    BTN_WordWrap->setEnabled(true);
    playItem_->setVisible(b.player);
}

void TQuick_PrevDlg::ShowInfo(TQuickPreviewInfo info, int width, int height) {
    // With no file there is nothing to measure, so the size is given as 0 without asking the file
    // system.
    const std::int64_t size = info == TQuickPreviewInfo::NoFile ? 0 : foundation::GetFileSizeSafe(shownFile_);
    // Letters the ANSI page lacks ("dźwiękowy" under a western page) come as references.
    PNL_Info->setText(platform::AnsiToQStringDecodingRefs(QuickPreviewInfoLine(info, size, width, height)));
}

void TQuick_PrevDlg::ShowFileNameLabel() {
    if (shownFile_.empty()) {
        LBL_FileName->clear();
        return;
    }
    const QString prefix = QuickPreviewWindowQ("  Nazwa: ");
    const QFontMetrics metrics(LBL_FileName->font());
    // The path gets the label's width less the prefix and 4 pixels: at 300 pixels with a prefix of
    // 50, that leaves 246. In a very narrow window the result is held at 0. Cutting in the middle
    // keeps both the start of the path and the file name readable.
    const int room = std::max(0, LBL_FileName->width() - metrics.horizontalAdvance(prefix) - 4);
    LBL_FileName->setText(prefix + metrics.elidedText(PathToQ(shownFile_), Qt::ElideMiddle, room));
}

// Clears what the last file left, then chooses the kind and fills one panel. The player has to go
// first, as the new file may need one of its own. The cases that put a page into the browser
// return early; the others leave the switch and reach BrowseBlank at the end.
void TQuick_PrevDlg::RefreshPreview() {
    using S = TQuickPreviewShow;
    StopPlayer();
    // With a null picture, ApplyPictureMode does nothing. Otherwise a resize in tile mode would
    // draw the former picture again under the new file's name.
    picture_ = QPixmap();
    IMG_Preview->clear();
    choice_ = ChooseQuickPreview(shownFile_);
    SetPreviewToolbar(choice_.kind);
    ShowFileNameLabel();
    if (choice_.show == S::Nothing) {
        BTN_Wstaw->setEnabled(false);
        BTN_Refresh->setEnabled(false);
        Panels->setCurrentWidget(PNL_GFX);
        ShowInfo(TQuickPreviewInfo::NoFile);
        BrowseBlank();
        return;
    }
    // Turned on again here because an earlier call without a file may have disabled them.
    BTN_Wstaw->setEnabled(true);
    BTN_Refresh->setEnabled(true);
    switch (choice_.show) {
    case S::Markup:
        // Wrapping means nothing to the rendered page.
        BTN_WordWrap->setEnabled(BTN_HTML_Source->isChecked());
        if (BTN_HTML_View->isChecked()) {
            if (!foundation::FileExistsSafe(shownFile_)) {
                BrowseBlank();
                Error(documents::Txt("Błąd podczas próby szybkiego podglądu!\r\n\r\nNie udało się otworzyć pliku HTML!"));
                return;
            }
            WebEngine().SetUrl(PageBrowser(), QUrl::fromLocalFile(PathToQ(shownFile_)));
            Panels->setCurrentWidget(PNL_HTML);
            return;
        }
        // The source view goes through the decoding loader, and then on to BrowseBlank, which
        // drops a page rendered before.
        ShowText(true);
        break;
    case S::CssPage: {
        try {
            const AnsiString page = BuildCssPreviewPage(foundation::LoadFileToString(shownFile_), "");
            // In the program's private folder: a fixed name in the shared temporary folder
            // could be anybody's.
            const AnsiString target = PreviewFolder() + "/cssprevp.htm";
            // The exception is caught just below, so a page that cannot be written ends in the
            // same message as a style sheet that cannot be read.
            if (!foundation::SaveStringToFile(target, page, true)) throw std::runtime_error("write");
            WebEngine().SetUrl(PageBrowser(), QUrl::fromLocalFile(PathToQ(target)));
            Panels->setCurrentWidget(PNL_HTML);
        } catch (const std::exception&) {
            BrowseBlank();
            Error(documents::Txt("Błąd podczas próby szybkiego podglądu!\r\n\r\nNie udało się otworzyć pliku CSS!"));
        }
        // Leaves the method rather than the switch, since BrowseBlank below would replace the
        // sample page just loaded.
        return;
    }
    case S::Text:
        ShowText(false);
        break;
    case S::Png:
    case S::Picture:
        ShowPicture(choice_.show == S::Png);
        break;
    case S::Video:
    case S::Sound:
        ShowMedia(choice_.show == S::Video);
        break;
    case S::Pdf:
        ShowPdf();
        break;
    default:
        Panels->setCurrentWidget(PNL_GFX);
        ShowInfo(TQuickPreviewInfo::Unknown);
        break;
    }
    BrowseBlank();
}

// The view is made once and used again for later PDF files. Without a viewer the test stops before
// Load, and the user gets the same message as for a file that cannot be loaded.
void TQuick_PrevDlg::ShowPdf() {
    Panels->setCurrentWidget(PNL_PDF);
    TPdfViewApi* pdf = PdfViewer();
    if (pdf && !PdfView) {
        PdfView = pdf->CreateView(PNL_PDF);
        PdfView->setObjectName("PdfView");
        PNL_PDF->layout()->addWidget(PdfView);
    }
    if (!pdf || !pdf->Load(PdfView, PathToQ(shownFile_)))
        documents::ShowMessage(documents::TMessageKind::Information, documents::Txt("Informacja"),
                               documents::Txt("Nie potrafię wyświetlić tego pliku!"));
}

void TQuick_PrevDlg::ShowText(bool decode) {
    if (!memo_) {
        // Read-only, scroll bars only when needed, the global editor options, no caret.
        memo_ = new editor::TDcVorMemo(PNL_TXT);
        memo_->setObjectName("PreviewEditor");
        editor::TMemoProperties& p = memo_->Properties();
        p.UseGlobalOptions = true;
        editor::ApplyMemoEnvOptions(editor::GetMemoEnvOptions(), p, memo_->TextStyles(), nullptr);
        p.ScrollBars = editor::ssBoth;
        p.HideScrollBars = true;
        memo_->PropertiesChanged();
        memo_->setCursor(Qt::ArrowCursor);
        PNL_TXT->layout()->addWidget(memo_);
    }
    // The colouring is picked by the file's extension alone and set anew for each file, as one
    // editor serves them all.
    const AnsiString ext = documents::ExtractFileExtOf(shownFile_);
    language::TParsers& parsers = language::Parsers();
    memo_->SetSyntaxParser(parsers.GetParser(parsers.GetSchemeNameForFile(ext)));
    memo_->SetWordWrap(BTN_WordWrap->isChecked());
    Panels->setCurrentWidget(PNL_TXT);
    AnsiString text;
    // A missing file and a failed read both end with this flag off. The editor is then emptied
    // before the error is reported, so the former file's text does not stay under the new name.
    bool read = foundation::FileExistsSafe(shownFile_);
    try {
        if (read) text = decode ? LoadTextDecoded(shownFile_) : foundation::LoadFileToString(shownFile_);
    } catch (const std::exception&) {
        read = false;
    }
    // The text is read-only for the user between files. The lock is lifted just for the
    // replacement and put back at once.
    memo_->Source().SetReadOnly(false);
    memo_->Source().Lines().SetTextStr(read ? text : AnsiString());
    memo_->Source().SetReadOnly(true);
    if (!read) Error(documents::Txt("Nie mogę otworzyć pliku") + "\r\n" + shownFile_);
}

void TQuick_PrevDlg::ShowPicture(bool png) {
    Panels->setCurrentWidget(PNL_GFX);
    // A PNG file is read strictly as PNG. For the other pictures the empty format leaves
    // QImageReader to find out the format itself.
    QImageReader reader(PathToQ(shownFile_), png ? QByteArray("png") : QByteArray());
    const QImage image = reader.read();
    if (image.isNull()) {
        ShowInfo(TQuickPreviewInfo::Unknown);
        documents::ShowMessage(documents::TMessageKind::Warning, documents::Txt("Błąd!"),
                               documents::Txt("Nie potrafię wyświetlić tego pliku!"));
        return;
    }
    picture_ = QPixmap::fromImage(image);
    ShowInfo(TQuickPreviewInfo::Picture, image.width(), image.height());
    ApplyPictureMode();
}

// Draws picture_ in one of three ways: in its own size with scroll bars, stretched to the area
// without keeping its proportions, or repeated as a background. In the last two the scroll area
// makes the label as large as the visible area.
void TQuick_PrevDlg::ApplyPictureMode() {
    if (picture_.isNull()) return;
    const int mode = PictureMode();
    ScrollBox->setWidgetResizable(mode != 0);
    IMG_Preview->setScaledContents(mode == 1);
    if (mode == 2) {
        // The tiles are painted into one pixmap of the visible size, at least 1 by 1 so that there
        // is something to paint on. A 100 by 100 picture in a 520 by 300 area gives six columns,
        // the last cut to 20 pixels, and three rows.
        QPixmap wall(ScrollBox->viewport()->size().expandedTo(QSize(1, 1)));
        QPainter painter(&wall);
        painter.drawTiledPixmap(wall.rect(), picture_);
        IMG_Preview->setPixmap(wall);
    } else {
        IMG_Preview->setPixmap(picture_);
    }
    // The scroll area does not size the label in this mode, so the label has to take the picture's
    // size itself.
    if (mode == 0) IMG_Preview->adjustSize();
}

// For a film the display is made before the player, which needs it at creation; a sound passes the
// null that StopPlayer left. The handlers are connected before the source is set, so that no early
// signal is lost.
void TQuick_PrevDlg::ShowMedia(bool video) {
    Panels->setCurrentWidget(PNL_GFX);
    platform::TMediaApi* media = QuickPreviewMedia();
    if (!media) {
        // SetPreviewToolbar has already shown the play button for this kind of file, so it is
        // hidden again when nothing can be played.
        playItem_->setVisible(false);
        ShowInfo(TQuickPreviewInfo::Unknown);
        Error(documents::Txt("Błąd podczas próby odtwarzania!"));
        return;
    }
    if (video) {
        VideoDisplay = media->CreateVideoView(PNL_GFX);
        VideoDisplay->setObjectName("VideoDisplay");
        // Position 1 lies between the scroll area at 0 and the information line, which moves down
        // to 2. The cast holds because the constructor gives this panel a QVBoxLayout.
        static_cast<QVBoxLayout*>(PNL_GFX->layout())->insertWidget(1, VideoDisplay, 1);
        ScrollBox->hide();
    }
    player_ = media->CreatePlayer(this, VideoDisplay);
    media->OnPlayingChanged(player_, this, [this](bool playing) { Play->setChecked(playing); });
    media->OnVideoSize(player_, this, [this](const QSize& size) {
        // A size may be reported after the player has gone or another kind of file has been
        // chosen, and it must not overwrite that file's information line.
        if (choice_.show != TQuickPreviewShow::Video || !player_) return;
        ShowInfo(TQuickPreviewInfo::Video, size.width(), size.height());
    });
    media->OnError(player_, this, [this](const QString&) {
        // Not from inside the player's own signal: it goes away.
        QTimer::singleShot(0, this, [this] {
            StopPlayer();
            playItem_->setVisible(false);
            ShowInfo(TQuickPreviewInfo::Unknown);
            Error(documents::Txt("Błąd podczas próby odtwarzania!"));
        });
    });
    media->SetSource(player_, QUrl::fromLocalFile(PathToQ(shownFile_)));
    // A film's width and height are not known here, so the line starts without them and is written
    // again when OnVideoSize reports.
    ShowInfo(video ? TQuickPreviewInfo::Video : TQuickPreviewInfo::Sound);
}

// Playing stops and the picture is released at once, before the window's deletion. Closed runs
// while the window still exists, so the callback may still use it.
void TQuick_PrevDlg::closeEvent(QCloseEvent* event) {
    StopPlayer();
    picture_ = QPixmap();
    IMG_Preview->clear();
    if (Closed) Closed();
    QWidget::closeEvent(event);
}

// Only keys that the focused child widget has not used itself arrive here. Stepping goes through
// the actions' trigger, so a disabled button also disables its keys.
void TQuick_PrevDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Backspace: BTN_Prev->trigger(); return;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Space: BTN_Next->trigger(); return;
    default: QWidget::keyPressEvent(event);
    }
}

// The shortened file name and the tiled picture are both made for one particular size and have to
// be made again. A stretched picture follows its label, and one in its own size does not depend on
// the window.
void TQuick_PrevDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ShowFileNameLabel();
    if (PictureMode() == 2) ApplyPictureMode();
}

} // namespace app
