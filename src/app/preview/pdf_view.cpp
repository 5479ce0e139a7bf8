// Opening the PDF library.
#include "app/preview/pdf_view.h"

#include "platform/modules.h"

namespace app {

namespace {

platform::TProgramModule<TPdfViewApi>& PdfViewModule() {
    // Made by the first call and shared by the three functions below, so Loaded and Error speak of
    // the module that Get opens.
    static platform::TProgramModule<TPdfViewApi> module(kPdfViewLibrary, kPdfViewEntry);
    return module;
}

} // namespace

TPdfViewApi* PdfViewer() { return PdfViewModule().Get(); }
bool PdfViewerLoaded() { return PdfViewModule().Loaded(); }
std::string PdfViewError() { return PdfViewModule().Error(); }

} // namespace app
