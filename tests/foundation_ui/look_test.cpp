#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/theme_colors.h"
#include "foundation/ui/progress_window.h"
#include "foundation/ui/input_dialog.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/image_lists.h"
#include "foundation/ui/theme.h"
#include "platform/ansi_text.h"

using namespace foundation;

namespace {

const QColor kW(0x27, 0x27, 0x27), kB(0x38, 0x38, 0x38), kT(0xC0, 0xC0, 0xC0);

QImage Filled(int w, int h, QColor c) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(c);
    return image;
}

class Look : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        InitUiFont();
        ApplyLook(true);
    }
    void TearDown() override {
        ApplyLook(false);
        EditorReverseColorMode = false;
    }
};

TEST_F(Look, EachKindOfComponentGetsItsColoursAndTheUiFont) {
    QWidget owner;
    struct Case {
        QWidget* widget;
        TThemeKind kind;
        std::optional<QColor> back;  // with the look's colours
        std::optional<QColor> text;
        int extraPoints;             // over the UI font's size; -1: the UI font is not given
    };
    auto* folderTree = new QTreeView(&owner);
    auto* fsModel = new QFileSystemModel(&owner);
    folderTree->setModel(fsModel);
    auto* terminal = new QPlainTextEdit(&owner);
    terminal->setObjectName("MEM_Terminal");
    auto* termEdit = new QLineEdit(&owner);
    termEdit->setObjectName("EDT_Terminal");
    auto* banner = new QFrame(&owner);
    banner->setObjectName("PNL_NewVersion");
    const Case cases[] = {
        {new QToolBar(&owner), TThemeKind::Toolbar, kB, kT, 0},
        {folderTree, TThemeKind::FolderTree, kB, kT, 0},
        {new QListWidget(&owner), TThemeKind::ListView, kB, kT, 0},
        {new QTreeWidget(&owner), TThemeKind::TreeView, kB, kT, 0},
        {terminal, TThemeKind::TerminalMemo, kW, kT, -1},
        {new QPlainTextEdit(&owner), TThemeKind::Memo, kB, kT, -1},
        {termEdit, TThemeKind::TerminalEdit, kW, kT, -1},
        {new QCheckBox(&owner), TThemeKind::CheckBox, std::nullopt, std::nullopt, 0},
        {new QLineEdit(&owner), TThemeKind::Edit, std::nullopt, std::nullopt, 0},
        {new QComboBox(&owner), TThemeKind::ComboBox, kB, kT, 0},
        {new QFrame(&owner), TThemeKind::Panel, kB, kT, 0},
        {banner, TThemeKind::None, std::nullopt, std::nullopt, -1},
        {new QTableWidget(&owner), TThemeKind::DataGrid, kB, kT, 0},
        {new QPushButton(&owner), TThemeKind::Button, std::nullopt, std::nullopt, 0},
        {new QLabel("tekst", &owner), TThemeKind::Label, std::nullopt, kT, 0},
        {new QLabel("<b>tekst</b>", &owner), TThemeKind::HtmlLabel, kB, kT, 0},
        {new QTabWidget(&owner), TThemeKind::PageControl, std::nullopt, std::nullopt, 0},
    };
    QFont odd("Serif");
    odd.setPointSize(31);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget->metaObject()->className());
        EXPECT_EQ(ThemeKindOf(c.widget), c.kind);
        c.widget->setFont(odd);
        const QColor backBefore = WidgetBackground(c.widget);
        // Without the look's colours: the font only (dialogs keep their design colours).
        ApplyThemeToComponent(c.widget, false);
        EXPECT_EQ(WidgetBackground(c.widget), backBefore);
        if (c.extraPoints >= 0) {
            EXPECT_EQ(c.widget->font().family(), UiFont().family());
            EXPECT_EQ(c.widget->font().pointSize(), UiFont().pointSize() + c.extraPoints);
        }
        ApplyThemeToComponent(c.widget, true);
        if (c.back) {
            EXPECT_EQ(WidgetBackground(c.widget), *c.back);
        }
        if (c.text) {
            EXPECT_EQ(c.widget->palette().color(QPalette::Text), *c.text);
        }
    }
    EXPECT_EQ(terminal->font().pixelSize(), 15);
    EXPECT_TRUE(QFontInfo(terminal->font()).fixedPitch());
    // Not whatever face the machine substitutes for a missing Consolas.
    if (!QFontDatabase::hasFamily(QStringLiteral("Consolas")))
        EXPECT_EQ(terminal->font().family(), QStringLiteral("DejaVu Sans Mono"));
    // Memos of panels take the UI font two points larger with the look.
    QPlainTextEdit* memo = static_cast<QPlainTextEdit*>(cases[5].widget);
    EXPECT_EQ(memo->font().family(), UiFont().family());
    EXPECT_EQ(memo->font().pointSize(), UiFont().pointSize() + 2);
}

