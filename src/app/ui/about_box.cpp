// The about box (TMyAboutDlg).
#include "app/ui/about_box.h"
#include "foundation/ui_language.h"

#include <QDate>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "app/interface_language.h"
#include "app/program_info.h"
#include "app/ui/splash_window.h"
#include "foundation/dates.h"
#include "foundation/ui/help_topics.h"
#include "platform/ui/modal_runner.h"

namespace app {

namespace {

constexpr const char* kContext = "TMyAboutDlg";

// Makes a label that lies on the picture: the transparent background lets the picture show
// through, and the font is sized in pixels because the labels' places are fixed in pixels too.
QLabel* OverLabel(QWidget* parent, const char* name, int pixelSize, const QString& colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(colour));
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

} // namespace

TMyAboutDlg::TMyAboutDlg(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("MyAboutDlg");
    setWindowTitle(TrText(kContext, "O programie"));
    const QPixmap picture = ProgramPicture();
    // The picture sets the size of the box. This comes before the labels because their places are
    // worked out from rect() and height().
    setFixedSize(picture.size());

    // Created first because later siblings are stacked above earlier ones; created last, it would
    // cover the texts.
    IMG_Logo = new QLabel(this);
    IMG_Logo->setObjectName("IMG_Logo");
    IMG_Logo->setGeometry(rect());
    IMG_Logo->setAlignment(Qt::AlignCenter);
    IMG_Logo->setPixmap(picture);

    LBL_Name = OverLabel(this, "LBL_Name", 24, "#d0d0d0");
    LBL_Name->setText(QStringLiteral("Vorlan V6"));
    LBL_Name->setGeometry(16, 16, 300, 30);
    LBL_Version = OverLabel(this, "LBL_Version", 12, "#b4b4b4");
    LBL_Version->setText(QString::fromStdString(foundation::GetVersionText()));
    LBL_Version->setGeometry(16, 48, 300, 18);
    const bool english = foundation::UiLanguageCode() == "en";
    LBL_CP = OverLabel(this, "LBL_CP", 11, "#b4b4b4");
    LBL_CP->setText(QString::fromStdString(NoticeLine(QDate::currentDate().year(), english)));
    LBL_CP->setGeometry(16, height() - 56, 380, 16);
    LBL_WWW = OverLabel(this, "LBL_WWW", 11, "#4dc9f3");
    LBL_WWW->setText(QString::fromStdString(MakerWebAddress()));
    LBL_WWW->setGeometry(16, height() - 36, 300, 16);
    for (QLabel* link : {LBL_CP, LBL_WWW}) {
        link->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so clicks on the two lines are caught in eventFilter.
        link->installEventFilter(this);
    }

    Przycisk_OK = new QPushButton(TrText(kContext, "&Zamknij"), this);
    Przycisk_OK->setObjectName("Przycisk_OK");
    Przycisk_OK->setDefault(true);
    Przycisk_OK->adjustSize();
    // Needs the size set by adjustSize, as the button's width varies with the translated caption.
    Przycisk_OK->move(width() - Przycisk_OK->width() - 16, height() - Przycisk_OK->height() - 16);
    connect(Przycisk_OK, &QPushButton::clicked, this, &QDialog::accept);
}

// Opens the redirect address for the interface language, not the text shown in LBL_WWW.
void TMyAboutDlg::LBL_WWWClick() {
    foundation::OpenWebAddress(AboutRedirectUrl(foundation::UiLanguageCode()));
}

bool TMyAboutDlg::eventFilter(QObject* watched, QEvent* event) {
    // Acts on the release of the left button; returning true ends the event there. Everything else
    // goes on to QDialog.
    if ((watched == LBL_WWW || watched == LBL_CP) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        LBL_WWWClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TMyAboutDlg::keyPressEvent(QKeyEvent* event) {
    // Escape closes on release, with OK, as the close button does.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would reject the dialog on this key press, so the event must not reach it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TMyAboutDlg::keyReleaseEvent(QKeyEvent* event) {
    // A held key can send repeated releases; only the real one closes the box.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        accept();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void ShowAboutBox(QWidget* parent) {
    // Lives on the stack, so the box and its child widgets are gone once the modal run returns.
    TMyAboutDlg dialog(parent);
    platform::RunModal(dialog);
}

} // namespace app
