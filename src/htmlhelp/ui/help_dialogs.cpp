#include "htmlhelp/ui/help_dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/settings_store.h"
#include "htmlhelp/chm_contents.h"
#include "htmlhelp/help_text.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace htmlhelp {

namespace {

QString Q(std::string_view ansi) { return platform::AnsiToQString(ansi); }
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

void ShowBox(QWidget* parent, THelpCompileUi::MessageKind kind, const AnsiString& caption, const AnsiString& text)
{
    QMessageBox box(kind == THelpCompileUi::MessageKind::Error     ? QMessageBox::Critical
                    : kind == THelpCompileUi::MessageKind::Warning ? QMessageBox::Warning
                                                                   : QMessageBox::Information,
                    Q(caption), Q(text), QMessageBox::Ok, parent);
    platform::RunModal(box);
}

} // namespace

TFRM_CHMCompileLog::TFRM_CHMCompileLog(QWidget* parent) : QDialog(parent)
{
    setObjectName("FRM_CHMCompileLog");
    setWindowTitle(U("Kompilacja pliku HTML Help ..."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(U("Raport kompilacji:"), this));
    MEM_Log = new QPlainTextEdit(this);
    MEM_Log->setObjectName("MEM_Log");
    MEM_Log->setReadOnly(true);
    MEM_Log->setPlainText(U("Czekaj... Kompilacja projektu HTML Help..."));
    layout->addWidget(MEM_Log);
    Przycisk_Anuluj = new QPushButton(U("Czekaj..."), this);
    Przycisk_Anuluj->setObjectName("Przycisk_Anuluj");
    Przycisk_Anuluj->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Przycisk_Anuluj);
    layout->addLayout(buttons);
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    resize(560, 360);
}

void TFRM_CHMCompileLog::Timer1Timer()
{
    Timer1->stop();
    running_ = true;
    LogText.clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TCompileResult result = RunHelpCompiler(CompilerPath, ProjectPath, [] { QApplication::processEvents(); });
    QApplication::restoreOverrideCursor();
    running_ = false;
    Success = result.Success;
    LogText = result.Log;
    MEM_Log->setPlainText(Q(LogText));
    Przycisk_Anuluj->setText(U("&Zamknij"));
    Przycisk_Anuluj->setEnabled(true);
}

void TFRM_CHMCompileLog::reject()
{
    if (running_ || !Przycisk_Anuluj->isEnabled())
        return;  // the run has not ended
    QDialog::reject();
}

void TFRM_CHMCompileLog::closeEvent(QCloseEvent* event)
{
    if (running_ || !Przycisk_Anuluj->isEnabled())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

bool RunCompileLogWindow(const AnsiString& compilerPath, const AnsiString& projectPath, QWidget* parent)
{
    TFRM_CHMCompileLog form(parent);
    form.CompilerPath = compilerPath;
    form.ProjectPath = projectPath;
    platform::RunModal(form);
    return form.Success;
}

THelpCompileUi DesktopHelpCompileUi(QWidget* parent)
{
    THelpCompileUi ui;
    ui.ShowMessage = [parent](THelpCompileUi::MessageKind kind, const AnsiString& caption, const AnsiString& text) {
        ShowBox(parent, kind, caption, text);
    };
    ui.AskYesNo = [parent](const AnsiString& text) {
        QMessageBox box(QMessageBox::Question, U("Pytanie"), Q(text), QMessageBox::Yes | QMessageBox::No, parent);
        return platform::RunModal(box) == QMessageBox::Yes;
    };
    ui.RunLogWindow = [parent](const AnsiString& compiler, const AnsiString& project) {
        return RunCompileLogWindow(compiler, project, parent);
    };
    ui.OpenWithDesktop = [](const AnsiString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(platform::AnsiToNativePath(path))));
    };
    return ui;
}

namespace {
constexpr const char* kSection = "HTMLHelp";
constexpr int kFolderKind = 1;
} // namespace

