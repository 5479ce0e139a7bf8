/*
 * Runs scripts that use the program's objects as globals. AddNamedItem collects the objects by
 * name; Run passes their names, the prelude and the host itself to the script library. While the
 * script runs, the prelude's proxies call back into lookup, isProperty and invoke, which find the
 * object by its name and forward to it. A failed call travels back as a "failed" entry that the
 * prelude throws, and Run turns the resulting failure into an error counted from 0. An object must
 * be added before the run that uses it, since Run takes the names at its start.
 */
#include "tools/script_host.h"

#include <QStringList>

#include "tools/script_engine.h"

namespace tools {

namespace {

// Each named item becomes a global object that forwards member reads, writes and calls.
// A member without a setter is a method: reading it gives a function that calls it.
constexpr const char* kPrelude = R"JS(
(function (host, names) {
    function call(item, id, flags, args) {
        var r = host.invoke(item, id, flags, args);
        if (r.failed) throw new Error(r.failed);
        return r.value;
    }
    function make(item) {
        return new Proxy({}, {
            get: function (target, name) {
                if (typeof name !== 'string') return undefined;
                var id = host.lookup(item, name);
                if (id < 0) return undefined;
                if (host.isProperty(item, id)) return call(item, id, 2, []);
                return function () { return call(item, id, 1, Array.prototype.slice.call(arguments)); };
            },
            set: function (target, name, value) {
                var id = host.lookup(item, name);
                if (id < 0) throw new TypeError("Object doesn't support this property or method");
                call(item, id, 4, [value]);
                return true;
            },
            has: function (target, name) { return typeof name === 'string' && host.lookup(item, name) >= 0; }
        });
    }
    var global = (function () { return this; })();
    for (var i = 0; i < names.length; ++i) global[names[i]] = make(names[i]);
})
)JS";

} // namespace

TScriptHost::TScriptHost() = default;

TScriptHost::~TScriptHost() = default;

// A second object under the same name replaces the first.
void TScriptHost::AddNamedItem(const QString& name, std::shared_ptr<TJSObject> object) { items_[name] = std::move(object); }

bool TScriptHost::Run(const QString& text, TScriptError& error) {
    QStringList names;
    for (const auto& [name, object] : items_) names << name;
    TScriptEngineApi* engines = ScriptEngine();
    if (!engines) {
        error = {0, 0, QStringLiteral("host"), QString::fromStdString(ScriptEngineError())};
        return false;
    }
    // Made on the first run and kept, so globals set by one script are still there for the next.
    if (!engine_) engine_.reset(engines->CreateEngine());
    TScriptFailure failure;
    if (engines->Run(engine_.get(), QString::fromUtf8(kPrelude), this, names, text, failure)) return true;
    error.description = failure.message;
    error.source = failure.name;
    // The engine counts lines from 1 and the error from 0. An unknown line, 0, also ends up as 0.
    error.line = std::max(0, failure.lineNumber - 1);
    error.position = 0;
    const QStringList& trace = failure.trace;
    // Frames read "function:line:column:file"; the innermost frame of the script places
    // the error (a failed call of an item is raised inside the host's own code).
    for (const QString& frame : trace) {
        const QStringList parts = frame.split(QLatin1Char(':'));
        if (parts.size() >= 4 && parts.back() == QLatin1String("script")) {
            bool ok = false;
            const int line = parts[1].toInt(&ok);
            if (ok && line > 0) error.line = line - 1;
            const int column = parts[2].toInt(&ok);
            if (ok && column > 0) error.position = column - 1;
            break;
        }
    }
    return false;
}

// The prelude takes a negative number as "no such member", so an unknown item and an unknown name
// both give -1.
int TScriptHost::lookup(const QString& item, const QString& name) const {
    const auto it = items_.find(item);
    if (it == items_.end()) return -1;
    std::vector<int> ids;
    it->second->GetIDsOfNames({name.toStdU16String()}, ids);
    return ids.empty() ? -1 : ids.front();
}

bool TScriptHost::isProperty(const QString& item, int id) const {
    const auto it = items_.find(item);
    return it != items_.end() && it->second->IsProperty(id);
}

QVariantMap TScriptHost::invoke(const QString& item, int id, int flags, const QVariantList& arguments) {
    QVariantMap answer;
    const auto it = items_.find(item);
    if (it == items_.end()) {
        answer["failed"] = QStringLiteral("Object expected");
        return answer;
    }
    // The argument block holds the last argument first.
    std::vector<QVariant> block(arguments.rbegin(), arguments.rend());
    QVariant result;
    // Starts as a failure, so an exception caught below is reported like one the object returned
    // itself.
    TDispResult status = kDispException;
    try {
        status = it->second->Invoke(id, flags, block, &result);
    } catch (const std::exception&) {
        // Nothing may leave through the engine's call.
    }
    if (status == kDispException)
        answer["failed"] = QStringLiteral("Exception occurred.");
    else if (status != kDispOk)
        answer["failed"] = QStringLiteral("Object doesn't support this property or method");
    else if (result.isValid())
        answer["value"] = result;
    // A call without a result leaves the map empty, and the script then reads undefined.
    return answer;
}

} // namespace tools
