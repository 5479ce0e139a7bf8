// The welcome screen (TFRM_WelcomeToV5).
#include "app/ui/welcome_screen.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/interface_language.h"
#include "app/program_info.h"
#include "foundation/settings_store.h"
#include "foundation/theme_colors.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/theme.h"
#include "platform/ui/modal_runner.h"

namespace app {

namespace {

constexpr const char* kWelcomeScreenContext = "TFRM_WelcomeToV5";
constexpr int kWelcomeScreenHelpTopic = 1290;

QString T(const char* utf8) { return TrText(kWelcomeScreenContext, utf8); }

// A sketch of a window layout: the editor, the side panels, the bottom panel.
QPixmap LayoutPicture(TWelcomeLayout layout, bool dark) {
    const QColor back = dark ? QColor(0x27, 0x27, 0x27) : QColor(0xf3, 0xf3, 0xf3);
    const QColor frame = dark ? QColor(0x60, 0x60, 0x60) : QColor(0xa0, 0xa0, 0xa0);
    const QColor editor = dark ? QColor(0x38, 0x38, 0x38) : QColor(0xff, 0xff, 0xff);
    const QColor panel = dark ? QColor(0x4d, 0x8f, 0xb3) : QColor(0x7c, 0xb8, 0xf7);
    QPixmap picture(120, 80);
    picture.fill(back);
    QPainter p(&picture);
    p.setPen(frame);
    const bool full = layout == TWelcomeLayout::Full;
    const int top = full ? 4 : 14;
    if (!full) p.fillRect(4, 4, 112, 8, frame);  // menus and toolbars
    const bool left = layout == TWelcomeLayout::All || layout == TWelcomeLayout::Both || layout == TWelcomeLayout::Left;
    const bool right = layout == TWelcomeLayout::All || layout == TWelcomeLayout::Both || layout == TWelcomeLayout::Right;
    const bool bottom = layout == TWelcomeLayout::All;
    int x0 = 4, x1 = 116, y1 = 76;
    if (left) { p.fillRect(4, top, 24, 76 - top, panel); x0 = 30; }
    if (right) { p.fillRect(92, top, 24, 76 - top, panel); x1 = 90; }
    if (bottom) { p.fillRect(x0, 60, x1 - x0, 16, panel); y1 = 58; }
    p.fillRect(x0, top, x1 - x0, y1 - top, editor);
    p.drawRect(x0, top, x1 - x0 - 1, y1 - top - 1);
    for (int y = top + 6; y < y1 - 4; y += 7) p.drawLine(x0 + 6, y, x0 + (x1 - x0) * 2 / 3, y);
    return picture;
}

} // namespace

TFRM_WelcomeToV5::TFRM_WelcomeToV5(TWelcomeTarget target, QWidget* parent) : QDialog(parent), target_(std::move(target)) {
    setObjectName("FRM_WelcomeToV5");
    setWindowTitle(T("Witamy w programie %1").arg(QString::fromStdString(VersionTitle())));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(T("Wybierz układ okna głównego:"), this);
    layout->addWidget(intro);

    auto* grid = new QGridLayout;
    auto* pictures = new QButtonGroup(this);
    auto* radios = new QButtonGroup(this);
    const char* captions[6] = {"Wszystkie panele", "Edytor i panele plików", "Edytor i pliki lokalne",
                               "Edytor i pliki zdalne", "Tylko edytor", "Tryb pełnoekranowy"};
    QRadioButton** radioMembers[6] = {&CHK_Mode_All, &CHK_Mode_Both, &CHK_Mode_Left,
                                      &CHK_Mode_Right, &CHK_Mode_None, &CHK_Mode_FullScreen};
    const char* radioNames[6] = {"CHK_Mode_All", "CHK_Mode_Both", "CHK_Mode_Left",
                                 "CHK_Mode_Right", "CHK_Mode_None", "CHK_Mode_FullScreen"};
    for (int i = 0; i < 6; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("BTN_View%1").arg(i + 1));
        button->setCheckable(true);
        button->setIconSize(QSize(120, 80));
        button->setAutoRaise(true);
        pictures->addButton(button, i + 1);
        BTN_View[i] = button;
        QRadioButton* radio = new QRadioButton(T(captions[i]), this);
        radio->setObjectName(radioNames[i]);
        radios->addButton(radio, i + 1);
        *radioMembers[i] = radio;
        grid->addWidget(button, (i / 3) * 2, i % 3, Qt::AlignCenter);
        grid->addWidget(radio, (i / 3) * 2 + 1, i % 3, Qt::AlignCenter);
        const int picture = i + 1;
        connect(button, &QToolButton::clicked, this, [this, picture] { BTN_View1Click(picture); });
        // Released with the mouse (or the keyboard): the layout is applied at once.
        connect(radio, &QRadioButton::clicked, this,
                [this, picture] { ModeMouseUp(static_cast<TWelcomeLayout>(picture)); });
    }
    BTN_View[1]->setChecked(true);
    CHK_Mode_Both->setChecked(true);
    layout->addLayout(grid);

