// The project pages of the code formatting and of the typography corrector: the project
// list with the active project chosen, the files of the project by the HTML masks or by
// the typed masks, the refusal without a chosen project, and the remembered choice.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>

#include <filesystem>

#include "common/isolated_env.h"
#include "documents/message_hooks.h"
#include "foundation/folder_walk.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "tools/ui/code_format_dialog.h"
#include "tools/ui/extended_search_dialog.h"
#include "tools/ui/file_lists.h"
#include "tools/ui/typography_dialog.h"

using namespace tools::ui;
using foundation::AnsiString;

namespace {

class ProjectScope : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        root = env.Root() / "beta";
        std::filesystem::create_directories(root / "sub");
        for (const char* name : {"a.html", "b.php", "sub/c.htm"}) vorlan::test::WriteFileBytes(root / name, "<p>kot i pies</p>");
        TToolProjects p;
        p.names = [] { return std::vector<AnsiString>{"Alfa", "Beta"}; };
        p.active = [] { return AnsiString("Beta"); };
        p.activeRoot = [this] { return root.string() + "/"; };
        p.listFiles = [this](const AnsiString& name, const AnsiString& masks, const foundation::StopCallback&,
                             std::vector<AnsiString>& files) {
            listed.push_back(name + ":" + masks);
            return name == "Beta" && foundation::FindFiles(root.string(), masks, true, files);
        };
        SetToolProjects(std::move(p));
        savedFilter = foundation::HTML_Files_Filter;
        foundation::HTML_Files_Filter = "*.htm;*.html";
        documents::SetMessageHook([this](documents::TMessageKind, const AnsiString&, const AnsiString& text) {
            messages.push_back(text);
        });
        documents::SetQuestionHook([](const AnsiString&, const AnsiString&, int) { return documents::mrYes; });
    }
    void TearDown() override {
        foundation::HTML_Files_Filter = savedFilter;
        SetToolProjects({});
        documents::SetMessageHook({});
        documents::SetQuestionHook({});
    }
    std::string Read(const char* name) { return vorlan::test::ReadFileBytes(root / name); }
    std::filesystem::path root;
    AnsiString savedFilter;
    std::vector<AnsiString> listed;
    std::vector<AnsiString> messages;
};

TEST_F(ProjectScope, CodeFormatGoesThroughTheProjectFilesAndRemembersThePage) {
    {
        TFRM_CodeFormat dialog;
        dialog.ChooseProject();
        EXPECT_EQ(dialog.PGC_FormatSource->currentWidget(), dialog.TAB_Project);
        EXPECT_EQ(dialog.LST_Projects->currentText(), "Beta");
        EXPECT_TRUE(dialog.RAD_Projekt_Html->isChecked());
        EXPECT_FALSE(dialog.EDT_Projekt_Ext->isEnabled());
        EXPECT_TRUE(dialog.CHK_Backup->isEnabled());
        dialog.PGC_FormatSettings->setCurrentWidget(dialog.TAB_CharCase);
        dialog.RAD_UpperCase->setChecked(true);
        dialog.btnPrzycisk_OKClick();
    }
    EXPECT_EQ(listed, (std::vector<AnsiString>{"Beta:*.htm;*.html"}));
    EXPECT_EQ(Read("a.html"), "<P>kot i pies</P>");
    EXPECT_EQ(Read("sub/c.htm"), "<P>kot i pies</P>");
    EXPECT_EQ(Read("b.php"), "<p>kot i pies</p>");
    {
        TFRM_CodeFormat dialog;
        EXPECT_EQ(dialog.PGC_FormatSource->currentWidget(), dialog.TAB_Project);
        dialog.RAD_Projekt_Files->setChecked(true);
        EXPECT_TRUE(dialog.EDT_Projekt_Ext->isEnabled());
        dialog.EDT_Projekt_Ext->setText("*.php");
        dialog.RAD_UpperCase->setChecked(true);
        dialog.btnPrzycisk_OKClick();
        EXPECT_EQ(listed.back(), "Beta:*.php");
        EXPECT_EQ(Read("b.php"), "<P>kot i pies</P>");
        // A project whose listing finds nothing.
        dialog.LST_Projects->setCurrentIndex(0);
        dialog.btnPrzycisk_OKClick();
        EXPECT_EQ(messages.back(), documents::Txt("Nie znaleziono żadnego pliku, na którym można by wykonać operację formatowania!"));
        dialog.LST_Projects->setCurrentIndex(-1);
        dialog.btnPrzycisk_OKClick();
        EXPECT_EQ(messages.back(), documents::Txt("Musisz określić projekt, w którym wykonywane będzie formatowanie!"));
    }
    TFRM_CodeFormat again;
    EXPECT_TRUE(again.RAD_Projekt_Files->isChecked());
    EXPECT_EQ(again.EDT_Projekt_Ext->text(), "*.php");
}

TEST_F(ProjectScope, TypographyCorrectsTheProjectFiles) {
    {
        TFRM_TypoCorr dialog;
        dialog.ChooseProject();
        EXPECT_EQ(dialog.GRP_CodeFormat->currentIndex(), 1);
        EXPECT_TRUE(dialog.RAD_Projekt->isChecked());
        EXPECT_EQ(dialog.LST_Projects->currentText(), "Beta");
        EXPECT_TRUE(dialog.LST_Projects->isEnabled());
        EXPECT_FALSE(dialog.EDT_Projekt_Ext->isEnabled());
        dialog.LST_Projects->setCurrentIndex(-1);
        dialog.Przycisk_OKClick();
        EXPECT_EQ(messages.back(), documents::Txt("Musisz określić projekt, w którym wykonywana będzie korekta!"));
        EXPECT_EQ(dialog.GRP_CodeFormat->currentIndex(), 0);
        dialog.LST_Projects->setCurrentIndex(1);
        dialog.Przycisk_OKClick();
        EXPECT_EQ(messages.back(), documents::Txt("Korekta typograficzna została wykonana."));
    }
    EXPECT_EQ(listed, (std::vector<AnsiString>{"Beta:*.htm;*.html"}));
    EXPECT_EQ(Read("a.html"), "<p>kot i&nbsp;pies</p>");
    EXPECT_EQ(Read("sub/c.htm"), "<p>kot i&nbsp;pies</p>");
    EXPECT_EQ(Read("b.php"), "<p>kot i pies</p>");
    TFRM_TypoCorr again;
    EXPECT_TRUE(again.RAD_Projekt->isChecked());
    // Other sources leave the project controls off.
    again.RAD_Folder->setChecked(true);
    EXPECT_FALSE(again.LST_Projects->isEnabled());
}

TEST_F(ProjectScope, ExtendedSearchOffersEveryProjectWithTheActiveOneChosen) {
    TExtSzukDlg dialog;
    ASSERT_EQ(dialog.LST_Projects->count(), 2);
    EXPECT_EQ(dialog.LST_Projects->currentText(), "Beta");
    EXPECT_TRUE(dialog.RAD_Projekt->isEnabled());
    // The search by name starts in the active project's folder until another is chosen.
    EXPECT_EQ(dialog.SearchPath->currentText().toStdString(), root.string() + "/");
}

} // namespace
