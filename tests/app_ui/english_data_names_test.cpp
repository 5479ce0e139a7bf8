// The reading of Polish texts tells the program's own texts from the names a machine or
// the user's files bring (fonts, files, folders): those are shown as they are, whatever
// language they read as, while a Polish text the program wrote beside them is still found.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "polish_texts.h"

namespace {

namespace fs = std::filesystem;

// A file list whose tips the program writes (in Polish, as a form left untranslated would).
class TPolishTipProxy : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::ToolTipRole && index.column() == 0)
            return QStringLiteral("Rozmiar folderu ") + QIdentityProxyModel::data(index, Qt::DisplayRole).toString();
        return QIdentityProxyModel::data(index, role);
    }
};

class EnglishTextsData : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        // Fonts of the test's own whose family reads Polish, beside the machine's: one family
        // from two makers, which font lists name as "Kreska Kropka [maker]".
        for (const char* file : {"fonts/kreska_kropka_a.ttf", "fonts/kreska_kropka_b.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(
                QString::fromStdString(fs::absolute(vorlan::test::DataPath(file)).string()));
            ASSERT_GE(id, 0) << file;
            fontIds.push_back(id);
            ASSERT_EQ(QFontDatabase::applicationFontFamilies(id), QStringList{QStringLiteral("Kreska Kropka")});
        }
        // Folders whose names read Polish, as a user's or the temporary folder's may.
        folder = env.Root() / "files";
        for (const char* name : {"nowym oknie", "Noto", "x-ci", "Kreska Kropka"}) fs::create_directories(folder / name);
    }
    void TearDown() override {
        for (int id : fontIds) QFontDatabase::removeApplicationFont(id);
    }

public:
    // A file-system model over the test's folder, its entries loaded.
    QFileSystemModel* Files(QWidget& form) {
        auto* model = new QFileSystemModel(&form);
        model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
        const QModelIndex root = model->setRootPath(QString::fromStdString(folder.string()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) == 4; }, 5000));
        return model;
    }

    std::vector<int> fontIds;
    fs::path folder;
};

struct TDataCase {
    const char* what;
    std::function<void(QWidget& form, EnglishTextsData& test)> build;
    std::set<std::string> caught;
};

TEST_F(EnglishTextsData, NamesFromTheMachineAreDataAndTheProgramsOwnTextsAreStillFound) {
    const std::vector<TDataCase> cases = {
        {"the folders of a file tree and a folder's permissions",
         [](QWidget& form, EnglishTextsData& test) {
             QFileSystemModel* model = test.Files(form);
             auto* tree = new QTreeView(&form);
             tree->setModel(model);
             tree->setRootIndex(model->index(QString::fromStdString(test.folder.string())));
             // A file's properties show its permissions.
             new QLabel(QStringLiteral("rwxr-xr-x"), &form);
         },
         {}},
        {"the folders of a file list behind a proxy, its tips written in Polish",
         [](QWidget& form, EnglishTextsData& test) {
             QFileSystemModel* model = test.Files(form);
             auto* proxy = new TPolishTipProxy(&form);
             proxy->setSourceModel(model);
             auto* list = new QListView(&form);
             list->setModel(proxy);
             list->setRootIndex(proxy->mapFromSource(model->index(QString::fromStdString(test.folder.string()))));
         },
         {"Rozmiar folderu nowym oknie", "Rozmiar folderu Noto", "Rozmiar folderu x-ci", "Rozmiar folderu Kreska Kropka"}},
        {"the font families of a combo box, the chosen one shown in a label too",
         [](QWidget& form, EnglishTextsData&) {
             auto* fonts = new QComboBox(&form);
             fonts->setObjectName("LST_FontName");
             fonts->addItems(QFontDatabase::families());
             fonts->setCurrentIndex(fonts->findText(QStringLiteral("Kreska Kropka"), Qt::MatchStartsWith));
             EXPECT_GE(fonts->currentIndex(), 0);
             new QLabel(QStringLiteral("Kreska Kropka, 10 pt"), &form);
         },
         {}},
        {"a Polish item among the font families",
         [](QWidget& form, EnglishTextsData&) {
             auto* fonts = new QComboBox(&form);
             fonts->addItems(QFontDatabase::families());
             fonts->addItem(QStringLiteral("Pogrubiona"));
         },
         {"Pogrubiona"}},
        {"the program's Polish item and label beside a tree of the whole file system, as the explorer's",
         [](QWidget& form, EnglishTextsData& test) {
             auto* tree = new QTreeView(&form);
             tree->setModel(test.Files(form));
             auto* list = new QListWidget(&form);
             list->addItem(QStringLiteral("Nowy folder"));
             new QLabel(QStringLiteral("Krój czcionki"), &form);
         },
         {"Nowy folder", "Krój czcionki"}},
    };
    for (const TDataCase& c : cases) {
        QWidget form;
        form.setLayout(new QVBoxLayout);
        c.build(form, *this);
        for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) form.layout()->addWidget(child);
        form.show();
        QApplication::processEvents();
        std::set<std::string> texts;
        const std::vector<std::string> found = vorlan::test::PolishTexts(&form, &texts);
        EXPECT_EQ(texts, c.caught) << c.what << vorlan::test::Joined(found);
    }
}

} // namespace