    auto* row = new QHBoxLayout;
    BTN_ToolbarsOnOff = new QToolButton(this);
    BTN_ToolbarsOnOff->setObjectName("BTN_ToolbarsOnOff");
    BTN_ToolbarsOnOff->setText(T("Paski narzędzi"));
    BTN_ToolbarsOnOff->setPopupMode(QToolButton::InstantPopup);
    BTN_ToolbarsOnOff->setMenu(target_.toolbarsMenu);
    BTN_ToolbarsOnOff->setEnabled(target_.toolbarsMenu != nullptr);
    BTN_DarkMode = new QToolButton(this);
    BTN_DarkMode->setObjectName("BTN_DarkMode");
    BTN_DarkMode->setText(T("Tryb ciemny"));
    BTN_DarkMode->setCheckable(true);
    BTN_DarkMode->setChecked(foundation::ReadSettingBool("Editor", "isDarkMode", true));
    BTN_New = new QToolButton(this);
    BTN_New->setObjectName("BTN_New");
    BTN_New->setText(T("Nowy dokument"));
    BTN_New->setToolTip(T("Nowy dokument na podstawie domyślnego szablonu"));
    if (target_.creatorsMenu) {
        BTN_New->setMenu(target_.creatorsMenu);
        BTN_New->setPopupMode(QToolButton::MenuButtonPopup);
    }
    QAction* newAction = target_.action ? target_.action("MMNU_Plik_New") : nullptr;
    BTN_New->setEnabled(newAction && newAction->isEnabled());
    row->addWidget(BTN_ToolbarsOnOff);
    row->addWidget(BTN_DarkMode);
    row->addWidget(BTN_New);
    row->addStretch(1);
    layout->addLayout(row);
    connect(BTN_DarkMode, &QToolButton::clicked, this, [this] { BTN_DarkModeClick(); });
    connect(BTN_New, &QToolButton::clicked, this, [this] { BTN_NewClick(); });

    auto* bottom = new QHBoxLayout;
    CHK_Start = new QCheckBox(T("Pokazuj to okno przy uruchamianiu programu"), this);
    CHK_Start->setObjectName("CHK_Start");
    Przycisk_Pomoc = new QPushButton(T("Pomoc"), this);
    Przycisk_Pomoc->setObjectName("Przycisk_Pomoc");
    Przycisk_Anuluj = new QPushButton(T("&Zamknij"), this);
    Przycisk_Anuluj->setObjectName("Przycisk_Anuluj");
    Przycisk_Anuluj->setDefault(true);
    bottom->addWidget(CHK_Start);
    bottom->addStretch(1);
    bottom->addWidget(Przycisk_Pomoc);
    bottom->addWidget(Przycisk_Anuluj);
    layout->addLayout(bottom);
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(Przycisk_Pomoc, &QPushButton::clicked, this, [this] { Przycisk_PomocClick(); });

    LoadPictures();
}

QRadioButton* TFRM_WelcomeToV5::Radio(TWelcomeLayout layout) const {
    QRadioButton* radios[6] = {CHK_Mode_All, CHK_Mode_Both, CHK_Mode_Left, CHK_Mode_Right, CHK_Mode_None,
                               CHK_Mode_FullScreen};
    return radios[static_cast<int>(layout) - 1];
}

