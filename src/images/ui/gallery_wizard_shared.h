// What the gallery wizard's files share (TfrmGallery): the control makers, a document's folder and the browser hooks.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

#include "images/ui/gallery_wizard.h"
#include "images/ui/wizard_widgets.h"

namespace images::ui {

// One set for every gallery wizard; it lives in gallery_wizard.cpp.
TPreviewBrowserHooks& BrowserHooks();

inline QLineEdit* Edit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}
inline QCheckBox* Box(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QCheckBox(Q(text), parent);
    b->setObjectName(name);
    return b;
}
inline QSpinBox* Spin(QWidget* parent, const char* name, int low, int high)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(low, high);
    return s;
}
inline AnsiString FolderOf(const AnsiString& path)
{
    const size_t slash = path.rfind('/');
    return slash == AnsiString::npos ? AnsiString() : path.substr(0, slash + 1);
}

} // namespace images::ui
