// What the project editor's files (TFRM_HTMLHelpHHPEditor) share: UTF-8 captions, named
// widgets and buttons.
#pragma once

#include <QPushButton>
#include <QString>

namespace htmlhelp {

inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

inline QPushButton* Button(QWidget* parent, const char* name, const char* caption, const char* hint = nullptr)
{
    auto* b = Named(new QPushButton(U(caption), parent), name);
    if (hint)
        b->setToolTip(U(hint));
    b->setAutoDefault(false);
    if (QString::fromUtf8(caption) == "...")
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(U(caption)) + 28);
    return b;
}

} // namespace htmlhelp
