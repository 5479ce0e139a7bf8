// The PDF view of the quick preview, opened on first use: the program does not link Qt PDF
// (a whole PDF engine), a small library beside the program does.
#pragma once

#include <string>

class QString;
class QWidget;

namespace app {

// What the PDF library offers; every call on a view takes one made by CreateView.
class TPdfViewApi {
public:
    // A view of all pages, fitted to its width.
    virtual QWidget* CreateView(QWidget* parent) = 0;
    // Shows the file; false when it cannot be read as PDF.
    virtual bool Load(QWidget* view, const QString& path) = 0;
    virtual int PageCount(const QWidget* view) = 0;

protected:
    ~TPdfViewApi() = default;
};

inline constexpr const char* kPdfViewEntry = "VorlanPdfViewApi";
inline constexpr const char* kPdfViewLibrary = "libvorlan_pdf_view.so";

// The PDF library, opened by the first call; nullptr when it cannot be opened (PdfViewError
// says why).
TPdfViewApi* PdfViewer();
bool PdfViewerLoaded();
std::string PdfViewError();

} // namespace app
