// The frameset editor (TFRM_FramesEDT).
#include "dialogs/ui/frameset_editor.h"

#include <algorithm>

#include <QActionGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/file_dialog_filters.h"
#include "app/ui/memo_editor_settings.h"
#include "dialogs/inline_tag_style.h"
#include "dialogs/ui/editor_parts.h"
#include "dialogs/ui/preview_browser.h"
#include "dialogs/ui/style_dialogs.h"
#include "dialogs/ui/tag_dialog.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/files.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "foundation/global_options.h"
#include "foundation/input_histories.h"
#include "foundation/paths.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/help_topics.h"
#include "language/lang_text.h"

namespace dialogs::ui {

// Edits a page of frames as two matching trees: nested panels on the screen, and the framesets and
// frames in Layout that the panels point into. Dividing or removing a panel changes both trees,
// and resizing a panel writes its size back to the model. The selected panel decides which frame
// and which split the settings page works on; the fields are stored when that page is left and
// loaded when a page other than the layout is entered. Preview, source view and the finished
// PageLines are each generated from Layout, so pending fields have to be stored first. The hook
// returned here is one shared object, and the META button depends on it.
TFramesMetaHook& FramesMetaHook() {
    static TFramesMetaHook hook;
    return hook;
}

namespace {

// The program's file filter for the file dialogs, which take it in UTF-8 (the program keeps
// it in the ANSI code page).
std::string FramesFileFilter() { return platform::AnsiToQStringDecodingRefs(app::BuildFileDialogFilter()).toStdString(); }

} // namespace


// ---- layout panels -------------------------------------------------------------------

TLayoutPanel::TLayoutPanel(TFRM_FramesEDT& editor, TFrame* frame, QWidget* parent)
    : QWidget(parent), Frame(frame), editor_(editor) {
    // The root panel is made without a frame; it just carries the first split. The object name
    // tells it apart from panels that stand for a frame.
    setObjectName(frame ? "PNL_Frame" : "PNL_Frames");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Face = new QFrame(this);
    Face->setFrameShape(QFrame::Panel);
    Face->setFrameShadow(QFrame::Sunken);
    Face->setLineWidth(1);
    Face->setAutoFillBackground(true);
    auto* faceLayout = new QVBoxLayout(Face);
    Caption = new QLabel(Face);
    Caption->setAlignment(Qt::AlignCenter);
    // Clicks on the caption pass through the label and reach the panel, which would otherwise not
    // be selected by a click on its text.
    Caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    faceLayout->addWidget(Caption);
    layout->addWidget(Face);
    // The explicit minimum replaces the one that would follow from the caption, so a panel can be
    // dragged smaller than its text.
    setMinimumSize(1, 1);
    SetSelected(false);
}

// A nested panel's direct parent is the splitter, so the search climbs until it meets a panel. It
// gives nullptr for the root.
TLayoutPanel* TLayoutPanel::ParentPanel() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* panel = dynamic_cast<TLayoutPanel*>(w)) return panel;
    return nullptr;
}

// Changes the screen side alone; the split must already exist in the model. The two new panels
// keep the addresses of its First and Second, so the model must not move or free them while the
// panels live.
void TLayoutPanel::MakeSplit(TFrameset& split) {
    SplitModel = &split;
    Face->hide();
    // Qt names the direction in which the children are lined up, so a vertical division, with
    // panels side by side, needs a horizontal splitter.
    Splitter = new QSplitter(split.Vertical ? Qt::Horizontal : Qt::Vertical, this);
    Splitter->setObjectName("Splitter");
    Splitter->setHandleWidth(2);
    Splitter->setChildrenCollapsible(false);
    Splitter->addWidget(new TLayoutPanel(editor_, &split.First, Splitter));
    Splitter->addWidget(new TLayoutPanel(editor_, &split.Second, Splitter));
    layout()->addWidget(Splitter);
    // Halves of the panel, as the split makes them.
    const int whole = split.Vertical ? width() : height();
    // The second half takes the odd pixel: 401 is divided into 200 and 201.
    Splitter->setSizes({whole / 2, whole - whole / 2});
}

void TLayoutPanel::RemoveSplit() {
    // Deletes the splitter with both child panels and whatever is nested in them. Pointers to
    // those panels are dead afterwards, so the caller must replace its selection.
    delete Splitter;
    Splitter = nullptr;
    SplitModel = nullptr;
    Face->show();
}

void TLayoutPanel::SetSelected(bool on) {
    QPalette palette = QWidget::palette();
    // The copy starts from the panel's own palette, not from the colours last set on Face.
    // Switching off therefore brings back the button colour and the normal text colour without
    // remembering them.
    palette.setColor(QPalette::Window, on ? QColor(Qt::white) : palette.color(QPalette::Button));
    if (on) palette.setColor(QPalette::WindowText, Qt::black);
    Face->setPalette(palette);
    Caption->setPalette(palette);
}

void TLayoutPanel::mousePressEvent(QMouseEvent* event) {
    // QWidget's handler lets the press travel on to the parents, which are panels too. The leaf
    // test keeps an enclosing split panel from taking the selection away.
    if (IsLeaf()) editor_.OnClickPanel(this);
    QWidget::mousePressEvent(event);
}

void TLayoutPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click arrives after a normal press, so the panel is usually selected already;
    // OnDblClickPanel selects it again without harm.
    if (IsLeaf()) editor_.OnDblClickPanel(this);
    QWidget::mouseDoubleClickEvent(event);
}

void TLayoutPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Runs for drags of a splitter handle as well as for changes of the window, and this is how
    // the sizes on the screen reach the model.
    editor_.OnResizePanel(this);
}

void TLayoutPanel::contextMenuEvent(QContextMenuEvent* event) {
    // The panel is selected before its menu opens (in rows as in columns).
    if (IsLeaf()) editor_.OnClickPanel(this);
    // The editor creates the root panel before this menu, so the pointer is tested before use.
    if (editor_.PMNU_FramesPanel) editor_.PMNU_FramesPanel->exec(event->globalPos());
}

// ---- editor --------------------------------------------------------------------------

TFRM_FramesEDT::TFRM_FramesEDT(QWidget* parent) : QDialog(parent) {
    setObjectName("TFRM_FramesEDT");
    setWindowTitle(Q("Edytor ramek"));
    // Has to be set before the page settings are built below, because the memo there takes its
    // first text from it.
    Layout.NoFramesText = DefaultNoFramesText();
    auto* root = new QVBoxLayout(this);
    GRP_Frames = new QTabWidget(this);
    GRP_Frames->setObjectName("GRP_Frames");
    root->addWidget(GRP_Frames, 1);

    // Layout page.
    BAR_Frames = new QWidget(GRP_Frames);
    BAR_Frames->setObjectName("BAR_Frames");
    auto* framesBox = new QVBoxLayout(BAR_Frames);
    auto* bar = new QToolBar(BAR_Frames);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Creates a button on the bar and returns it through the reference, which sets the matching
    // member.
    auto tool = [&](QToolButton*& button, const char* name, const char* text) {
        button = new QToolButton(bar);
        button->setObjectName(name);
        button->setText(Q(text));
        bar->addWidget(button);
    };
    tool(BTN_DivVert, "BTN_DivVert", "Podzielenie w pionie");
    tool(BTN_DivHorz, "BTN_DivHorz", "Podzielenie w poziomie");
    tool(BTN_DelPanel, "BTN_DelPanel", "Usunięcie wybranego podziału");
    tool(BTN_Resize, "BTN_Resize", "Zmiana rozmiaru podglądu układu");
    BTN_Resize->setPopupMode(QToolButton::InstantPopup);
    framesBox->addWidget(bar);
    SCRL_Frame = new QScrollArea(BAR_Frames);
    SCRL_Frame->setObjectName("SCRL_Frame");
    SCRL_Frame->setWidgetResizable(true);
    PNL_Frames = new TLayoutPanel(*this, nullptr, SCRL_Frame);
    SCRL_Frame->setWidget(PNL_Frames);
    framesBox->addWidget(SCRL_Frame, 1);
    BTN_Resize->setMenu(FixedSizeMenu(this, "POP_WindowSize", [this](QSize size) {
        // A fixed layout size, or the page's whole area.
        SCRL_Frame->setWidgetResizable(!size.isValid());
        // setFixedSize sets both the minimum and the maximum, so returning to the whole area has
        // to reset both. The 1 by 1 minimum is the one the panel's constructor sets.
        if (size.isValid()) PNL_Frames->setFixedSize(size);
        else PNL_Frames->setMinimumSize(1, 1), PNL_Frames->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }));
    connect(BTN_DivVert, &QToolButton::clicked, this, [this] { DivideVert(); });
    connect(BTN_DivHorz, &QToolButton::clicked, this, [this] { DivideHorz(); });
    connect(BTN_DelPanel, &QToolButton::clicked, this, [this] { BTN_DelPanelClick(); });
    PMNU_FramesPanel = new QMenu(this);
    PMNU_FramesPanel->setObjectName("PMNU_FramesPanel");
    QAction* vertical = PMNU_FramesPanel->addAction(Q("Podział pionowy"));
    QAction* horizontal = PMNU_FramesPanel->addAction(Q("Podział poziomy"));
    PMNU_FramesPanel->addSeparator();
    connect(PMNU_FramesPanel->addAction(Q("Podziel ramkę w pionie")), &QAction::triggered, this, [this] { DivideVert(); });
    connect(PMNU_FramesPanel->addAction(Q("Podziel ramkę w poziomie")), &QAction::triggered, this, [this] { DivideHorz(); });
    for (QAction* a : {vertical, horizontal}) a->setCheckable(true);
    // The selection can change between two openings, so the check marks are worked out each time.
    // Both stay off when the selected panel has no split above it.
    connect(PMNU_FramesPanel, &QMenu::aboutToShow, this, [this, vertical, horizontal] {
        const TFrameset* split = ParentSplitOfSelected();
        vertical->setChecked(split && split->Vertical);
        horizontal->setChecked(split && !split->Vertical);
    });
    auto setOrientation = [this](bool isVertical) {
        // Turns the split that contains the selected frame; nothing is divided. The model is
        // changed first because ApplyFrameLayout takes the new direction from it.
        if (TFrameset* split = ParentSplitOfSelected()) split->Vertical = isVertical;
        loading_ = true;
        (isVertical ? RAD_FS_Vertical : RAD_FS_Horizontal)->setChecked(true);
        loading_ = false;
        ApplyFrameLayout();
    };
    connect(vertical, &QAction::triggered, this, [setOrientation] { setOrientation(true); });
    connect(horizontal, &QAction::triggered, this, [setOrientation] { setOrientation(false); });
    GRP_Frames->addTab(BAR_Frames, Q("Układ ramek"));

    // Settings of the selected frame and its split.
    BAR_FrameSettings = new QWidget(GRP_Frames);
    BAR_FrameSettings->setObjectName("BAR_FrameSettings");
    auto* settings = new QHBoxLayout(BAR_FrameSettings);
    auto* frameBox = new QGroupBox(Q("Ramka"), BAR_FrameSettings);
    auto* frameForm = new QFormLayout(frameBox);
    EDT_FR_Name = new QLineEdit(frameBox);
    EDT_FR_Name->setObjectName("EDT_FR_Name");
    frameForm->addRow(Q("Nazwa ramki:"), EDT_FR_Name);
    auto* sourceRow = new QHBoxLayout;
    LST_FR_Source = new QComboBox(frameBox);
    LST_FR_Source->setObjectName("LST_FR_Source");
    LST_FR_Source->setEditable(true);
    LST_FR_Source->setInsertPolicy(QComboBox::NoInsert);
    for (const AnsiString& line : language::SplitLines(foundation::LoadHistoryList("URL"))) LST_FR_Source->addItem(QA(line));
    // Filling the list makes its first entry the current text, so the field is cleared to avoid
    // giving a frame a source nobody chose.
    LST_FR_Source->setEditText({});
    BTN_FR_Source = new QToolButton(frameBox);
    BTN_FR_Source->setObjectName("BTN_FR_Source");
    BTN_FR_Source->setText("...");
    BTN_FR_Source->setToolTip(Q("Zawartość ramki"));
    sourceRow->addWidget(LST_FR_Source, 1);
    sourceRow->addWidget(BTN_FR_Source);
    frameForm->addRow(Q("Zawartość:"), sourceRow);
    auto* sizeRow = new QHBoxLayout;
    SPN_FR_Size = new QSpinBox(frameBox);
    SPN_FR_Size->setObjectName("SPN_FR_Size");
    SPN_FR_Size->setRange(0, 32763);
    CHK_FR_SizePercent = new QCheckBox(Q("Rozmiar w procentach"), frameBox);
    CHK_FR_SizePercent->setObjectName("CHK_FR_SizePercent");
    TRK_Percent = new QSlider(Qt::Horizontal, frameBox);
    TRK_Percent->setObjectName("TRK_Percent");
    TRK_Percent->setRange(1, 100);
    // Shown when the percentage box is ticked; its handler also locks the pixel field, so one of
    // the two is in use at a time.
    TRK_Percent->hide();
    LBL_Percent = new QLabel(frameBox);
    LBL_Percent->setObjectName("LBL_Percent");
    sizeRow->addWidget(SPN_FR_Size);
    sizeRow->addWidget(CHK_FR_SizePercent);
    sizeRow->addWidget(TRK_Percent, 1);
    sizeRow->addWidget(LBL_Percent);
    frameForm->addRow(Q("Rozmiar:"), sizeRow);
    LST_FR_Scrollers = new QComboBox(frameBox);
    LST_FR_Scrollers->setObjectName("LST_FR_Scrollers");
    LST_FR_Scrollers->addItems({Q("Automatycznie"), Q("Zawsze widoczne"), Q("Zawsze ukryte")});
    frameForm->addRow(Q("Suwaki:"), LST_FR_Scrollers);
    CHK_FR_NoReSize = new QCheckBox(Q("Zabezpiecz przed zmianą rozmiaru"), frameBox);
    CHK_FR_NoReSize->setObjectName("CHK_FR_NoReSize");
    frameForm->addRow(CHK_FR_NoReSize);
    SPN_FR_MarginWidth = new QSpinBox(frameBox);
    SPN_FR_MarginWidth->setObjectName("SPN_FR_MarginWidth");
    SPN_FR_MarginWidth->setRange(0, 32767);
    frameForm->addRow(Q("Szerokość marginesu:"), SPN_FR_MarginWidth);
    SPN_FR_MarginHeight = new QSpinBox(frameBox);
    SPN_FR_MarginHeight->setObjectName("SPN_FR_MarginHeight");
    SPN_FR_MarginHeight->setRange(0, 32767);
    frameForm->addRow(Q("Wysokość marginesu:"), SPN_FR_MarginHeight);
    // The five names become the object names of the style, class and ID widgets. The last argument
    // gives the element that the style applies to, FRAME here and FRAMESET in the other group.
    AddStyleRows(this, frameForm, frameBox, {"EDT_FR_Style", "BTN_FR_Style", "EDT_FR_Class", "BTN_FR_Class", "EDT_FR_ID"}, EDT_FR_Style,
                 EDT_FR_Class, EDT_FR_ID, [] { return "FRAME"; });
    settings->addWidget(frameBox, 3);
    auto* GRP_FrameSet = new QGroupBox(Q("Podział"), BAR_FrameSettings);
    GRP_FrameSet->setObjectName("GRP_FrameSet");
    auto* setForm = new QFormLayout(GRP_FrameSet);
    RAD_FS_Vertical = new QRadioButton(Q("Podział pionowy"), GRP_FrameSet);
    RAD_FS_Vertical->setObjectName("RAD_FS_Vertical");
    RAD_FS_Horizontal = new QRadioButton(Q("Podział poziomy"), GRP_FrameSet);
    RAD_FS_Horizontal->setObjectName("RAD_FS_Horizontal");
    setForm->addRow(RAD_FS_Vertical);
    setForm->addRow(RAD_FS_Horizontal);
    AddStyleRows(this, setForm, GRP_FrameSet, {"EDT_FS_Style", "BTN_FS_Style", "EDT_FS_Class", "BTN_FS_Class", "EDT_FS_ID"},
                 EDT_FS_Style, EDT_FS_Class, EDT_FS_ID, [] { return "FRAMESET"; });
    settings->addWidget(GRP_FrameSet, 2);
    GRP_Frames->addTab(BAR_FrameSettings, Q("Ustawienia wybranej ramki"));
    // Both class lists offer the document's classes.
    FillCssClassCombo(EDT_FS_Class, "");
    // The second list is copied from the first instead of being collected again. Filling may leave
    // an entry selected, so both texts are cleared afterwards.
    for (int i = 0; i < EDT_FS_Class->count(); ++i) EDT_FR_Class->addItem(EDT_FS_Class->itemText(i));
    EDT_FS_Class->setEditText({});
    EDT_FR_Class->setEditText({});

    connect(CHK_FR_SizePercent, &QCheckBox::toggled, this, [this](bool on) {
        TRK_Percent->setVisible(on);
        SPN_FR_Size->setEnabled(!on);
        // The widgets above must match the box even while a frame is being loaded. The conversion
        // below must not run then, because LoadFrameFields sets the slider and label from the
        // stored values itself.
        if (loading_) return;
        if (on) {
            // Moving the slider also runs its own handler, which writes the matching pixel size
            // back. The label is still set here, because a slider that already stands on the value
            // sends no signal.
            TRK_Percent->setValue(PercentOfParent(SPN_FR_Size->value(), ParentSize()));
            LBL_Percent->setText(QString::number(TRK_Percent->value()) + "%");
        } else {
            // The box is already unticked when this signal arrives, so the slider's handler
            // returns early and the pixel size stays as it is.
            TRK_Percent->setValue(TRK_Percent->minimum());
            LBL_Percent->clear();
        }
    });
    connect(TRK_Percent, &QSlider::valueChanged, this, [this](int position) {
        // Stops at 99, though the range goes to 100, so the other frame keeps a share. Setting 99
        // calls this handler again, and that inner call updates the label and the size: 100
        // becomes 99.
        if (position > 99) {
            TRK_Percent->setValue(99);
            return;
        }
        if (!CHK_FR_SizePercent->isChecked()) return;
        LBL_Percent->setText(QString::number(position) + "%");
        // While a frame is loading, its stored pixel size must not be replaced by one worked out
        // from the percentage.
        if (!loading_) SPN_FR_Size->setValue(PixelsOfPercent(position, ParentSize()));
    });
    connect(SPN_FR_Size, &QSpinBox::valueChanged, this, [this](int value) {
        // Lifts 0, which the range permits, to 1. The new value calls the handler once more, and
        // it stops there.
        if (value <= 0) SPN_FR_Size->setValue(1);
    });
    connect(BTN_FR_Source, &QToolButton::clicked, this, [this] {
        const AnsiString chosen = foundation::ExecuteOpenDialog(foundation::GetShellTreeFolder(), FramesFileFilter(),
                                                                "Wybierz zawartość ramki", this);
        // An empty name means that nothing was chosen, and the old source stays.
        if (chosen.empty()) return;
        // The link is made relative to DocumentPath, so the path has to be set before the editor
        // is shown, as NewFramesetDocument does.
        AnsiString link = foundation::MakeRelativeFilePath(DocumentPath, chosen);
        if (foundation::Links_small_caps) link = language::LowerText(link);
        LST_FR_Source->setEditText(QA(link));
    });

    // Page settings.
    BAR_Additional = new QWidget(GRP_Frames);
    BAR_Additional->setObjectName("BAR_Additional");
    auto* additional = new QVBoxLayout(BAR_Additional);
    additional->addWidget(new QLabel(Q("Treść wyświetlana w przeglądarce bez obsługi ramek:"), BAR_Additional));
    MEM_NoFrames = new QPlainTextEdit(BAR_Additional);
    MEM_NoFrames->setObjectName("MEM_NoFrames");
    MEM_NoFrames->setPlainText(QA(Layout.NoFramesText));
    additional->addWidget(MEM_NoFrames, 1);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(Q("Tytuł strony:"), BAR_Additional));
    EDT_Frames_TITLE = new QLineEdit(BAR_Additional);
    EDT_Frames_TITLE->setObjectName("EDT_Frames_TITLE");
    titleRow->addWidget(EDT_Frames_TITLE, 1);
    BTN_META = new QToolButton(BAR_Additional);
    BTN_META->setObjectName("BTN_META");
    BTN_META->setText(Q("Sekcja META"));
    // The META dialog comes with the program's head dialogs; without it there is no button.
    BTN_META->setVisible(static_cast<bool>(FramesMetaHook()));
    connect(BTN_META, &QToolButton::clicked, this, [this] {
        // The hook works on copies. The META text is taken over, after CleanMetaText, when the
        // hook returns true; the title copy goes back to the field in both cases.
        AnsiString title = A(EDT_Frames_TITLE->text());
        AnsiString meta = Layout.MetaText;
        if (FramesMetaHook() && FramesMetaHook()(meta, title, this)) Layout.MetaText = CleanMetaText(meta);
        EDT_Frames_TITLE->setText(QA(title));
    });
    titleRow->addWidget(BTN_META);
    additional->addLayout(titleRow);
    GRP_Frames->addTab(BAR_Additional, Q("Ustawienia strony"));

    // Preview.
    BAR_Preview = new QWidget(GRP_Frames);
    BAR_Preview->setObjectName("BAR_Preview");
    auto* previewBox = new QVBoxLayout(BAR_Preview);
    auto* resIe = new QToolButton(BAR_Preview);
    resIe->setObjectName("BTN_ResIe");
    resIe->setText(Q("Rozmiar podglądu"));
    resIe->setPopupMode(QToolButton::InstantPopup);
    auto* scrMsie = new QScrollArea(BAR_Preview);
    scrMsie->setObjectName("SCR_MSIE");
    scrMsie->setWidgetResizable(true);
    auto* host = new QWidget(scrMsie);
    scrMsie->setWidget(host);
    resIe->setMenu(FixedSizeMenu(this, "POP_IESIZE", [scrMsie, host](QSize size) {
        scrMsie->setWidgetResizable(!size.isValid());
        // Works like the size menu of the layout page, but on the widget that hosts the browser,
        // whose free minimum is 0 by 0.
        if (size.isValid()) host->setFixedSize(size);
        else host->setMinimumSize(0, 0), host->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }));
    previewBox->addWidget(resIe, 0, Qt::AlignLeft);
    previewBox->addWidget(scrMsie, 1);
    Browser = CreatePreviewBrowser(host);
    GRP_Frames->addTab(BAR_Preview, Q("Podgląd ramek"));
    // Without a preview browser the page stays visible but cannot be opened, so ShowPreview is not
    // reached with a null browser.
    if (!Browser) GRP_Frames->setTabEnabled(GRP_Frames->indexOf(BAR_Preview), false);

    // Source.
    BAR_SourcePreview = new QWidget(GRP_Frames);
    BAR_SourcePreview->setObjectName("BAR_SourcePreview");
    auto* sourceBox = new QVBoxLayout(BAR_SourcePreview);
    TSM = new QPlainTextEdit(BAR_SourcePreview);
    TSM->setObjectName("TSM");
    TSM->setReadOnly(true);
    TSM->setLineWrapMode(QPlainTextEdit::NoWrap);
    app::ApplyEditorSettingsToMemo(TSM, "");
    sourceBox->addWidget(TSM, 1);
    auto* sourceRadios = new QHBoxLayout;
    RAD_SourceHTMLBig = new QRadioButton(Q("HTML - wielkie litery"), BAR_SourcePreview);
    RAD_SourceHTMLBig->setObjectName("RAD_SourceHTMLBig");
    RAD_SourceHTMLBig->setChecked(true);
    RAD_HTMLSmall = new QRadioButton(Q("HTML - małe litery"), BAR_SourcePreview);
    RAD_HTMLSmall->setObjectName("RAD_HTMLSmall");
    RAD_XHTML = new QRadioButton(Q("XHTML"), BAR_SourcePreview);
    RAD_XHTML->setObjectName("RAD_XHTML");
    CHK_WordWrap = new QCheckBox(Q("Zawijanie wierszy na podglądzie kodu źródłowego ramek"), BAR_SourcePreview);
    CHK_WordWrap->setObjectName("CHK_WordWrap");
    // The casts give the list one element type; the radio buttons and the check box have just
    // QWidget in common as a usable type here.
    for (QWidget* w : {static_cast<QWidget*>(RAD_SourceHTMLBig), static_cast<QWidget*>(RAD_HTMLSmall),
                       static_cast<QWidget*>(RAD_XHTML), static_cast<QWidget*>(CHK_WordWrap)})
        sourceRadios->addWidget(w);
    sourceRadios->addStretch();
    sourceBox->addLayout(sourceRadios);
    for (QRadioButton* radio : {RAD_SourceHTMLBig, RAD_HTMLSmall, RAD_XHTML})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            // Changing the choice sends two signals, one from the button going off and one from
            // the button going on. Acting on the second alone builds the source once.
            if (on) ShowSource();
        });
    connect(CHK_WordWrap, &QCheckBox::toggled, this, [this](bool on) {
        TSM->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
    GRP_Frames->addTab(BAR_SourcePreview, Q("Podgląd kodu"));
    // Connected after the last page was added. The first addTab already changes the current page,
    // and PageChanged reads widgets that did not exist at that moment.
    connect(GRP_Frames, &QTabWidget::currentChanged, this, [this](int index) { PageChanged(index); });

    // Buttons.
    const TEditorButtons buttons = AddMarkupOkButtons(this, root, kMarkupHtmlUpper, [this](int mode) { FinishWithMode(mode); }, 340);
    Przycisk_OK = buttons.Ok;
    connect(buttons.Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // A new page starts with two columns.
    PNL_Frames->MakeSplit(Layout.Root);
    // The casts hold because MakeSplit puts nothing but layout panels into the splitter. The left
    // column starts as the selected one.
    SelectedPanel = static_cast<TLayoutPanel*>(PNL_Frames->Splitter->widget(0));
    PreviousPanel = static_cast<TLayoutPanel*>(PNL_Frames->Splitter->widget(1));
    SetOn(SelectedPanel);
    resize(820, 600);
    // The editor is never narrower or lower than 100 pixels.
    setMinimumSize(100, 100);
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

// Saves the source history however the dialog was closed, including by Cancel.
TFRM_FramesEDT::~TFRM_FramesEDT() {
    QStringList lines;
    for (int i = 0; i < LST_FR_Source->count(); ++i) lines << LST_FR_Source->itemText(i);
    const QString typed = LST_FR_Source->currentText();
    // A typed source that is not yet listed goes to the front, so it is offered first next time.
    // The comparison is case-sensitive.
    if (!typed.isEmpty() && !lines.contains(typed)) lines.prepend(typed);
    // An exception leaving a destructor would end the program, so it has to be caught here.
    try {
        foundation::SaveHistoryList("URL", A(lines.join("\r\n")));
    } catch (...) {
        // Closing goes on without the history.
    }
}

void TFRM_FramesEDT::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The sizes are set on the first show alone; a later show would otherwise undo the divisions
    // the user has dragged.
    if (shown_) return;
    shown_ = true;
    // The halves as they are on the screen now.
    const int whole = PNL_Frames->width();
    PNL_Frames->Splitter->setSizes({whole / 2, whole - whole / 2});
    // Follows setSizes, so that the fields pick up the sizes that resizing the panels wrote into
    // the model.
    LoadFrameFields();
}

// Gives nullptr with no selection and also for the root panel, which has no frame.
TFrame* TFRM_FramesEDT::SelectedFrame() const { return SelectedPanel ? SelectedPanel->Frame : nullptr; }

TFrameset* TFRM_FramesEDT::ParentSplitOfSelected(bool* first) {
    // The optional first argument is handed to Layout.ParentOf, which tells through it which half
    // of the split the frame is.
    TFrame* frame = SelectedFrame();
    return frame ? Layout.ParentOf(*frame, first) : nullptr;
}

int TFRM_FramesEDT::ParentSize() const {
    TLayoutPanel* parent = SelectedPanel ? SelectedPanel->ParentPanel() : nullptr;
    // Returns 0 when there is no split to measure against, so code that works out percentages must
    // expect 0.
    if (!parent || !parent->SplitModel) return 0;
    // Measured along the direction of the split: the width for columns, the height for rows.
    return parent->SplitModel->Vertical ? parent->width() : parent->height();
}

void TFRM_FramesEDT::SetOn(TLayoutPanel* panel) {
    if (panel) panel->SetSelected(true);
}

void TFRM_FramesEDT::SetOff(TLayoutPanel* panel) {
    if (panel) panel->SetSelected(false);
}

void TFRM_FramesEDT::Divide(bool vertical) {
    TLayoutPanel* panel = SelectedPanel;
    // Only a panel that stands for a single frame can be divided; the root and panels already
    // split are left alone.
    if (!panel || !panel->IsLeaf() || !panel->Frame) return;
    SetOff(panel);
    const int whole = vertical ? panel->width() : panel->height();
    // The sizes are one more than the pixels, as in OnResizePanel. A panel 401 wide gives 401 / 2
    // + 1 = 201 and 401 - 200 + 1 = 202. The width is read before MakeSplit changes the panel.
    TFrameset& split = Layout.Split(*panel->Frame, vertical, whole / 2 + 1, whole - whole / 2 + 1);
    panel->MakeSplit(split);
    PreviousPanel = static_cast<TLayoutPanel*>(panel->Splitter->widget(1));
    SelectedPanel = static_cast<TLayoutPanel*>(panel->Splitter->widget(0));
    SetOn(SelectedPanel);
    // Gives both new panels their caption and writes their real sizes over the computed ones
    // without waiting for the next resize.
    OnResizePanel(SelectedPanel);
    OnResizePanel(PreviousPanel);
}

void TFRM_FramesEDT::OnClickPanel(TLayoutPanel* panel) {
    if (!panel->IsLeaf()) return;
    // The old panel is switched off before the new one is switched on. When the same panel is
    // clicked twice both are one object, and this order leaves it selected.
    PreviousPanel = SelectedPanel;
    SetOff(PreviousPanel);
    SelectedPanel = panel;
    SetOn(panel);
}

void TFRM_FramesEDT::OnDblClickPanel(TLayoutPanel* panel) {
    OnClickPanel(panel);
    // Changing the page runs PageChanged, which loads the fields of the panel just selected, so
    // the selection has to come first.
    GRP_Frames->setCurrentWidget(BAR_FrameSettings);
}

void TFRM_FramesEDT::OnResizePanel(TLayoutPanel* panel) {
    if (!panel->Frame) return;
    TLayoutPanel* parent = panel->ParentPanel();
    // Nothing is measured until the enclosing panel has both its split and its splitter. This call
    // also comes from resize events, which can arrive while a split is being put together.
    if (!parent || !parent->SplitModel || !parent->Splitter) return;
    TFrameset& split = *parent->SplitModel;
    const bool vertical = split.Vertical;
    auto sizeOf = [vertical](QWidget* w) { return vertical ? w->width() : w->height(); };
    const int parentSize = sizeOf(parent);
    // The caption shows one more than the pixel size, the same number that the model stores, while
    // the percentage uses the size itself. A panel 199 pixels wide is shown as 200.
    panel->Caption->setText(QString("%1 (%2%)").arg(sizeOf(panel) + 1).arg(PercentOfParent(sizeOf(panel), parentSize)));
    // Both frames of the split follow their panels.
    if (QWidget* first = parent->Splitter->widget(0)) split.First.Size = sizeOf(first) + 1;
    // The second half may be missing for a moment, because MakeSplit adds the two panels one after
    // the other.
    if (QWidget* second = parent->Splitter->widget(1)) split.Second.Size = sizeOf(second) + 1;
}

void TFRM_FramesEDT::BTN_DelPanelClick() {
    TFrame* frame = SelectedFrame();
    if (!frame) return;
    TFrameset* parentSplit = Layout.ParentOf(*frame);
    TLayoutPanel* parent = SelectedPanel->ParentPanel();
    // The first split of the page cannot be removed, so a frameset keeps at least two frames.
    if (!parentSplit || !parent || parent == PNL_Frames) return;
    ResizeAllowed = false;
    // The panels go before the model, since they point into it. Both frame and parent were fetched
    // earlier because the selected panel is deleted here; frame belongs to Layout and can still be
    // used on the next line.
    parent->RemoveSplit();
    Layout.RemoveSplitAbove(*frame);
    // The old selection was one of the deleted panels, and the previous one may have been the
    // other, so both now point to the panel that has become whole again.
    SelectedPanel = parent;
    PreviousPanel = parent;
    SetOn(parent);
    OnResizePanel(parent);
    ResizeAllowed = true;
}

void TFRM_FramesEDT::LoadFrameFields() {
    bool first = true;
    TFrameset* split = ParentSplitOfSelected(&first);
    TFrame* frame = SelectedFrame();
    if (!split || !frame) return;
    // Keeps the percentage handlers from converting values while the fields are half filled, which
    // would replace the stored pixel size. Each assignment up to the reset relies on it, so an
    // early return must not be added in between.
    loading_ = true;
    (split->Vertical ? RAD_FS_Vertical : RAD_FS_Horizontal)->setChecked(true);
    EDT_FS_Style->setText(QA(split->Style));
    EDT_FS_Class->setEditText(QA(split->Class));
    EDT_FS_ID->setText(QA(split->Id));
    EDT_FR_Name->setText(QA(frame->Name));
    LST_FR_Source->setEditText(QA(frame->Src));
    CHK_FR_SizePercent->setChecked(frame->InPercent);
    SPN_FR_Size->setValue(frame->Size);
    TRK_Percent->setValue(frame->InPercent ? frame->Percent : TRK_Percent->minimum());
    LBL_Percent->setText(frame->InPercent ? QString::number(frame->Percent) + "%" : QString());
    SPN_FR_MarginWidth->setValue(frame->MarginWidth);
    SPN_FR_MarginHeight->setValue(frame->MarginHeight);
    CHK_FR_NoReSize->setChecked(frame->NoResize);
    // The index is the stored value: 0 automatic, 1 always visible, 2 always hidden. Reordering
    // the items would change the meaning of stored frames.
    LST_FR_Scrollers->setCurrentIndex(frame->Scrolling);
    EDT_FR_Style->setText(QA(frame->Style));
    EDT_FR_Class->setEditText(QA(frame->Class));
    EDT_FR_ID->setText(QA(frame->Id));
    loading_ = false;
}

// The counterpart of LoadFrameFields; a field added to one has to be added to the other, or edits
// are lost on a change of page.
void TFRM_FramesEDT::StoreFrameFields() {
    TFrameset* split = ParentSplitOfSelected();
    TFrame* frame = SelectedFrame();
    if (!split || !frame) return;
    split->Vertical = RAD_FS_Vertical->isChecked();
    split->Style = A(EDT_FS_Style->text());
    split->Class = A(EDT_FS_Class->currentText());
    split->Id = A(EDT_FS_ID->text());
    frame->Name = A(EDT_FR_Name->text());
    frame->Src = A(LST_FR_Source->currentText());
    // Compared before the model is overwritten, since a difference means the user typed a size.
    // With 300 in the model, a field still at 300 leaves SizeSet alone, while 250 sets it. Nothing
    // here clears the flag again.
    if (SPN_FR_Size->value() != frame->Size) frame->SizeSet = true;
    frame->Size = SPN_FR_Size->value();
    frame->MarginWidth = SPN_FR_MarginWidth->value();
    frame->MarginHeight = SPN_FR_MarginHeight->value();
    frame->InPercent = CHK_FR_SizePercent->isChecked();
    // A size given in per cent is the user's own as well.
    if (frame->InPercent) frame->SizeSet = true;
    // Without the percentage box the slider rests on its minimum of 1, which is not a real value,
    // so 0 is stored.
    frame->Percent = frame->InPercent ? TRK_Percent->value() : 0;
    frame->NoResize = CHK_FR_NoReSize->isChecked();
    frame->Scrolling = LST_FR_Scrollers->currentIndex();
    frame->Style = A(EDT_FR_Style->text());
    frame->Class = A(EDT_FR_Class->currentText());
    frame->Id = A(EDT_FR_ID->text());
}

void TFRM_FramesEDT::ApplyFrameLayout() {
    bool first = true;
    TFrameset* split = ParentSplitOfSelected(&first);
    TLayoutPanel* parent = SelectedPanel ? SelectedPanel->ParentPanel() : nullptr;
    if (!split || !parent || !parent->Splitter) return;
    parent->Splitter->setOrientation(split->Vertical ? Qt::Horizontal : Qt::Vertical);
    const int whole = split->Vertical ? parent->width() : parent->height();
    // Takes off the 1 that OnResizePanel adds and keeps room for the 2-pixel handle and at least 1
    // pixel of the other frame. With 402 pixels and 151 in the field, the frame gets 150 and the
    // other 402 - 150 - 2 = 250. The inner max keeps the upper limit from falling below the lower
    // one in a tiny panel.
    const int size = std::clamp(SPN_FR_Size->value() - 1, 1, std::max(1, whole - 3));
    // The order of the sizes depends on which half is selected. The resizing that follows writes
    // both new sizes back into the model.
    parent->Splitter->setSizes(first ? QList<int>{size, whole - size - 2} : QList<int>{whole - size - 2, size});
}

void TFRM_FramesEDT::PageChanged(int index) {
    // The signal gives just the new page, so the one being left is remembered in lastPage_.
    QWidget* leaving = GRP_Frames->widget(lastPage_);
    QWidget* entering = GRP_Frames->widget(index);
    lastPage_ = index;
    if (leaving == BAR_Frames) ResizeAllowed = false;
    else {
        // Must run before LoadFrameFields below, which would otherwise overwrite the edited fields
        // with the old model values.
        if (leaving == BAR_FrameSettings) StoreFrameFields();
        ResizeAllowed = true;
    }
    // The memo uses LF and the model CRLF, so the text is converted on its way into Layout.
    Layout.NoFramesText = A(platform::LfToCrLf(MEM_NoFrames->toPlainText()));
    Layout.Title = A(EDT_Frames_TITLE->text());
    // Going back to the layout applies the size in the settings field to the panels, so nothing is
    // loaded there; the field still holds the value from the last load or edit.
    if (entering == BAR_Frames) ApplyFrameLayout();
    else LoadFrameFields();
    if (entering == BAR_Preview) ShowPreview();
    if (entering == BAR_SourcePreview) ShowSource();
}

void TFRM_FramesEDT::ShowPreview() {
    // The page goes to the private temporary folder, never over the document.
    PreviewFile = WritePreviewPage("~temp.htm", JoinPageLines(BuildFramesetPage(Layout, kMarkupHtmlLower)), DocumentPath);
    // An empty name means that the page could not be written; the browser then keeps what it
    // showed before.
    if (PreviewFile.empty()) {
        documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"),
                               documents::Txt("Błąd podczas próby podglądu dokumentu!"));
        return;
    }
    ShowInPreviewBrowser(Browser, QA(PreviewFile));
}

void TFRM_FramesEDT::ShowSource() {
    // Upper case is the fallback when neither of the other two buttons is checked. The choice
    // affects this view alone, since the preview uses lower case and the final page the mode of
    // the OK button.
    const int mode = RAD_XHTML->isChecked() ? kMarkupXhtml : RAD_HTMLSmall->isChecked() ? kMarkupHtmlLower : kMarkupHtmlUpper;
    TSM->setPlainText(QA(JoinPageLines(BuildFramesetPage(Layout, mode))));
}

void NewFramesetDocument(QWidget* owner) {
    const AnsiString question = A(Q("Przed utworzeniem dokumentu ze strukturą ramek, musisz wskazać gdzie będzie się on "
                                    "znajdował, aby wszystkie ścieżki mogły byc prawidłowo ustalone!\r\n\r\nChcesz kontynuować?"));
    AnsiString path;
    while (true) {
        // Asked again each time the save dialog is cancelled, so the user leaves by answering
        // something other than yes.
        if (documents::AskQuestion(documents::Txt("Pytanie"), question, documents::kAskYesNo) != documents::mrYes) return;
        // The variable carries the starting folder into the save dialog and the chosen file out of
        // it, so it is reset for each round.
        path = foundation::GetShellTreeFolder();
        if (foundation::ExecuteSaveAsDialog("Zapisz jako", FramesFileFilter(), ".html", path, owner)) break;
    }
    TFRM_FramesEDT editor(owner);
    editor.DocumentPath = path;
    // If the editor is cancelled, no file is written at the chosen path.
    if (platform::RunModal(editor) != QDialog::Accepted) return;
    // A failed save ends the command here, so a file that was not written is not opened.
    if (!foundation::SaveStringToFile(path, JoinPageLines(editor.PageLines), false)) return;
    documents::FileObjects().OpenDocument(path, true);
}

void TFRM_FramesEDT::FinishWithMode(int mode) {
    // Pressing OK does not change the page, so PageChanged does not store the fields; the same
    // goes for the text and title below.
    if (GRP_Frames->currentWidget() == BAR_FrameSettings) StoreFrameFields();
    Layout.NoFramesText = A(platform::LfToCrLf(MEM_NoFrames->toPlainText()));
    Layout.Title = A(EDT_Frames_TITLE->text());
    // Built before accept, because the caller reads PageLines once the modal run has returned.
    PageLines = BuildFramesetPage(Layout, mode);
    accept();
}

} // namespace dialogs::ui
