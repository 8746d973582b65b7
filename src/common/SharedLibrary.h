#pragma once
// A shared library opened by its file name when it is first needed. The
// playback engine and the media reader are loaded this way: linking them would
// map them, and the nearly two hundred libraries they pull in, at every start
// of the program, before any file is given. A library once opened stays for
// the life of the process (libmpv leaves threads of its own behind).
#include "common/RuntimeLibraries.h"

#include <QString>

namespace kinoru {

class SharedLibrary {
public:
    // Throws KinoruError that begins with `purpose` (what the user cannot use
    // without it) and names the library and the loader's reason.
    SharedLibrary(const char* fileName, const QString& purpose);
    // The program's own libraries are opened through the table, so the
    // package names each of them.
    SharedLibrary(RuntimeLibraryId library, const QString& purpose)
        : SharedLibrary(runtimeLibrary(library).fileName, purpose)
    {
    }

    // Sets `function` to the library's symbol `name`, which must have that
    // signature; throws KinoruError when the library has no such symbol.
    template <typename Function>
    void resolve(Function*& function, const char* name) const
    {
        function = reinterpret_cast<Function*>(symbol(name));
    }

private:
    void* symbol(const char* name) const;

    void* m_handle = nullptr;
    QString m_fileName;
    QString m_purpose;
};

} // namespace kinoru
