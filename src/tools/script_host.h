// The script engine with the objects it may call: each named item is a TJSObject that the
// script sees as a global object whose members it reads, writes and calls by name. Only
// what the items offer is reachable: the engine gets no file, network or console access.
#pragma once

#include <map>
#include <memory>

#include <QObject>
#include <QString>
#include <QVariant>

#include "tools/js_object.h"

namespace tools {

struct TScriptError {
    int line = 0;      // counted from 0
    int position = 0;  // counted from 0
    QString source;
    QString description;
};

class TScriptHost : public QObject {
    Q_OBJECT
public:
    TScriptHost();
    ~TScriptHost() override;

    // Before Run. The host keeps the object alive while it runs.
    void AddNamedItem(const QString& name, std::shared_ptr<TJSObject> object);
    // Parses and runs the whole text; false with the error filled when the engine
    // reported a syntax or run-time error.
    bool Run(const QString& text, TScriptError& error);

    // The calls of the script side.
    Q_INVOKABLE int lookup(const QString& item, const QString& name) const;
    Q_INVOKABLE bool isProperty(const QString& item, int id) const;
    Q_INVOKABLE QVariantMap invoke(const QString& item, int id, int flags, const QVariantList& arguments);

private:
    // Made by the first Run (tools/script_engine.h).
    std::unique_ptr<QObject> engine_;
    std::map<QString, std::shared_ptr<TJSObject>> items_;
};

} // namespace tools
