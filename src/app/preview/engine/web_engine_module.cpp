// The browser engine's library: the only code that links Qt WebEngine. The program opens it
// the first time a page is shown (app/preview/web_engine.h) and reaches it through one table.
#include <QAction>
#include <QCoreApplication>
#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "app/preview/web_engine.h"

namespace {

QWebEngineView* View(QWidget* view) { return static_cast<QWebEngineView*>(view); }

// The view about to show a page, its menu in the interface language: Qt's own translation
// of the menu lacks these items. Its page is made here, as the page is shown anyway.
QWebEngineView* Showing(QWidget* view) {
    QWebEngineView* web = View(view);
    // Asking for the action creates the page if the view has none yet. The texts are translated
    // anew at every Load, SetUrl and SetHtml, so a page shown after a change of language gets the
    // new ones.
    web->pageAction(QWebEnginePage::SavePage)->setText(QCoreApplication::translate("Vorlan", "Zapisz stronę"));
    web->pageAction(QWebEnginePage::ViewSource)->setText(QCoreApplication::translate("Vorlan", "Pokaż źródło strony"));
    return web;
}
const QWebEngineView* View(const QWidget* view) { return static_cast<const QWebEngineView*>(view); }

QWebEnginePage::WebAction ActionOf(app::TWebAction action) {
    switch (action) {
    case app::TWebAction::Cut: return QWebEnginePage::Cut;
    case app::TWebAction::Copy: return QWebEnginePage::Copy;
    case app::TWebAction::Paste: return QWebEnginePage::Paste;
    case app::TWebAction::Undo: return QWebEnginePage::Undo;
    case app::TWebAction::Redo: return QWebEnginePage::Redo;
    case app::TWebAction::SelectAll: return QWebEnginePage::SelectAll;
    }
    // The switch has no default, so a compiler can warn when a new TWebAction is left out. A value
    // outside the enumeration ends here, and triggering NoWebAction does nothing.
    return QWebEnginePage::NoWebAction;
}

// Keeps no state of its own: each call works on the view it is given, which must come from
// CreateView because the casts are unchecked. The three calls that bring a page go through
// Showing, the others through View.
class TEngine final : public app::TWebEngineApi {
public:
    QWidget* CreateView(QWidget* parent) override { return new QWebEngineView(parent); }
    QUrl Url(const QWidget* view) override { return View(view)->url(); }
    void Load(QWidget* view, const QUrl& url) override { Showing(view)->load(url); }
    void SetUrl(QWidget* view, const QUrl& url) override { Showing(view)->setUrl(url); }
    void SetHtml(QWidget* view, const QString& html, const QUrl& base) override { Showing(view)->setHtml(html, base); }
    void Back(QWidget* view) override { View(view)->back(); }
    void Forward(QWidget* view) override { View(view)->forward(); }
    void Stop(QWidget* view) override { View(view)->stop(); }
    void Reload(QWidget* view) override { View(view)->reload(); }
    void RunJavaScript(QWidget* view, const QString& script, bool ownWorld,
                       std::function<void(const QVariant&)> done) override {
        // Scripts in the application world see the same DOM as the page but not its JavaScript
        // variables; scripts in the main world share both with it.
        const quint32 world = ownWorld ? QWebEngineScript::ApplicationWorld : QWebEngineScript::MainWorld;
        // An empty std::function throws when called, so without a callback the overload that takes
        // none is used.
        if (done)
            View(view)->page()->runJavaScript(script, world, [done = std::move(done)](const QVariant& v) { done(v); });
        else
            View(view)->page()->runJavaScript(script, world);
    }
    void ToHtml(QWidget* view, std::function<void(const QString&)> done) override {
        // The call returns before the text is there. `done` runs later from the event loop, so it
        // must not count on its captures still being alive unless it checks them.
        View(view)->page()->toHtml([done = std::move(done)](const QString& html) { done(html); });
    }
    // Printing goes on after the return: the printer must live until OnPrintFinished reports the
    // end.
    void Print(QWidget* view, QPrinter* printer) override { View(view)->print(printer); }
    void TriggerAction(QWidget* view, app::TWebAction action) override { View(view)->page()->triggerAction(ActionOf(action)); }
    void SetJavaScriptEnabled(QWidget* view, bool on) override {
        // These are the settings of this view's page, so other views keep theirs.
        View(view)->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on);
    }
    QMetaObject::Connection OnLoadFinished(QWidget* view, QObject* context, std::function<void(bool)> slot) override {
        // The connection ends with `context` or the view, whichever goes first, or when the caller
        // disconnects the returned handle.
        return QObject::connect(View(view), &QWebEngineView::loadFinished, context, std::move(slot));
    }
    QMetaObject::Connection OnUrlChanged(QWidget* view, QObject* context, std::function<void(const QUrl&)> slot) override {
        return QObject::connect(View(view), &QWebEngineView::urlChanged, context, std::move(slot));
    }
    QMetaObject::Connection OnPrintFinished(QWidget* view, QObject* context, std::function<void(bool)> slot) override {
        return QObject::connect(View(view), &QWebEngineView::printFinished, context, std::move(slot));
    }
};

} // namespace

extern "C" Q_DECL_EXPORT app::TWebEngineApi* VorlanWebEngineApi() {
    // One table for the whole process, made by the first call; the caller must not delete it.
    static TEngine engine;
    return &engine;
}
