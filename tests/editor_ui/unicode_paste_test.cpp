#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "editor/model/memo_source.h"
#include "editor/ui/qt_clipboard.h"
#include "platform/ansi_text.h"
#include "platform/clipboard.h"

using namespace editor;

namespace {

// Text from other programs pasted into a Windows-1250 document: characters the page
// cannot hold are stored as one reference per code point and shown as the characters.
TEST(UnicodePasteTest, CyrillicAndEmojiBecomeOneReferenceEachAndShowAsCharacters) {
    platform::SetClipboard(std::make_unique<TQtClipboard>());
    const QString pasted = QString::fromUtf8("Dom: дом 😀 żółw");
    QGuiApplication::clipboard()->setText(pasted);

    TMemoSource model;
    model.PasteFromClipboard();
    ASSERT_EQ(model.GetLineCount(), 1);
    const std::string stored = model.GetLineItem(0)->Text;
    EXPECT_EQ(stored, "Dom: &#1076;&#1086;&#1084; &#128512; " + platform::Utf16ToAnsi(u"żółw", 1250));
    EXPECT_EQ(platform::AnsiToQStringDecodingRefs(stored), pasted);
    platform::SetClipboard(nullptr);
}

} // namespace
