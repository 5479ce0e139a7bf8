#include "htmlhelp/ui/help_editor_common.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/file_dialog_filters.h"
#include "foundation/ui/input_dialog.h"
#include "htmlhelp/help_editing.h"
#include "htmlhelp/help_text.h"
#include "htmlhelp/ui/help_dialogs.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace htmlhelp {

QString QText(std::string_view ansi) { return platform::AnsiToQStringDecodingRefs(ansi); }
AnsiString AText(const QString& text) { return platform::QStringToAnsi(text); }
AnsiString FullFileFilter() { return app::BuildFileDialogFilter(); }

namespace {

QString NameFilters(const AnsiString& filter)
{
    QStringList list;
    for (const AnsiString& f : app::DialogNameFilters(filter))
        list << QText(f);
    return list.join(";;");
}

QString Native(const AnsiString& path) { return QString::fromStdString(platform::AnsiToNativePath(path)); }
AnsiString FromNative(const QString& path) { return platform::NativeToAnsiPath(path.toStdString()); }

std::function<void(QWidget*)>& ToolSettingsOpener()
{
    static std::function<void(QWidget*)> opener;
    return opener;
}

} // namespace

THelpPickers DesktopHelpPickers(QWidget* parent)
{
    THelpPickers p;
    p.OpenFiles = [parent](const AnsiString& title, const AnsiString& filter, const AnsiString& folder,
                           const AnsiString& name, bool multiple) {
        const QString start = Native(name.empty() ? folder : (folder.empty() ? name : folder + "/" + name));
        std::vector<AnsiString> chosen;
        if (multiple) {
            for (const QString& f : QFileDialog::getOpenFileNames(parent, QText(title), start, NameFilters(filter)))
                chosen.push_back(FromNative(f));
        } else {
            const QString f = QFileDialog::getOpenFileName(parent, QText(title), start, NameFilters(filter));
            if (!f.isEmpty())
                chosen.push_back(FromNative(f));
        }
        return chosen;
    };
    p.SaveFile = [parent](const AnsiString& title, const AnsiString& filter, const AnsiString& folder,
                          const AnsiString& name) {
        const QString f = QFileDialog::getSaveFileName(parent, QText(title), Native(folder + "/" + name),
                                                       NameFilters(filter));
        return f.isEmpty() ? AnsiString() : FromNative(f);
    };
    p.ChooseFolder = [parent](const AnsiString& title, const AnsiString& start) {
        const QString f = QFileDialog::getExistingDirectory(parent, QText(title), Native(start));
        return f.isEmpty() ? AnsiString() : FromNative(f);
    };
    p.AskText = [parent](const AnsiString& caption, const AnsiString& label, AnsiString& text) {
        foundation::TDlg_Rename dialog(parent);
        dialog.setWindowTitle(QText(caption));
        dialog.Label_Etykieta->setText(QText(label));
        dialog.Edit_Nazwa->setText(QText(text));
        if (dialog.Execute() != QDialog::Accepted)
            return false;
        text = AText(dialog.Edit_Nazwa->text());
        return true;
    };
    p.ChooseFont = [parent](AnsiString& font) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, parent);
        if (ok)
            font = AText(chosen.family() + "," + QString::number(chosen.pointSize()));
        return ok;
    };
    p.PickCompiledTopic = [parent](const AnsiString& startFolder, AnsiString& chmFile, AnsiString& topic) {
        TFRM_CHMContents picker(parent);
        picker.StartFolder = startFolder;
        if (platform::RunModal(picker) != QDialog::Accepted)
            return false;
        chmFile = picker.HelpFilePath;
        topic = picker.TopicPath;
        return true;
    };
    return p;
}

void SetHelpToolSettingsOpener(std::function<void(QWidget* parent)> opener)
{
    ToolSettingsOpener() = std::move(opener);
}

THelpCompileUi EditorHelpCompileUi(QWidget* parent)
{
    THelpCompileUi ui = DesktopHelpCompileUi(parent);
    if (ToolSettingsOpener())
        ui.OpenToolSettings = [parent] { ToolSettingsOpener()(parent); };
    return ui;
}

