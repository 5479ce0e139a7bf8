// The embedded browser engine, opened on first use: the program does not link the engine
// (its libraries and its GL start-up cost most of a start), a small library beside the
// program does, and the views it makes are plain widgets to everything else.
#pragma once

#include <functional>
#include <string>

#include <QMetaObject>
#include <QString>
#include <QUrl>
#include <QVariant>

class QObject;
class QPrinter;
class QWidget;

namespace app {

enum class TWebAction { Cut, Copy, Paste, Undo, Redo, SelectAll };

// What the engine library offers; every call on a view takes one made by CreateView. The
// library holds the only implementation, so the table has no data and no destructor.
class TWebEngineApi {
public:
    // A browser view (no layout work: CreateWebBrowser does that).
    virtual QWidget* CreateView(QWidget* parent) = 0;
    virtual QUrl Url(const QWidget* view) = 0;
    virtual void Load(QWidget* view, const QUrl& url) = 0;
    // As Load, but the view's Url is the new one at once (not when the load commits).
    virtual void SetUrl(QWidget* view, const QUrl& url) = 0;
    virtual void SetHtml(QWidget* view, const QString& html, const QUrl& base) = 0;
    virtual void Back(QWidget* view) = 0;
    virtual void Forward(QWidget* view) = 0;
    virtual void Stop(QWidget* view) = 0;
    virtual void Reload(QWidget* view) = 0;
    // The script in the page's own world, or in one of its own scripts cannot see.
    virtual void RunJavaScript(QWidget* view, const QString& script, bool ownWorld,
                               std::function<void(const QVariant&)> done) = 0;
    virtual void ToHtml(QWidget* view, std::function<void(const QString&)> done) = 0;
    virtual void Print(QWidget* view, QPrinter* printer) = 0;
    virtual void TriggerAction(QWidget* view, TWebAction action) = 0;
    virtual void SetJavaScriptEnabled(QWidget* view, bool on) = 0;
    // The view's notices, delivered while `context` lives.
    virtual QMetaObject::Connection OnLoadFinished(QWidget* view, QObject* context, std::function<void(bool ok)> slot) = 0;
    virtual QMetaObject::Connection OnUrlChanged(QWidget* view, QObject* context, std::function<void(const QUrl&)> slot) = 0;
    virtual QMetaObject::Connection OnPrintFinished(QWidget* view, QObject* context, std::function<void(bool ok)> slot) = 0;

protected:
    ~TWebEngineApi() = default;
};

// The name the library exports its table under.
inline constexpr const char* kWebEngineEntry = "VorlanWebEngineApi";
// The library's file name (found beside the program, in its lib folder or in the build's).
inline constexpr const char* kWebEngineLibrary = "libvorlan_web_engine.so";

// The engine, opened by the first call; when it cannot be opened, a stand-in whose views
// are labels saying why (WebEngineError) and whose calls do nothing.
TWebEngineApi& WebEngine();
// Whether the engine library is open (nothing of it is loaded before).
bool WebEngineLoaded();
// Why the engine library could not be opened ("" when it could, or was not tried).
std::string WebEngineError();

} // namespace app
