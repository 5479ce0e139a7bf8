// The splash window (TRunDlg).
#include "app/ui/splash_window.h"

#include <QDate>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include "app/interface_language.h"
#include "app/program_info.h"
#include "foundation/dates.h"

namespace app {

namespace {

constexpr int kWidth = 515;
constexpr int kHeight = 302;

QLabel* GreyLabel(QWidget* parent, const char* name, int pixelSize) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setStyleSheet(QStringLiteral("color: #b4b4b4; background: transparent;"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

} // namespace

QPixmap ProgramPicture() {
    QPixmap picture(kWidth, kHeight);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, kWidth, kHeight);
    sky.setColorAt(0, QColor(0x20, 0x2a, 0x3a));
    sky.setColorAt(1, QColor(0x0e, 0x12, 0x18));
    p.fillRect(picture.rect(), sky);
    // A page with angle brackets: what the program is for.
    p.setPen(QPen(QColor(0x4d, 0xc9, 0xf3), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygon({QPoint(300, 70), QPoint(250, 125), QPoint(300, 180)}));
    p.drawPolyline(QPolygon({QPoint(390, 70), QPoint(440, 125), QPoint(390, 180)}));
    p.setPen(QPen(QColor(0xf7, 0xda, 0x7c), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPoint(365, 60), QPoint(325, 190));
    return picture;
}

TRunDlg::TRunDlg(int languageIndex) : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("RunDlg");
    setFixedSize(kWidth, kHeight);
    const bool polish = languageIndex >= 1 && languageIndex <= static_cast<int>(InterfaceLanguageNames().size()) &&
                        InterfaceLanguageNames()[languageIndex - 1] == "pl";
    setWindowTitle(QString::fromUtf8(SplashCaption(!polish).c_str()));

    IMG_Logo = new QLabel(this);
    IMG_Logo->setObjectName("IMG_Logo");
    IMG_Logo->setGeometry(0, 0, kWidth, kHeight);
    IMG_Logo->setAlignment(Qt::AlignCenter);
    IMG_Logo->setPixmap(ProgramPicture());

    LBL_Name = GreyLabel(this, "LBL_Name", 24);
    LBL_Name->setText(QStringLiteral("Vorlan V6"));
    LBL_Name->setGeometry(16, kHeight - 64, 300, 30);
    LBL_CP = GreyLabel(this, "LBL_CP", 11);
    LBL_CP->setText(QString::fromStdString(NoticeLine(QDate::currentDate().year(), !polish)));
    LBL_CP->setGeometry(16, kHeight - 32, 400, 16);
    LBL_Version = GreyLabel(this, "LBL_Version", 11);
    LBL_Version->setText(QString::fromStdString(foundation::GetVersionText()));
    LBL_Version->setAlignment(Qt::AlignRight | Qt::AlignTop);
    LBL_Version->setGeometry(kWidth - 216, 10, 200, 16);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace app
