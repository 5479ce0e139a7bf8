#include "no_rtti/no_rtti_object.h"

#include <QObject>

namespace {

class TNoRttiObject : public QObject {
public:
    TNoRttiObject() { setObjectName("no-rtti"); }
};

} // namespace

QObject* MakeNoRttiObject() { return new TNoRttiObject; }

void DeleteNoRttiObject(QObject* object) { delete static_cast<TNoRttiObject*>(object); }