void TFRM_WelcomeToV5::LoadPictures() {
    darkPictures_ = BTN_DarkMode->isChecked();
    for (int i = 0; i < 6; ++i)
        BTN_View[i]->setIcon(QIcon(LayoutPicture(static_cast<TWelcomeLayout>(i + 1), darkPictures_)));
}

bool TFRM_WelcomeToV5::ToggleOn(const std::string& name) const {
    QAction* a = target_.action ? target_.action(name) : nullptr;
    return a && a->isCheckable() && a->isChecked();
}

int TFRM_WelcomeToV5::PushedPicture() const {
    for (int i = 0; i < 6; ++i)
        if (BTN_View[i]->isChecked()) return i + 1;
    return 0;
}

void TFRM_WelcomeToV5::PushPicture(int picture) {
    BTN_View[picture - 1]->setChecked(true);
}

void TFRM_WelcomeToV5::SetRadiosFromPictures() {
    if (const int picture = PushedPicture()) Radio(static_cast<TWelcomeLayout>(picture))->setChecked(true);
}

void TFRM_WelcomeToV5::SetPicturesFromRadios() {
    for (int i = 1; i <= 6; ++i)
        if (Radio(static_cast<TWelcomeLayout>(i))->isChecked()) PushPicture(i);
}

void TFRM_WelcomeToV5::FormShow() {
    shownOnce_ = true;
    const TWindowModes modes{ToggleOn(kFullScreenAction), ToggleOn(kLocalFilesAction), ToggleOn(kRemoteFilesAction),
                             ToggleOn(kBottomPanelAction)};
    if (const auto layout = LayoutOfModes(modes)) PushPicture(static_cast<int>(*layout));
    SetRadiosFromPictures();
}

void TFRM_WelcomeToV5::showEvent(QShowEvent* event) {
    if (!shownOnce_) FormShow();
    QDialog::showEvent(event);
}

void TFRM_WelcomeToV5::ApplyLayout(TWelcomeLayout layout) {
    ApplyWelcomeLayout(
        layout, [this](const std::string& name) { return ToggleOn(name); },
        [this](const std::string& name) {
            // A toggle the window does not have yet (its panel is not built) stays as it is.
            if (QAction* a = target_.action ? target_.action(name) : nullptr; a && a->isEnabled()) a->trigger();
        });
    SetPicturesFromRadios();
}

void TFRM_WelcomeToV5::BTN_View1Click(int picture) {
    PushPicture(picture);
    SetRadiosFromPictures();
    ApplyLayout(static_cast<TWelcomeLayout>(picture));
}

void TFRM_WelcomeToV5::ModeMouseUp(TWelcomeLayout layout) {
    Radio(layout)->setChecked(true);
    ApplyLayout(layout);
}

void TFRM_WelcomeToV5::BTN_DarkModeClick() {
    const bool dark = BTN_DarkMode->isChecked();
    // The window's own look command turns the whole program (window, editors, schemes,
    // toolbar images) and keeps the choice; without a window only the look is switched.
    QAction* look = target_.action ? target_.action("ACT_DarkMode") : nullptr;
    if (look && look->isEnabled()) {
        if (look->isChecked() != dark) look->trigger();
    } else {
        foundation::ApplyLook(dark);
    }
    foundation::isDarkMode = dark;
    foundation::WriteSettingBool("Editor", "isDarkMode", dark);
    LoadPictures();
}

void TFRM_WelcomeToV5::BTN_NewClick() {
    if (QAction* a = target_.action ? target_.action("MMNU_Plik_New") : nullptr) a->trigger();
    newDocument_ = true;
}

void TFRM_WelcomeToV5::Przycisk_PomocClick() {
    foundation::OpenHelpTopic(kWelcomeScreenHelpTopic);
}

bool ShowWelcomeScreen(TWelcomeTarget target, QWidget* parent) {
    TFRM_WelcomeToV5 form(std::move(target), parent);
    form.CHK_Start->setChecked(foundation::ReadSettingBool("Main", "Show_modeselector", true));
    platform::RunModal(form);
    foundation::WriteSettingBool("Main", "Show_modeselector", form.CHK_Start->isChecked());
    return form.NewDocumentRequested();
}

} // namespace app