TEST_F(Look, NothingHappensWithoutTheUiFontOrWithoutAComponent) {
    ClearUiFont();
    QPlainTextEdit memo;
    const QFont before = memo.font();
    const QColor back = WidgetBackground(&memo);
    ApplyThemeToComponent(&memo, true);
    ApplyThemeToComponent(nullptr, true);
    EXPECT_EQ(memo.font(), before);
    EXPECT_EQ(WidgetBackground(&memo), back);
}

TEST_F(Look, ToolbarsAndListsSwapToTheLooksImageList) {
    TLookImageLists& l = LookImageLists();
    l.IMG_OtherForms_24x24.Clear();
    l.IMG_OtherForms_Dark_24x24.Clear();
    l.IMG_OtherForms_24x24.Add(Filled(24, 24, Qt::black));
    l.IMG_OtherForms_Dark_24x24.Add(Filled(24, 24, Qt::white));
    QWidget window;
    QToolBar& bar = *new QToolBar(&window);
    auto* action = bar.addAction("Nowy");
    action->setProperty("imageIndex", 0);
    ShowImageList(&bar, &l.IMG_OtherForms_24x24);
    auto colour = [&] { return action->icon().pixmap(24, 24).toImage().pixelColor(12, 12); };
    EXPECT_EQ(colour(), QColor(Qt::black));
    ApplyThemeToComponent(&bar, true);
    EXPECT_EQ(ShownImageList(&bar), &l.IMG_OtherForms_Dark_24x24);
    EXPECT_EQ(colour(), QColor(Qt::white));
    // A toolbar with a list of its own keeps it.
    auto* other = new QToolBar(&window);
    ApplyThemeToComponent(other, true);
    EXPECT_EQ(ShownImageList(other), nullptr);
    ApplyLook(false);
    ApplyThemeToComponent(&bar, true);
    EXPECT_EQ(colour(), QColor(Qt::black));
}

// An icon set folder with icons.txt and the two subfolders.
class IconSets : public Look {
protected:
    void SetUp() override {
        Look::SetUp();
        TLookImageLists& l = LookImageLists();
        for (TImageList* list : {&l.IMG_OtherForms_24x24, &l.IMG_OtherForms_Dark_24x24, &l.IMG_OtherForms_24x24_Copy,
                                 &l.IMG_OtherForms_Dark_24x24_Copy}) {
            list->Clear();
            list->Height = list->Width = 24;
        }
        for (QColor c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
            l.IMG_OtherForms_24x24.Add(Filled(24, 24, c));
            l.IMG_OtherForms_Dark_24x24.Add(Filled(24, 24, c.darker()));
        }
        set = env.Root() / "ikony";
        for (const char* sub : {"darkmode", "lightmode"}) {
            std::filesystem::create_directories(set / sub);
            ASSERT_TRUE(Filled(16, 24, Qt::yellow).save(QString::fromStdString((set / sub / "a.png").string())));
            vorlan::test::WriteFileBytes(set / sub / "b.png", "\x89PNG\r\n\x1a\nbroken");
        }
        // Height "x" is no number: 24; width 16; the third image is missing.
        vorlan::test::WriteFileBytes(set / "icons.txt", "x\n16\na.png\nb.png\nc.png\n");
        Icons_MiniToolbar = DefaultIconSetName();
    }
    void TearDown() override {
        Icons_Toolbars = Icons_MiniToolbar = DefaultIconSetName();
        Look::TearDown();
    }
    static QRgb At(const TImageList& list, int i) { return list.Image(i).pixel(list.Image(i).width() / 2, 12); }
    static QRgb Rgb(QColor c) { return c.rgb(); }
    std::filesystem::path set;
};

