// The text/uri-list decoder of drops on any bytes: every path it gives is an
// absolute local path without NUL, and no URI is counted twice.
#include "platform/UriList.h"

#include <QByteArray>
#include <cstdlib>

using namespace kinoru;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray list = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const UriListPaths decoded = localPathsOfUriList(list);
    const qsizetype lines = list.count('\n') + 1;
    if (decoded.notLocal < 0 || decoded.paths.size() + decoded.notLocal > lines)
        std::abort();
    for (const QByteArray& path : decoded.paths) {
        if (!path.startsWith('/') || path.contains('\0'))
            std::abort();
    }
    return 0;
}
