// The PDF library: the only code that links Qt PDF. The quick preview opens it the first
// time it shows a PDF file (app/preview/pdf_view.h).
#include <QPdfDocument>
#include <QPdfView>

#include "app/preview/pdf_view.h"

namespace {

QPdfView* PdfViewOf(QWidget* view) { return static_cast<QPdfView*>(view); }

// A view that owns its document: the document goes first, while the view can still hear
// that it closed (a document going with the view's children signals a half-gone view).
class TOwningPdfView final : public QPdfView {
public:
    explicit TOwningPdfView(QWidget* parent) : QPdfView(parent) { setDocument(new QPdfDocument); }
    ~TOwningPdfView() override {
        QPdfDocument* pages = document();
        setDocument(nullptr);
        delete pages;
    }
};

class TPdfViews final : public app::TPdfViewApi {
public:
    QWidget* CreateView(QWidget* parent) override {
        auto* view = new TOwningPdfView(parent);
        view->setPageMode(QPdfView::PageMode::MultiPage);
        view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        return view;
    }
    bool Load(QWidget* view, const QString& path) override {
        return PdfViewOf(view)->document()->load(path) == QPdfDocument::Error::None;
    }
    int PageCount(const QWidget* view) override {
        return static_cast<const QPdfView*>(view)->document()->pageCount();
    }
};

} // namespace

extern "C" Q_DECL_EXPORT app::TPdfViewApi* VorlanPdfViewApi() {
    static TPdfViews views;
    return &views;
}