TEST_F(IconSets, ASetReplacesTheImagesAndBrokenOnesFallBackToTheBuiltIn) {
    TLookImageLists& l = LookImageLists();
    Icons_Toolbars = platform::NativeToAnsiPath(set.string());
    ApplyIconSets(true);
    EXPECT_EQ(l.IMG_OtherForms_24x24.Height, 24);
    EXPECT_EQ(l.IMG_OtherForms_24x24.Width, 16);
    ASSERT_EQ(l.IMG_OtherForms_24x24.Count(), 3);
    EXPECT_EQ(At(l.IMG_OtherForms_24x24, 0), Rgb(QColor(Qt::yellow)));
    // The broken and the missing image: the built-in image of the same place.
    EXPECT_EQ(At(l.IMG_OtherForms_24x24, 1), Rgb(QColor(Qt::green)));
    EXPECT_EQ(At(l.IMG_OtherForms_24x24, 2), Rgb(QColor(Qt::blue)));
    EXPECT_EQ(At(l.IMG_OtherForms_Dark_24x24, 2), Rgb(QColor(Qt::blue).darker()));
    EXPECT_EQ(l.IMG_OtherForms_24x24_Copy.Count(), 3);

    // "Domyślny" brings the built-in images back.
    Icons_Toolbars = DefaultIconSetName();
    ApplyIconSets(false);
    ASSERT_EQ(l.IMG_OtherForms_24x24.Count(), 3);
    EXPECT_EQ(l.IMG_OtherForms_24x24.Width, 24);
    EXPECT_EQ(At(l.IMG_OtherForms_24x24, 0), Rgb(QColor(Qt::red)));
    EXPECT_EQ(At(l.IMG_OtherForms_Dark_24x24, 0), Rgb(QColor(Qt::red).darker()));
}

TEST_F(IconSets, DefaultAtStartCopiesNothingAndAFolderWithoutListChangesNothing) {
    TLookImageLists& l = LookImageLists();
    ApplyIconSets(true);
    EXPECT_EQ(l.IMG_OtherForms_Dark_24x24_Copy.Count(), 0);
    Icons_Toolbars = platform::NativeToAnsiPath((env.Root() / "nothing-here").string());
    ApplyIconSets(true);
    EXPECT_EQ(l.IMG_OtherForms_Dark_24x24_Copy.Count(), 0);
    EXPECT_EQ(At(l.IMG_OtherForms_24x24, 0), Rgb(QColor(Qt::red)));
    // A set whose list names only unreadable files still starts.
    vorlan::test::WriteFileBytes(set / "icons.txt", "24\n24\nb.png\nzzz.png\n");
    Icons_Toolbars = platform::NativeToAnsiPath(set.string());
    ApplyIconSets(true);
    EXPECT_EQ(l.IMG_OtherForms_24x24.Count(), 2);
}

