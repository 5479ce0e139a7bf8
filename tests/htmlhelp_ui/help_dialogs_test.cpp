#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "common/isolated_env.h"
#include "foundation/settings_store.h"
#include "htmlhelp/chm_contents.h"
#include "foundation/global_options.h"
#include "htmlhelp/help_compiler.h"
#include "htmlhelp/ui/help_dialogs.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

using namespace htmlhelp;
namespace fs = std::filesystem;
using vorlan::test::WriteFileBytes;

namespace {

class HelpDialogsTest : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override
    {
        compiler = FindHelpCompiler();
        ASSERT_FALSE(compiler.empty()) << "the help compiler chmcmd (Debian package fp-utils) is not installed";
        root = (env.Root() / "help").string();
        WriteFileBytes(root + "/index.htm", "<html><head><title>Start</title></head><body>x</body></html>");
        WriteFileBytes(root + "/sub/b.html", "<html><head><title>B</title></head><body>y</body></html>");
        WriteFileBytes(root + "/help.hhp",
                       "[OPTIONS]\r\nCompiled file=help.chm\r\nDefault topic=index.htm\r\n\r\n[FILES]\r\nindex.htm\r\n"
                       "sub/b.html\r\n");
    }
    void TearDown() override { platform::SetModalRunner({}); }

    AnsiString compiler;
    AnsiString root;
};

// Runs the log window as a user would: waits for the close button, then presses it.
int PressCloseWhenReady(QDialog& dialog)
{
    auto* form = dynamic_cast<TFRM_CHMCompileLog*>(&dialog);
    EXPECT_NE(form, nullptr);
    QTimer poll;
    bool triedEarly = false;
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        if (!form->Przycisk_Anuluj->isEnabled()) {
            // Closing before the run has ended is refused.
            form->reject();
            triedEarly = true;
            return;
        }
        form->Przycisk_Anuluj->click();
    });
    poll.start(20);
    const int result = dialog.exec();
    EXPECT_TRUE(triedEarly);
    return result;
}

} // namespace

TEST_F(HelpDialogsTest, CompileLogWindowRunsTheCompilerAndShowsItsOutput)
{
    platform::SetModalRunner(PressCloseWhenReady);
    EXPECT_TRUE(RunCompileLogWindow(compiler, root + "/help.hhp", nullptr));
    EXPECT_TRUE(fs::exists(root + "/help.chm"));

    TFRM_CHMCompileLog form;
    form.CompilerPath = compiler;
    form.ProjectPath = root + "/missing.hhp";
    platform::RunModal(form);
    EXPECT_FALSE(form.Success);
    EXPECT_EQ(form.Przycisk_Anuluj->text(), QString::fromUtf8("&Zamknij"));
    EXPECT_FALSE(form.MEM_Log->toPlainText().isEmpty());
}

TEST_F(HelpDialogsTest, ContentsPickerListsByMaskAndReturnsTheInnerPath)
{
    platform::SetModalRunner(PressCloseWhenReady);
    ASSERT_TRUE(RunCompileLogWindow(compiler, root + "/help.hhp", nullptr));
    platform::SetModalRunner({});
    const AnsiString chm = root + "/help.chm";

    {
        // The first time: the "*.hhc" filter and no file.
        TFRM_CHMContents picker;
        EXPECT_EQ(picker.LST_Filter->currentIndex(), 3);
        EXPECT_EQ(picker.TRE_CHMContents->topLevelItemCount(), 0);
        picker.ChooseHelpFile = [&](const AnsiString&) { return chm; };
        picker.LST_Filter->setCurrentIndex(0);
        picker.BTN_AddLinkFromCHMClick();
        ASSERT_EQ(picker.TRE_CHMContents->topLevelItemCount(), 2);
        QTreeWidgetItem* sub = picker.TRE_CHMContents->topLevelItem(1);
        EXPECT_EQ(sub->text(0), "sub");
        ASSERT_EQ(sub->childCount(), 1);

        // A folder does not close the picker; a file does, with its path inside.
        std::vector<AnsiString> messages;
        picker.ShowMessage = [&](THelpCompileUi::MessageKind, const AnsiString&, const AnsiString& t) {
            messages.push_back(t);
        };
        picker.TRE_CHMContents->setCurrentItem(sub);
        picker.Przycisk_OKClick();
        EXPECT_EQ(picker.result(), QDialog::Rejected);
        EXPECT_TRUE(picker.TopicPath.empty());
        picker.TRE_CHMContents->setCurrentItem(sub->child(0));
        picker.Przycisk_OKClick();
        EXPECT_EQ(picker.result(), QDialog::Accepted);
        EXPECT_EQ(picker.TopicPath, "sub/b.html");
        EXPECT_EQ(ChmTopicLink(platform::QStringToAnsi(picker.EDT_ChmFIle->text()), picker.TopicPath),
                  chm + "::/sub/b.html");
        EXPECT_TRUE(messages.empty());
    }
    // The file and the filter are remembered; a filter typed by hand is not an entry.
    EXPECT_EQ(foundation::ReadSettingString("HTMLHelp", "ViewCHMContentsLastCHM", ""), chm);
    EXPECT_EQ(foundation::ReadSettingInteger("HTMLHelp", "ViewCHMContentsLastFilter", 3), 0);
    {
        TFRM_CHMContents picker;
        EXPECT_EQ(picker.TRE_CHMContents->topLevelItemCount(), 2);  // opened on creation
        picker.LST_Filter->setEditText("*.css");
        picker.reject();
    }
    EXPECT_EQ(foundation::ReadSettingInteger("HTMLHelp", "ViewCHMContentsLastFilter", 3), -1);
    {
        TFRM_CHMContents picker;
        EXPECT_TRUE(picker.LST_Filter->currentText().isEmpty());
        // With an empty filter only folders are listed.
        ASSERT_EQ(picker.TRE_CHMContents->topLevelItemCount(), 1);
        EXPECT_EQ(picker.TRE_CHMContents->topLevelItem(0)->childCount(), 0);
    }
}