bool FieldGiven(const THelpCompileUi& ui, const QString& text, QWidget* field, const char* message)
{
    if (!text.isEmpty())
        return true;
    ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"), Ansi(message));
    field->setFocus();
    return false;
}

THelpBrowser::THelpBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName("PreviewBrowser");
    setOpenExternalLinks(false);
}

QVariant THelpBrowser::loadResource(int type, const QUrl& name)
{
    if (name.scheme() == "its") {
        AnsiString chm, inside;
        std::string bytes;
        if (SplitCompiledHelpAddress(platform::NativeToAnsiPath(name.path().toStdString()), chm, inside) &&
            ReadCompiledHelpEntry(chm, inside, bytes))
            return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
        return {};
    }
    if (name.scheme() == "about")
        return QString();
    return QTextBrowser::loadResource(type, name);
}

QUrl THelpBrowser::AddressUrl(const AnsiString& address)
{
    if (address == "about:blank")
        return QUrl("about:blank");
    if (address.rfind("its:", 0) == 0) {
        QUrl url;
        url.setScheme("its");
        url.setPath(Native(address.substr(4)));
        return url;
    }
    if (address.find("://") != AnsiString::npos)
        return QUrl(QText(address));
    const size_t hash = address.find('#');
    QUrl url = QUrl::fromLocalFile(Native(hash == AnsiString::npos ? address : address.substr(0, hash)));
    if (hash != AnsiString::npos)
        url.setFragment(QText(address.substr(hash + 1)));
    return url;
}

THelpPreviewPage::THelpPreviewPage(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto button = [&](const char* name, const char* hint, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setToolTip(QString::fromUtf8(hint));
        b->setIcon(style()->standardIcon(icon));
        bar->addWidget(b);
        return b;
    };
    BTN_Prev = button("BTN_Prev", "Wstecz", QStyle::SP_ArrowBack);
    BTN_Next = button("BTN_Next", "Dalej", QStyle::SP_ArrowForward);
    BTN_Stop = button("BTN_Stop", "Zatrzymaj", QStyle::SP_BrowserStop);
    BTN_Refresh = button("BTN_Refresh", "Odśwież", QStyle::SP_BrowserReload);
    BTN_Print = button("BTN_Print", "Drukuj", QStyle::SP_DialogSaveButton);
    LBL_PrevURL = new QLabel(this);
    LBL_PrevURL->setObjectName("LBL_PrevURL");
    LBL_PrevURL->setMinimumWidth(50);
    bar->addWidget(LBL_PrevURL, 1);
    layout->addLayout(bar);
    Browser = new THelpBrowser(this);
    layout->addWidget(Browser, 1);
    connect(BTN_Prev, &QToolButton::clicked, Browser, &QTextBrowser::backward);
    connect(BTN_Next, &QToolButton::clicked, Browser, &QTextBrowser::forward);
    connect(BTN_Stop, &QToolButton::clicked, Browser, [] {});  // pages load at once: nothing runs to stop
    connect(BTN_Refresh, &QToolButton::clicked, Browser, &QTextBrowser::reload);
    connect(BTN_Print, &QToolButton::clicked, this, [this] {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        if (platform::RunModal(dialog) == QDialog::Accepted)
            Browser->print(&printer);
    });
}

void THelpPreviewPage::Navigate(const AnsiString& address)
{
    const AnsiString shown = address.rfind("its:", 0) == 0 ? address.substr(4) : address;
    LBL_PrevURL->setText(
        QFontMetrics(LBL_PrevURL->font()).elidedText(QText(shown), Qt::ElideMiddle, LBL_PrevURL->width()));
    LBL_PrevURL->setToolTip(QText(shown));
    if (address == "about:blank")
        Browser->clear();
    else
        Browser->setSource(THelpBrowser::AddressUrl(address));
}

} // namespace htmlhelp