TFRM_CHMContents::TFRM_CHMContents(QWidget* parent) : QDialog(parent)
{
    setObjectName("FRM_CHMContents");
    setWindowTitle(U("Zawartość pomocy HTML Help"));
    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(U("Plik CHM:"), this));
    EDT_ChmFIle = new QLineEdit(this);
    EDT_ChmFIle->setObjectName("EDT_ChmFIle");
    EDT_ChmFIle->setReadOnly(true);
    fileRow->addWidget(EDT_ChmFIle, 1);
    BTN_AddLinkFromCHM = new QPushButton(U("..."), this);
    BTN_AddLinkFromCHM->setObjectName("BTN_AddLinkFromCHM");
    BTN_AddLinkFromCHM->setToolTip(U("Dodaj odsyłacz do pliku w innej pomocy HTML Help"));
    fileRow->addWidget(BTN_AddLinkFromCHM);
    layout->addLayout(fileRow);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(U("Filtr:"), this));
    LST_Filter = new QComboBox(this);
    LST_Filter->setObjectName("LST_Filter");
    LST_Filter->setEditable(true);
    for (const char* entry : ChmFilterEntries())
        LST_Filter->addItem(Q(entry));
    filterRow->addWidget(LST_Filter, 1);
    BTN_FGColorReset = new QPushButton(U("Odśwież"), this);
    BTN_FGColorReset->setObjectName("BTN_FGColorReset");
    BTN_FGColorReset->setToolTip(U("Kliknij, aby odświeżyć zawartość"));
    filterRow->addWidget(BTN_FGColorReset);
    layout->addLayout(filterRow);

    TRE_CHMContents = new QTreeWidget(this);
    TRE_CHMContents->setObjectName("TRE_CHMContents");
    TRE_CHMContents->header()->hide();
    layout->addWidget(TRE_CHMContents, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Przycisk_OK = new QPushButton(U("&OK"), this);
    Przycisk_OK->setObjectName("Przycisk_OK");
    Przycisk_OK->setDefault(true);
    Przycisk_Anuluj = new QPushButton(U("&Anuluj"), this);
    Przycisk_Anuluj->setObjectName("Przycisk_Anuluj");
    buttons->addWidget(Przycisk_OK);
    buttons->addWidget(Przycisk_Anuluj);
    layout->addLayout(buttons);

    ShowMessage = [this](THelpCompileUi::MessageKind kind, const AnsiString& caption, const AnsiString& text) {
        ShowBox(this, kind, caption, text);
    };
    ChooseHelpFile = [this](const AnsiString& startFolder) {
        const QString chosen = QFileDialog::getOpenFileName(
            this, U("Wybierz plik pomocy HTML Help"), QString::fromStdString(platform::AnsiToNativePath(startFolder)),
            U("Pliki pomocy HTML Help (*.chm;*.chi;*.chq;*.chw;*.its)"));
        return chosen.isEmpty() ? AnsiString() : platform::NativeToAnsiPath(chosen.toStdString());
    };

    connect(Przycisk_OK, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(BTN_AddLinkFromCHM, &QPushButton::clicked, this, [this] { BTN_AddLinkFromCHMClick(); });
    connect(BTN_FGColorReset, &QPushButton::clicked, this, [this] { BTN_FGColorResetClick(); });
    connect(TRE_CHMContents, &QTreeWidget::itemDoubleClicked, this, [this] { Przycisk_OKClick(); });

    StartFolder = foundation::GetActiveDocFolder();
    EDT_ChmFIle->setText(Q(foundation::ReadSettingString(kSection, "ViewCHMContentsLastCHM", "")));
    LST_Filter->setCurrentIndex(foundation::ReadSettingInteger(kSection, "ViewCHMContentsLastFilter", kDefaultChmFilter));
    if (LST_Filter->currentIndex() < 0)
        LST_Filter->setEditText(QString());
    const AnsiString remembered = platform::QStringToAnsi(EDT_ChmFIle->text());
    if (!remembered.empty() && foundation::FileExistsSafe(remembered))
        OpenHelpFile(remembered);
    resize(480, 520);
}

TFRM_CHMContents::~TFRM_CHMContents() = default;

void TFRM_CHMContents::OpenHelpFile(const AnsiString& path)
{
    HelpFilePath = path;
    TRE_CHMContents->clear();
    std::vector<TChmNode> nodes;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        nodes = ReadChmContents(path, platform::QStringToAnsi(LST_Filter->currentText()));
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"), e.what());
        return;
    }
    std::function<void(QTreeWidgetItem*, const std::vector<TChmNode>&)> add = [&](QTreeWidgetItem* parent,
                                                                                  const std::vector<TChmNode>& list) {
        for (const TChmNode& node : list) {
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TRE_CHMContents);
            item->setText(0, Q(node.Name));
            item->setData(0, Qt::UserRole, node.Kind);
            item->setIcon(0, style()->standardIcon(node.Kind == kFolderKind ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
            add(item, node.Children);
        }
    };
    TRE_CHMContents->setUpdatesEnabled(false);
    add(nullptr, nodes);
    TRE_CHMContents->setUpdatesEnabled(true);
}

void TFRM_CHMContents::Przycisk_OKClick()
{
    const AnsiString file = platform::QStringToAnsi(EDT_ChmFIle->text());
    if (file.empty()) {
        ShowMessage(THelpCompileUi::MessageKind::Information, Ansi("Informacja"),
                    Ansi("Musisz wybrać plik HTML Help, a następnie jeden z jego elementów składowych."));
        return;
    }
    if (!foundation::FileExistsSafe(file)) {
        ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"), Ansi("Wybrany plik HTML Help nie istnieje!"));
        return;
    }
    QTreeWidgetItem* item = TRE_CHMContents->currentItem();
    if (!item) {
        ShowMessage(THelpCompileUi::MessageKind::Information, Ansi("Informacja"),
                    Ansi("Musisz wybrać z listy element będący zawartością wybranego pliku HTML Help."));
        return;
    }
    if (item->data(0, Qt::UserRole).toInt() == kFolderKind)
        return;
    std::vector<AnsiString> names;
    for (QTreeWidgetItem* i = item; i; i = i->parent())
        names.insert(names.begin(), platform::QStringToAnsi(i->text(0)));
    TopicPath = ChmTopicPath(names);
    accept();
}

void TFRM_CHMContents::BTN_AddLinkFromCHMClick()
{
    const AnsiString current = platform::QStringToAnsi(EDT_ChmFIle->text());
    const AnsiString start =
        !current.empty() && foundation::FileExistsSafe(current) ? FolderOf(current) : StartFolder;
    const AnsiString chosen = ChooseHelpFile(start);
    if (chosen.empty())
        return;
    EDT_ChmFIle->setText(Q(chosen));
    OpenHelpFile(chosen);
}

void TFRM_CHMContents::BTN_FGColorResetClick()
{
    const AnsiString file = platform::QStringToAnsi(EDT_ChmFIle->text());
    if (!file.empty() && foundation::FileExistsSafe(file))
        OpenHelpFile(file);
    else
        ShowMessage(THelpCompileUi::MessageKind::Error, Ansi("Błąd!"),
                    Ansi("Wybrany plik pomocy HTML Help nie istnieje! Wybierz inny plik."));
}

void TFRM_CHMContents::done(int result)
{
    foundation::WriteSettingString(kSection, "ViewCHMContentsLastCHM", platform::QStringToAnsi(EDT_ChmFIle->text()));
    int index = LST_Filter->currentIndex();
    if (LST_Filter->currentText() != LST_Filter->itemText(index))
        index = -1;  // a filter typed by hand is no entry of the list
    foundation::WriteSettingInteger(kSection, "ViewCHMContentsLastFilter", index);
    QDialog::done(result);
}

} // namespace htmlhelp
