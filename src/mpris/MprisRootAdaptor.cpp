/*
 * Hands the bus calls Raise and Quit to the backend, which stays owned elsewhere and must outlive
 * the adaptor.
 */
#include "MprisRootAdaptor.h"

#include "MprisBackend.h"

namespace kinoru {

MprisRootAdaptor::MprisRootAdaptor(QObject* object, MprisBackend& backend)
    : QDBusAbstractAdaptor(object), m_backend(backend)
{
}

void MprisRootAdaptor::Raise()
{
    m_backend.raise();
}

void MprisRootAdaptor::Quit()
{
    m_backend.quit();
}

} // namespace kinoru