TEST_F(HelpDialogsTest, ContentsPickerTellsAboutADamagedFileAndStaysUsable)
{
    WriteFileBytes(root + "/broken.chm", std::string(200, 'x'));
    foundation::WriteSettingString("HTMLHelp", "ViewCHMContentsLastCHM", root + "/broken.chm");
    std::vector<AnsiString> messages;
    platform::SetModalRunner([&](QDialog&) {
        messages.push_back("box");
        return QDialog::Accepted;
    });
    TFRM_CHMContents picker;
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(picker.TRE_CHMContents->topLevelItemCount(), 0);
    picker.Przycisk_OKClick();  // nothing selected: told, stays open
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_NE(picker.result(), QDialog::Accepted);
}

TEST_F(HelpDialogsTest, QuickHelpDialogFromFolderChoiceToCompiledHelp)
{
    foundation::HHCFullPathName = compiler;
    TFRM_HTMLHelpQuickCompile form;
    EXPECT_FALSE(form.EDT_HelpTitle->isEnabled());
    std::vector<AnsiString> messages;
    std::vector<AnsiString> opened;
    form.Ui.ShowMessage = [&](THelpCompileUi::MessageKind, const AnsiString&, const AnsiString& t) {
        messages.push_back(t);
    };
    form.Ui.AskYesNo = [](const AnsiString&) { return true; };
    form.Ui.RunLogWindow = [](const AnsiString& c, const AnsiString& p) { return RunHelpCompiler(c, p).Success; };
    form.Ui.OpenWithDesktop = [&](const AnsiString& path) {
        opened.push_back(path);
        return true;
    };
    form.ChooseFolder = [&](const AnsiString&) { return root + "/"; };
    form.GTN_SourceFolderSelectClick();
    EXPECT_TRUE(form.EDT_HelpTitle->isEnabled());
    EXPECT_EQ(form.EDT_HelpTitle->text(), "help");
    EXPECT_EQ(form.EDT_CHMName->text(), "help.chm");

    form.ChoosePage = [&](const AnsiString&) { return root + "-other/x.htm"; };
    form.BTN_HomePageSelectClick();
    EXPECT_EQ(messages.size(), 1u);  // outside the folder
    EXPECT_TRUE(form.EDT_HomePage->text().isEmpty());
    form.ChoosePage = [&](const AnsiString&) { return root + "/sub/b.html"; };
    form.BTN_HomePageSelectClick();
    EXPECT_EQ(form.EDT_HomePage->text(), "sub/b.html");

    fs::remove(root + "/help.hhp");
    form.Przycisk_OKClick();
    EXPECT_EQ(form.LBL_Progress->text(), QString::fromUtf8("Zakończono kompilację folderu!"));
    EXPECT_TRUE(fs::exists(root + "/help.chm"));
    EXPECT_TRUE(fs::exists(root + "/help.hhc"));
    ASSERT_EQ(opened.size(), 1u);
    form.PMNU_ShowCompiledClick();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(messages.size(), 1u);
}
