// Texts the English interface showed in Polish: a question built around a value, and a form's
// starting value. Each is reached as a user reaches it.
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "documents/file_objects.h"
#include "english_walk.h"
#include "foundation/global_options.h"
#include "foundation/ui/task_dialog.h"
#include "images/ui/gallery_wizard.h"
#include "platform/ansi_text.h"
#include "program_window_fixture.h"

namespace {

using vorlan::test::TProgramWindow;

class EnglishMessages : public vorlan::test::IsolatedTest, public vorlan::test::TFindings {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override {
        foundation::WarnOnNoMetaEncoding = savedWarn_;
        End();
    }

private:
    bool savedWarn_ = foundation::WarnOnNoMetaEncoding;
};

// Saving a page that declares no charset in an 8-bit encoding asks about it, naming the
// encoding: the whole question is English.
TEST_F(EnglishMessages, TheCharsetQuestionOfASaveIsEnglishAroundTheEncodingsName) {
    foundation::WarnOnNoMetaEncoding = true;
    const TProgramWindow window;
    auto& list = documents::FileObjects();
    ASSERT_TRUE(list.NewDocumentFromText("<HTML><body>x</body></HTML>", true));
    const int index = list.GetActiveIndex();
    list.GetDocument(index)->ForcedEncoding = 5;  // ISO-8859-2
    std::vector<std::string> asked;
    {
        const vorlan::test::TModalAnswers answers([&](QDialog& form) {
            form.show();
            QApplication::processEvents();
            Read(&form);
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&form)) asked.push_back(box->Content().toStdString());
            form.hide();
            return static_cast<int>(QDialog::Rejected);
        });
        list.SaveDocumentTo(index, (env.Root() / "strona.html").string());
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("has no character encoding declaration"), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find("ISO"), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find("Add the encoding declaration to the document?"), std::string::npos) << asked[0];
    EXPECT_TRUE(polish.empty()) << Report();
}

// The gallery wizard's figure label starts in the interface's language.
TEST_F(EnglishMessages, TheGalleryWizardsFigureLabelStartsInEnglish) {
    images::ui::TfrmGallery dialog(nullptr, platform::Utf8ToAnsi((env.Root() / "robocze").string()));
    EXPECT_EQ(dialog.EDT_Rys_Desc->text().toStdString(), "Fig. %d: ");
}

} // namespace
