#include "images/ui/wizard_widgets.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSlider>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStringList>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "foundation/ui/help_topics.h"
#include "platform/ansi_text.h"

namespace images::ui {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
QString QA(const foundation::AnsiString& ansi) { return platform::AnsiToQStringDecodingRefs(ansi); }
foundation::AnsiString A(const QString& text) { return platform::QStringToAnsi(text); }
std::string U(const QString& text) { return text.toStdString(); }

QPushButton* WizardButton(const char* text, QWidget* parent)
{
    auto* b = new QPushButton(Q(text), parent);
    b->setAutoDefault(false);
    return b;
}

QWidget* WizardPage(QStackedWidget* pages, const char* name, const char* title, QVBoxLayout*& layout)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    layout = new QVBoxLayout(page);
    // Bold through the font, not markup: the caption stays a designed text the
    // translation of shown forms recognises.
    auto* caption = new QLabel(Q(title), page);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);
    pages->addWidget(page);
    return page;
}

TWizardButtons AddWizardButtons(QDialog* dialog, QVBoxLayout* layout, int helpTopic)
{
    TWizardButtons b{WizardButton("Pomo&c", dialog), WizardButton("&Wstecz", dialog), WizardButton("&Dalej", dialog),
                     WizardButton("&Zakończ", dialog), WizardButton("&Anuluj", dialog)};
    auto* row = new QHBoxLayout;
    row->addWidget(b.Help);
    row->addStretch();
    for (QPushButton* button : {b.Back, b.Next, b.End, b.Cancel}) row->addWidget(button);
    layout->addLayout(row);
    QObject::connect(b.Help, &QPushButton::clicked, dialog, [helpTopic] { foundation::OpenHelpTopic(helpTopic); });
    QObject::connect(b.Cancel, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
    return b;
}

QLayout* EditWithButton(QLineEdit* edit, QPushButton** button, const std::function<void(QLineEdit*)>& pick)
{
    auto* row = new QHBoxLayout;
    auto* b = WizardButton("...", edit->parentWidget());
    row->addWidget(edit, 1);
    row->addWidget(b);
    if (pick)
        QObject::connect(b, &QPushButton::clicked, edit, [edit, pick] { pick(edit); });
    if (button)
        *button = b;
    return row;
}

QWidget* AddGifPage(QStackedWidget* pages, QComboBox*& palette, QComboBox*& dithering)
{
    QVBoxLayout* l = nullptr;
    QWidget* page = WizardPage(pages, "tsGIF", "Ustawienia formatu GIF", l);
    auto* form = new QFormLayout;
    palette = new QComboBox(page);
    palette->setObjectName("comPalette");
    palette->addItems(GifPaletteItems());
    dithering = new QComboBox(page);
    dithering->setObjectName("comDithering");
    dithering->addItems(GifDitheringItems());
    form->addRow(Q("Paleta kolorów:"), palette);
    form->addRow(Q("Algorytm ditheringu:"), dithering);
    l->addLayout(form);
    l->addStretch();
    return page;
}

QWidget* AddJpegPage(QStackedWidget* pages, QSlider*& compression, QCheckBox*& progressive)
{
    QVBoxLayout* l = nullptr;
    QWidget* page = WizardPage(pages, "tsJPG", "Ustawienia formatu JPEG", l);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Q("Lepsza jakość"), page));
    compression = new QSlider(Qt::Horizontal, page);
    compression->setObjectName("tbarCompression");
    compression->setRange(0, 100);
    compression->setTickInterval(10);
    compression->setTickPosition(QSlider::TicksBelow);
    row->addWidget(compression, 1);
    row->addWidget(new QLabel(Q("Mniejszy rozmiar pliku"), page));
    l->addLayout(row);
    progressive = new QCheckBox(Q("Zapisz JPEG w formacie progresywnym"), page);
    progressive->setObjectName("cbProgressive");
    l->addWidget(progressive);
    l->addStretch();
    QSlider* slider = compression;
    QObject::connect(slider, &QSlider::valueChanged, slider, [slider](int v) { slider->setToolTip(QString("%1%").arg(v)); });
    return page;
}

namespace {
TInlineStyleEditor& StyleEditor()
{
    static TInlineStyleEditor editor;
    return editor;
}
} // namespace

void SetInlineStyleEditor(TInlineStyleEditor editor) { StyleEditor() = std::move(editor); }

QLayout* StyleEditWithButton(QLineEdit* edit, QPushButton** button)
{
    QLayout* row = EditWithButton(edit, button, [](QLineEdit* target) {
        if (!StyleEditor())
            return;
        if (const auto style = StyleEditor()(A(target->text())))
            target->setText(QA(*style));
    });
    if (!StyleEditor())
        row->itemAt(1)->widget()->hide();
    return row;
}

QStringList GifPaletteItems()
{
    QStringList items;
    for (const char* text :
         {"Windows (20 kolorów)", "Windows - skala szarości (4 kolory)", "Czarnobiała", "Skala szarości (256 odcieni)",
          "Netscape (216 kolorów)", "Windows - zoptymalizowana (256 kolorów)", "Zoptymalizowana - 8 kolorów",
          "Zoptymalizowana - 16 kolorów", "Zoptymalizowana - 32 kolory", "Zoptymalizowana - 64 kolory",
          "Zoptymalizowana - 128 kolorów", "Zoptymalizowana - 256 kolorów"})
        items << Q(text);
    return items;
}

QStringList GifDitheringItems()
{
    QStringList items;
    for (const char* text : {"Najbliższy kolor", "Floyd-Steinberg", "Stucki", "Sierra", "Jarvis, Judice & Ninke",
                             "Stevenson & Arche", "Burkes"})
        items << Q(text);
    return items;
}

QStringList ScaleModeItems()
{
    QStringList items;
    for (const char* text : {"Proporcjonalnie, wysokość dostosowana do szerokości",
                             "Proporcjonalnie, szerokość dostosowana do wysokości",
                             "Proporcjonalne, z wypełnieniem pustego miejsca kolorem", "Nieproporcjonalnie"})
        items << Q(text);
    return items;
}

void PaintColourButton(QPushButton* button, std::uint32_t colour)
{
    if (colour == 0x1FFFFFFF) {
        button->setText(Q("(brak)"));
        button->setStyleSheet({});
        return;
    }
    const QColor c(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
    button->setText(c.name().toUpper());
    button->setStyleSheet(
        QString("background-color: %1; color: %2").arg(c.name(), c.lightness() < 128 ? "white" : "black"));
}

} // namespace images::ui
