#pragma once

#include <QCoreApplication>
#include <QString>

// The application's own texts share one translation context, so one catalogue
// serves the store, the screens and the sync server alike.
inline QString zrText(const char *text)
{
    return QCoreApplication::translate("zrpromac", text);
}
