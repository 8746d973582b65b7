/*
 * Opens a library with dlopen and looks up its symbols; a null result from either becomes a
 * KinoruError carrying the loader's own reason.
 */
#include "SharedLibrary.h"

#include "common/KinoruError.h"

#include <dlfcn.h>

namespace kinoru {

namespace {

QString loaderReason()
{
    const char* reason = dlerror();
    return reason ? QString::fromLocal8Bit(reason) : QStringLiteral("理由は不明です");
}

} // namespace

SharedLibrary::SharedLibrary(const char* fileName, const QString& purpose)
    : m_fileName(QString::fromLocal8Bit(fileName)), m_purpose(purpose)
{
    // Clears any older error, so that a reason read later belongs to this call.
    dlerror();
    m_handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        throw KinoruError(QStringLiteral("%1ライブラリ %2 を読み込めませんでした: %3").arg(m_purpose, m_fileName, loaderReason()));
}

void* SharedLibrary::symbol(const char* name) const
{
    dlerror();
    void* address = dlsym(m_handle, name);
    // A symbol whose address is null counts as missing too.
    if (!address)
        throw KinoruError(QStringLiteral("%1ライブラリ %2 に %3 がありません: %4")
                              .arg(m_purpose, m_fileName, QString::fromLatin1(name), loaderReason()));
    return address;
}

} // namespace kinoru