TEST_F(Look, FormLookSetsCaptionsMemoFontsTerminalsAndSplitters) {
    QDialog form;
    form.setWindowTitle("Ustawienia");
    auto* small = new QPlainTextEdit(&form);
    QFont f8 = small->font();
    f8.setPointSize(8);
    f8.setItalic(true);
    small->setFont(f8);
    auto* eleven = new QPlainTextEdit(&form);
    QFont f11 = eleven->font();
    f11.setPointSize(11);
    f11.setBold(true);
    eleven->setFont(f11);
    auto* terminal = new QPlainTextEdit(&form);
    terminal->setObjectName("MEM_Terminal");
    auto* ftpLog = new QPlainTextEdit(&form);
    ftpLog->setObjectName("MEM_FtpLog");
    QFont logFont("Serif");
    logFont.setPointSize(17);
    ftpLog->setFont(logFont);
    auto* build = new QPlainTextEdit(&form);
    build->setObjectName("MEM_AppBuildInfo");
    auto* tabs = new QTabWidget(&form);
    tabs->addTab(new QWidget, "Ogólne");
    auto* top = new QSplitter(Qt::Vertical, &form);
    auto* left = new QSplitter(Qt::Horizontal, &form);
    auto* button = new QPushButton("OK", &form);

    PrepareFormLook(&form, crHandPoint);
    // The caption stays as the form gives it: leading blanks only show in the title bar.
    EXPECT_EQ(form.windowTitle(), "Ustawienia");
    // Memos: Calibri (or what stands in for it) one point over their own size; size 8 is
    // no size of their own.
    EXPECT_EQ(small->font().family(), QFont("Calibri").family());
    EXPECT_EQ(small->font().pointSize(), UiFont().pointSize() + 1);
    EXPECT_EQ(eleven->font().pointSize(), 12);
    EXPECT_TRUE(small->font().italic());
    EXPECT_TRUE(eleven->font().bold());
    EXPECT_EQ(terminal->font().pixelSize(), 15);
    EXPECT_EQ(build->font().pixelSize(), 15);
    EXPECT_EQ(build->palette().color(QPalette::Base), kW);
    EXPECT_EQ(build->palette().color(QPalette::Text), kT);
    // The FTP log keeps no UI font; the theme gives it the terminal font.
    EXPECT_EQ(ftpLog->font().pixelSize(), 15);
    EXPECT_EQ(tabs->tabText(0), QString::fromUtf8("  Ogólne  "));
    EXPECT_EQ(top->handleWidth(), 9);
    EXPECT_EQ(left->handleWidth(), 9);
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    PrepareFormLook(&form, crDefault);
    EXPECT_EQ(form.windowTitle(), "Ustawienia");
    EXPECT_EQ(button->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Look, TheSharedFormsTakeTheCommonLook) {
    HandPoint = true;
    TBusyDlg busy;
    EXPECT_EQ(busy.windowTitle(), QString::fromUtf8("Proszę czekać..."));
    auto* stop = busy.findChild<QPushButton*>("BTN_Stop");
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(stop->font().family(), UiFont().family());
    HandPoint = false;
    TDlg_Rename rename;
    EXPECT_FALSE(rename.windowTitle().startsWith(" "));
    for (auto* button : rename.findChildren<QPushButton*>()) EXPECT_NE(button->cursor().shape(), Qt::PointingHandCursor);
    HandPoint = true;
}

TEST_F(Look, DockedFramesArePreparedOnceAsAWhole) {
    QMainWindow window;
    auto* dock = new QDockWidget("Panel", &window);
    auto* frame = new QWidget;
    auto* memo = new QPlainTextEdit(frame);
    QFont f11 = memo->font();
    f11.setPointSize(11);
    memo->setFont(f11);
    dock->setWidget(frame);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    PrepareFormLook(&window, crDefault);
    EXPECT_EQ(memo->font().pointSize(), 12);  // once: 11 + 1, not 13
}

TEST_F(Look, MainWindowPartsFollowTheLookAndTheReverseMode) {
    QMainWindow window;
    auto* ruler = new QWidget(&window);
    auto* spacer = new QWidget(&window);
    auto* insight = new QListWidget(&window);
    TApplicationLook look;
    look.window = &window;
    look.parts.rulers = {ruler};
    look.parts.tabSpacer = spacer;
    look.parts.codeInsightList = insight;
    look.parts.statusBar = window.statusBar();
    look.parts.editorFont = [] {
        QFont f("DejaVu Sans Mono");
        f.setPointSize(13);
        return f;
    };
    int editorThemes = 0;
    look.applyEditorTheme = [&] { ++editorThemes; };
    isDarkMode = true;
    ApplyThemeToApplication(look);
    EXPECT_EQ(WidgetBackground(ruler), kW);
    EXPECT_EQ(WidgetBackground(spacer), kW);
    EXPECT_EQ(WidgetBackground(window.statusBar()), kB);
    EXPECT_EQ(window.statusBar()->palette().color(QPalette::WindowText), kT);
    EXPECT_EQ(insight->font().pointSize(), 13);
    EXPECT_TRUE(ruler->property("darkMode").toBool());
    EXPECT_EQ(editorThemes, 1);
    EXPECT_TRUE(window.updatesEnabled());

    // The light editing area inside the dark look.
    EditorReverseColorMode = true;
    ApplyThemeToApplication(look);
    const QColor systemWindow = ToQColor(DarkenColor(kSysWindow, 0));
    EXPECT_NE(systemWindow, kW);
    EXPECT_EQ(WidgetBackground(ruler), systemWindow);
    EXPECT_EQ(WidgetBackground(spacer), systemWindow);
    EXPECT_FALSE(ruler->property("darkMode").toBool());
}

TEST_F(Look, LightAndBackToDarkGivesTheStartColoursAndSkipsGoneFrames) {
    QMainWindow window;
    auto* central = new QWidget(&window);
    window.setCentralWidget(central);
    auto* list = new QListWidget(central);
    auto* label = new QLabel("Stan", central);
    auto* terminal = new QPlainTextEdit(central);
    terminal->setObjectName("MEM_Terminal");
    int frameThemes = 0;
    {
        QWidget frame;
        RegisterThemedFrame(&frame, [&] { ++frameThemes; });
    }
    QWidget living;
    RegisterThemedFrame(&living, [&] { ++frameThemes; });
    TApplicationLook look;
    look.window = &window;
    auto snapshot = [&] {
        return std::vector<QColor>{WidgetBackground(list), list->palette().color(QPalette::Text),
                                   label->palette().color(QPalette::WindowText), WidgetBackground(central)};
    };
    isDarkMode = true;
    ApplyThemeToApplication(look);
    const auto dark = snapshot();
    EXPECT_EQ(dark[0], kB);
    // The terminal's own colour, not overpainted through its viewport.
    EXPECT_EQ(WidgetBackground(terminal), kW);
    window.resize(400, 300);
    window.show();
    QApplication::processEvents();
    const QImage shot = terminal->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), kW);
    isDarkMode = false;
    ApplyThemeToApplication(look);
    const auto light = snapshot();
    EXPECT_NE(light[0], dark[0]);
    isDarkMode = true;
    ApplyThemeToApplication(look);
    EXPECT_EQ(snapshot(), dark);
    EXPECT_EQ(frameThemes, 3);  // only the living frame, once per switch
}

} // namespace
