// Printing through Qt Print Support.
#include "editor/ui/memo_printer.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/ui/editor_widget.h"
#include "platform/ansi_text.h"

namespace editor {

namespace {

constexpr int kScreenDpi = 96;

QString Format(const char* pattern, int a, const QString& b) {
    QString s = QString::fromUtf8(pattern);
    s.replace(QStringLiteral("%d"), QString::number(a));
    s.replace(QStringLiteral("%s"), b);
    return s;
}

} // namespace

TMemoPrintProgress::TMemoPrintProgress(QWidget* parent) : QDialog(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    PrinterLabel = new QLabel(this);
    FileNameLabel = new QLabel(this);
    ProgressLabel = new QLabel(this);
    ProgressBar = new QProgressBar(this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{PrinterLabel, FileNameLabel, ProgressLabel, ProgressBar, cancel})
        layout->addWidget(w);
    connect(cancel, &QPushButton::clicked, this, [this] {
        Cancelled = true;
        hide();
    });
}

TMemoPrinter::TMemoPrinter(TCustomDCMemo& memo) : memo_(memo) {}

TMemoPrinter::~TMemoPrinter() = default;

void TMemoPrinter::BuildCopy() {
    const TMemoProperties& from = memo_.Properties();
    const TDCPrintOptions po = from.PrintOptions;
    copy_ = std::make_unique<TCustomDCMemo>();
    copy_->setAttribute(Qt::WA_DontShowOnScreen);
    TMemoProperties& p = copy_->Properties();
    p.PrintOptions = po;
    p.LineNumColor = from.LineNumColor;
    p.LineNumAlign = from.LineNumAlign;
    p.SelColor = from.SelColor;
    p.SelBackColor = from.SelBackColor;
    p.MatchColor = from.MatchColor;
    p.MatchBackColor = from.MatchBackColor;
    p.BorderStyle = from.BorderStyle;
    p.Options = from.Options;
    if (from.Options.Has(moLeftIndent)) {
        p.SetLeftIndent(from.LeftIndent());
    } else if (from.PrintIndent != 0) {
        p.Options.Include(moLeftIndent);
        p.SetLeftIndent(from.PrintIndent);
    }
    p.UseMonoFont = from.UseMonoFont;
    p.Font = from.UsePrinterFont ? from.PrinterFont : from.Font;
    p.Color = from.Color;
    p.Options.Exclude(moDrawMargin);
    p.Options.Exclude(moDrawGutter);
    p.Options.Exclude(moLineNumbers);
    p.Options.Exclude(moHideInvisibleLines);
    p.LineNumBackColor = from.LineNumBackColor;
    p.ScrollBars = ssNone;
    if (po.Has(poWrapLines)) {
        p.WordWrap = true;
        p.MarginPos = from.MarginPos;
    }
    p.Options.Set(moColorSyntax, po.Has(poPrintSyntax));
    if (po.Has(poLineNumbers)) p.Options.Include(moLineNumbers);
    if (!po.Has(poInColor)) {
        p.Font.Color = clBlack;
        p.Color = clWindow;
        TTextStyles& styles = copy_->TextStyles();
        for (int i = 0; i < styles.Count(); ++i) {
            styles.GetItem(i).SetUseMemoColor(true);
            styles.GetItem(i).SetFontColor(clBlack);
        }
        p.LineNumBackColor = clWindow;
        p.LineNumColor = clWindowText;
    }
    TCustomMemoSource& model = memo_.Source();
    copy_->Source().SetTabStops(model.TabStops());
    copy_->Source().SetHighlightUrls(model.HighlightUrls());
    copy_->Source().Lines().SetTextStr(po.Has(poPrintSel) ? memo_.View().GetSelText() : model.Lines().GetTextStr());
    if (po.Has(poPrintSyntax) && memo_.SyntaxParser()) {
        if (po.Has(poPrintSel) && model.HasSelection()) {
            // The copy's colouring starts from the state of the first selected line.
            const TStringItem* first = model.GetLineItem(model.GetSelectionRect().Top);
            if (first) copy_->Source().SetInitialParserState(first->StartState);
        }
        copy_->SetSyntaxParser(memo_.SyntaxParser());
    }
    copy_->PropertiesChanged();
    copy_->Source().SetCaretPos(0, 0);
    title_ = model.ObjectName.empty() ? "<Unknown>" : model.ObjectName;
    if (po.Has(poPrintSel)) title_ = "<Selected block>";
}

int TMemoPrinter::RowsPerPage(QPagedPaintDevice& device) {
    if (!copy_) BuildCopy();
    const int dpiY = std::max(device.logicalDpiY(), 1);
    const int pageHeight = device.height() * kScreenDpi / dpiY;
    const int lh = std::max(copy_->LineHeight(), 1);
    int rows = pageHeight / lh;
    if (memo_.Properties().PrintOptions.Has(poPrintHeader)) --rows;
    return std::max(rows, 1);
}

int TMemoPrinter::Print(QPagedPaintDevice& device, const std::string& printerName) {
    TCustomMemoSource& model = memo_.Source();
    if (model.GetLineCount() == 0) return 0;
    const TDCPrintOptions po = memo_.Properties().PrintOptions;
    const TRect selection = model.GetSelectionRect();
    const TSelectionType selectionType = model.SelectionType();
    const TPoint caret = model.GetCaretPoint();
    std::unique_ptr<TMemoPrintProgress> progress;
    if (po.Has(poShowProgress)) {
        progress = std::make_unique<TMemoPrintProgress>(memo_.window());
        if (memo_.Events.OnCreateDialog) memo_.Events.OnCreateDialog(memo_, progress.get());
        progress->PrinterLabel->setText(Format("Printing on printer %s", 0, QString::fromStdString(printerName)));
        progress->ProgressLabel->setText(Format("Printing page %d from %s", 1, QStringLiteral(" ... ")));
        progress->ProgressBar->setValue(0);
        progress->show();
    }
    BuildCopy();
    if (progress) progress->FileNameLabel->setText(platform::AnsiToQString(title_));

    // Page geometry: the copy paints in screen pixels; the painter scales to the device.
    const int dpiX = std::max(device.logicalDpiX(), 1), dpiY = std::max(device.logicalDpiY(), 1);
    const int lh = std::max(copy_->LineHeight(), 1);
    const int cw = std::max(copy_->CharWidth(), 1);
    int pageWidth = device.width() * kScreenDpi / dpiX;
    int pageHeight = device.height() * kScreenDpi / dpiY;
    const bool mono = copy_->Properties().UseMonoFont;
    if (mono) {
        pageWidth = pageWidth / cw * cw;
        pageHeight = pageHeight / lh * lh;
    }
    int headerHeight = 0;
    if (po.Has(poPrintHeader)) {
        pageHeight -= lh;
        headerHeight = lh;
    }
    const int rowsPerPage = std::max(pageHeight / lh, 1);
    pageHeight = rowsPerPage * lh;
    copy_->resize(pageWidth, pageHeight);
    copy_->View().SetClientSize(pageWidth, pageHeight);
    const int rows = copy_->View().LastTextRow() + 1;
    const int pages = std::max(1, (rows + rowsPerPage - 1) / rowsPerPage);
    if (progress) {
        progress->ProgressLabel->setText(Format("Printing page %d from %s", 1, QString::number(pages)));
        progress->ProgressBar->setMaximum(4 * pages);
        progress->adjustSize();
    }
    auto step = [&] {
        if (progress) progress->ProgressBar->setValue(progress->ProgressBar->value() + 1);
        QApplication::processEvents();
    };

    QPainter painter;
    int printed = 0;
    auto finish = [&] {
        if (painter.isActive()) painter.end();
        model.SetCaretPos(caret.X, caret.Y);
        if (selectionType != stNotSelected)
            model.SetSelection(selectionType, selection.Left, selection.Top, selection.Right, selection.Bottom);
    };
    try {
        for (int page = 1; page <= pages; ++page) {
            if (OnPage) OnPage(page, progress.get());
            if (progress && progress->Cancelled) break;
            if (page == 1) {
                if (!painter.begin(&device)) throw std::runtime_error("The printer cannot be opened");
            } else if (!device.newPage()) {
                throw std::runtime_error("The printer refused a new page");
            }
            if (progress) progress->ProgressLabel->setText(Format("Printing page %d from %s", page, QString::number(pages)));
            step();
            copy_->SetTopLine((page - 1) * rowsPerPage);
            // Painted straight onto the page under the scale: a picture replayed on the
            // page resolved its fonts at the page's resolution and the scale then enlarged
            // them again, so that a line showed its first few characters, page-wide.
            step();
            painter.save();
            painter.scale(double(dpiX) / kScreenDpi, double(dpiY) / kScreenDpi);
            painter.translate(0, headerHeight);
            painter.setClipRect(QRect(0, 0, pageWidth, pageHeight));
            copy_->PaintTo(painter, QRect(0, 0, pageWidth, pageHeight));
            painter.restore();
            step();
            if (po.Has(poPrintHeader)) {
                painter.save();
                painter.scale(double(dpiX) / kScreenDpi, double(dpiY) / kScreenDpi);
                QFont font = ToQFont(copy_->Properties().Font);
                font.setBold(true);
                painter.setFont(font);
                painter.setPen(Qt::black);
                foundation::AnsiString header = title_;
                if (memo_.Events.OnBeforePrint) memo_.Events.OnBeforePrint(memo_, header, ptHeader);
                const QFontMetrics fm(font);
                painter.drawText(0, fm.ascent(), platform::AnsiToQString(header));
                foundation::AnsiString footer = "Page " + std::to_string(page) + "/" + std::to_string(pages);
                if (memo_.Events.OnBeforePrint) memo_.Events.OnBeforePrint(memo_, footer, ptFooter);
                const QString f = platform::AnsiToQString(footer);
                painter.drawText(pageWidth - fm.horizontalAdvance(f) - fm.averageCharWidth(), fm.ascent(), f);
                painter.restore();
            }
            step();
            ++printed;
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return printed;
}

} // namespace editor
